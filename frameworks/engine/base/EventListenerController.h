/*
 * Groups five optional game controller callbacks under one listener kind. The object comes from
 * create() without callbacks, and the owner assigns the ones it wants directly to the public
 * fields.
 */
#pragma once
#include <functional>
#include <new>

#include "base/EventController.h"
#include "base/EventListener.h"

namespace engine {

class EventListenerController : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__engine_controller";

    static EventListenerController* create() {
        auto* l = new (std::nothrow) EventListenerController();
        if (l) l->autorelease();
        return l;
    }
    EventListenerController() : EventListener(Type::GAME_CONTROLLER, LISTENER_ID) {}
    bool init() { return true; }

    std::function<void(Controller*, Event*)> onConnected;
    std::function<void(Controller*, Event*)> onDisconnected;
    std::function<void(Controller*, int, Event*)> onKeyDown;
    std::function<void(Controller*, int, Event*)> onKeyUp;
    std::function<void(Controller*, int, Event*)> onAxisEvent;

    // No callback is required, so a listener with all five empty can be registered. Calling an
    // empty std::function throws, so the caller must test each one first.
    bool checkAvailable() override { return true; }
    // Copies the callbacks one by one, so a callback field added to the class needs a line here
    // too or clones will lack it.
    EventListenerController* clone() override {
        auto* l = create();
        if (!l) return nullptr;
        l->onConnected = onConnected;
        l->onDisconnected = onDisconnected;
        l->onKeyDown = onKeyDown;
        l->onKeyUp = onKeyUp;
        l->onAxisEvent = onAxisEvent;
        return l;
    }
};

}  // namespace engine
