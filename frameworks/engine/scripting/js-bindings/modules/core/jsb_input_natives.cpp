// Touch delegates, cc.EventKeyboard and the creation of event listeners whose callbacks reach
// script objects.
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "ScriptingCore.h"
#include "base/EventAcceleration.h"
#include "base/EventCustom.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerAcceleration.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerFocus.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "js_manual_conversions.h"
#include "jsb_core_manual.h"
#include "jsb_event_listener_adaptors.h"
#include "jsb_generated_support.h"
#include "jsb_helpers.h"
#include "jsb_report.h"

namespace {

using Hasher = js::MovableCellHasher<JSObject*>;

// The script object of a delegate, shared with its listeners' callbacks: they call it only while
// it is set (the delegate clears it when it goes, so a callback that outlives it does nothing).
struct DelegateTarget {
    // A persistent root keeps the script object alive outside any stack frame and follows it when
    // the collector moves it. Callbacks can therefore read it long after the registering native
    // has returned.
    JS::PersistentRooted<JSObject*> obj;
    explicit DelegateTarget(JSContext* cx) : obj(cx) {}
};

}  // namespace

// The owner of the touch listeners of one script delegate. Reference counted; made with new and
// never autoreleased: cc.unregisterTouchDelegate releases it.
class JSTouchDelegate : public engine::Ref {
public:
    // Creating a delegate enters it in live() and its destructor takes it out, so the list matches
    // the delegates in existence whether or not they are in the map.
    JSTouchDelegate();
    ~JSTouchDelegate() override;

    // Must come before either register method: with no target they return without adding a
    // listener. Passing null only lets go of the current object.
    void setScriptDelegate(JS::HandleObject obj);
    // The pointer returned is not rooted, so compare it at once or put it in a Rooted before doing
    // anything that can run the collector.
    JSObject* scriptDelegate() const { return _target ? _target->obj.get() : nullptr; }
    void registerStandardDelegate(int priority);
    void registerTargetedDelegate(int priority, bool swallowsTouches);
    // Removes both listeners, then releases the delegate (which ends it).
    void unregisterTouchDelegate();

    // touchDelegateMap: by the script delegate's stable id, never by its address.
    static void addForScriptObject(JS::HandleObject obj, JSTouchDelegate* delegate);
    // Returns null for an object that is not an object of a mapped delegate. The pointer is
    // borrowed and ends with the delegate's release.
    static JSTouchDelegate* findForScriptObject(JS::HandleObject obj);
    static void removeForScriptObject(JS::HandleObject obj);
    // Every delegate alive (a second registration of an object is not in the map but lives on).
    static std::vector<JSTouchDelegate*>& live();

private:
    // Leaves both pointers null, so a second call does nothing. This matters because
    // unregisterTouchDelegate calls it and the destructor then calls it again.
    void removeListeners();
    static int dispatcherPriority(int priority);

    // Replaced, never refilled: each non-null setScriptDelegate makes a new holder, so callbacks
    // made for an earlier object are not redirected to the new one.
    std::shared_ptr<DelegateTarget> _target;
    // Both listener pointers are plain, with no retain taken here. They are null while the
    // delegate has no listener of that kind.
    engine::EventListenerTouchOneByOne* _touchListenerOneByOne = nullptr;
    engine::EventListenerTouchAllAtOnce* _touchListenerAllAtOnce = nullptr;
};

namespace {

// The key is a 32-bit hash of the object's stable id, so two objects may share one. That is why
// this is a multimap and why lookups also compare the object itself.
std::unordered_multimap<uint32_t, JSTouchDelegate*>& touchDelegateMap() {
    static std::unordered_multimap<uint32_t, JSTouchDelegate*> map;
    return map;
}

// May give null, and the methods that use it check for that before adding or removing listeners.
engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

JS::Value objectOrNull(JSObject* obj) { return obj ? JS::ObjectValue(*obj) : JS::NullValue(); }

// Calls run in the main global's realm, with nothing left pending from earlier callbacks.
struct InGlobal {
    ScriptingCore* core;
    JSContext* cx;
    JS::RootedObject global;
    // Declared last so that it is destroyed first: the realm is left while the rooted global is
    // still in place. It stays empty when there is no global object, which is what ready()
    // reports.
    mozilla::Maybe<JSAutoRealm> realm;
    InGlobal() : core(ScriptingCore::instance()), cx(core->scriptContext()), global(cx) {
        if (!cx || !core->globalObject()) return;
        global = core->globalObject();
        realm.emplace(cx, global);
    }
    bool ready() const { return realm.isSome(); }
};

void touchDelegateTeardown() {
    // Registrations the scripts never undid go with the machine that made them.
    std::vector<JSTouchDelegate*> delegates = JSTouchDelegate::live();
    // The entries are bare pointers to delegates the loop below is about to free, so the map is
    // emptied before any of them can dangle.
    touchDelegateMap().clear();
    // The loop runs over a copy because each call ends a delegate, whose destructor erases it from
    // live(). Walking live() itself would invalidate the iterators.
    for (JSTouchDelegate* d : delegates) d->unregisterTouchDelegate();
}

}  // namespace

JSTouchDelegate::JSTouchDelegate() { live().push_back(this); }

// The listeners go first, then the shared holder is cleared. A copy of a callback that still
// exists after this finds a null object and returns.
JSTouchDelegate::~JSTouchDelegate() {
    removeListeners();
    setScriptDelegate(nullptr);
    auto& all = live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<JSTouchDelegate*>& JSTouchDelegate::live() {
    static std::vector<JSTouchDelegate*> delegates;
    return delegates;
}

// Swaps the script object: the old one is dropped from the root, the shared holder is cleared, and
// a non-null new one gets its own holder and a hold at the root. Each hold made here is matched by
// the drop in the next call, at the latest the one from the destructor.
void JSTouchDelegate::setScriptDelegate(JS::HandleObject obj) {
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (_target && _target->obj.get() && cx) {
        // The old object is copied to a local root while the holder still has it, as the holder is
        // cleared only after the drop.
        JS::RootedValue old(cx, JS::ObjectValue(*_target->obj.get()));
        dropScriptValueAtRoot(old);
    }
    // Clearing the object inside the holder is what silences callbacks that share it. Resetting
    // _target alone would only give up this delegate's reference and leave them calling the old
    // object.
    if (_target) _target->obj.reset();
    _target.reset();
    if (!obj || !cx) return;
    _target = std::make_shared<DelegateTarget>(cx);
    _target->obj = obj;
    JS::RootedValue value(cx, JS::ObjectValue(*obj));
    holdScriptValueAtRoot(value);
}

// For example, 0 becomes 1, while -5 stays -5 and 3 stays 3.
int JSTouchDelegate::dispatcherPriority(int priority) {
    // The dispatcher keeps 0 for the scene graph: a delegate of priority 0 takes 1, after every
    // scene-graph listener and among the listeners of priority 1 in the order of registration.
    return priority == 0 ? 1 : priority;
}

void JSTouchDelegate::removeListeners() {
    engine::EventDispatcher* d = dispatcher();
    if (_touchListenerOneByOne) {
        if (d) d->removeEventListener(_touchListenerOneByOne);
        _touchListenerOneByOne = nullptr;
    }
    if (_touchListenerAllAtOnce) {
        if (d) d->removeEventListener(_touchListenerAllAtOnce);
        _touchListenerAllAtOnce = nullptr;
    }
}

// Adds one listener that receives touches in batches. A second call replaces the first listener,
// which is removed before the new one is made, so an early return after that leaves the delegate
// with no listener of this kind.
void JSTouchDelegate::registerStandardDelegate(int priority) {
    engine::EventDispatcher* d = dispatcher();
    if (!d) return;
    if (_touchListenerAllAtOnce) d->removeEventListener(_touchListenerAllAtOnce);
    _touchListenerAllAtOnce = nullptr;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    if (!listener || !_target) return;
    // The lambdas capture this local copy. Using _target in them would capture the delegate's this
    // pointer, which would dangle in a callback that outlives the delegate.
    std::shared_ptr<DelegateTarget> target = _target;
    // Builds the four callbacks from one body that differs only in the code handed to the script
    // side: 0 began, 1 moved, 2 ended, 3 cancelled. The single-touch listener uses the same
    // numbers.
    auto forward = [target](int code) {
        return [target, code](const std::vector<engine::Touch*>& touches, engine::Event*) {
            InGlobal in;
            if (!in.ready() || !target->obj.get()) return;
            // A root of its own for the length of the call: the script may unregister its delegate
            // from inside the handler, which clears the holder this object was read from.
            JS::RootedObject obj(in.cx, target->obj.get());
            in.core->fireTouchesOnObject(code, touches, obj);
        };
    };
    listener->onTouchesBegan = forward(0);
    listener->onTouchesMoved = forward(1);
    listener->onTouchesEnded = forward(2);
    listener->onTouchesCancelled = forward(3);
    d->addEventListenerWithFixedPriority(listener, dispatcherPriority(priority));
    _touchListenerAllAtOnce = listener;
}

// Adds one listener that receives touches singly and can claim them. It replaces an earlier
// single-touch listener but leaves a batch listener alone, since each kind has its own field.
void JSTouchDelegate::registerTargetedDelegate(int priority, bool swallowsTouches) {
    engine::EventDispatcher* d = dispatcher();
    if (!d) return;
    if (_touchListenerOneByOne) d->removeEventListener(_touchListenerOneByOne);
    _touchListenerOneByOne = nullptr;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener || !_target) return;
    listener->setSwallowTouches(swallowsTouches);
    std::shared_ptr<DelegateTarget> target = _target;
    // Began is written apart from the other three because it must answer the dispatcher. With no
    // realm or no script object left it answers false, so the touch is not claimed.
    listener->onTouchBegan = [target](engine::Touch* touch, engine::Event*) {
        InGlobal in;
        if (!in.ready() || !target->obj.get()) return false;
        JS::RootedObject obj(in.cx, target->obj.get());
        // Starts as undefined. A handler that returns nothing, or returns 1, does not claim the
        // touch.
        JS::RootedValue result(in.cx);
        in.core->fireTouchOnObjectWithResult(0, touch, obj, &result);
        // Only the boolean true claims the touch.
        return result.isBoolean() && result.toBoolean();
    };
    auto forward = [target](int code) {
        return [target, code](engine::Touch* touch, engine::Event*) {
            InGlobal in;
            if (!in.ready() || !target->obj.get()) return;
            JS::RootedObject obj(in.cx, target->obj.get());
            in.core->fireTouchOnObject(code, touch, obj);
        };
    };
    listener->onTouchMoved = forward(1);
    listener->onTouchEnded = forward(2);
    listener->onTouchCancelled = forward(3);
    d->addEventListenerWithFixedPriority(listener, dispatcherPriority(priority));
    _touchListenerOneByOne = listener;
}

// The release gives up the reference taken by new and normally deletes the delegate, so neither
// this method nor its caller may touch the object afterwards. Take it out of the map first.
void JSTouchDelegate::unregisterTouchDelegate() {
    removeListeners();
    release();
}

// The first registration of an object keeps its entry: a later delegate for the same object is
// left out, and lookups go on finding the first. The delegate must already hold obj, as lookups
// compare against scriptDelegate().
void JSTouchDelegate::addForScriptObject(JS::HandleObject obj, JSTouchDelegate* delegate) {
    if (!obj || !delegate || findForScriptObject(obj)) return;
    // Gives the object its stable id if it has none yet. Should that fail, the delegate is not
    // entered in the map but is still in live(), so the teardown reaches it.
    if (!Hasher::ensureHash(obj.get())) return;
    touchDelegateMap().emplace(Hasher::hash(obj.get()), delegate);
}

JSTouchDelegate* JSTouchDelegate::findForScriptObject(JS::HandleObject obj) {
    // An object without an id was never entered in the map, so the search ends here without
    // creating an id just to look it up.
    if (!obj || !Hasher::hasHash(obj.get())) return nullptr;
    auto range = touchDelegateMap().equal_range(Hasher::hash(obj.get()));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->scriptDelegate() == obj.get()) return it->second;
    return nullptr;
}

// Erases the entry only and does not release the delegate. It reads scriptDelegate() through the
// stored pointer, so the delegate must still be alive and still hold its object.
void JSTouchDelegate::removeForScriptObject(JS::HandleObject obj) {
    if (!obj || !Hasher::hasHash(obj.get())) return;
    auto range = touchDelegateMap().equal_range(Hasher::hash(obj.get()));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->scriptDelegate() == obj.get()) {
            // Erasing invalidates this iterator, so the loop must not advance it. Returning at
            // once is enough because addForScriptObject admits one entry per object.
            touchDelegateMap().erase(it);
            return;
        }
    }
}

// Counts delegates alive rather than map entries: an object registered twice counts as two here
// but has one entry in the map.
size_t jsb_touch_delegate_count() { return JSTouchDelegate::live().size(); }

// ---------------------------------------------------------------------------------------------
// Touch delegate natives

namespace {

// The value must be an object, which both callers check first, since toObject() has that as its
// precondition. The swallows flag is used only for a targeted delegate.
bool registerDelegate(JSContext* cx, JS::HandleValue delegateValue, int priority, bool targeted, bool swallows) {
    JS::RootedObject obj(cx, &delegateValue.toObject());
    static bool teardownAdded = false;
    if (!teardownAdded) {
        // One hook is enough for all delegates because the teardown walks live() when it runs.
        jsb_add_teardown(touchDelegateTeardown);
        teardownAdded = true;
    }
    auto* delegate = new (std::nothrow) JSTouchDelegate();
    if (!delegate) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The script object first: the listeners' callbacks share its holder.
    delegate->setScriptDelegate(obj);
    if (targeted)
        delegate->registerTargetedDelegate(priority, swallows);
    else
        delegate->registerStandardDelegate(priority);
    JSTouchDelegate::addForScriptObject(obj, delegate);
    return true;
}

}  // namespace

// Takes priority, swallow flag and delegate object, in that order. The flag goes by script
// truthiness, so 1 or a non-empty string counts as true.
bool js_engine_registerTargetedDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 3) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 3);
    int32_t priority = 0;
    const bool ok = jsval_to_int32_t(cx, args[0], &priority);
    const bool swallows = JS::ToBoolean(args[1]);
    if (!ok || !args[2].isObject()) return JSB_CORE_FAIL(cx, "Error processing arguments");
    if (!registerDelegate(cx, args[2], priority, true, swallows)) return false;
    return true;
}

// Takes the delegate object first and an optional priority second, the reverse of the targeted
// form.
bool js_engine_registerStandardDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 1 && argc != 2) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 2);
    int32_t priority = 1;
    // Without a second argument the conversion is skipped, so args[1] is not read past the end and
    // the priority stays 1.
    const bool ok = argc < 2 || jsval_to_int32_t(cx, args[1], &priority);
    if (!ok || !args[0].isObject()) return JSB_CORE_FAIL(cx, "Error processing arguments");
    return registerDelegate(cx, args[0], priority, false, false);
}

bool js_engine_unregisterTouchDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 1) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    // A value that is not an object is accepted without an error, and so is an object with no
    // mapped delegate. Scripts may unregister twice.
    if (!args[0].isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    if (JSTouchDelegate* delegate = JSTouchDelegate::findForScriptObject(obj)) {
        // This order is needed: the map search reads the delegate's script object, and after
        // unregisterTouchDelegate the delegate may already be deleted.
        JSTouchDelegate::removeForScriptObject(obj);
        delegate->unregisterTouchDelegate();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// cc.EventKeyboard

namespace {

// Answers true for whatever object it is read on, without looking at the receiver.
bool nativeObjGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(true);
    return true;
}

// Builds the native event from script arguments. The key code comes from the script global's
// parseKeyCode, called with all the arguments, and the pressed state is the truthiness of the
// second one.
bool js_engine_EventKeyboard_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    ScriptingCore* core = ScriptingCore::instance();
    JS::RootedValue global(cx, JS::ObjectValue(*JS::CurrentGlobalOrNull(cx)));
    JS::RootedValueVector values(cx);
    for (unsigned i = 0; i < argc; ++i)
        if (!values.append(args[i])) return false;
    JS::RootedValue code(cx);
    core->invokeMemberWithResult(global, "parseKeyCode", values, &code);
    int32_t keyCode = 0;
    const bool ok = jsval_to_int32_t(cx, code, &keyCode);
    // A missing second argument means not pressed. The count is tested first so that args[1] is
    // not read out of range.
    const bool pressed = argc > 1 && JS::ToBoolean(args[1]);
    if (!ok) return JSB_CORE_FAIL(cx, "js_engine_EventKeyboard_constructor : Error processing arguments");
    auto* event =
        new (std::nothrow) engine::EventKeyboard(static_cast<engine::EventKeyboard::KeyCode>(keyCode), pressed);
    if (!event) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedObject obj(cx,
                         newJSObjectForAutoreleasedRef(cx, event, jsb_lookup_native_type<engine::EventKeyboard>(event),
                                                       "engine::EventKeyboard"));
    args.rval().set(objectOrNull(obj));
    return true;
}

}  // namespace

// Defines the EventKeyboard constructor on ns and links the class to its native type, so that
// jsb_lookup_native_type can find it when the constructor wraps an event. The prototype inherits
// from that of Event, which therefore has to be registered earlier.
void js_engine_EventKeyboard_register(JSContext* cx, JS::HandleObject ns) {
    JSClass* clasp = jsb_new_binding_class({"EventKeyboard", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr});
    if (!clasp) return;
    static const JSPropertySpec properties[] = {
        JS_PSG("__nativeObj", nativeObjGetter, JSPROP_ENUMERATE | JSPROP_PERMANENT), JS_PS_END};
    JS::RootedObject parentProto(cx, jsb_prototype_of_type(jsb_static_type_name<engine::Event>()));
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, clasp, js_engine_EventKeyboard_constructor, 0,
                                            properties, nullptr, nullptr, nullptr));
    if (!proto) {
        // Without a prototype the class is never registered, so it is freed here. On success it
        // has to outlive the objects made from it and is handed to the registration below.
        jsb_delete_binding_class(clasp);
        return;
    }
    jsb_register_native_type<engine::EventKeyboard>(cx, clasp, proto, parentProto);
}

// ---------------------------------------------------------------------------------------------
// Listener creation

namespace {

// Wraps the listener for the script and returns null to it when there is no listener or no
// wrapper. The native itself still succeeds, so a script sees null and not an exception.
template <typename T>
bool returnListener(JSContext* cx, const JS::CallArgs& args, T* listener) {
    JSObject* obj = listener ? jsb_jsobject_for_native<T>(cx, listener) : nullptr;
    args.rval().set(objectOrNull(obj));
    return true;
}

// Shared body of the argument-free create natives. Forward is a template argument, so each pairing
// of listener type and forwarder is checked by the compiler: a forwarder for another type does not
// build.
template <typename T, void (*Forward)(T*)>
bool createForwardingListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 0) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 0);
    T* listener = T::create();
    // The callbacks are attached before the script gets the object, so the listener is ready to
    // forward as soon as it can be registered.
    if (listener) Forward(listener);
    return returnListener(cx, args, listener);
}

// A script function with its this, called with converted engine arguments; its result is dropped
// and a failure reported to the script log. Any other value gives no callback.
std::shared_ptr<JSFunctionWrapper> functionOf(JSContext* cx, JS::HandleValue fn, JS::HandleValue thisValue) {
    if (JS_TypeOfValue(cx, fn) != JSTYPE_FUNCTION) return nullptr;
    // A this that is not an object is passed on as null. Otherwise the this of the create call
    // becomes that of the callback, for instance the dispatcher in
    // dispatcher.addCustomEventListener(name, fn).
    JS::RootedObject self(cx, thisValue.isObject() ? &thisValue.toObject() : nullptr);
    return std::make_shared<JSFunctionWrapper>(cx, self, fn);
}

// The caller must keep argv rooted and fn non-null for the whole call. Entering the global again
// here is harmless when the caller has already done so, as realms nest.
void callWith(const std::shared_ptr<JSFunctionWrapper>& fn, const JS::HandleValueArray& argv) {
    InGlobal in;
    if (!in.ready()) return;
    JS::RootedValue ignored(in.cx);
    // An exception is reported here because the caller is engine code, which has no script frame
    // to pass it to. A failure that leaves no exception pending is dropped silently.
    if (!fn->callWithValueArray(argv, &ignored) && JS_IsExceptionPending(in.cx)) in.core->reportPendingException(in.cx);
}

// The cast goes through Ref before void so that the address used is that of the Ref base, whatever
// the derived type. A direct cast to void could give another address for the same event.
JS::Value weakEventObject(JSContext* cx, engine::Event* event, JSClassBinding* binding, const char* label) {
    if (!event) return JS::NullValue();
    return objectOrNull(getOrNewWeakJSObject(cx, static_cast<void*>(static_cast<engine::Ref*>(event)), binding, label));
}

// Shared by both custom-event natives. With no function it returns an empty std::function, not a
// lambda that would call through null. The lambda holds a shared reference, so the wrapper lives
// as long as any copy of the callback.
std::function<void(engine::EventCustom*)> customCallback(const std::shared_ptr<JSFunctionWrapper>& fn) {
    if (!fn) return nullptr;
    return [fn](engine::EventCustom* event) {
        InGlobal in;
        if (!in.ready()) return;
        // A rooted array, because making the event object can run the collector and callWith reads
        // the value afterwards.
        JS::RootedValueArray<1> argv(in.cx);
        argv[0].set(
            weakEventObject(in.cx, event, jsb_lookup_native_type<engine::EventCustom>(event), "engine::EventCustom"));
        callWith(fn, argv);
    };
}

}  // namespace

// Like the four natives after it, this only picks a listener type and its forwarder; the checks
// and the result are those of createForwardingListener.
bool js_engine_EventListenerTouchOneByOne_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createForwardingListener<engine::EventListenerTouchOneByOne, jsb_forward_touch_one_by_one>(cx, argc, vp);
}

bool js_engine_EventListenerTouchAllAtOnce_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createForwardingListener<engine::EventListenerTouchAllAtOnce, jsb_forward_touch_all_at_once>(cx, argc, vp);
}

bool js_engine_EventListenerMouse_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createForwardingListener<engine::EventListenerMouse, jsb_forward_mouse>(cx, argc, vp);
}

bool js_engine_EventListenerKeyboard_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createForwardingListener<engine::EventListenerKeyboard, jsb_forward_keyboard>(cx, argc, vp);
}

bool js_engine_EventListenerFocus_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createForwardingListener<engine::EventListenerFocus, jsb_forward_focus>(cx, argc, vp);
}

// Unlike the argument-free create natives, this one takes its handler as an argument and fixes it
// at creation. A value that is not a function leaves the callback empty, and create still gets it.
bool js_engine_EventListenerAcceleration_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 1) return jsb_core_report(cx, "js_engine_EventListenerAcceleration_create : wrong number of arguments");
    std::shared_ptr<JSFunctionWrapper> fn = functionOf(cx, args[0], args.thisv());
    engine::EventListenerAcceleration::Callback callback;
    if (fn) {
        callback = [fn](engine::Acceleration* acc, engine::Event* event) {
            InGlobal in;
            if (!in.ready()) return;
            JS::RootedValueArray<2> argv(in.cx);
            // The handler gets the acceleration first and the event second, with null in place of
            // either one the engine did not supply.
            argv[0].set(acc ? Acceleration_to_jsval(in.cx, *acc) : JS::NullValue());
            argv[1].set(weakEventObject(in.cx, event, jsb_lookup_native_type<engine::Event>(event), "engine::Event"));
            callWith(fn, argv);
        };
    }
    return returnListener(cx, args, engine::EventListenerAcceleration::create(callback));
}

// Only creates the listener: it hears nothing until it is added to a dispatcher.
// addCustomEventListener below does both in one step.
bool js_EventListenerCustom_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 2) return jsb_core_report(cx, "js_engine_EventListenerCustom_create : wrong number of arguments");
    std::string name;
    const bool ok = jsval_to_string(cx, args[0], &name);
    std::shared_ptr<JSFunctionWrapper> fn = functionOf(cx, args[1], args.thisv());
    // Tested before the listener is created, so a name that cannot be converted leaves nothing
    // behind.
    if (!ok) return JSB_CORE_FAIL(cx, "js_engine_EventListenerCustom_create : Error processing arguments");
    return returnListener(cx, args, engine::EventListenerCustom::create(name, customCallback(fn)));
}

bool js_EventDispatcher_addCustomEventListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    // The native must be called on a dispatcher object. This is checked before the argument count,
    // so a wrong receiver is the error reported when both are wrong.
    auto* d = jsb_this_native<engine::EventDispatcher>(cx, args);
    if (!d) return JSB_CORE_FAIL(cx, "js_engine_EventDispatcher_addCustomEventListener : Invalid Native Object");
    if (argc != 2) return jsb_core_count_error(cx, "js_engine_EventDispatcher_addCustomEventListener", argc, 2);
    std::string name;
    const bool ok = jsval_to_string(cx, args[0], &name);
    std::shared_ptr<JSFunctionWrapper> fn = functionOf(cx, args[1], args.thisv());
    if (!ok) return JSB_CORE_FAIL(cx, "js_engine_EventDispatcher_addCustomEventListener : Error processing arguments");
    // The listener is already added when it is returned, so the script needs the object only to
    // refer to it later, for example to remove it.
    return returnListener(cx, args, d->addCustomEventListener(name, customCallback(fn)));
}
