#pragma once
#include <new>
#include <vector>

#include "base/Event.h"
#include "base/Touch.h"

namespace engine {

// A touch phase with the touches taking part in it (not retained: the dispatcher keeps them).
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };
    static const int MAX_TOUCHES = 15;

    EventTouch() : Event(Type::TOUCH) {}

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode code) { _eventCode = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

}  // namespace engine
