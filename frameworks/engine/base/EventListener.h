#pragma once
// Base of the event listeners: a kind, an id, and whether the listener takes events now.
#include <string>

#include "base/Ref.h"

namespace engine {

class EventListener : public Ref {
public:
    enum class Type {
        UNKNOWN,
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        KEYBOARD,
        MOUSE,
        ACCELERATION,
        FOCUS,
        GAME_CONTROLLER,
        CUSTOM
    };

    Type getType() const { return _type; }
    const std::string& getListenerId() const { return _listenerID; }
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }
    void setPaused(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }
    // A listener without its callbacks set cannot be added to a dispatcher.
    virtual bool checkAvailable() = 0;
    // A new listener (autoreleased) with the same callbacks and settings.
    virtual EventListener* clone() = 0;

protected:
    EventListener(Type type, const std::string& listenerID) : _type(type), _listenerID(listenerID) {}

    Type _type;
    std::string _listenerID;
    bool _isEnabled = true;
    bool _paused = false;
};

}  // namespace engine
