/*
 * Installs closures on engine event listeners that pass each event to the scripting core, which
 * gets the listener's address as the key, an event code where the kind of listener has several,
 * and the event's data. A closure looks up the core when the event fires, not when it is
 * installed. Installing again replaces the earlier callbacks, and a null listener is ignored.
 */
#include "jsb_event_listener_adaptors.h"

#include "ScriptingCore.h"
#include "base/EventListenerFocus.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"

namespace {
// The registry key of a listener: the engine::Ref address.
void* key(engine::Ref* listener) { return static_cast<void*>(listener); }
}  // namespace

// Only the began callback has an answer for the engine; the other three deliver their event and
// return nothing.
void jsb_forward_touch_one_by_one(engine::EventListenerTouchOneByOne* listener) {
    if (!listener) return;
    // The callbacks live in the listener: capturing it does not keep it alive.
    listener->onTouchBegan = [listener](engine::Touch* touch, engine::Event* event) {
        ScriptingCore* core = ScriptingCore::instance();
        JSContext* cx = core->scriptContext();
        // Without a script context no handler can run, so the touch stays unclaimed.
        if (!cx) return false;
        // The result is rooted because the handler runs script, which may trigger a garbage
        // collection before the value is read.
        JS::RootedValue result(cx);
        core->deliverTouchEventWithResult(key(listener), 0, touch, event, &result);
        return result.isBoolean() && result.toBoolean();
    };
    listener->onTouchMoved = [listener](engine::Touch* touch, engine::Event* event) {
        ScriptingCore::instance()->deliverTouchEvent(key(listener), 1, touch, event);
    };
    listener->onTouchEnded = [listener](engine::Touch* touch, engine::Event* event) {
        ScriptingCore::instance()->deliverTouchEvent(key(listener), 2, touch, event);
    };
    listener->onTouchCancelled = [listener](engine::Touch* touch, engine::Event* event) {
        ScriptingCore::instance()->deliverTouchEvent(key(listener), 3, touch, event);
    };
}

void jsb_forward_touch_all_at_once(engine::EventListenerTouchAllAtOnce* listener) {
    if (!listener) return;
    // The outer lambda makes one callback for each code. Both values are captured by copy, since
    // the callbacks run long after this function has returned.
    auto forward = [listener](int code) {
        return [listener, code](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            ScriptingCore::instance()->deliverTouchesEvent(key(listener), code, touches, event);
        };
    };
    listener->onTouchesBegan = forward(0);
    listener->onTouchesMoved = forward(1);
    listener->onTouchesEnded = forward(2);
    listener->onTouchesCancelled = forward(3);
}

void jsb_forward_mouse(engine::EventListenerMouse* listener) {
    if (!listener) return;
    // The codes start at 1 here, unlike the touch codes, so the two numberings cannot be swapped.
    auto forward = [listener](int code) {
        return [listener, code](engine::EventMouse* event) {
            ScriptingCore::instance()->deliverMouseEvent(key(listener), code, event);
        };
    };
    listener->onMouseDown = forward(1);
    listener->onMouseUp = forward(2);
    listener->onMouseMove = forward(3);
    listener->onMouseScroll = forward(4);
}

void jsb_forward_keyboard(engine::EventListenerKeyboard* listener) {
    if (!listener) return;
    // Pressed and released share one delivery call and differ only in the boolean: true for
    // pressed, false for released.
    listener->onKeyPressed = [listener](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        ScriptingCore::instance()->deliverKeyboardEvent(key(listener), static_cast<int>(code), true, event);
    };
    listener->onKeyReleased = [listener](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        ScriptingCore::instance()->deliverKeyboardEvent(key(listener), static_cast<int>(code), false, event);
    };
}

void jsb_forward_focus(engine::EventListenerFocus* listener) {
    if (!listener) return;
    // The order of the two widgets matters: the one losing focus is passed first.
    listener->onFocusChanged = [listener](engine::ui::Widget* lost, engine::ui::Widget* gained) {
        ScriptingCore::instance()->deliverFocusEvent(key(listener), lost, gained);
    };
}
