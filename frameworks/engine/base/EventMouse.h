/*
 * Carries one mouse event's kind, button, scroll amounts and cursor positions. Each
 * setCursorPosition call shifts the current point into the previous one, and the getters derive
 * the delta and the view coordinates from the stored GL points on demand.
 */
#pragma once
#include "base/Event.h"
#include "math/Vec2.h"

namespace engine {

class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_NONE = 0, MOUSE_DOWN = 1, MOUSE_UP = 2, MOUSE_MOVE = 3, MOUSE_SCROLL = 4 };
    enum class MouseButton { BUTTON_UNSET = -1, BUTTON_LEFT = 0, BUTTON_RIGHT = 1, BUTTON_MIDDLE = 2 };

    explicit EventMouse(MouseEventType type) : Event(Type::MOUSE), _mouseEventType(type) {}

    MouseEventType getMouseEventType() const { return _mouseEventType; }
    // The cursor in GL coordinates (origin bottom-left); the first position is also the start.
    void setCursorPosition(float x, float y) {
        // Must come before _point is overwritten, or the delta would be zero after every call.
        _prev = _point;
        _point = Vec2(x, y);
        // The first call has no earlier position, so previous is set equal to current and getDelta
        // gives (0, 0). A first call with (10, 10) and a second with (13, 6) give a delta of (3,
        // -4).
        if (!_startPointCaptured) {
            _startPoint = _point;
            _prev = _point;
            _startPointCaptured = true;
        }
    }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prev; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return Vec2(_point.x - _prev.x, _point.y - _prev.y); }
    // The same points in view coordinates (origin top-left).
    Vec2 getLocationInView() const { return toView(_point); }
    Vec2 getPreviousLocationInView() const { return toView(_prev); }
    Vec2 getStartLocationInView() const { return toView(_startPoint); }
    float getCursorX() const { return _point.x; }
    float getCursorY() const { return _point.y; }
    void setMouseButton(MouseButton button) { _button = button; }
    MouseButton getMouseButton() const { return _button; }
    void setScrollData(float x, float y) {
        _scrollX = x;
        _scrollY = y;
    }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }

private:
    static Vec2 toView(const Vec2& glPoint);

    MouseEventType _mouseEventType;
    MouseButton _button = MouseButton::BUTTON_UNSET;
    // Stays true once set, so the start location is fixed for the life of the event object.
    bool _startPointCaptured = false;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prev;
    float _scrollX = 0.0f;
    float _scrollY = 0.0f;
};

}  // namespace engine
