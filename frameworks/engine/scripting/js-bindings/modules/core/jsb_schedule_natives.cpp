// Script scheduling: callbacks and per-frame updates of nodes and of script targets through
// schedule wrappers (the runtime's registries), and function schedules keyed by target and name.
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "2d/Node.h"
#include "ScriptingCore.h"
#include "base/Scheduler.h"
#include "engine_specifics.h"
#include "js_manual_conversions.h"
#include "js_manual_conversions_detail.h"
#include "jsb_core_manual.h"
#include "jsb_generated_support.h"
#include "jsb_report.h"

namespace {

// The engine key of a wrapper's timer (each wrapper is a target of its own).
constexpr const char* kTimerKey = "jsb_script_timer";

// ---------------------------------------------------------------------------------------------
// Wrappers

// The registries retain their wrappers; each timer of the engine holds one more reference, so that
// a wrapper the registries dropped can never be called after it went.
std::shared_ptr<JSScheduleWrapper> holdWrapper(JSScheduleWrapper* wrapper) {
    // The retain pairs with the single release in the deleter. Copies of the closure share this
    // one reference, however often the engine copies it, and it is given back when the last copy
    // is destroyed.
    wrapper->retain();
    return std::shared_ptr<JSScheduleWrapper>(wrapper, [](JSScheduleWrapper* w) { w->release(); });
}

// The wrapper's address is the engine target and kTimerKey is the same for all wrappers, so timers
// differ by target alone. Whoever unschedules one must pass this same pair. The local hold ends on
// return; after that only a closure the scheduler kept still holds the reference.
void scheduleTimer(engine::Scheduler* scheduler, JSScheduleWrapper* wrapper, float interval, unsigned int repeat,
                   float delay, bool paused) {
    auto hold = holdWrapper(wrapper);
    scheduler->schedule([hold](float dt) { hold->timerTick(dt); }, wrapper, interval, repeat, delay, paused, kTimerKey);
}

// A per-frame update has no key: the wrapper's address alone identifies it, and it is removed
// through unscheduleUpdate with that address.
void scheduleWrapperUpdate(engine::Scheduler* scheduler, JSScheduleWrapper* wrapper, int priority, bool paused) {
    auto hold = holdWrapper(wrapper);
    scheduler->scheduleUpdate([hold](float dt) { hold->update(dt); }, wrapper, priority, paused);
}

// What a new wrapper is set up with. thisValue is a handle and roots nothing itself, so the struct
// must not outlive the rooted value or call arguments it was made from.
struct NewWrapper {
    JS::HandleValue thisValue;
    engine::Ref* nativeTarget = nullptr;
    // Set for a target without a live native object; the new wrapper is then also given the target
    // object itself.
    bool pureScriptTarget = false;
    // Marks wrappers made for "update", which is how firstUpdateWrapper tells them from timer
    // wrappers of the same object.
    bool perFrame = false;
};

// The first wrapper of the target with the same callback, else a new one entered in both registries.
JSScheduleWrapper* findOrCreateWrapper(JSContext* cx, JS::HandleObject target, JS::HandleValue callback,
                                       const NewWrapper& init) {
    // Callbacks match by identity, so two function objects with the same source text get two
    // wrappers. A wrapper found here is returned as it is: init is ignored, and its this value,
    // native target and per-frame mark stay those of its first use.
    if (JSScheduleWrapper::Wrappers* list = JSScheduleWrapper::wrappersForJSObject(target)) {
        for (JSScheduleWrapper* w : *list)
            if (w && w->callbackValue() == callback.get()) return w;
    }
    auto* wrapper = new (std::nothrow) JSScheduleWrapper();
    if (!wrapper) return nullptr;
    // Hands the creation reference to the pool. The registries entered below are what keeps the
    // wrapper beyond that, so the caller gets a borrowed pointer and must retain it if it needs it
    // after a drop.
    wrapper->autorelease();
    wrapper->setThisValue(init.thisValue);
    wrapper->setCallbackValue(callback);
    wrapper->setNativeTarget(init.nativeTarget);
    if (init.pureScriptTarget) wrapper->setScriptTarget(target);
    wrapper->setPerFrame(init.perFrame);
    // Both entries are needed: js_CCNode_unschedule searches by callback, while the other lookups
    // here search by target object.
    JSScheduleWrapper::addWrapperForCallback(callback, wrapper);
    JSScheduleWrapper::addWrapperForJSObject(target, wrapper);
    return wrapper;
}

// A copy of the target's wrappers (retained), so that the engine calls cannot change the list under
// the loop.
JSScheduleWrapper::Wrappers wrappersOf(JS::HandleObject target) {
    JSScheduleWrapper::Wrappers* list = JSScheduleWrapper::wrappersForJSObject(target);
    return list ? *list : JSScheduleWrapper::Wrappers();
}

JSScheduleWrapper* firstUpdateWrapper(JS::HandleObject target) {
    // The result is borrowed from the registry. Callers that go on to drop it take a reference
    // first.
    if (JSScheduleWrapper::Wrappers* list = JSScheduleWrapper::wrappersForJSObject(target))
        for (JSScheduleWrapper* w : *list)
            if (w && w->isPerFrame()) return w;
    return nullptr;
}

// The object's "update", undefined when it has none; false when the query or the read failed.
bool readUpdate(JSContext* cx, JS::HandleObject obj, JS::MutableHandleValue out) {
    // The query follows the prototype chain, so an update method inherited from a class counts.
    // Reading it may run a getter, and with it script that throws.
    bool has = false;
    if (!JS_HasProperty(cx, obj, "update", &has)) return false;
    if (!has) {
        out.setUndefined();
        return true;
    }
    return JS_GetProperty(cx, obj, "update", out);
}

// A number argument: ToNumber (an int32 or a double taken directly); a failure leaves its exception.
bool numberArg(JSContext* cx, JS::HandleValue v, double* out) { return jsb_conv::toNumber(cx, v, out); }

// A proxy whose native pointer is null counts as none, so such an object is scheduled as a pure
// script target.
bool hasProxy(JS::HandleObject obj) {
    JSNativeProxy* proxy = proxyForJSObject(obj);
    return proxy && proxy->native;
}

engine::Node* thisNode(JSContext* cx, const JS::CallArgs& args) { return jsb_this_native<engine::Node>(cx, args); }
engine::Scheduler* thisScheduler(JSContext* cx, const JS::CallArgs& args) {
    return jsb_this_native<engine::Scheduler>(cx, args);
}

// ---------------------------------------------------------------------------------------------
// Function schedules (cc.Scheduler.prototype.schedule): the engine's target key is a record of the
// target object that lives as long as one of its functions is scheduled; it keeps the object rooted,
// and is found again by the object's stable hash, never by its address (the collector moves objects).

using Hasher = js::MovableCellHasher<JSObject*>;

// The address of this record is the target key given to the engine, so the record is shared by
// pointer and not copied. The persistent root keeps the object alive and follows it when the
// collector moves it, while the record itself stays in place.
struct FunctionTarget {
    JS::PersistentRooted<JSObject*> obj;
    uint32_t hash;
    FunctionTarget(JSContext* cx, JSObject* o, uint32_t h) : obj(cx, o), hash(h) {}
};

// One scheduled function: its script callback and this, and the record of its target.
struct FunctionCall {
    // Held by pointer so that teardown can take the callback away while an engine closure still
    // owns the FunctionCall around it.
    std::unique_ptr<JSFunctionWrapper> fn;
    std::shared_ptr<FunctionTarget> target;
};

// A multimap, because two objects may have the same hash. The values are weak, so the map does not
// keep a target rooted once its last function schedule is gone.
std::unordered_multimap<uint32_t, std::weak_ptr<FunctionTarget>>& functionTargets() {
    static std::unordered_multimap<uint32_t, std::weak_ptr<FunctionTarget>> map;
    return map;
}

// Weak references to the calls that engine closures own, kept so that teardown can reach them.
std::vector<std::weak_ptr<FunctionCall>>& functionCalls() {
    static std::vector<std::weak_ptr<FunctionCall>> calls;
    return calls;
}

std::shared_ptr<FunctionTarget> functionTargetFor(JSContext* cx, JS::HandleObject obj, bool create) {
    // Recording a target gives it a hash first, so an object without one cannot have a record. A
    // pure lookup then returns null at once and leaves the object unchanged.
    if (!Hasher::hasHash(obj.get())) {
        if (!create || !Hasher::ensureHash(obj.get())) return nullptr;
    }
    const uint32_t hash = Hasher::hash(obj.get());
    auto& map = functionTargets();
    auto range = map.equal_range(hash);
    // Within one hash the object itself decides. If A and B both hash to 7 and B is asked for, A's
    // live record is passed over and B's is returned; records that have expired are erased on the
    // way. Erasing from an unordered container leaves the other iterators valid, so range.second
    // still ends the loop.
    for (auto it = range.first; it != range.second;) {
        std::shared_ptr<FunctionTarget> live = it->second.lock();
        if (!live) {
            it = map.erase(it);
            continue;
        }
        if (live->obj.get() == obj.get()) return live;
        ++it;
    }
    if (!create) return nullptr;
    // The map keeps only a weak reference, so the caller must hold the returned pointer; otherwise
    // the record and its root end at once.
    auto record = std::make_shared<FunctionTarget>(cx, obj.get(), hash);
    map.emplace(hash, record);
    return record;
}

// Runs one tick of a function schedule. The engine calls it from outside script, so it enters the
// global's realm itself before it makes the call. A call whose fn was taken by teardown returns
// without doing anything.
void runFunctionCall(const std::shared_ptr<FunctionCall>& call, float dt) {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    if (!cx || !call->fn || !core->globalObject()) return;
    JS::RootedObject global(cx, core->globalObject());
    JSAutoRealm ar(cx, global);
    JS::RootedValueArray<1> argv(cx);
    argv[0].set(jsb_conv::numberValue(static_cast<double>(dt)));
    JS::RootedValue ignored(cx);
    // No script caller stands above a timer tick to receive an exception, so one left pending is
    // passed to the core here. The callback's own result is not used.
    if (!call->fn->call(1, argv.begin(), &ignored) && JS_IsExceptionPending(cx)) core->reportPendingException(cx);
}

// ---------------------------------------------------------------------------------------------

bool targetAndCallbackError(JSContext* cx, const char* native) {
    return JSB_CORE_FAIL_AS(cx, native, "Error processing arguments");
}

}  // namespace

// Cuts the script side off from closures that may remain in the engine. Callbacks go first, then
// the roots of the target objects; a timer that still fires later finds fn null in
// runFunctionCall.
void jsb_core_schedule_teardown() {
    // The engine may keep the closures past this machine: they only lose what they hold.
    for (auto& weak : functionCalls())
        if (auto call = weak.lock()) call->fn.reset();
    functionCalls().clear();
    // Only the root is cleared. A record that a closure still holds stays allocated, so the
    // address the engine uses as its target key remains that of a live record.
    for (auto& entry : functionTargets())
        if (auto record = entry.second.lock()) record->obj.reset();
    functionTargets().clear();
}

// ---------------------------------------------------------------------------------------------
// Node natives

bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return jsb_core_report(cx, "wrong number of arguments");
    engine::Node* node = thisNode(cx, args);
    if (!node || !node->getScheduler()) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    double interval = 0, repeat = 0, delay = 0;
    bool ok = true;
    if (argc > 1) ok = numberArg(cx, args[1], &interval) && ok;
    if (argc > 2) ok = numberArg(cx, args[2], &repeat) && ok;
    if (argc > 3) ok = numberArg(cx, args[3], &delay) && ok;
    if (!ok || !args[0].isObject()) return JSB_CORE_FAIL(cx, "Error processing arguments");

    // toObject() requires an object, so this line must come after thisNode has found a native for
    // the this value.
    JS::RootedObject self(cx, &args.thisv().toObject());
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, args[0], {args.thisv(), node});
    if (!wrapper) return JSB_CORE_FAIL(cx, "Error processing arguments");
    // A timer set on a node that is not running starts paused, and resuming the node from script
    // also resumes its wrappers.
    const bool paused = !node->isRunning();
    engine::Scheduler* scheduler = node->getScheduler();
    // Only the cases with three or four arguments use this; with fewer, REPEAT_FOREVER is passed
    // instead.
    const unsigned int times = jsb_conv::truncLow32(repeat);
    // The argument count picks the defaults. With (f, 0.5) the timer has interval 0.5, repeats
    // forever and has no delay; with (f, 0.5, 3, 2) it has interval 0.5, repeat 3 and delay 2.
    switch (argc) {
    case 1:
        scheduleTimer(scheduler, wrapper, 0.0f, engine::Scheduler::REPEAT_FOREVER, 0.0f, paused);
        break;
    case 2:
        scheduleTimer(scheduler, wrapper, static_cast<float>(interval), engine::Scheduler::REPEAT_FOREVER, 0.0f,
                      paused);
        break;
    case 3:
        scheduleTimer(scheduler, wrapper, static_cast<float>(interval), times, 0.0f, paused);
        break;
    case 4:
        scheduleTimer(scheduler, wrapper, static_cast<float>(interval), times, static_cast<float>(delay), paused);
        break;
    default:
        // Five or more: nothing is scheduled; the wrapper stays registered for a later call.
        break;
    }
    args.rval().setUndefined();
    return true;
}

bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return jsb_core_report(cx, "wrong number of arguments");
    engine::Node* node = thisNode(cx, args);
    // Fails without a message (the script ends).
    if (!node || !node->getScheduler()) return false;
    double delay = 0;
    if (argc > 1 && !numberArg(cx, args[1], &delay)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    if (!args[0].isObject()) return JSB_CORE_FAIL(cx, "Error processing arguments");
    JS::RootedObject self(cx, &args.thisv().toObject());
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, args[0], {args.thisv(), node});
    if (!wrapper) return JSB_CORE_FAIL(cx, "Error processing arguments");
    // Interval 0 and repeat 0 ask for a single run, with the delay as the only timing: (f, 2)
    // passes delay 2, and (f) alone passes delay 0.
    scheduleTimer(node->getScheduler(), wrapper, 0.0f, 0, static_cast<float>(delay), !node->isRunning());
    args.rval().setUndefined();
    return true;
}

bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    // Any other argument count is accepted and does nothing, unlike in js_CCNode_schedule, where a
    // missing argument is an error.
    if (argc != 1) return true;
    engine::Node* node = thisNode(cx, args);
    if (!node) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    // One callback may serve several nodes. If f is scheduled on nodes A and B, its list holds a
    // wrapper for each, and the native target picks the one of this node. A callback with no list
    // was not scheduled, which is not an error.
    JSScheduleWrapper::Wrappers* list = JSScheduleWrapper::wrappersForCallback(args[0]);
    if (!list) return true;
    JSScheduleWrapper* found = nullptr;
    for (JSScheduleWrapper* w : *list) {
        if (w && w->nativeTarget() == node) {
            found = w;
            break;
        }
    }
    if (found) {
        JS::RootedObject self(cx, &args.thisv().toObject());
        // Unscheduling can destroy the engine's closure with its reference, and dropWrapper ends
        // the registries' hold. The extra reference keeps the wrapper valid through both calls, so
        // the release must stay last.
        found->retain();
        if (node->getScheduler()) node->getScheduler()->unschedule(kTimerKey, found);
        JSScheduleWrapper::dropWrapper(self, found);
        found->release();
    }
    args.rval().setUndefined();
    return true;
}

namespace {

// scheduleUpdate and scheduleUpdateWithPriority from their second step.
bool scheduleNodeUpdate(JSContext* cx, const JS::CallArgs& args, engine::Node* node, bool withPriority, int priority,
                        const char* native) {
    // The callers have already checked the node and its scheduler; both are used here without
    // another test.
    JS::RootedObject self(cx, &args.thisv().toObject());
    JS::RootedValue update(cx);
    if (!readUpdate(cx, self, &update)) {
        // A throwing query or getter: the call succeeds without doing anything.
        JS_ClearPendingException(cx);
        return true;
    }
    // An object found with the same update keeps its priority (only the engine's changes).
    NewWrapper init{args.thisv(), node};
    // Without this mark firstUpdateWrapper would not find the new wrapper, and unscheduleUpdate
    // would leave it running.
    init.perFrame = true;
    // An object without an update still gets a wrapper: its callback is undefined, and a later
    // call for the same object finds that wrapper again by the same value.
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, self, update, init);
    if (!wrapper) return JSB_CORE_FAIL_AS(cx, native, "Error processing arguments");
    if (withPriority) wrapper->setPriority(priority);
    // Without a priority the engine is given 0 whatever the wrapper holds. After a call with
    // priority 5, a plain scheduleUpdate passes 0 to the engine while the wrapper still says 5.
    scheduleWrapperUpdate(node->getScheduler(), wrapper, withPriority ? priority : 0, !node->isRunning());
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_engine_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = thisNode(cx, args);
    if (!node || !node->getScheduler()) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 0) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 0);
    // __func__ is taken here so that a failure inside the shared helper carries the name of the
    // native that script called.
    return scheduleNodeUpdate(cx, args, node, false, 0, __func__);
}

bool js_engine_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = thisNode(cx, args);
    if (!node || !node->getScheduler()) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 1) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    int32_t priority = 0;
    if (!jsval_to_int32_t(cx, args[0], &priority)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    return scheduleNodeUpdate(cx, args, node, true, priority, __func__);
}

bool js_engine_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = thisNode(cx, args);
    if (!node) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 0) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 0);
    // The node and its update wrapper are separate targets in the scheduler, so the node's own
    // engine update is removed here and the script one below.
    node->unscheduleUpdate();
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (JSScheduleWrapper* wrapper = firstUpdateWrapper(self)) {
        // Taken before the engine lets go of its closure, for the same reason as in
        // js_CCNode_unschedule: the wrapper must last until dropWrapper has returned.
        wrapper->retain();
        if (node->getScheduler()) node->getScheduler()->unscheduleUpdate(wrapper);
        JSScheduleWrapper::dropWrapper(self, wrapper);
        wrapper->release();
        args.rval().setUndefined();
    }
    return true;
}

bool js_engine_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = thisNode(cx, args);
    if (!node) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 0) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 0);
    // Ends what the engine holds under the node itself. The script callbacks run under their
    // wrappers as targets, so each of those needs its own call below.
    node->unscheduleAllCallbacks();
    JS::RootedObject self(cx, &args.thisv().toObject());
    JSScheduleWrapper::Wrappers wrappers = wrappersOf(self);
    if (wrappers.empty()) return true;
    if (engine::Scheduler* scheduler = node->getScheduler())
        for (JSScheduleWrapper* w : wrappers) scheduler->unscheduleAllForTarget(w);
    // Comes after the loop, so that the engine has already been told to forget each wrapper when
    // the registries drop them. The local copy still holds them during this call.
    JSScheduleWrapper::dropAllForJSObject(self);
    args.rval().setUndefined();
    return true;
}

namespace {

// Shared body of pause and resume. The wrappers are separate engine targets that the node's own
// pause or resume is not given, so they are handled one by one before the node. A node without a
// scheduler still changes its own state.
bool pauseOrResumeNode(JSContext* cx, unsigned argc, JS::Value* vp, bool pause) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    const char* name = pause ? "js_engine_Node_pause" : "js_engine_Node_resume";
    engine::Node* node = thisNode(cx, args);
    if (!node)
        return JSB_CORE_FAIL_AS(cx, pause ? "js_engine_CCNode_pause" : "js_engine_CCNode_resume",
                                "%s : Invalid Native Object", name);
    if (argc != 0) return jsb_core_count_error(cx, name, argc, 0);
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (engine::Scheduler* scheduler = node->getScheduler()) {
        // The copy returned by wrappersOf is a temporary that lives until the loop ends, so the
        // wrappers stay held for each engine call.
        for (JSScheduleWrapper* w : wrappersOf(self)) {
            if (pause)
                scheduler->pauseTarget(w);
            else
                scheduler->resumeTarget(w);
        }
    }
    if (pause)
        node->pause();
    else
        node->resume();
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_engine_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeNode(cx, argc, vp, true);
}

bool js_engine_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeNode(cx, argc, vp, false);
}

// ---------------------------------------------------------------------------------------------
// Scheduler natives

bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc < 2) return jsb_core_report(cx, "wrong number of arguments");
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    bool valid = true;
    JS::RootedValue callback(cx), target(cx);
    // Accepts the callback and target in either order. If both arguments are functions, the first
    // is the callback and the second the target, since a function is an object too.
    if (JS_TypeOfValue(cx, args[0]) == JSTYPE_FUNCTION) {
        callback = args[0];
        target = args[1];
    } else if (JS_TypeOfValue(cx, args[1]) == JSTYPE_FUNCTION) {
        target = args[0];
        callback = args[1];
    } else {
        // Only noted here: the remaining arguments are still converted, which may run script,
        // before the call fails.
        valid = false;
    }
    // The target is the engine's key for the timer: it must be an object.
    if (valid && !target.isObject()) valid = false;
    // A double holds each 32-bit unsigned value exactly, so the default repeat count loses nothing
    // before truncLow32 narrows it again.
    double interval = 0, repeat = engine::Scheduler::REPEAT_FOREVER, delay = 0;
    bool paused = false;
    std::string key;
    bool ok = true;
    if (argc > 2) ok = numberArg(cx, args[2], &interval) && ok;
    if (argc > 3) ok = numberArg(cx, args[3], &repeat) && ok;
    if (argc > 4) ok = numberArg(cx, args[4], &delay) && ok;
    if (argc > 5) paused = JS::ToBoolean(args[5]);
    // A key that does not convert is treated like a missing one; unlike a bad number, it does not
    // fail the call.
    if (argc > 6 && !jsval_to_string(cx, args[6], &key)) key.clear();
    if (!valid || !ok) return JSB_CORE_FAIL(cx, "Error processing arguments");

    JS::RootedObject targetObj(cx, &target.toObject());
    auto call = std::make_shared<FunctionCall>();
    // While the target has another live function schedule, this returns the same record, so the
    // engine sees one target with several keys. For a new target, call is what keeps the fresh
    // record alive.
    call->target = functionTargetFor(cx, targetObj, true);
    if (!call->target) return JSB_CORE_FAIL(cx, "Error processing arguments");
    call->fn = std::make_unique<JSFunctionWrapper>(cx, targetObj, callback);
    functionCalls().push_back(call);
    // The closure owns call and call owns the record, so this address cannot be reused for another
    // target while the engine keeps the timer.
    void* engineTarget = call->target.get();
    scheduler->schedule([call](float dt) { runFunctionCall(call, dt); }, engineTarget, static_cast<float>(interval),
                        jsb_conv::truncLow32(repeat), static_cast<float>(delay), paused, key);
    // Closures the engine did not keep (a key already scheduled) are gone: forget them.
    auto& calls = functionCalls();
    calls.erase(
        std::remove_if(calls.begin(), calls.end(), [](const std::weak_ptr<FunctionCall>& w) { return w.expired(); }),
        calls.end());
    args.rval().setUndefined();
    return true;
}

bool js_CCScheduler_scheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc < 2) return jsb_core_report(cx, "wrong number of arguments");
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    double interval = 0, repeat = engine::Scheduler::REPEAT_FOREVER, delay = 0;
    bool paused = false;
    bool ok = true;
    if (argc > 2) ok = numberArg(cx, args[2], &interval) && ok;
    if (argc > 3) ok = numberArg(cx, args[3], &repeat) && ok;
    if (argc > 4) ok = numberArg(cx, args[4], &delay) && ok;
    if (argc > 5) paused = JS::ToBoolean(args[5]);
    // Here the order is fixed, target first and callback second; both must be objects.
    if (!ok || !args[0].isObject() || !args[1].isObject()) return targetAndCallbackError(cx, __func__);
    JS::RootedObject target(cx, &args[0].toObject());
    // The callback's this is the target and not the scheduler the method was called on. The native
    // target stays null in a newly made wrapper.
    NewWrapper init{args[0]};
    init.pureScriptTarget = !hasProxy(target);
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, target, args[1], init);
    if (!wrapper) return targetAndCallbackError(cx, __func__);
    scheduleTimer(scheduler, wrapper, static_cast<float>(interval), jsb_conv::truncLow32(repeat),
                  static_cast<float>(delay), paused);
    args.rval().setUndefined();
    return true;
}

bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return jsb_core_report(cx, "wrong number of arguments");
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (!args[0].isObject()) return targetAndCallbackError(cx, __func__);
    JS::RootedObject target(cx, &args[0].toObject());
    JS::RootedValue update(cx);
    // A throwing query or getter counts as nothing to schedule: the exception is cleared and the
    // call succeeds. This comes before the priority is read, so a bad priority is not reported in
    // that case.
    if (!readUpdate(cx, target, &update)) {
        JS_ClearPendingException(cx);
        return true;
    }
    int32_t priority = 0;
    if (argc > 1 && !jsval_to_int32_t(cx, args[1], &priority)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    const bool paused = argc > 2 && JS::ToBoolean(args[2]);
    NewWrapper init{args[0]};
    init.pureScriptTarget = !hasProxy(target);
    init.perFrame = true;
    JSScheduleWrapper* wrapper = findOrCreateWrapper(cx, target, update, init);
    if (!wrapper) return targetAndCallbackError(cx, __func__);
    // The priority is stored on each call, with 0 when none was given, so a wrapper found again
    // takes the new value and agrees with what the engine is told.
    wrapper->setPriority(priority);
    scheduleWrapperUpdate(scheduler, wrapper, priority, paused);
    args.rval().setUndefined();
    return true;
}

bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 2) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 2);
    // The first argument's type chooses the kind of schedule. A string is the key of a function
    // schedule, with the target second: a timer made by schedule(f, obj, 1, 5, 0, false, "k") is
    // ended with ("k", obj). Anything else must be the target, followed by the callback of a
    // wrapper timer.
    if (args[0].isString()) {
        std::string key;
        if (!jsval_to_string(cx, args[0], &key)) return JSB_CORE_FAIL(cx, "Error processing argument: key");
        if (!args[1].isObject()) return targetAndCallbackError(cx, __func__);
        JS::RootedObject target(cx, &args[1].toObject());
        // A record held here keeps the target's key alive through the engine's call.
        if (std::shared_ptr<FunctionTarget> record = functionTargetFor(cx, target, false))
            scheduler->unschedule(key, record.get());
        args.rval().setUndefined();
        return true;
    }
    if (!args[0].isObject()) return targetAndCallbackError(cx, __func__);
    JS::RootedObject target(cx, &args[0].toObject());
    JSScheduleWrapper::Wrappers* list = JSScheduleWrapper::wrappersForJSObject(target);
    if (!list) return true;
    JSScheduleWrapper* found = nullptr;
    for (JSScheduleWrapper* w : *list) {
        // The same identity test as in findOrCreateWrapper, so script must pass the very function
        // object it scheduled.
        if (w && w->callbackValue() == args[1].get()) {
            found = w;
            break;
        }
    }
    if (found) {
        // Keeps the wrapper alive while first the engine and then the registries let go of it.
        found->retain();
        scheduler->unschedule(kTimerKey, found);
        JSScheduleWrapper::dropWrapper(target, found);
        found->release();
    }
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCScheduler_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 1) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    if (!args[0].isObject()) return targetAndCallbackError(cx, __func__);
    JS::RootedObject target(cx, &args[0].toObject());
    JSScheduleWrapper* wrapper = firstUpdateWrapper(target);
    // A target without a per-frame wrapper is no error; the call returns undefined.
    if (!wrapper) return true;
    wrapper->retain();
    scheduler->unscheduleUpdate(wrapper);
    JSScheduleWrapper::dropWrapper(target, wrapper);
    wrapper->release();
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCScheduler_unscheduleAllForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 1) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    if (!args[0].isObject()) return targetAndCallbackError(cx, __func__);
    JS::RootedObject target(cx, &args[0].toObject());
    JSScheduleWrapper::Wrappers wrappers = wrappersOf(target);
    if (wrappers.empty()) return true;
    // Reaches timers and updates that run through wrappers. Schedules made by
    // js_CCScheduler_schedule have a FunctionTarget record as their target and are ended by key in
    // js_CCScheduler_unscheduleCallbackForTarget.
    for (JSScheduleWrapper* w : wrappers) scheduler->unscheduleAllForTarget(w);
    JSScheduleWrapper::dropAllForJSObject(target);
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 0) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 0);
    // The engine goes first, so that it no longer has timers to call when the registries drop
    // their wrappers.
    scheduler->unscheduleAll();
    JSScheduleWrapper::dropAllWrappers();
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 1) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    int32_t minPriority = 0;
    if (!jsval_to_int32_t(cx, args[0], &minPriority)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    // The same bound goes to both sides, since each has a priority of its own: the engine the one
    // passed with scheduleUpdate, the wrapper the one stored by setPriority.
    scheduler->unscheduleAllWithMinPriority(minPriority);
    JSScheduleWrapper::dropWrappersForMinPriority(minPriority);
    args.rval().setUndefined();
    return true;
}

namespace {

// Each wrapper is an engine target of its own, so an object with three scheduled callbacks takes
// three engine calls. An object with none is left alone and the call succeeds.
bool pauseOrResumeTarget(JSContext* cx, unsigned argc, JS::Value* vp, bool pause) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    const char* native = pause ? "js_engine_CCScheduler_pauseTarget" : "js_engine_CCScheduler_resumeTarget";
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return JSB_CORE_FAIL_AS(cx, native, "Invalid Native Object");
    if (argc != 1) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    if (!args[0].isObject()) return targetAndCallbackError(cx, native);
    JS::RootedObject target(cx, &args[0].toObject());
    JSScheduleWrapper::Wrappers wrappers = wrappersOf(target);
    if (wrappers.empty()) return true;
    for (JSScheduleWrapper* w : wrappers) {
        if (pause)
            scheduler->pauseTarget(w);
        else
            scheduler->resumeTarget(w);
    }
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_engine_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeTarget(cx, argc, vp, true);
}

bool js_engine_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return pauseOrResumeTarget(cx, argc, vp, false);
}

bool js_engine_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Scheduler* scheduler = thisScheduler(cx, args);
    if (!scheduler) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    if (argc != 1) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    if (!args[0].isObject()) return targetAndCallbackError(cx, __func__);
    JS::RootedObject target(cx, &args[0].toObject());
    JSScheduleWrapper::Wrappers* list = JSScheduleWrapper::wrappersForJSObject(target);
    // Also guards the at(0) below. A target with no wrappers gives undefined and not false, so
    // script can tell it from one that is running.
    if (!list || list->empty()) return true;
    // Only the first wrapper is asked. pauseTarget and resumeTarget above change all wrappers of a
    // target together, but one scheduled later starts with its own paused flag, which this answer
    // does not show.
    args.rval().setBoolean(scheduler->isTargetPaused(list->at(0)));
    return true;
}
