/*
 * Holds a single callback that takes two widgets, which are only forward declared here, so code
 * that uses them must include their header.
 */
#pragma once
#include <functional>
#include <new>

#include "base/EventListener.h"

namespace engine {
namespace ui {
class Widget;
}

class EventListenerFocus : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__engine_focus_event";

    static EventListenerFocus* create() {
        auto* l = new (std::nothrow) EventListenerFocus();
        if (l) l->autorelease();
        return l;
    }
    EventListenerFocus() : EventListener(Type::FOCUS, LISTENER_ID) {}
    bool init() { return true; }

    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;

    // create() leaves the callback empty, so it must be assigned before the listener is added to a
    // dispatcher.
    bool checkAvailable() override { return static_cast<bool>(onFocusChanged); }
    EventListenerFocus* clone() override {
        auto* l = create();
        if (l) l->onFocusChanged = onFocusChanged;
        return l;
    }
};

}  // namespace engine
