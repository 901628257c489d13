#pragma once
// One finger (or the mouse acting as one) on the screen: its id, its current, previous and first
// locations and its force.
#include <new>

#include "base/Ref.h"
#include "math/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    // Autoreleased; null when out of memory.
    static Touch* create(int id, float x, float y) {
        Touch* t = new (std::nothrow) Touch();
        if (!t) return nullptr;
        t->setTouchInfo(id, x, y);
        t->autorelease();
        return t;
    }

    // Locations are in GL coordinates (design points, origin bottom-left). The first call sets the
    // start location; later ones move the touch. Without a force the touch has none (0 of 0).
    void setTouchInfo(int id, float x, float y) { setTouchInfo(id, x, y, 0.0f, 0.0f); }
    void setTouchInfo(int id, float x, float y, float force, float maxForce) {
        _id = id;
        _prevPoint = _point;
        _point = Vec2(x, y);
        _curForce = force;
        _maxForce = maxForce;
        if (!_startPointCaptured) {
            _startPoint = _point;
            _prevPoint = _point;
            _startPointCaptured = true;
        }
    }

    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return Vec2(_point.x - _prevPoint.x, _point.y - _prevPoint.y); }
    // The same points in view coordinates (origin top-left).
    Vec2 getLocationInView() const { return toView(_point); }
    Vec2 getPreviousLocationInView() const { return toView(_prevPoint); }
    Vec2 getStartLocationInView() const { return toView(_startPoint); }
    float getCurrentForce() const { return _curForce; }
    float getMaxForce() const { return _maxForce; }

private:
    static Vec2 toView(const Vec2& glPoint);

    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
    float _curForce = 0.0f;
    float _maxForce = 0.0f;
};

}  // namespace engine
