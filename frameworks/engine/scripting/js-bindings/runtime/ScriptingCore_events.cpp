// Engine events forwarded into scripts.
#include <js/Array.h>
#include <js/PropertyAndElement.h>
#include <jsfriendapi.h>

#include "2d/Action.h"
#include "2d/Component.h"
#include "2d/Director.h"
#include "2d/Node.h"
#include "ScriptingCore.h"
#include "base/EventKeyboard.h"
#include "base/EventMouse.h"
#include "base/EventTouch.h"
#include "base/Scheduler.h"
#include "base/ScriptEventData.h"
#include "base/Touch.h"
#include "engine_specifics.h"
#include "js_manual_conversions_detail.h"
#include "jsb_native_objects.h"
#include "jsb_proxy_registry.h"
#include "ui/Widget.h"

namespace {

// N is taken from the table itself, so the range check follows a table when names are added. For
// kTouchNames N is 4: code 3 gives "onTouchCancelled", while 4 and -1 give the empty string, never
// a null pointer.
template <size_t N>
const char* nameFor(const char* const (&names)[N], int code) {
    return code >= 0 && static_cast<size_t>(code) < N ? names[code] : "";
}

constexpr const char* kTouchNames[] = {"onTouchBegan", "onTouchMoved", "onTouchEnded", "onTouchCancelled"};
constexpr const char* kTouchesNames[] = {"onTouchesBegan", "onTouchesMoved", "onTouchesEnded", "onTouchesCancelled"};
// The first entry is empty on purpose of position: code 1 must land on "onMouseDown", and code 0
// yields an empty name, for which callHandler makes no call.
constexpr const char* kMouseNames[] = {"", "onMouseDown", "onMouseUp", "onMouseMove", "onMouseScroll"};
// Indexed by the node event code, in step with kBuiltins in deliverEvent. A name added or moved
// here needs the same change there, or the override test compares against the wrong built-in.
constexpr const char* kNodeNames[] = {"onEnter", "onExit", "onEnterTransitionDidFinish", "onExitTransitionDidStart",
                                      "cleanup"};
// deliverEvent indexes this directly after checking the code against engine::kComponentOnUpdate,
// so the order must match the component event codes and "update" must stay last.
constexpr const char* kComponentNames[] = {"onEnter", "onExit", "onAdd", "onRemove", "update"};

// JS::ObjectValue needs a real object, so a null pointer becomes the script's null. The returned
// value is not rooted: callers store it in a rooted slot before anything else can allocate.
JS::Value objectOrNull(JSObject* obj) { return obj ? JS::ObjectValue(*obj) : JS::NullValue(); }

// The key of a reference-counted native in the proxy registry.
void* refKey(engine::Ref* native) { return static_cast<void*>(native); }

// The scheduler that runs a native's script schedules: a node's own; for a component, its owner's
// (the director's while it has none); the director's for anything else.
engine::Scheduler* schedulerOf(JSNativeProxy* proxy) {
    // Only a reference-counted native can be a node or a component (records bound without a type
    // record are of reference-counted natives).
    engine::Ref* ref = proxy->ownerRef();
    // Without a binding there is no type to ask, so the native address itself is read as an
    // engine::Ref. With a binding, a null ownerRef means the native is not reference counted and
    // the director's scheduler is used.
    if (!ref && !proxy->binding) ref = static_cast<engine::Ref*>(proxy->native);
    if (!ref) return engine::Director::getInstance()->getScheduler();
    if (auto* node = dynamic_cast<engine::Node*>(ref)) return node->getScheduler();
    if (auto* component = dynamic_cast<engine::Component*>(ref)) {
        // A component that has not been added to a node has no owner and falls through to the
        // director's scheduler below.
        if (engine::Node* owner = component->getOwner()) return owner->getScheduler();
    }
    return engine::Director::getInstance()->getScheduler();
}

enum class ScheduleOp { Pause, Resume };

// Shared body of pausing and resuming. The scheduler's targets are the wrappers, not the native,
// so every wrapper registered for the script object is handled one by one. A null proxy is
// accepted because deliverEvent passes in the result of a fresh lookup, and the handler may have
// removed the record.
void applyToSchedules(JSContext* cx, JSNativeProxy* proxy, ScheduleOp op) {
    if (!cx || !proxy || !proxy->native) return;
    JS::RootedObject obj(cx, proxy->obj.get());
    JSScheduleWrapper::Wrappers* wrappers = JSScheduleWrapper::wrappersForJSObject(obj);
    if (!wrappers) return;
    engine::Scheduler* scheduler = schedulerOf(proxy);
    if (!scheduler) return;
    // A copy: pausing runs no script, but the list must not change under the loop all the same.
    JSScheduleWrapper::Wrappers copy = *wrappers;
    for (JSScheduleWrapper* wrapper : copy) {
        if (!wrapper) continue;
        if (op == ScheduleOp::Pause)
            scheduler->pauseTarget(wrapper);
        else
            scheduler->resumeTarget(wrapper);
    }
}

}  // namespace

// In the three lookups below an unknown code comes back as the empty name, which callHandler
// answers with false without entering the script.
const char* touchHandlerName(int code) { return nameFor(kTouchNames, code); }
const char* touchesHandlerName(int code) { return nameFor(kTouchesNames, code); }
const char* mouseHandlerName(int code) { return nameFor(kMouseNames, code); }

// ---------------------------------------------------------------------------------------------
// Schedules of a node's script object

void ScriptingCore::unscheduleAllForProxy(JSNativeProxy* proxy) {
    if (!_cx || !proxy || !proxy->native) return;
    JS::RootedObject obj(_cx, proxy->obj.get());
    JSScheduleWrapper::Wrappers* wrappers = JSScheduleWrapper::wrappersForJSObject(obj);
    // No list means that nothing was ever scheduled for this object, or that its entry was already
    // dropped; a second call therefore ends here.
    if (!wrappers) return;
    engine::Scheduler* scheduler = schedulerOf(proxy);
    // The copy keeps every wrapper alive until the scheduler has let go of it.
    JSScheduleWrapper::Wrappers copy = *wrappers;
    // The registry is cleared below even when there is no scheduler to tell.
    if (scheduler) {
        for (JSScheduleWrapper* wrapper : copy)
            if (wrapper) scheduler->unscheduleAllForTarget(wrapper);
    }
    // This takes the wrappers out of the target's entry and out of their callbacks' entries. A
    // late timerTick then finds its callback unregistered and does nothing, unless another wrapper
    // still has the same function registered.
    JSScheduleWrapper::dropAllForJSObject(obj);
}

void ScriptingCore::pauseSchedulesOfProxy(JSNativeProxy* proxy) { applyToSchedules(_cx, proxy, ScheduleOp::Pause); }

void ScriptingCore::resumeSchedulesOfProxy(JSNativeProxy* proxy) { applyToSchedules(_cx, proxy, ScheduleOp::Resume); }

// ---------------------------------------------------------------------------------------------
// Override test

bool ScriptingCore::isOverriddenInScript(JS::HandleObject obj, const char* name, JSNative native) {
    if (!_cx || !obj) return false;
    // Reading the property may run a getter, so the object's own realm is entered first.
    JSAutoRealm ar(_cx, obj);
    JS::RootedValue value(_cx);
    if (!JS_GetProperty(_cx, obj, name, &value)) {
        reportPendingException(_cx);  // a throwing getter: reported like a throwing handler
        return false;
    }
    // A missing handler and one set to null or undefined count alike as not overridden, so no call
    // is attempted.
    if (value.isNullOrUndefined()) return false;
    // A number, string or other primitive stored under the name counts as an override, so the
    // caller goes on to attempt the call.
    if (!value.isObject()) return true;
    JSObject* fn = &value.toObject();
    // The property read walks the prototype chain, so the function found may be inherited. It is
    // compared by its native entry point: an object that still resolves "onEnter" to the built-in
    // gives false, while a script function, another native or a callable that is not a plain
    // function gives true.
    return !(JS_ObjectIsFunction(fn) && JS_IsNativeFunction(fn, native));
}

// ---------------------------------------------------------------------------------------------
// Engine script events

namespace {

// Calls one handler with the integer 1 on the proxy's object; the call's success.
bool callWithOne(ScriptingCore* core, JSContext* cx, JS::HandleObject obj, const char* name) {
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::RootedValueArray<1> argv(cx);
    argv[0].setInt32(1);
    JS::RootedValue ignored(cx);
    return core->invokeMemberArgvWithResult(owner, name, 1, argv.begin(), &ignored);
}

}  // namespace

// Returns 1 only when a handler was called and succeeded; the handler's own return value is not
// passed on. Node, component and action events set called and ok and share the error report at the
// end, while the two touch events return directly because their deliveries report errors
// themselves.
int ScriptingCore::deliverEvent(engine::ScriptEvent* event) {
    if (!event) return 0;
    // Handled before the context is checked, so a restart goes through even when there is no
    // script context or global.
    if (event->type == engine::kRestartGame) {
        relaunch();
        return 0;
    }
    if (!_cx || !globalObject()) return 0;
    JSContext* cx = _cx;
    JS::RootedObject global(cx, globalObject());
    JSAutoRealm ar(cx, global);
    // An exception left over from an earlier engine callback must not be taken for this one's.
    if (JS_IsExceptionPending(cx)) reportPendingException(cx);

    bool called = false;
    bool ok = false;
    switch (event->type) {
    case engine::kNodeEvent: {
        auto* data = static_cast<engine::BasicScriptData*>(event->data);
        if (!data || !data->nativeObject || !data->value) return 0;
        // The void pointer is first cast to the class it was stored as and only then converted to
        // engine::Ref. The registry is keyed by the Ref address, which need not equal the Node
        // address when a class has several bases.
        engine::Ref* key = static_cast<engine::Node*>(data->nativeObject);
        JSNativeProxy* proxy = proxyForRef(key);
        if (!proxy) return 0;
        const int code = *static_cast<int*>(data->value);
        // This check guards both arrays indexed by code below, kNodeNames and kBuiltins.
        if (code < 0 || code > engine::kNodeOnCleanup) return 0;
        JS::RootedObject obj(cx, proxy->obj.get());
        static const JSBBuiltinHandler kBuiltins[] = {JSBBuiltinHandler::NodeOnEnter, JSBBuiltinHandler::NodeOnExit,
                                                      JSBBuiltinHandler::NodeOnEnterTransitionDidFinish,
                                                      JSBBuiltinHandler::NodeOnExitTransitionDidStart,
                                                      JSBBuiltinHandler::NodeCleanup};
        // Schedules go before the script's cleanup runs, and whether or not cleanup is overridden.
        // A schedule that the handler itself adds is therefore not swept by this call.
        if (code == engine::kNodeOnCleanup) unscheduleAllForProxy(proxy);
        if (isOverriddenInScript(obj, kNodeNames[code], builtinHandler(kBuiltins[code]))) {
            called = true;
            ok = callWithOne(this, cx, obj, kNodeNames[code]);
        }
        // The handler may have run anything: the record is looked up again.
        if (code == engine::kNodeOnEnter) resumeSchedulesOfProxy(proxyForRef(key));
        // Resuming and pausing come after the handler, so that they also reach schedules it has
        // just made: a callback scheduled inside onExit is paused together with the older ones.
        if (code == engine::kNodeOnExit) pauseSchedulesOfProxy(proxyForRef(key));
        break;
    }
    case engine::kTouchEvent: {
        auto* data = static_cast<engine::TouchScriptData*>(event->data);
        if (!data) return 0;
        // The listener delivery enters the realm and reports failures on its own; here its success
        // only becomes 1 or 0.
        return deliverTouchEvent(data->nativeObject, data->actionType, data->touch, data->event) ? 1 : 0;
    }
    case engine::kTouchesEvent: {
        auto* data = static_cast<engine::TouchesScriptData*>(event->data);
        if (!data) return 0;
        return deliverTouchesEvent(data->nativeObject, data->actionType, data->touches, data->event) ? 1 : 0;
    }
    case engine::kComponentEvent: {
        auto* data = static_cast<engine::BasicScriptData*>(event->data);
        if (!data || !data->nativeObject || !data->value) return 0;
        // Same two-step cast as for nodes: Component first, then the Ref address that serves as
        // the key.
        engine::Ref* key = static_cast<engine::Component*>(data->nativeObject);
        JSNativeProxy* proxy = proxyForRef(key);
        if (!proxy) return 0;
        const int code = *static_cast<int*>(data->value);
        if (code < 0 || code > engine::kComponentOnUpdate) return 0;
        JS::RootedObject obj(cx, proxy->obj.get());
        // Unlike nodes, components get no override test: the handler is called for each valid
        // code, including "update".
        called = true;
        ok = callWithOne(this, cx, obj, kComponentNames[code]);
        if (code == engine::kComponentOnEnter) resumeSchedulesOfProxy(proxyForRef(key));
        if (code == engine::kComponentOnExit) pauseSchedulesOfProxy(proxyForRef(key));
        break;
    }
    case engine::kScriptActionEvent: {
        auto* data = static_cast<engine::ActionObjectScriptData*>(event->data);
        if (!data || !data->nativeObject || !data->eventType || !data->param) return 0;
        JSNativeProxy* proxy = proxyForRef(static_cast<engine::Action*>(data->nativeObject));
        // Update is the only action event that is forwarded; any other type returns 0 before the
        // script object is touched.
        if (!proxy || *data->eventType != engine::kScriptActionUpdate) return 0;
        JS::RootedObject obj(cx, proxy->obj.get());
        // An action whose update is still the built-in one is not called, and the event then
        // returns 0 because called stays false.
        if (isOverriddenInScript(obj, "update", builtinHandler(JSBBuiltinHandler::ActionUpdate))) {
            called = true;
            JS::RootedValue owner(cx, JS::ObjectValue(*obj));
            JS::RootedValueArray<1> argv(cx);
            // For an update, param points at a float, which becomes the handler's only argument.
            argv[0].set(jsb_conv::numberValue(*static_cast<float*>(data->param)));
            JS::RootedValue ignored(cx);
            ok = invokeMemberArgvWithResult(owner, "update", 1, argv.begin(), &ignored);
        }
        break;
    }
    default:
        return 0;
    }
    // A handler that threw goes to the script log, and the engine goes on with its frame.
    if (called && !ok) reportPendingException(cx);
    return called && ok ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Action updates. An action's step goes to its script object only when that object's update may be
// a script function (engine::ScriptObjectRecord::scriptUpdate): an object of a script class, one
// that got an update of its own, or one whose class's update was replaced. Everything else steps in
// the engine without entering the script runtime.

struct ScriptingCoreActionUpdates {
    // Runs when a native is bound to a script object and decides whether its steps must go through
    // script. A record without a binding cannot be compared with a class prototype, so it is
    // flagged to be on the script side.
    static void onRefBound(JSNativeProxy* record, JS::HandleObject obj) {
        ScriptingCore* core = ScriptingCore::instance();
        JSClassBinding* binding = record->binding;
        if (!binding) {
            record->scriptUpdate = true;
            return;
        }
        // A negative isAction means undecided. The first native bound for a class settles it for
        // all later ones, so the cast is done once per binding and the binding enters
        // _actionBindings only once.
        if (binding->isAction < 0) {
            binding->isAction = dynamic_cast<engine::Action*>(record->ownerRef()) ? 1 : 0;
            if (binding->isAction) core->_actionBindings.push_back(binding);
        }
        // For natives that are not actions the flag is left as it was.
        if (!binding->isAction) return;
        bool ordinary = false;
        JS::RootedObject proto(core->_cx);
        // True only when the object's direct prototype is the class's own. An object of a script
        // subclass has the subclass prototype in between and fails the comparison. The IfOrdinary
        // call reads the prototype without running a proxy's trap, and an object that is not
        // ordinary counts as scripted.
        bool ownPrototype = record->inSlot && binding->prototype &&
                            JS_GetPrototypeIfOrdinary(core->_cx, obj, &ordinary, &proto) && ordinary &&
                            proto == binding->prototype->get();
        // updateOverridden covers classes whose update beforeFrame has already found replaced, so
        // objects created after that start out flagged.
        record->scriptUpdate = binding->updateOverridden || !ownPrototype;
    }

    static bool onAddProperty(JSContext* cx, JS::HandleObject obj, JS::HandleId id, JS::HandleValue v) {
        // The hook sees other property names as well, so the comparison with the pinned id comes
        // first. Returning true lets the property be added as usual.
        if (id.get() != ScriptingCore::instance()->_updateId) return true;
        // An object's own update; a class's new one is seen by the next frame's look at its prototype.
        if (JSNativeProxy* record = proxyForJSObject(obj)) record->scriptUpdate = true;
        return true;
    }

    // Visitor for jsb_for_each_proxy, which hands the binding over as a void pointer. It only ever
    // sets the flag; objects of other bindings are left alone.
    static void markOverridden(JSNativeProxy* record, void* binding) {
        if (record->binding == binding) record->scriptUpdate = true;
    }
};

// Pinned atoms are neither collected nor moved, which is why the ids can be kept in plain members
// without a root. If "update" cannot be made into an atom the id becomes void, and beforeFrame
// then returns at once.
void ScriptingCore::attachActionUpdates() {
    JSString* name = JS_AtomizeAndPinString(_cx, "update");
    _updateId = name ? JS::PropertyKey::fromPinnedString(name) : JS::PropertyKey::Void();
    JSString* ctor = JS_AtomizeAndPinString(_cx, "_ctor");
    _ctorId = ctor ? JS::PropertyKey::fromPinnedString(ctor) : JS::PropertyKey::Void();
    jsb_set_ref_bound_hook(ScriptingCoreActionUpdates::onRefBound);
    jsb_set_add_property_hook(ScriptingCoreActionUpdates::onAddProperty);
}

// Looks at the prototype of each known action class for an update that scripts have replaced.
// Assigning to an update that already exists adds no property, so the add-property hook cannot be
// relied on for it, and the replacement is found here by comparing functions.
void ScriptingCore::beforeFrame() {
    if (!_cx || _actionBindings.empty() || _updateId.isVoid()) return;
    JS::RootedObject global(_cx, globalObject());
    if (!global) return;
    JSAutoRealm ar(_cx, global);
    JSNative own = builtinHandler(JSBBuiltinHandler::ActionUpdate);
    JS::RootedId id(_cx, _updateId);
    for (JSClassBinding* binding : _actionBindings) {
        // A class is marked once and then skipped, so the mark stays even if the script puts the
        // built-in function back.
        if (binding->updateOverridden || !binding->prototype) continue;
        JS::RootedObject proto(_cx, binding->prototype->get());
        JS::RootedValue update(_cx);
        // The read follows the prototype chain, so replacing update on a base class is also
        // noticed for each derived class in the list that inherits it.
        bool read = proto && JS_GetPropertyById(_cx, proto, id, &update);
        if (!read) reportPendingException(_cx);
        // Anything but the built-in native counts as replaced, including a missing prototype, a
        // read that threw and a value that is no function.
        bool still = read && update.isObject() && JS_ObjectIsFunction(&update.toObject()) &&
                     JS_IsNativeFunction(&update.toObject(), own);
        if (still) continue;
        // Set before the walk over existing records: onRefBound uses this flag for new objects,
        // while the walk flags those already bound.
        binding->updateOverridden = true;
        jsb_for_each_proxy(ScriptingCoreActionUpdates::markOverridden, binding);
    }
}

// ---------------------------------------------------------------------------------------------
// Listener deliveries

namespace {

// The script object of a listener (null when it has none).
JSObject* listenerObject(void* listener) {
    // Listeners are reference counted: their key is the engine::Ref address.
    JSNativeProxy* proxy = proxyForRef(static_cast<engine::Ref*>(listener));
    // The pointer is not rooted, so callers put it straight into a RootedObject before creating
    // arguments. A listener unknown to the registry gives null and its delivery ends with false.
    return proxy ? proxy->obj.get() : nullptr;
}

// Calls a named handler (none for the empty name) and reports a failure it threw.
bool callHandler(ScriptingCore* core, JSContext* cx, JS::HandleObject obj, const char* name,
                 const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    // An unknown event code arrives here as an empty name. It returns false without reporting
    // anything and leaves result as the caller set it.
    if (!name || !*name) return false;
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    const bool ok = core->invokeMemberWithResult(owner, name, args, result);
    if (!ok) core->reportPendingException(cx);
    return ok;
}

// Enters the main global's realm and clears what an earlier callback left pending.
class Delivery {
public:
    // The members are set up in declaration order: the global is rooted before its realm is
    // entered, and the realm is left before the root goes. Callers check the context and the
    // global first, since a realm cannot be entered without an object. Rooting is stack based, so
    // this must be a local variable declared before the other roots of the delivery.
    explicit Delivery(ScriptingCore* core)
        : _cx(core->scriptContext()), _global(_cx, core->globalObject()), _ar(_cx, _global) {
        if (JS_IsExceptionPending(_cx)) core->reportPendingException(_cx);
    }

private:
    JSContext* _cx;
    JS::RootedObject _global;
    JSAutoRealm _ar;
};

// The caller supplies the binding, so a list of touches can share one lookup. A null touch becomes
// null in the script's arguments.
JSObject* touchObject(JSContext* cx, engine::Touch* touch, JSClassBinding* binding) {
    return touch ? getOrNewRootedJSObject(cx, refKey(touch), binding, "engine::Touch") : nullptr;
}

}  // namespace

// For callers that need only the success of the call; the handler's return value is dropped.
bool ScriptingCore::deliverTouchEvent(void* listener, int code, engine::Touch* touch, engine::Event* event) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    return deliverTouchEventWithResult(listener, code, touch, event, &ignored);
}

// The return value tells whether the handler ran without failing; what the handler returned is in
// result. A handler that returns false is therefore still a successful delivery, and callers that
// need its answer must read result.
bool ScriptingCore::deliverTouchEventWithResult(void* listener, int code, engine::Touch* touch, engine::Event* event,
                                                JS::MutableHandleValue result) {
    if (!_cx || !globalObject()) return false;
    Delivery delivery(this);
    const char* name = touchHandlerName(code);
    JS::RootedObject obj(_cx, listenerObject(listener));
    if (!obj) return false;
    JS::RootedValueArray<2> args(_cx);
    args[0].set(objectOrNull(touchObject(_cx, touch, jsb_lookup_native_type<engine::Touch>(touch))));
    // The cast gives null for a null event or one of another class; it serves only to find the
    // binding, while the proxy is keyed by the event's Ref address.
    auto* touchEvent = dynamic_cast<engine::EventTouch*>(event);
    args[1].set(objectOrNull(event ? getOrNewRootedJSObject(_cx, refKey(event),
                                                            jsb_lookup_native_type<engine::EventTouch>(touchEvent),
                                                            "engine::Touch")
                                   : nullptr));
    const bool ok = callHandler(this, _cx, obj, name, args, result);
    // The event's proxy is discarded after the call, even a failed one, so that a later event at
    // the same address does not meet this one's record. The touch keeps its proxy. Scripts should
    // copy what they need from the event before returning.
    if (event) discardRefProxy(_cx, event);
    return ok;
}

bool ScriptingCore::deliverTouchesEvent(void* listener, int code, const std::vector<engine::Touch*>& touches,
                                        engine::Event* event) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    return deliverTouchesEventWithResult(listener, code, touches, event, &ignored);
}

// The handler gets one array with all touches, followed by the event. An empty list still makes a
// call, with an empty array.
bool ScriptingCore::deliverTouchesEventWithResult(void* listener, int code, const std::vector<engine::Touch*>& touches,
                                                  engine::Event* event, JS::MutableHandleValue result) {
    if (!_cx || !globalObject()) return false;
    Delivery delivery(this);
    const char* name = touchesHandlerName(code);
    JS::RootedObject array(_cx, JS::NewArrayObject(_cx, 0));
    if (!array) return false;
    // Looked up once from the first touch and used for the whole list.
    JSClassBinding* touchBinding = touches.empty() ? nullptr : jsb_lookup_native_type<engine::Touch>(touches.front());
    auto* touchEvent = dynamic_cast<engine::EventTouch*>(event);
    JSClassBinding* eventBinding = jsb_lookup_native_type<engine::EventTouch>(touchEvent);
    JS::RootedValue element(_cx);
    uint32_t index = 0;
    for (engine::Touch* touch : touches) {
        // A null touch takes up its place as null, so the script's indices match the engine's:
        // touches a, null, b arrive as an array of length 3 with null at index 1.
        element = objectOrNull(touchObject(_cx, touch, touchBinding));
        // A failed store ends the filling and its exception is cleared, so the handler is still
        // called with the elements stored so far.
        if (!JS_SetElement(_cx, array, index++, element)) {
            JS_ClearPendingException(_cx);
            break;
        }
    }
    JS::RootedObject obj(_cx, listenerObject(listener));
    if (!obj) return false;
    JS::RootedValueArray<2> args(_cx);
    args[0].setObject(*array);
    args[1].set(
        objectOrNull(event ? getOrNewRootedJSObject(_cx, refKey(event), eventBinding, "engine::EventTouch") : nullptr));
    const bool ok = callHandler(this, _cx, obj, name, args, result);
    if (event) discardRefProxy(_cx, event);
    return ok;
}

bool ScriptingCore::deliverMouseEvent(void* listener, int code, engine::Event* event) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    return deliverMouseEventWithResult(listener, code, event, &ignored);
}

// Follows the steps of a touch delivery with the event as the only argument. Code 0 has an empty
// name, so the event is wrapped and discarded again and false is returned without a call.
bool ScriptingCore::deliverMouseEventWithResult(void* listener, int code, engine::Event* event,
                                                JS::MutableHandleValue result) {
    if (!_cx || !globalObject()) return false;
    Delivery delivery(this);
    const char* name = mouseHandlerName(code);
    JS::RootedObject obj(_cx, listenerObject(listener));
    if (!obj) return false;
    auto* mouseEvent = dynamic_cast<engine::EventMouse*>(event);
    JS::RootedValueArray<1> args(_cx);
    args[0].set(objectOrNull(event ? getOrNewRootedJSObject(_cx, refKey(event),
                                                            jsb_lookup_native_type<engine::EventMouse>(mouseEvent),
                                                            "engine::EventMouse")
                                   : nullptr));
    const bool ok = callHandler(this, _cx, obj, name, args, result);
    if (event) discardRefProxy(_cx, event);
    return ok;
}

// There is no name table here: pressed picks one of two handlers, and the key code is passed on
// unchanged as the first argument.
bool ScriptingCore::deliverKeyboardEvent(void* listener, int keyCode, bool pressed, engine::Event* event) {
    if (!_cx || !globalObject()) return false;
    Delivery delivery(this);
    JS::RootedObject obj(_cx, listenerObject(listener));
    if (!obj) return false;
    auto* keyEvent = dynamic_cast<engine::EventKeyboard*>(event);
    JS::RootedValueArray<2> args(_cx);
    args[0].setInt32(keyCode);
    args[1].set(objectOrNull(event ? getOrNewWeakJSObject(_cx, refKey(event),
                                                          jsb_lookup_native_type<engine::EventKeyboard>(keyEvent),
                                                          "engine::EventKeyboard")
                                   : nullptr));
    JS::RootedValue ignored(_cx);
    const bool ok = callHandler(this, _cx, obj, pressed ? "_onKeyPressed" : "_onKeyReleased", args, &ignored);
    if (event) discardRefProxy(_cx, event);
    return ok;
}

// Either widget may be null and then arrives as null, for example when nothing had the focus
// before. The widgets' proxies stay in place afterwards, unlike those of events.
bool ScriptingCore::deliverFocusEvent(void* listener, engine::ui::Widget* lost, engine::ui::Widget* gained) {
    if (!_cx || !globalObject()) return false;
    Delivery delivery(this);
    JS::RootedObject obj(_cx, listenerObject(listener));
    if (!obj) return false;
    auto widgetObject = [this](engine::ui::Widget* widget) -> JSObject* {
        if (!widget) return nullptr;
        return getOrNewWeakJSObject(_cx, refKey(widget), jsb_lookup_native_type<engine::ui::Widget>(widget),
                                    "engine::ui::Widget");
    };
    JS::RootedValueArray<2> args(_cx);
    // The first object is stored in the rooted array before the second is created, because
    // creating an object can run the collector and move or free one that is not rooted.
    args[0].set(objectOrNull(widgetObject(lost)));
    args[1].set(objectOrNull(widgetObject(gained)));
    JS::RootedValue ignored(_cx);
    return callHandler(this, _cx, obj, "onFocusChanged", args, &ignored);
}

// ---------------------------------------------------------------------------------------------
// Touch delegate

bool ScriptingCore::fireTouchOnObject(int code, engine::Touch* touch, JS::HandleObject obj) {
    // True is returned here even though nothing was called; see the variant with a result.
    if (!_cx) return true;
    JS::RootedValue ignored(_cx);
    return fireTouchOnObjectWithResult(code, touch, obj, &ignored);
}

// Every path returns true, including a missing context, an unknown code and a handler that threw.
// The return value therefore says nothing about delivery: only result can carry the handler's
// answer, and callHandler reports errors.
bool ScriptingCore::fireTouchOnObjectWithResult(int code, engine::Touch* touch, JS::HandleObject obj,
                                                JS::MutableHandleValue result) {
    if (!_cx || !globalObject() || !obj) return true;
    Delivery delivery(this);
    JS::RootedValueArray<1> args(_cx);
    args[0].set(objectOrNull(touchObject(_cx, touch, jsb_lookup_native_type<engine::Touch>(touch))));
    callHandler(this, _cx, obj, touchHandlerName(code), args, result);
    return true;
}

bool ScriptingCore::fireTouchesOnObject(int code, const std::vector<engine::Touch*>& touches, JS::HandleObject obj) {
    // Returns true on every path, as for a single touch.
    if (!_cx || !globalObject() || !obj) return true;
    Delivery delivery(this);
    JS::RootedObject array(_cx, JS::NewArrayObject(_cx, 0));
    if (!array) return true;
    JS::RootedValue element(_cx);
    uint32_t index = 0;
    for (engine::Touch* touch : touches) {
        // The binding is looked up for each touch here, so touches of different classes can each
        // get their own.
        element = objectOrNull(touchObject(_cx, touch, jsb_lookup_native_type<engine::Touch>(touch)));
        if (!JS_SetElement(_cx, array, index++, element)) {
            JS_ClearPendingException(_cx);
            break;
        }
    }
    JS::RootedValueArray<1> args(_cx);
    args[0].setObject(*array);
    JS::RootedValue ignored(_cx);
    callHandler(this, _cx, obj, touchesHandlerName(code), args, &ignored);
    return true;
}

// ---------------------------------------------------------------------------------------------

void ScriptingCore::dropChildScriptObjects(engine::Node* node) {
    if (!node) return;
    // Through the virtual slots, so that a replacement of either is honoured.
    for (engine::Node* child : node->getChildren()) {
        // Each parent lets go of its child before the walk goes down. For A with child B and
        // grandchild C the calls are (A, B), then (B, C); the node passed in is not dropped from
        // its own parent.
        dropScriptObject(node, child);
        dropChildScriptObjects(child);
    }
}

bool ScriptingCore::forwardConfig(engine::ConfigType type, const std::string& text) {
    if (!_cx || !globalObject()) return false;
    JS::RootedObject global(_cx, globalObject());
    JSAutoRealm ar(_cx, global);
    // The length is passed along, so the text need not end at the first zero byte. If the string
    // cannot be made, false is returned and the script is not called.
    JS::RootedString str(_cx, JS_NewStringCopyUTF8N(_cx, JS::UTF8Chars(text.data(), text.size())));
    if (!str) return false;
    JS::Value argv[2] = {JS::Int32Value(static_cast<int>(type)), JS::StringValue(str)};
    JS::RootedValue globalValue(_cx, JS::ObjectValue(*global));
    // The handler is looked up on the global object, and the call's success is the return value.
    return invokeMemberArgv(globalValue, "__onParseConfig", 2, argv);
}
