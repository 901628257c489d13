/*
 * Carries its own copy of an accelerometer reading, so the pointer it hands out is valid only
 * while the event lives, and writing through it changes what later readers of the event see.
 */
#pragma once
#include "base/Event.h"
#include "base/Types.h"

namespace engine {

// One reading of the accelerometer.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}

    const Acceleration& getAcceleration() const { return _acc; }
    Acceleration* getAccelerationPtr() { return &_acc; }

private:
    Acceleration _acc;
};

}  // namespace engine
