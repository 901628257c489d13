#pragma once
// One finger (or the mouse acting as one) on the screen: its id and its current, previous and
// first locations.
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

    // The first call sets the start location; later ones move the touch.
    void setTouchInfo(int id, float x, float y) {
        _id = id;
        _prevPoint = _point;
        _point = Vec2(x, y);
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

private:
    int _id = 0;
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

}  // namespace engine
