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
    void setCursorPosition(float x, float y) {
        _prev = _point;
        _point = Vec2(x, y);
    }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prev; }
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
    MouseEventType _mouseEventType;
    MouseButton _button = MouseButton::BUTTON_UNSET;
    Vec2 _point;
    Vec2 _prev;
    float _scrollX = 0.0f;
    float _scrollY = 0.0f;
};

}  // namespace engine
