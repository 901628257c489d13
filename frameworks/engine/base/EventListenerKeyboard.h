/*
 * Holds separate callbacks for key press and key release, assigned after create() and before
 * registration.
 */
#pragma once
#include <functional>
#include <new>

#include "base/EventKeyboard.h"
#include "base/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__engine_keyboard";

    static EventListenerKeyboard* create() {
        auto* l = new (std::nothrow) EventListenerKeyboard();
        if (l) l->autorelease();
        return l;
    }
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
    bool init() { return true; }

    // KEY_BACK and KEY_ESCAPE are both 6, so a callback cannot tell these two keys apart.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // One callback is enough: with only onKeyReleased set this is true, and the empty onKeyPressed
    // must then be tested before it is called.
    bool checkAvailable() override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() override {
        auto* l = create();
        if (!l) return nullptr;
        l->onKeyPressed = onKeyPressed;
        l->onKeyReleased = onKeyReleased;
        return l;
    }
};

}  // namespace engine
