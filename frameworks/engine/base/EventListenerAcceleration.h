/*
 * Holds one accelerometer callback and counts as available only while that callback is set.
 * create() stores it in a new object, and clone() goes through create() again, so a copy takes
 * over the callback but starts enabled and not paused.
 */
#pragma once
#include <functional>
#include <new>

#include "base/EventListener.h"
#include "base/Types.h"

namespace engine {

class EventListenerAcceleration : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__engine_acceleration";
    using Callback = std::function<void(Acceleration*, Event*)>;

    // The result is autoreleased, so a caller that neither registers nor retains it loses it when
    // the pool is drained.
    static EventListenerAcceleration* create(const Callback& callback) {
        auto* l = new (std::nothrow) EventListenerAcceleration();
        if (!l) return nullptr;
        l->init(callback);
        l->autorelease();
        return l;
    }
    EventListenerAcceleration() : EventListener(Type::ACCELERATION, LISTENER_ID) {}

    // An empty callback is accepted; such a listener cannot be added to a dispatcher.
    bool init(const Callback& callback) {
        onAccelerationEvent = callback;
        return true;
    }

    // This can be replaced at any time, but the dispatcher tests it only when the listener is
    // added.
    Callback onAccelerationEvent;

    bool checkAvailable() override { return static_cast<bool>(onAccelerationEvent); }
    EventListenerAcceleration* clone() override { return create(onAccelerationEvent); }
};

}  // namespace engine
