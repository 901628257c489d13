// Test-only natives for the event forwarding: small bound classes over engine nodes, actions,
// components, touches, widgets and listeners, and natives that inject engine events.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/Action.h"
#include "2d/Component.h"
#include "2d/Director.h"
#include "2d/Node.h"
#include "ScriptingCore.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerFocus.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"
#include "base/EventMouse.h"
#include "base/EventTouch.h"
#include "base/Scheduler.h"
#include "base/ScriptEventData.h"
#include "base/Touch.h"
#include "engine_specifics.h"
#include "js_manual_conversions.h"
#include "jsb_event_listener_adaptors.h"
#include "jsb_finalize_hooks.h"
#include "jsb_native_objects.h"
#include "jsb_node_natives.h"
#include "test_natives_parts.h"
#include "ui/Widget.h"

namespace {

// Test classes: their own run-time types, so that no binding module's registration is touched.
struct TestNode : engine::Node {};
// Makes the engine's own update visible to scripts: each native call raises the counter and stores
// its time, and nativeUpdates reads both back. A test can thus tell an update that reached the
// native from one that a script function took over.
struct TestAction : engine::Action {
    int nativeUpdates = 0;
    float lastTime = 0;
    void update(float time) override {
        ++nativeUpdates;
        lastTime = time;
    }
};
struct TestComponent : engine::Component {};
struct TestTouch : engine::Touch {};
struct TestEventTouch : engine::EventTouch {};
struct TestEventMouse : engine::EventMouse {
    explicit TestEventMouse(MouseEventType type) : EventMouse(type) {}
};
struct TestEventKeyboard : engine::EventKeyboard {
    TestEventKeyboard(KeyCode code, bool pressed) : EventKeyboard(code, pressed) {}
};
struct TestWidget : engine::ui::Widget {};
struct TestTouchOneByOne : engine::EventListenerTouchOneByOne {};
struct TestTouchAllAtOnce : engine::EventListenerTouchAllAtOnce {};
struct TestMouseListener : engine::EventListenerMouse {};
struct TestKeyboardListener : engine::EventListenerKeyboard {};
struct TestFocusListener : engine::EventListenerFocus {};

// Null covers a value that is no object, an object without a proxy, and a proxy whose native is
// gone. The stored pointer is taken as an engine::Ref without a check, so objects bound to natives
// that aren't a Ref must not be passed.
engine::Ref* refOf(JSContext* cx, JS::HandleValue v) {
    if (!v.isObject()) return nullptr;
    JS::RootedObject obj(cx, &v.toObject());
    JSNativeProxy* proxy = proxyForJSObject(obj);
    return proxy ? static_cast<engine::Ref*>(proxy->native) : nullptr;
}

// dynamic_cast of null is null, so one test of the result covers both "not bound" and "bound to
// another type". Since the cast asks for an engine base class in most uses, the test classes above
// match it through inheritance.
template <typename T>
T* nativeOf(JSContext* cx, JS::HandleValue v) {
    return dynamic_cast<T*>(refOf(cx, v));
}

// Keeps a pending exception, so a failed conversion in a combined condition surfaces with its own
// message; the given text is used only when nothing was thrown yet. The false result tells the
// script engine that the native failed.
bool fail(JSContext* cx, const char* message) {
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message);
    return false;
}

// The length is passed along, so a zero byte inside the text doesn't cut it short.
// JS_NewStringCopyN widens each byte to one character, so text beyond ASCII comes out byte by
// byte; the texts built here are mostly numbers and ASCII labels.
bool setString(JSContext* cx, JS::MutableHandleValue out, const std::string& text) {
    JSString* s = JS_NewStringCopyN(cx, text.data(), text.size());
    if (!s) return false;
    out.setString(s);
    return true;
}

// A new bound, rooted object for a new native (autoreleased, like objects made by script).
template <typename T>
bool returnNew(JSContext* cx, const JS::CallArgs& args, T* native, const char* label) {
    // The type record is looked up by T, the static type of the pointer, so callers pass the test
    // class itself and not an engine base pointer. That class must have been through defineClass
    // before, or there is no record to bind with.
    JS::RootedObject obj(cx, newJSObjectForAutoreleasedRef(cx, native, jsb_lookup_native_type<T>(native), label));
    if (!obj) return fail(cx, "cannot bind the native");
    args.rval().setObject(*obj);
    return true;
}

// Used for the event classes. Scripts can't make events with new, but the classes must still be
// registered so that an event handed to the runtime can get a script object of the right type.
bool notConstructible(JSContext* cx, unsigned argc, JS::Value* vp) { return fail(cx, "not constructible"); }

// ---------------------------------------------------------------------------------------------
// Constructors

bool newNode(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = new TestNode();
    // The name is set only from a string; any other first argument is ignored and the node keeps
    // its default name. Describe later shows this name, which lets a script tell one node from
    // another.
    if (argc > 0 && args[0].isString()) {
        std::string name;
        jsval_to_string(cx, args[0], &name);
        node->setName(name);
    }
    return returnNew(cx, args, node, "TestNode");
}

bool newAction(JSContext* cx, unsigned argc, JS::Value* vp) {
    return returnNew(cx, JS::CallArgsFromVp(argc, vp), new TestAction(), "TestAction");
}

bool newComponent(JSContext* cx, unsigned argc, JS::Value* vp) {
    return returnNew(cx, JS::CallArgsFromVp(argc, vp), new TestComponent(), "TestComponent");
}

bool newTouch(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* touch = new TestTouch();
    int32_t id = 0;
    double x = 0, y = 0;
    // Each argument is converted only when it was given, so missing ones stay 0, whereas
    // converting undefined to a number would give NaN. For example, new Touch(3, 10) gives id 3 at
    // (10, 0).
    if (argc > 0) JS::ToInt32(cx, args[0], &id);
    if (argc > 1) JS::ToNumber(cx, args[1], &x);
    if (argc > 2) JS::ToNumber(cx, args[2], &y);
    touch->setTouchInfo(id, static_cast<float>(x), static_cast<float>(y));
    return returnNew(cx, args, touch, "TestTouch");
}

bool newWidget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* widget = new TestWidget();
    if (argc > 0 && args[0].isString()) {
        std::string name;
        jsval_to_string(cx, args[0], &name);
        widget->setName(name);
    }
    return returnNew(cx, args, widget, "TestWidget");
}

bool newTouchOneByOne(JSContext* cx, unsigned argc, JS::Value* vp) {
    auto* l = new TestTouchOneByOne();
    // The native's callbacks are installed before returnNew makes its script object, so there is
    // no object yet that could be looked up at this moment. The inject natives later call these
    // same callbacks and so reach the script's handlers the way a dispatcher would. The other four
    // listener constructors follow the same order.
    jsb_forward_touch_one_by_one(l);
    return returnNew(cx, JS::CallArgsFromVp(argc, vp), l, "TestTouchOneByOne");
}

bool newTouchAllAtOnce(JSContext* cx, unsigned argc, JS::Value* vp) {
    auto* l = new TestTouchAllAtOnce();
    jsb_forward_touch_all_at_once(l);
    return returnNew(cx, JS::CallArgsFromVp(argc, vp), l, "TestTouchAllAtOnce");
}

bool newMouseListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    auto* l = new TestMouseListener();
    jsb_forward_mouse(l);
    return returnNew(cx, JS::CallArgsFromVp(argc, vp), l, "TestMouseListener");
}

bool newKeyboardListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    auto* l = new TestKeyboardListener();
    jsb_forward_keyboard(l);
    return returnNew(cx, JS::CallArgsFromVp(argc, vp), l, "TestKeyboardListener");
}

bool newFocusListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    auto* l = new TestFocusListener();
    jsb_forward_focus(l);
    return returnNew(cx, JS::CallArgsFromVp(argc, vp), l, "TestFocusListener");
}

// ---------------------------------------------------------------------------------------------
// Node methods

bool nodeAddChild(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // `this` and the child only have to be engine nodes, not TestNode, so natives of any
    // node-derived class can be mixed in one tree. Both are checked before the engine is called,
    // so a wrong child leaves the tree as it was.
    auto* node = nativeOf<engine::Node>(cx, args.thisv());
    auto* child = nativeOf<engine::Node>(cx, args.get(0));
    if (!node || !child) return fail(cx, "addChild: not a node");
    node->addChild(child);
    args.rval().setUndefined();
    return true;
}

bool nodeRemoveChild(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nativeOf<engine::Node>(cx, args.thisv());
    auto* child = nativeOf<engine::Node>(cx, args.get(0));
    if (!node || !child) return fail(cx, "removeChild: not a node");
    // Cleanup is on when the second argument is left out, and an explicit value is followed. The
    // test is on argc, so removeChild(c) cleans up while removeChild(c, undefined) does not.
    node->removeChild(child, argc < 2 || JS::ToBoolean(args[1]));
    args.rval().setUndefined();
    return true;
}

bool nodeIsRunning(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nativeOf<engine::Node>(cx, args.thisv());
    if (!node) return fail(cx, "isRunning: not a node");
    args.rval().setBoolean(node->isRunning());
    return true;
}

// The scheduler of a bound native's script schedules: a node's own, else the director's.
engine::Scheduler* schedulerFor(engine::Ref* ref) {
    // Used both to register a schedule and to ask about it later, so that both sides talk to the
    // same scheduler. A component goes by its owner at the time of the call and falls back to the
    // director's scheduler without one; actions and other natives use the director's directly.
    if (auto* node = dynamic_cast<engine::Node*>(ref)) return node->getScheduler();
    if (auto* c = dynamic_cast<engine::Component*>(ref))
        if (c->getOwner()) return c->getOwner()->getScheduler();
    return engine::Director::getInstance()->getScheduler();
}

// __test.scheduleTick(obj, fn): a per-frame script schedule of the object, registered as the
// scheduling natives do (paused while a node is not running).
bool testScheduleTick(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Ref* ref = refOf(cx, args.get(0));
    // A bound native is required, not just an object, because the wrapper stores it as native
    // target and the scheduler is chosen from it. The second argument is only checked to be an
    // object here.
    if (!ref || !args.get(1).isObject()) return fail(cx, "scheduleTick: bound object and function expected");
    JS::RootedObject target(cx, &args[0].toObject());
    JS::RootedValue callback(cx, args[1]);
    JS::RootedValue self(cx, args[0]);
    auto* wrapper = new JSScheduleWrapper();
    wrapper->setCallbackValue(callback);
    wrapper->setThisValue(self);
    wrapper->setScriptTarget(target);
    wrapper->setNativeTarget(ref);
    // The wrapper is entered under the function and under the target object, so it can be found
    // from either side. testSchedules counts through the second entry, so a schedule missing there
    // would not show up.
    JSScheduleWrapper::addWrapperForCallback(callback, wrapper);
    JSScheduleWrapper::addWrapperForJSObject(target, wrapper);
    auto* node = dynamic_cast<engine::Node*>(ref);
    // The timer holds a reference of its own, as the scheduling natives' timers do: a wrapper that
    // the registries dropped meanwhile (a script unscheduled its target) is never called freed.
    wrapper->retain();
    // The scheduler's std::function may copy the lambda, and all copies share this one pointer, so
    // the reference taken by retain is released once, when the last copy goes away. Capturing the
    // bare wrapper and releasing by hand would need to know how many copies exist.
    std::shared_ptr<JSScheduleWrapper> hold(wrapper, [](JSScheduleWrapper* w) { w->release(); });
    // The wrapper, not the node, is the scheduler's target, which is why testSchedules asks
    // isTargetPaused with wrappers. Interval 0 means every frame. Only a node that isn't running
    // starts paused; for an action or component, node is null and the timer runs at once.
    schedulerFor(ref)->schedule([hold](float dt) { hold->timerTick(dt); }, wrapper, 0.0f, node && !node->isRunning(),
                                "tick");
    wrapper->release();  // the registries and the timer hold it
    args.rval().setUndefined();
    return true;
}

// __test.unscheduleAllFor(obj): the runtime's removal of an object's script schedules.
bool testUnscheduleAllFor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.get(0).isObject()) return fail(cx, "unscheduleAllFor: object expected");
    JS::RootedObject obj(cx, &args[0].toObject());
    // The removal goes by the object's proxy and not by its native, so the lookup stops at
    // proxyForJSObject here. It takes away every script schedule of the object, not just the one a
    // single scheduleTick call added.
    ScriptingCore::instance()->unscheduleAllForProxy(proxyForJSObject(obj));
    args.rval().setUndefined();
    return true;
}

// __test.schedules(obj): [count, paused count] of the object's registered script schedules.
bool testSchedules(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.get(0).isObject()) return fail(cx, "schedules: object expected");
    JS::RootedObject obj(cx, &args[0].toObject());
    int count = 0, paused = 0;
    // An object without schedules has no list, and the answer is then [0, 0] without any scheduler
    // being asked. With two schedules of which one is paused the answer is [2, 1]. An object whose
    // native is gone is checked against the director's scheduler, as there is no node left to ask.
    if (JSScheduleWrapper::Wrappers* wrappers = JSScheduleWrapper::wrappersForJSObject(obj)) {
        engine::Ref* ref = refOf(cx, args[0]);
        engine::Scheduler* scheduler = ref ? schedulerFor(ref) : engine::Director::getInstance()->getScheduler();
        for (JSScheduleWrapper* w : *wrappers) {
            ++count;
            if (scheduler->isTargetPaused(w)) ++paused;
        }
    }
    JS::RootedObject result(cx, JS::NewArrayObject(cx, 0));
    if (!result) return false;
    JS::RootedValue v(cx, JS::Int32Value(count));
    JS_SetElement(cx, result, 0, v);
    v.setInt32(paused);
    JS_SetElement(cx, result, 1, v);
    args.rval().setObject(*result);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Action and component methods (the engine's own paths)

bool actionStep(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* action = nativeOf<engine::Action>(cx, args.thisv());
    double dt = 0;
    if (!action || !JS::ToNumber(cx, args.get(0), &dt)) return fail(cx, "step: action and number expected");
    // Goes in through step, as the engine does, instead of calling update directly; what reaches
    // update is whatever the action's own step makes of dt.
    action->step(static_cast<float>(dt));
    args.rval().setUndefined();
    return true;
}

// [native update count, last native time]
bool actionNativeUpdates(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Asks for TestAction and not engine::Action, because the counter and the last time exist only
    // there. Before the first update both values are 0.
    auto* action = nativeOf<TestAction>(cx, args.thisv());
    if (!action) return fail(cx, "nativeUpdates: action expected");
    JS::RootedObject result(cx, JS::NewArrayObject(cx, 0));
    if (!result) return false;
    JS::RootedValue v(cx, JS::Int32Value(action->nativeUpdates));
    JS_SetElement(cx, result, 0, v);
    v.setNumber(static_cast<double>(action->lastTime));
    JS_SetElement(cx, result, 1, v);
    args.rval().setObject(*result);
    return true;
}

// component.engine(step[, dt]): runs the engine's onEnter, onExit, onAdd, onRemove or update.
bool componentEngine(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* c = nativeOf<engine::Component>(cx, args.thisv());
    std::string step;
    if (!c || !jsval_to_string(cx, args.get(0), &step)) return fail(cx, "engine: component and step expected");
    // Calls the component's own virtual step, so what follows in script is the engine's doing and
    // not this native's. The update step passes the constant 0.5. A step name that matches nothing
    // raises an exception, so a misspelt test fails instead of passing without effect.
    if (step == "onEnter")
        c->onEnter();
    else if (step == "onExit")
        c->onExit();
    else if (step == "onAdd")
        c->onAdd();
    else if (step == "onRemove")
        c->onRemove();
    else if (step == "update")
        c->update(0.5f);
    else
        return fail(cx, "engine: unknown step");
    args.rval().setUndefined();
    return true;
}

bool componentSetOwner(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* c = nativeOf<engine::Component>(cx, args.thisv());
    if (!c) return fail(cx, "setOwner: component expected");
    // Anything that isn't a bound node, null included, gives a null owner, which is how a script
    // detaches the component. After that schedulerFor no longer finds a node and picks the
    // director's scheduler for it.
    c->setOwner(nativeOf<engine::Node>(cx, args.get(0)));
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Describing natives

std::string describe(JSContext* cx, JS::HandleValue v) {
    // Always gives a text and never throws, so a test can describe whatever a handler received.
    // Null, non-objects and objects without a native get words of their own, which keeps "no
    // argument object" apart from "object that lost its native".
    if (v.isNull()) return "null";
    if (!v.isObject()) return "not an object";
    JS::RootedObject obj(cx, &v.toObject());
    JSNativeProxy* proxy = proxyForJSObject(obj);
    if (!proxy || !proxy->native) return "unbound";
    auto* ref = static_cast<engine::Ref*>(proxy->native);
    // More specific types come before more general ones: a widget that is also a node must be
    // caught by the Widget line, or it would be reported as a Node. Examples: an ended event with
    // two touches gives "EventTouch:2:2", a pressed key 65 gives "EventKeyboard:65:down".
    if (auto* t = dynamic_cast<engine::Touch*>(ref)) return "Touch:" + std::to_string(t->getID());
    if (auto* e = dynamic_cast<engine::EventTouch*>(ref))
        return "EventTouch:" + std::to_string(static_cast<int>(e->getEventCode())) + ":" +
               std::to_string(e->getTouches().size());
    if (auto* e = dynamic_cast<engine::EventMouse*>(ref))
        return "EventMouse:" + std::to_string(static_cast<int>(e->getMouseEventType()));
    if (auto* e = dynamic_cast<engine::EventKeyboard*>(ref))
        return "EventKeyboard:" + std::to_string(static_cast<int>(e->getKeyCode())) +
               (e->isPressed() ? ":down" : ":up");
    if (auto* w = dynamic_cast<engine::ui::Widget*>(ref)) return "Widget:" + w->getName();
    if (auto* n = dynamic_cast<engine::Node*>(ref)) return "Node:" + n->getName();
    if (dynamic_cast<engine::Action*>(ref)) return "Action";
    if (dynamic_cast<engine::Component*>(ref)) return "Component";
    return "Ref";
}

bool testDescribe(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The return value of setString is passed on, so running out of memory while making the string
    // reaches the script as a failure.
    return setString(cx, args.rval(), describe(cx, args.get(0)));
}

bool testRefCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Ref* ref = refOf(cx, args.get(0));
    if (!ref) return fail(cx, "refCount: bound object expected");
    args.rval().setInt32(static_cast<int>(ref->getReferenceCount()));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Injection through the listeners (what the event dispatcher does)

std::vector<engine::Touch*> touchesOf(JSContext* cx, JS::HandleValue v) {
    std::vector<engine::Touch*> touches;
    if (!v.isObject()) return touches;
    JS::RootedObject arr(cx, &v.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, arr, &length)) return touches;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i)
        if (JS_GetElement(cx, arr, i, &element))
            if (auto* t = nativeOf<engine::Touch>(cx, element)) touches.push_back(t);
    return touches;
}

// Events live for one delivery, as the dispatcher's do; the engine holds the only reference.
template <typename E>
struct Scoped {
    E* event;
    explicit Scoped(E* e) : event(e) {}
    ~Scoped() { event->release(); }
};

// __test.inject.touch(listener, phase, touch): one-by-one listener. Began gives whether the
// listener claimed the touch; the later phases reach only a listener that claimed it and give
// whether they did.
bool injectTouch(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Plays the dispatcher's part for one touch and keeps the claim list itself. If the script's
    // began handler returns true, phase 0 gives true and records the claim, phase 1 gives true,
    // and phase 2 gives true and ends the claim; another phase 1 then gives false without calling
    // anything. If began returned false, each later phase gives false.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* l = nativeOf<engine::EventListenerTouchOneByOne>(cx, args.get(0));
    auto* touch = nativeOf<engine::Touch>(cx, args.get(2));
    int32_t phase = -1;
    if (!l || !touch || !JS::ToInt32(cx, args.get(1), &phase)) return fail(cx, "touch: listener, phase, touch");
    Scoped<TestEventTouch> event(new TestEventTouch());
    event.event->setEventCode(static_cast<engine::EventTouch::EventCode>(phase));
    event.event->setTouches({touch});
    bool delivered = false;
    if (phase == 0) {
        // The && first makes sure that a began callback is set, since calling an empty
        // std::function throws. A listener without one claims nothing and so gets none of the
        // later phases.
        delivered = l->onTouchBegan && l->onTouchBegan(touch, event.event);
        if (delivered) l->claimedTouches().push_back(touch);
    } else if (l->hasClaimed(touch)) {
        delivered = true;
        if (phase == 1) l->onTouchMoved(touch, event.event);
        if (phase >= 2) {
            auto& claimed = l->claimedTouches();
            // The claim is taken off before the ended or cancelled handler runs, so code in that
            // handler already sees the touch as unclaimed. std::remove only moves the kept entries
            // forward; the erase then cuts the tail, and together they take out every entry for
            // this touch.
            claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
            if (phase == 2)
                l->onTouchEnded(touch, event.event);
            else
                l->onTouchCancelled(touch, event.event);
        }
    }
    args.rval().setBoolean(delivered);
    return true;
}

bool injectTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* l = nativeOf<engine::EventListenerTouchAllAtOnce>(cx, args.get(0));
    int32_t phase = -1;
    // The range check protects the callbacks array below, where phase is the index. Unlike the
    // one-by-one form, no claim is asked for: each phase goes to its handler whether or not a
    // began came before.
    if (!l || !JS::ToInt32(cx, args.get(1), &phase) || phase < 0 || phase > 3)
        return fail(cx, "touches: listener, phase, touches");
    std::vector<engine::Touch*> touches = touchesOf(cx, args.get(2));
    Scoped<TestEventTouch> event(new TestEventTouch());
    event.event->setEventCode(static_cast<engine::EventTouch::EventCode>(phase));
    event.event->setTouches(touches);
    // The entries are in phase order: 0 began, 1 moved, 2 ended, 3 cancelled. Pointers are stored
    // so that the callbacks aren't copied and the listener's current ones are called. A callback
    // that isn't set is skipped without an error.
    const std::function<void(const std::vector<engine::Touch*>&, engine::Event*)>* callbacks[] = {
        &l->onTouchesBegan, &l->onTouchesMoved, &l->onTouchesEnded, &l->onTouchesCancelled};
    if (*callbacks[phase]) (*callbacks[phase])(touches, event.event);
    args.rval().setUndefined();
    return true;
}

bool injectMouse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* l = nativeOf<engine::EventListenerMouse>(cx, args.get(0));
    int32_t type = 0;
    // Types start at 1 and the array at 0, hence type - 1 below: type 1 calls onMouseDown and type
    // 4 calls onMouseScroll at index 3. The check keeps the index between 0 and 3, and a missing
    // type converts to 0 and is refused.
    if (!l || !JS::ToInt32(cx, args.get(1), &type) || type < 1 || type > 4)
        return fail(cx, "mouse: listener and type 1 to 4");
    Scoped<TestEventMouse> event(new TestEventMouse(static_cast<engine::EventMouse::MouseEventType>(type)));
    const std::function<void(engine::EventMouse*)>* callbacks[] = {&l->onMouseDown, &l->onMouseUp, &l->onMouseMove,
                                                                   &l->onMouseScroll};
    if (*callbacks[type - 1]) (*callbacks[type - 1])(event.event);
    args.rval().setUndefined();
    return true;
}

bool injectKey(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* l = nativeOf<engine::EventListenerKeyboard>(cx, args.get(0));
    int32_t code = 0;
    if (!l || !JS::ToInt32(cx, args.get(1), &code)) return fail(cx, "key: listener and key code");
    // One flag decides both what the event reports and which callback runs, so the two can't
    // disagree. A missing third argument counts as released. The code isn't checked against the
    // known keys and is passed on as it is.
    const bool pressed = JS::ToBoolean(args.get(2));
    auto keyCode = static_cast<engine::EventKeyboard::KeyCode>(code);
    Scoped<TestEventKeyboard> event(new TestEventKeyboard(keyCode, pressed));
    auto& callback = pressed ? l->onKeyPressed : l->onKeyReleased;
    if (callback) callback(keyCode, event.event);
    args.rval().setUndefined();
    return true;
}

bool injectFocus(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* l = nativeOf<engine::EventListenerFocus>(cx, args.get(0));
    if (!l || !l->onFocusChanged) return fail(cx, "focus: listener expected");
    // No event object is made here; the callback gets the two widgets directly. Each may be null
    // when the script passes null or something that isn't a widget, which lets a test play focus
    // arriving from nowhere or going nowhere.
    l->onFocusChanged(nativeOf<engine::ui::Widget>(cx, args.get(1)), nativeOf<engine::ui::Widget>(cx, args.get(2)));
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Raw engine script events and direct calls of the runtime

int sendEvent(engine::ScriptEventType kind, void* data) {
    // The event lives on the stack and only points to data, so both last just for this call. The
    // integer result goes back to the script unchanged, which makes the runtime's answer for each
    // kind visible.
    engine::ScriptEvent event(kind, data);
    return engine::ScriptEngineManager::sendEvent(&event);
}

// __test.event.node(node, code) / component(c, code) / action(a, code, time): deliverEvent's result.
bool eventNode(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nativeOf<engine::Node>(cx, args.get(0));
    int32_t code = 0;
    if (!node || !JS::ToInt32(cx, args.get(1), &code)) return fail(cx, "node: node and code");
    // The data holds the address of the local code, which stays alive until sendEvent has
    // returned. The code's value isn't checked, so a test can also send one that the runtime
    // doesn't know and look at the answer.
    engine::BasicScriptData data(node, &code);
    args.rval().setInt32(sendEvent(engine::kNodeEvent, &data));
    return true;
}

bool eventComponent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* c = nativeOf<engine::Component>(cx, args.get(0));
    int32_t code = 0;
    if (!c || !JS::ToInt32(cx, args.get(1), &code)) return fail(cx, "component: component and code");
    engine::BasicScriptData data(c, &code);
    args.rval().setInt32(sendEvent(engine::kComponentEvent, &data));
    return true;
}

bool eventAction(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* a = nativeOf<engine::Action>(cx, args.get(0));
    int32_t code = 0;
    double time = 0;
    if (!a || !JS::ToInt32(cx, args.get(1), &code) || !JS::ToNumber(cx, args.get(2), &time))
        return fail(cx, "action: action, code, time");
    float t = static_cast<float>(time);
    // Takes code and time by address, and the double from script is first narrowed to a float so
    // that the pointer has the right type. eventMissingPieces uses the same structure with a null
    // time.
    engine::ActionObjectScriptData data(a, &code, &t);
    args.rval().setInt32(sendEvent(engine::kScriptActionEvent, &data));
    return true;
}

// __test.event.touch(listener, code, touch) / touches(listener, code, [touches]): kinds 4 and 5;
// gives [result, whether the event still has a script object].
bool eventTouchKinds(JSContext* cx, const JS::CallArgs& args, bool many) {
    // The listener isn't checked, and neither is the touch: null goes on to the runtime, so a test
    // can see what it answers when one of them is missing. Only a code that can't be converted
    // ends the call early, with the conversion's own exception.
    engine::Ref* listener = refOf(cx, args.get(0));
    int32_t code = 0;
    if (!JS::ToInt32(cx, args.get(1), &code)) return false;
    auto* event = new TestEventTouch();
    int result = 0;
    if (many) {
        std::vector<engine::Touch*> touches = touchesOf(cx, args.get(2));
        engine::TouchesScriptData data(code, listener, touches, event);
        result = sendEvent(engine::kTouchesEvent, &data);
    } else {
        engine::TouchScriptData data(code, listener, nativeOf<engine::Touch>(cx, args.get(2)), event);
        result = sendEvent(engine::kTouchEvent, &data);
    }
    // Must be read before the release below, because the lookup goes by the event's address and
    // the release may delete the event. True means that the script object made for the delivery
    // was still bound after the handler returned.
    const bool eventBound = proxyForRef(event) != nullptr;
    event->release();
    JS::RootedObject out(cx, JS::NewArrayObject(cx, 0));
    if (!out) return false;
    JS::RootedValue v(cx, JS::Int32Value(result));
    JS_SetElement(cx, out, 0, v);
    v.setBoolean(eventBound);
    JS_SetElement(cx, out, 1, v);
    args.rval().setObject(*out);
    return true;
}

bool eventTouch(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eventTouchKinds(cx, JS::CallArgsFromVp(argc, vp), false);
}
bool eventTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    return eventTouchKinds(cx, JS::CallArgsFromVp(argc, vp), true);
}

// Missing pieces of every kind: each result of deliverEvent, in a fixed order.
bool eventMissingPieces(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = new TestNode();  // no script object
    int code = 0;
    float time = 0;
    std::vector<int> results;
    results.push_back(engine::ScriptEngineManager::sendEvent(nullptr));
    for (auto kind : {engine::kNodeEvent, engine::kComponentEvent, engine::kScriptActionEvent, engine::kTouchEvent,
                      engine::kTouchesEvent, engine::kMenuClickedEvent, engine::kCallFuncEvent})
        results.push_back(sendEvent(kind, nullptr));
    // Each structure lacks one thing: the native, the code, or the script object of a native that
    // is otherwise complete. The same node also serves for the component and action cases, since
    // it is its missing script object that counts there.
    engine::BasicScriptData noNative(nullptr, &code), noCode(node, nullptr), noProxy(node, &code);
    results.push_back(sendEvent(engine::kNodeEvent, &noNative));
    results.push_back(sendEvent(engine::kNodeEvent, &noCode));
    results.push_back(sendEvent(engine::kNodeEvent, &noProxy));
    results.push_back(sendEvent(engine::kComponentEvent, &noProxy));
    engine::ActionObjectScriptData noTime(node, &code, nullptr);
    results.push_back(sendEvent(engine::kScriptActionEvent, &noTime));
    engine::ActionObjectScriptData noActionProxy(node, &code, &time);
    results.push_back(sendEvent(engine::kScriptActionEvent, &noActionProxy));
    // Released only after the last send, because the structures above keep bare pointers to the
    // node.
    node->release();
    JS::RootedObject out(cx, JS::NewArrayObject(cx, 0));
    if (!out) return false;
    JS::RootedValue v(cx);
    for (size_t i = 0; i < results.size(); ++i) {
        v.setInt32(results[i]);
        JS_SetElement(cx, out, static_cast<uint32_t>(i), v);
    }
    args.rval().setObject(*out);
    return true;
}

// Direct calls with a fresh event: { ok, result, eventBound } (eventBound: the event still has a
// script object afterwards).
bool directResult(JSContext* cx, const JS::CallArgs& args, bool ok, JS::HandleValue result, bool eventBound) {
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    JS::RootedValue v(cx, JS::BooleanValue(ok));
    JS_SetProperty(cx, out, "ok", v);
    JS_SetProperty(cx, out, "result", result);
    v.setBoolean(eventBound);
    JS_SetProperty(cx, out, "eventBound", v);
    args.rval().setObject(*out);
    return true;
}

// __test.call.mouse(listener, code)
bool callMouse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    if (!JS::ToInt32(cx, args.get(1), &code)) return false;
    // The event's own type stays MOUSE_NONE whatever the script asks for; the wanted code goes to
    // the runtime as a separate argument. This is unlike injectMouse, where the event carries the
    // type and the listener's callback is called.
    auto* event = new TestEventMouse(engine::EventMouse::MouseEventType::MOUSE_NONE);
    JS::RootedValue result(cx);
    // Skips the listener's callbacks and asks the runtime itself, so the handler's return value
    // comes back too. The listener may be null here and is passed on as such. The result is rooted
    // because the runtime writes a script value to it.
    bool ok = ScriptingCore::instance()->deliverMouseEventWithResult(refOf(cx, args.get(0)), code, event, &result);
    bool bound = proxyForRef(event) != nullptr;
    event->release();
    return directResult(cx, args, ok, result, bound);
}

// __test.call.touch(listener, code, touch) with the result form.
bool callTouch(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    if (!JS::ToInt32(cx, args.get(1), &code)) return false;
    auto* event = new TestEventTouch();
    JS::RootedValue result(cx);
    // A third argument that isn't a touch arrives as null and is left to the runtime to judge. As
    // in callMouse, the bound flag is read between the delivery and the release.
    bool ok = ScriptingCore::instance()->deliverTouchEventWithResult(
        refOf(cx, args.get(0)), code, nativeOf<engine::Touch>(cx, args.get(2)), event, &result);
    bool bound = proxyForRef(event) != nullptr;
    event->release();
    return directResult(cx, args, ok, result, bound);
}

// __test.call.touches(listener, code, [touches]) with the result form.
bool callTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    if (!JS::ToInt32(cx, args.get(1), &code)) return false;
    auto* event = new TestEventTouch();
    JS::RootedValue result(cx);
    // The list from touchesOf is a temporary that lives until the whole call has finished, so it
    // covers the delivery but nothing after it.
    bool ok = ScriptingCore::instance()->deliverTouchesEventWithResult(refOf(cx, args.get(0)), code,
                                                                       touchesOf(cx, args.get(2)), event, &result);
    bool bound = proxyForRef(event) != nullptr;
    event->release();
    return directResult(cx, args, ok, result, bound);
}

// __test.call.key(listener, code, pressed)
bool callKey(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    if (!JS::ToInt32(cx, args.get(1), &code)) return false;
    const bool pressed = JS::ToBoolean(args.get(2));
    auto* event = new TestEventKeyboard(static_cast<engine::EventKeyboard::KeyCode>(code), pressed);
    // The code is given twice, inside the event and as an argument, and both come from the same
    // number, as does the pressed flag. This delivery has no result form, so directResult gets an
    // undefined value in its place.
    bool ok = ScriptingCore::instance()->deliverKeyboardEvent(refOf(cx, args.get(0)), code, pressed, event);
    bool bound = proxyForRef(event) != nullptr;
    event->release();
    JS::RootedValue none(cx);
    return directResult(cx, args, ok, none, bound);
}

// __test.call.fireTouch(object, code, touch) / fireTouches(object, code, [touches]): the result.
bool callFireTouch(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    if (!args.get(0).isObject() || !JS::ToInt32(cx, args.get(1), &code)) return fail(cx, "fireTouch: object, code");
    JS::RootedObject obj(cx, &args[0].toObject());
    JS::RootedValue result(cx);
    // Here the handler is called on a script object, which doesn't need a native, and no event is
    // made by this native. eventBound is therefore a plain false and says nothing about the
    // delivery.
    bool ok = ScriptingCore::instance()->fireTouchOnObjectWithResult(code, nativeOf<engine::Touch>(cx, args.get(2)),
                                                                     obj, &result);
    return directResult(cx, args, ok, result, false);
}

bool callFireTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = 0;
    if (!args.get(0).isObject() || !JS::ToInt32(cx, args.get(1), &code)) return fail(cx, "fireTouches: object, code");
    JS::RootedObject obj(cx, &args[0].toObject());
    // Uses the form without a result, so the answer carries only ok, with result undefined.
    // Elements that aren't touches have already been left out by touchesOf.
    bool ok = ScriptingCore::instance()->fireTouchesOnObject(code, touchesOf(cx, args.get(2)), obj);
    JS::RootedValue none(cx);
    return directResult(cx, args, ok, none, false);
}

// __test.call.isOverridden(object, name, which): which is one of the fixed natives by name.
bool callIsOverridden(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name, which;
    if (!args.get(0).isObject() || !jsval_to_string(cx, args.get(1), &name) ||
        !jsval_to_string(cx, args.get(2), &which))
        return fail(cx, "isOverridden: object, name, native");
    // Any text other than "onEnter" and "update" means cleanup, so a misspelt name doesn't fail.
    // The property name and the native are independent: asking for "onEnter" against "cleanup"
    // compares the object's onEnter with a different native, which is one way to get a mismatch
    // without a script override.
    JSNative native = which == "onEnter"  ? js_engine_Node_onEnter
                      : which == "update" ? js_engine_Action_update
                                          : js_engine_Node_cleanup;
    JS::RootedObject obj(cx, &args[0].toObject());
    args.rval().setBoolean(ScriptingCore::instance()->isOverriddenInScript(obj, name.c_str(), native));
    return true;
}

bool callHandlerNames(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string text;
    // Runs from -1 to 5 to go past both ends of the codes used elsewhere, 0 to 3 for touches and 1
    // to 4 for the mouse. The text has seven groups of the form "touch|touches|mouse;". The name
    // functions must give a real string for unknown codes too, since a null pointer can't be
    // joined to a std::string.
    for (int code = -1; code <= 5; ++code) {
        text +=
            std::string(touchHandlerName(code)) + "|" + touchesHandlerName(code) + "|" + mouseHandlerName(code) + ";";
    }
    return setString(cx, args.rval(), text);
}

bool callInScriptCall(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScriptingCore* core = ScriptingCore::instance();
    // The old state is read before the new one is set, so a script can save and restore it: let
    // old = inScriptCall(true), and later inScriptCall(old). Called without an argument it only
    // reads.
    args.rval().setBoolean(core->isInScriptCall());
    if (argc > 0) core->setInScriptCall(JS::ToBoolean(args[0]));
    return true;
}

// __test.eachFrame(action or component, on): the engine steps it every frame (as the action
// manager and a node's component container do).
bool testEachFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Ref* ref = refOf(cx, args.get(0));
    if (!ref) return fail(cx, "eachFrame: bound object expected");
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Turning off comes before the type checks, so it works for any bound native, and a missing
    // second argument also means off. It removes everything the director's scheduler holds for
    // this target, not just the "each-frame" entry.
    if (!JS::ToBoolean(args.get(1))) {
        scheduler->unscheduleAllForTarget(ref);
    } else if (auto* action = dynamic_cast<engine::Action*>(ref)) {
        // The native itself is the target here, not a wrapper, so these entries don't appear in
        // testSchedules. The lambda keeps a bare pointer and takes no reference, so the script has
        // to turn the stepping off before the action or component goes away.
        scheduler->schedule([action](float dt) { action->step(dt); }, ref, 0.0f, false, "each-frame");
    } else if (auto* component = dynamic_cast<engine::Component*>(ref)) {
        scheduler->schedule([component](float dt) { component->update(dt); }, ref, 0.0f, false, "each-frame");
    } else {
        return fail(cx, "eachFrame: action or component expected");
    }
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Registration

template <typename T>
bool defineClass(JSContext* cx, JS::HandleObject ns, const char* name, JSNative ctor, const JSFunctionSpec* methods) {
    // The class structure must outlive every object of the class, so it is allocated and not a
    // local. It has one reserved slot.
    JSClass* clasp = jsb_new_binding_class({name, JSCLASS_HAS_RESERVED_SLOTS(1), nullptr});
    JS::RootedObject none(cx);
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, none, clasp, ctor, 0, nullptr, methods, nullptr, nullptr));
    // Without a prototype nothing uses the new class structure, so it is deleted here. After this
    // point it belongs to a live prototype and must stay.
    if (!proto) {
        jsb_delete_binding_class(clasp);
        return false;
    }
    JS::RootedValue isRef(cx, JS::TrueValue());
    // The flags value 0 leaves the mark out of enumeration, so a for-in over an object doesn't
    // list it. It sits on the prototype and is thereby seen on every instance.
    JS_DefineProperty(cx, proto, "__is_ref", isRef, 0);
    // Registered by an earlier start of this machine: the registry keeps the record with that binding.
    if (!jsb_register_native_type<T>(cx, clasp, proto, none)) return false;
    return true;
}

// Holds two table entries without a trailing comma, so it can stand anywhere in a JSFunctionSpec
// list, but JS_FS_END must still follow. Each class registered below includes it, which gives
// every test object retain and release.
#define REF_METHODS JS_FN("retain", js_engine_retain, 0, 0), JS_FN("release", js_engine_release, 0, 0)

}  // namespace

// Gives a touch that has no script object yet, unlike newTouch, which binds at once. The reference
// from new is handed to autorelease, so the caller doesn't own the touch and has to retain it to
// keep it longer.
engine::Ref* newUnboundTestTouch(int id) {
    auto* touch = new TestTouch();
    touch->setTouchInfo(id, 0, 0);
    touch->autorelease();
    return touch;
}

void defineEventTestNatives(JSContext* cx, JS::HandleObject test) {
    // The node steps on the prototype are the very natives that callIsOverridden compares with, so
    // an object without a function of its own counts as not overridden. Putting a different native
    // here would make each node look overridden for that name.
    static const JSFunctionSpec nodeMethods[] = {
        JS_FN("onEnter", js_engine_Node_onEnter, 0, 0),
        JS_FN("onExit", js_engine_Node_onExit, 0, 0),
        JS_FN("onEnterTransitionDidFinish", js_engine_Node_onEnterTransitionDidFinish, 0, 0),
        JS_FN("onExitTransitionDidStart", js_engine_Node_onExitTransitionDidStart, 0, 0),
        JS_FN("cleanup", js_engine_Node_cleanup, 0, 0),
        JS_FN("addChild", nodeAddChild, 1, 0),
        JS_FN("removeChild", nodeRemoveChild, 2, 0),
        JS_FN("isRunning", nodeIsRunning, 0, 0),
        REF_METHODS,
        JS_FS_END};
    static const JSFunctionSpec actionMethods[] = {
        JS_FN("update", js_engine_Action_update, 1, 0), JS_FN("step", actionStep, 1, 0),
        JS_FN("nativeUpdates", actionNativeUpdates, 0, 0), REF_METHODS, JS_FS_END};
    static const JSFunctionSpec componentMethods[] = {
        JS_FN("engine", componentEngine, 1, 0), JS_FN("setOwner", componentSetOwner, 1, 0), REF_METHODS, JS_FS_END};
    // Shared by the classes that need no methods of their own. The tables are static, so one copy
    // serves each start of the runtime in this process.
    static const JSFunctionSpec refMethods[] = {REF_METHODS, JS_FS_END};
    // The class names lack the Test prefix of the C++ types, so scripts write new test.Node("a").
    // The record is kept under the C++ type, and that link lets returnNew find the class again
    // from the pointer it is given.
    defineClass<TestNode>(cx, test, "Node", newNode, nodeMethods);
    defineClass<TestAction>(cx, test, "Action", newAction, actionMethods);
    defineClass<TestComponent>(cx, test, "Component", newComponent, componentMethods);
    defineClass<TestTouch>(cx, test, "Touch", newTouch, refMethods);
    defineClass<TestWidget>(cx, test, "Widget", newWidget, refMethods);
    // The three event classes are registered although their constructor throws: the delivery
    // natives make TestEventTouch, TestEventMouse and TestEventKeyboard themselves, and the
    // runtime needs a class for each when it binds them.
    defineClass<TestEventTouch>(cx, test, "EventTouch", notConstructible, refMethods);
    defineClass<TestEventMouse>(cx, test, "EventMouse", notConstructible, refMethods);
    defineClass<TestEventKeyboard>(cx, test, "EventKeyboard", notConstructible, refMethods);
    defineClass<TestTouchOneByOne>(cx, test, "TouchOneByOneListener", newTouchOneByOne, refMethods);
    defineClass<TestTouchAllAtOnce>(cx, test, "TouchAllAtOnceListener", newTouchAllAtOnce, refMethods);
    defineClass<TestMouseListener>(cx, test, "MouseListener", newMouseListener, refMethods);
    defineClass<TestKeyboardListener>(cx, test, "KeyboardListener", newKeyboardListener, refMethods);
    defineClass<TestFocusListener>(cx, test, "FocusListener", newFocusListener, refMethods);

    static const JSFunctionSpec fns[] = {JS_FN("describe", testDescribe, 1, 0),
                                         JS_FN("refCount", testRefCount, 1, 0),
                                         JS_FN("schedules", testSchedules, 1, 0),
                                         JS_FN("scheduleTick", testScheduleTick, 2, 0),
                                         JS_FN("unscheduleAllFor", testUnscheduleAllFor, 1, 0),
                                         JS_FN("eachFrame", testEachFrame, 2, 0),
                                         JS_FS_END};
    JS_DefineFunctions(cx, test, fns);

    // All three groups are made and checked before any is filled or attached, so if one can't be
    // made, none of them appears on test. The classes and the plain functions defined above stay
    // in place in that case.
    JS::RootedObject inject(cx, JS_NewPlainObject(cx)), event(cx, JS_NewPlainObject(cx)),
        call(cx, JS_NewPlainObject(cx));
    if (!inject || !event || !call) return;
    static const JSFunctionSpec injectFns[] = {JS_FN("touch", injectTouch, 3, 0), JS_FN("touches", injectTouches, 3, 0),
                                               JS_FN("mouse", injectMouse, 2, 0), JS_FN("key", injectKey, 3, 0),
                                               JS_FN("focus", injectFocus, 3, 0), JS_FS_END};
    static const JSFunctionSpec eventFns[] = {JS_FN("node", eventNode, 2, 0),
                                              JS_FN("component", eventComponent, 2, 0),
                                              JS_FN("action", eventAction, 3, 0),
                                              JS_FN("touch", eventTouch, 3, 0),
                                              JS_FN("touches", eventTouches, 3, 0),
                                              JS_FN("missingPieces", eventMissingPieces, 0, 0),
                                              JS_FS_END};
    static const JSFunctionSpec callFns[] = {JS_FN("mouse", callMouse, 2, 0),
                                             JS_FN("touch", callTouch, 3, 0),
                                             JS_FN("touches", callTouches, 3, 0),
                                             JS_FN("key", callKey, 3, 0),
                                             JS_FN("fireTouch", callFireTouch, 3, 0),
                                             JS_FN("fireTouches", callFireTouches, 3, 0),
                                             JS_FN("isOverridden", callIsOverridden, 3, 0),
                                             JS_FN("handlerNames", callHandlerNames, 0, 0),
                                             JS_FN("inScriptCall", callInScriptCall, 1, 0),
                                             JS_FS_END};
    JS_DefineFunctions(cx, inject, injectFns);
    JS_DefineFunctions(cx, event, eventFns);
    JS_DefineFunctions(cx, call, callFns);
    // The groups are attached only after their functions are defined. They split the ways into the
    // runtime: inject calls a listener's callbacks, event sends engine script events, and call
    // uses ScriptingCore directly, so the same short name, such as touch, can exist in all three.
    JS::RootedValue v(cx, JS::ObjectValue(*inject));
    JS_SetProperty(cx, test, "inject", v);
    v.setObject(*event);
    JS_SetProperty(cx, test, "event", v);
    v.setObject(*call);
    JS_SetProperty(cx, test, "call", v);
}
