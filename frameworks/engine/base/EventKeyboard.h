#pragma once
#include "base/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    // Key codes travel to scripts as plain integers; the window layer maps its keys to them.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_ESCAPE = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_ENTER = 35,
        KEY_SHIFT = 12,
        KEY_CTRL = 14,
        KEY_ALT = 16,
        KEY_SPACE = 59,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_F1 = 47,
        KEY_F2 = 48,
        KEY_F5 = 51,
        KEY_F11 = 57,
        KEY_0 = 76,
        KEY_A = 124,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

}  // namespace engine
