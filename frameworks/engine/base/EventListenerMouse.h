/*
 * Holds four mouse callbacks that receive the mouse event itself as their only argument, where the
 * other input listeners take a separate payload and a general event.
 */
#pragma once
#include <functional>
#include <new>

#include "base/EventListener.h"
#include "base/EventMouse.h"

namespace engine {

class EventListenerMouse : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__engine_mouse";

    static EventListenerMouse* create() {
        auto* l = new (std::nothrow) EventListenerMouse();
        if (l) l->autorelease();
        return l;
    }
    EventListenerMouse() : EventListener(Type::MOUSE, LISTENER_ID) {}
    bool init() { return true; }

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

    // True even with no callback set, so the code that calls them has to test each for empty.
    bool checkAvailable() override { return true; }
    // Copies only the callbacks; the clone starts enabled and not paused, whatever the state of
    // this listener.
    EventListenerMouse* clone() override {
        auto* l = create();
        if (!l) return nullptr;
        l->onMouseDown = onMouseDown;
        l->onMouseUp = onMouseUp;
        l->onMouseMove = onMouseMove;
        l->onMouseScroll = onMouseScroll;
        return l;
    }
};

}  // namespace engine
