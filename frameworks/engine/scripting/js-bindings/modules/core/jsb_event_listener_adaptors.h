#pragma once
// Ties an engine listener's callbacks to the script handlers of its script object (the object
// that scripts made the listener through). The listener must not outlive the runtime's context.
namespace engine {
class EventListenerTouchOneByOne;
class EventListenerTouchAllAtOnce;
class EventListenerMouse;
class EventListenerKeyboard;
class EventListenerFocus;
}  // namespace engine

// Began, moved, ended, cancelled: codes 0 to 3. A touch is claimed only when the began handler
// returned the boolean true (a truthy value of another type does not claim it).
void jsb_forward_touch_one_by_one(engine::EventListenerTouchOneByOne* listener);
void jsb_forward_touch_all_at_once(engine::EventListenerTouchAllAtOnce* listener);
// Down 1, up 2, move 3, scroll 4.
void jsb_forward_mouse(engine::EventListenerMouse* listener);
// _onKeyPressed / _onKeyReleased with the engine's key code.
void jsb_forward_keyboard(engine::EventListenerKeyboard* listener);
// onFocusChanged(widget losing focus, widget gaining focus).
void jsb_forward_focus(engine::EventListenerFocus* listener);
