/*
 * Ties a callback to an event name by using the name as the listener id, which the dispatcher
 * compares with the name of each custom event. Unlike the input listeners, which share one id per
 * kind, every object here can have its own.
 */
#pragma once
#include <functional>
#include <new>
#include <string>

#include "base/EventCustom.h"
#include "base/EventListener.h"

namespace engine {

// Listens to the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback) {
        auto* l = new (std::nothrow) EventListenerCustom();
        if (!l) return nullptr;
        l->init(eventName, callback);
        l->autorelease();
        return l;
    }
    // The id is only a placeholder until init() sets the name, so init() has to run before
    // registration.
    EventListenerCustom() : EventListener(Type::CUSTOM, "") {}

    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
        _listenerID = eventName;
        _onCustomEvent = callback;
        return true;
    }
    // An empty callback is skipped, so this can be called on a listener that was never
    // initialised.
    void onEvent(EventCustom* event) {
        if (_onCustomEvent) _onCustomEvent(event);
    }

    bool checkAvailable() override { return static_cast<bool>(_onCustomEvent); }
    EventListenerCustom* clone() override { return create(_listenerID, _onCustomEvent); }

protected:
    std::function<void(EventCustom*)> _onCustomEvent;
};

}  // namespace engine
