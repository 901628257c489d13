// Actions that generated bindings cannot make: Bezier, spline and Catmull-Rom actions from point
// arrays, callback actions, sequences and spawns from argument lists, and the chaining methods of
// cc.ActionInterval that wrap the action and rebind its script object to the wrapper.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include <cmath>
#include <memory>

#include "2d/ActionCatmullRom.h"
#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/FiniteTimeAction.h"
#include "2d/Node.h"
#include "ScriptingCore.h"
#include "engine_specifics.h"
#include "js_manual_conversions.h"
#include "js_manual_conversions_detail.h"
#include "jsb_core_manual.h"
#include "jsb_generated_support.h"
#include "jsb_report.h"

namespace {

// JS::ObjectValue takes a reference, so a null pointer must be sorted out first; it becomes script
// null.
JS::Value objectOrNull(JSObject* obj) { return obj ? JS::ObjectValue(*obj) : JS::NullValue(); }

// The points of a script array; the buffer is freed with the holder.
struct Points {
    // Freed with delete[], so the converter's buffer must come from new[].
    std::unique_ptr<engine::Vec2[]> buffer;
    int count = 0;
    // The raw buffer passes to the holder after a successful conversion. On failure the holder
    // owns nothing, and count should not be used.
    bool read(JSContext* cx, JS::HandleValue v) {
        engine::Vec2* raw = nullptr;
        if (!jsval_to_Vec2_buffer(cx, v, &raw, &count)) return false;
        buffer.reset(raw);
        return true;
    }
    // Builds the engine's own array, adding the points in script order. Null means the array could
    // not be created.
    engine::PointArray* toPointArray() const {
        engine::PointArray* array = engine::PointArray::create(count);
        if (!array) return nullptr;
        for (int i = 0; i < count; ++i) array->addControlPoint(buffer[i]);
        return array;
    }
};

// A new action's script object: the action is autoreleased as the object is rooted.
template <typename T>
JS::Value newActionObject(JSContext* cx, T* action, const char* label) {
    // Takes over the reference the caller got from newAction, so the caller must not release the
    // action afterwards. The result is script null if no object could be made. It is an unrooted
    // value: store it in rval or a Rooted before anything that can collect garbage.
    return objectOrNull(newJSObjectForAutoreleasedRef(cx, action, jsb_lookup_native_type<T>(action), label));
}

// The caller owns the one reference of the new action until it releases it or passes it to
// newActionObject or rebindThis. On null the out-of-memory error is already reported, so callers
// just return false.
template <typename T>
T* newAction(JSContext* cx) {
    T* action = new (std::nothrow) T();
    if (!action) JS_ReportOutOfMemory(cx);
    return action;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bezier

template <typename T>
bool js_BezierActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Makes a Bezier action from (duration, points). The native is created after the arguments
    // have been converted, so the error returns above it have nothing to release.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 2) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 2);
    double duration = 0;
    if (!jsb_conv::toNumber(cx, args[0], &duration)) return false;
    Points points;
    // A Bezier path needs its two control points and its end: a shorter array is refused.
    if (!points.read(cx, args[1]) || points.count < 3) return JSB_CORE_FAIL(cx, "Error processing arguments");
    // The script order is first control point, second control point, end. For [(0,50), (50,50),
    // (100,0)] the controls are (0,50) and (50,50) and the end is (100,0); points after the third
    // are ignored.
    engine::ccBezierConfig config;
    config.endPosition = points.buffer[2];
    config.controlPoint_1 = points.buffer[0];
    config.controlPoint_2 = points.buffer[1];
    T* action = newAction<T>(cx);
    if (!action) return false;
    // Initialised before the script object exists, so script cannot see an action without its
    // path.
    action->initWithDuration(static_cast<float>(duration), config);
    args.rval().set(newActionObject(cx, action, jsb_dynamic_type_name(action)));
    return true;
}

// Initialises the native already behind `this` and returns the engine's own true or false, where
// create makes a new action.
template <typename T>
bool js_BezierActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    T* action = jsb_this_native<T>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "js_engine_Bezier_initWithDuration : Invalid Native Object");
    if (argc != 2) return jsb_core_count_error(cx, "js_engine_Bezier_initWithDuration", argc, 2);
    double duration = 0;
    // The result is kept rather than returned at once, so a bad duration and bad points end in the
    // same message.
    const bool ok = jsb_conv::toNumber(cx, args[0], &duration);
    Points points;
    // The count is looked at after a successful read; fewer than three points would make the
    // indexing below run past the buffer.
    const bool havePoints = points.read(cx, args[1]) && points.count >= 3;
    if (!ok || !havePoints) return JSB_CORE_FAIL(cx, "js_engine_Bezier_initWithDuration : Error processing arguments");
    engine::ccBezierConfig config;
    config.endPosition = points.buffer[2];
    config.controlPoint_1 = points.buffer[0];
    config.controlPoint_2 = points.buffer[1];
    args.rval().setBoolean(action->initWithDuration(static_cast<float>(duration), config));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Cardinal splines and Catmull-Rom

template <typename T>
bool js_CardinalSplineActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Makes a spline action from (duration, points, tension). No minimum number of points is
    // checked here.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 3) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 3);
    double duration = 0, tension = 0;
    bool ok = jsb_conv::toNumber(cx, args[0], &duration);
    Points points;
    // The conversion stands to the left of && so that it runs even when the duration failed; the
    // failures then meet in the one test below.
    ok = points.read(cx, args[1]) && ok;
    ok = jsb_conv::toNumber(cx, args[2], &tension) && ok;
    if (!ok) return JSB_CORE_FAIL(cx, "Error processing arguments");
    engine::PointArray* array = points.toPointArray();
    T* action = newAction<T>(cx);
    if (!action) return false;
    // The qualified name fixes which initialiser runs: the three-argument one of CardinalSplineTo,
    // without virtual dispatch, for the By type as well.
    action->engine::CardinalSplineTo::initWithDuration(static_cast<float>(duration), array,
                                                       static_cast<float>(tension));
    args.rval().set(newActionObject(cx, action, jsb_dynamic_type_name(action)));
    return true;
}

template <typename T>
bool js_CatmullRomActions_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Like the cardinal spline create but without a tension argument, so exactly two arguments are
    // accepted.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 2) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 2);
    double duration = 0;
    bool ok = jsb_conv::toNumber(cx, args[0], &duration);
    Points points;
    ok = points.read(cx, args[1]) && ok;
    if (!ok) return JSB_CORE_FAIL(cx, "Error processing arguments");
    engine::PointArray* array = points.toPointArray();
    T* action = newAction<T>(cx);
    if (!action) return false;
    // Unqualified, unlike the cardinal spline call: the two-argument initialiser is looked up in T
    // itself.
    action->initWithDuration(static_cast<float>(duration), array);
    args.rval().set(newActionObject(cx, action, jsb_dynamic_type_name(action)));
    return true;
}

// The point array is built in the call itself, after both conversions have succeeded; a failed
// argument leaves the native as it was.
template <typename T>
bool js_CatmullRomActions_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    T* action = jsb_this_native<T>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "js_engine_CatmullRom_initWithDuration : Invalid Native Object");
    if (argc != 2) return jsb_core_count_error(cx, "js_engine_CatmullRom_initWithDuration", argc, 2);
    double duration = 0;
    bool ok = jsb_conv::toNumber(cx, args[0], &duration);
    Points points;
    ok = points.read(cx, args[1]) && ok;
    if (!ok) return JSB_CORE_FAIL(cx, "js_engine_CatmullRom_initWithDuration : Error processing arguments");
    args.rval().setBoolean(action->initWithDuration(static_cast<float>(duration), points.toPointArray()));
    return true;
}

// Not a template, unlike its neighbours: `this` is taken as a CardinalSplineTo, and a native of a
// derived class is accepted under that type.
bool js_engine_CardinalSplineTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* action = jsb_this_native<engine::CardinalSplineTo>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "js_engine_CardinalSplineTo_initWithDuration : Invalid Native Object");
    if (argc != 3) return jsb_core_count_error(cx, "js_engine_CardinalSplineTo_initWithDuration", argc, 3);
    double duration = 0, tension = 0;
    bool ok = jsb_conv::toNumber(cx, args[0], &duration);
    Points points;
    ok = points.read(cx, args[1]) && ok;
    ok = jsb_conv::toNumber(cx, args[2], &tension) && ok;
    if (!ok) return JSB_CORE_FAIL(cx, "js_engine_CardinalSplineTo_initWithDuration : Error processing arguments");
    // The qualified call keeps a derived class's override from running, so the tension given by
    // script goes to the CardinalSplineTo initialiser.
    args.rval().setBoolean(action->engine::CardinalSplineTo::initWithDuration(
        static_cast<float>(duration), points.toPointArray(), static_cast<float>(tension)));
    return true;
}

// From here to the last Catmull-Rom function, each entry point does no more than choose the engine
// type for a shared template. A change to argument handling belongs in the template and reaches
// both the By and the To form.
bool js_BezierBy_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_BezierActions_create<engine::BezierBy>(cx, argc, vp);
}
bool js_BezierTo_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_BezierActions_create<engine::BezierTo>(cx, argc, vp);
}
bool js_BezierBy_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_BezierActions_initWithDuration<engine::BezierBy>(cx, argc, vp);
}
bool js_BezierTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_BezierActions_initWithDuration<engine::BezierTo>(cx, argc, vp);
}
bool js_CardinalSplineBy_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_CardinalSplineActions_create<engine::CardinalSplineBy>(cx, argc, vp);
}
bool js_CardinalSplineTo_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_CardinalSplineActions_create<engine::CardinalSplineTo>(cx, argc, vp);
}
bool js_CatmullRomBy_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_CatmullRomActions_create<engine::CatmullRomBy>(cx, argc, vp);
}
bool js_CatmullRomTo_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_CatmullRomActions_create<engine::CatmullRomTo>(cx, argc, vp);
}
bool js_CatmullRomBy_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_CatmullRomActions_initWithDuration<engine::CatmullRomBy>(cx, argc, vp);
}
bool js_CatmullRomTo_initWithDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    return js_CatmullRomActions_initWithDuration<engine::CatmullRomTo>(cx, argc, vp);
}

// ---------------------------------------------------------------------------------------------
// Callback actions

namespace {

// The callback, its this and its data, rooted for as long as the engine keeps the action's callback.
std::shared_ptr<JSCallbackWrapper> callbackWrapper(JSContext* cx, const JS::CallArgs& args) {
    // Callers must have checked that there is at least one argument, since args[0] is read
    // unconditionally. The second and third are optional and become `this` and the data.
    auto* wrapper = new (std::nothrow) JSCallbackWrapper();
    if (!wrapper) return nullptr;
    // The deleter calls release() because the wrapper is reference counted, not deleted directly.
    // Copies of the closure share this one holder, and the wrapper is released when the last copy
    // goes.
    std::shared_ptr<JSCallbackWrapper> held(wrapper, [](JSCallbackWrapper* w) { w->release(); });
    wrapper->setCallbackValue(args[0]);
    if (args.length() > 1) wrapper->setThisValue(args[1]);
    if (args.length() > 2) wrapper->setExtraValue(args[2]);
    return held;
}

// Calls the callback with (node object or null, data); this is the held this when it is an object,
// else none. The result is dropped and a failure not reported.
void callWithNode(const std::shared_ptr<JSCallbackWrapper>& wrapper, engine::Node* node) {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    // The engine can run an action while no script machine is up; the call is then dropped.
    if (!cx || !core->globalObject()) return;
    JS::RootedObject global(cx, core->globalObject());
    // The call arrives from the engine rather than from script, so the realm of the global has to
    // be entered before any object is touched.
    JSAutoRealm ar(cx, global);
    // The values are copied into roots because making the node's object and running the callback
    // can both collect garbage.
    JS::RootedValue callback(cx, wrapper->callbackValue());
    JS::RootedValueArray<2> argv(cx);
    if (node) {
        // The pointer is cast to Ref before it loses its type: where Ref is not at the start of
        // Node, a direct cast to void* would give another address, and later casts back to Ref
        // would be wrong.
        JSObject* obj = getOrNewRootedJSObject(cx, static_cast<void*>(static_cast<engine::Ref*>(node)),
                                               jsb_lookup_native_type<engine::Node>(node), "engine::Node");
        argv[0].set(objectOrNull(obj));
    } else {
        argv[0].setNull();
    }
    // Null and undefined are accepted as callbacks and simply do nothing; another value that
    // cannot be called fails in the call below instead.
    if (callback.isNullOrUndefined()) return;
    argv[1].set(wrapper->extraValue());
    JS::RootedValue self(cx, wrapper->thisValue());
    JS::RootedObject thisObj(cx, self.isObject() ? &self.toObject() : nullptr);
    JS::RootedValue ignored(cx);
    // The exception is cleared because no script caller is there to receive it; left pending, it
    // would surface in some unrelated later call.
    if (!JS_CallFunctionValue(cx, thisObj, callback, argv, &ignored)) JS_ClearPendingException(cx);
}

}  // namespace

// cc.callFunc(callback, this, data): the last two may be left out. The native is a CallFuncN so
// that the closure is given the node.
bool js_callFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc < 1 || argc > 3) return jsb_core_report(cx, "js_callFunc: Invalid number of arguments");
    auto* action = newAction<engine::CallFuncN>(cx);
    if (!action) return false;
    // Making the object first hands the action to the autorelease pool, so the failure return
    // below needs no release. It is rooted here because the wrapper and the closure are set up
    // before it is returned.
    JS::RootedValue obj(cx, newActionObject(cx, action, "engine::CallFuncN"));
    std::shared_ptr<JSCallbackWrapper> wrapper = callbackWrapper(cx, args);
    if (!wrapper) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The closure lives in the action: the action is alive whenever it runs.
    const bool ok = action->initWithFunction(
        [wrapper, action](engine::Node* node) { callWithNode(wrapper, node ? node : action->getTarget()); });
    // If the initialiser refuses, script receives undefined rather than a half-made action.
    if (ok) args.rval().set(obj);
    return true;
}

// Sets the callback on an existing action, with the same one to three arguments as js_callFunc.
bool js_engine_CallFunc_initWithFunction(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc < 1 || argc > 3) return jsb_core_report(cx, "Invalid number of arguments");
    auto* action = jsb_this_native<engine::CallFuncN>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    std::shared_ptr<JSCallbackWrapper> wrapper = callbackWrapper(cx, args);
    if (!wrapper) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // No fallback to the target here, unlike js_callFunc: a null node reaches the script as null.
    // The return value stays undefined.
    action->initWithFunction([wrapper](engine::Node* node) { callWithNode(wrapper, node); });
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sequences and spawns

namespace {

// Shared by sequence and spawn. The actions come either as one array or as separate arguments, so
// ([a, b]) and (a, b) give the same list. label names the script object's type, while native is
// the function name used in the error message.
template <typename T>
bool createComposite(JSContext* cx, unsigned argc, JS::Value* vp, const char* label, const char* native) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return jsb_core_report(cx, "wrong number of arguments");
    engine::Vector<engine::FiniteTimeAction*> actions;
    bool isArray = false;
    // An array counts as the list when it is the sole argument; with more arguments, each one must
    // itself be an action.
    if (argc == 1 && args[0].isObject()) {
        JS::RootedObject first(cx, &args[0].toObject());
        // False here means the check itself failed, for example on a revoked proxy, and not that
        // the object is no array.
        if (!JS::IsArrayObject(cx, first, &isArray)) return false;
    }
    if (isArray) {
        if (!jsval_to_Vector<engine::FiniteTimeAction>(cx, args[0], &actions))
            return JSB_CORE_FAIL_AS(cx, native, "Error processing arguments");
    } else {
        for (unsigned i = 0; i < argc; ++i) {
            // Reset for each argument, so a number, null or string leaves it null and is refused
            // below instead of repeating the previous action.
            engine::FiniteTimeAction* action = nullptr;
            if (args[i].isObject()) {
                JS::RootedObject obj(cx, &args[i].toObject());
                action = jsb_native_as<engine::FiniteTimeAction>(cx, obj);
            }
            if (!action) return jsb_core_report(cx, "Invalid Native Object");
            actions.pushBack(action);
        }
    }
    // Created after the list is complete, so an invalid argument leaves no composite to release.
    T* composite = newAction<T>(cx);
    if (!composite) return false;
    if (!composite->init(actions)) {
        // Released by hand because newActionObject, which would have taken over the reference, has
        // not run yet.
        composite->release();
        return jsb_core_report(cx, "wrong number of arguments");
    }
    args.rval().set(newActionObject(cx, composite, label));
    return true;
}

}  // namespace

bool js_engine_CCSequence_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createComposite<engine::Sequence>(cx, argc, vp, "engine::Sequence", __func__);
}

bool js_engine_CCSpawn_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    return createComposite<engine::Spawn>(cx, argc, vp, "engine::Spawn", __func__);
}

// ---------------------------------------------------------------------------------------------
// Chaining: easing, repeat, repeatForever, _speed

namespace {

// The script object `this` now stands for the wrapping action, which keeps the inner one alive.
bool rebindThis(JSContext* cx, const JS::CallArgs& args, engine::Ref* wrapping, const char* label) {
    // Settles the reference from new; from here the pool owns it, so callers must not release the
    // wrapper after this call.
    wrapping->autorelease();
    // toObject() requires `this` to be an object. The callers ensure it by fetching the native of
    // `this` first.
    JS::RootedObject self(cx, &args.thisv().toObject());
    JSNativeProxy* proxy = proxyForJSObject(self);
    // The old native is passed along so that the binding can be moved from it to the wrapper; it
    // is null when the object has no proxy.
    rebindJSObject(cx, self, proxy, proxy ? proxy->native : nullptr, wrapping, label);
    // Returning the same object is what makes chaining work. After a.repeat(2)._speed(3), a stands
    // for a Speed around a Repeat around the first action, and a variable that already held a sees
    // the same change.
    args.rval().set(args.thisv());
    return true;
}

// Gives an owned action, or null when allocation or initialisation fails; makeEase passes both on
// as null. A refused ease is released here because nobody else has a pointer to it.
template <typename E>
engine::ActionInterval* easeOf(engine::ActionInterval* inner) {
    auto* ease = new (std::nothrow) E();
    if (ease && !ease->initWithAction(inner)) {
        ease->release();
        return nullptr;
    }
    return ease;
}

// As easeOf, for the eases whose initialiser takes one number beside the inner action.
template <typename E>
engine::ActionInterval* rateEaseOf(engine::ActionInterval* inner, float rate) {
    auto* ease = new (std::nothrow) E();
    if (ease && !ease->initWithAction(inner, rate)) {
        ease->release();
        return nullptr;
    }
    return ease;
}

// Reads a number property: false when the read or ToNumber fails; a missing one gives NaN.
bool numberProperty(JSContext* cx, JS::HandleObject obj, const char* name, double* out) {
    JS::RootedValue v(cx);
    // A getter can throw here; the exception is left pending for the caller to deal with.
    if (!JS_GetProperty(cx, obj, name, &v)) return false;
    // The NaN lets a caller tell a missing property from one that is 0.
    if (v.isUndefined()) {
        *out = std::nan("");
        return true;
    }
    return jsb_conv::toNumber(cx, v, out);
}

// The ease action of a tag (0 to 33) around the inner action; null for anything else.
engine::ActionInterval* makeEase(JSContext* cx, JS::HandleObject desc, double tag, double param,
                                 engine::ActionInterval* inner) {
    using namespace engine;
    // Written with ! so that NaN, which fails both comparisons, is refused too. 2.5 is in range
    // but differs from its truncated value 2, so it is refused instead of becoming tag 2. The
    // check also keeps the cast to int below within range.
    if (!(tag >= 0 && tag <= 33) || std::trunc(tag) != tag) return nullptr;
    const float p = static_cast<float>(param);
    switch (static_cast<int>(tag)) {
    case 0:
        // Tags 0 to 2 have no default rate: a missing param gives null, which the caller reports
        // as a missing parameter.
        return std::isnan(param) ? nullptr : rateEaseOf<EaseIn>(inner, p);
    case 1:
        return std::isnan(param) ? nullptr : rateEaseOf<EaseOut>(inner, p);
    case 2:
        return std::isnan(param) ? nullptr : rateEaseOf<EaseInOut>(inner, p);
    case 3:
        return easeOf<EaseExponentialIn>(inner);
    case 4:
        return easeOf<EaseExponentialOut>(inner);
    case 5:
        return easeOf<EaseExponentialInOut>(inner);
    case 6:
        return easeOf<EaseSineIn>(inner);
    case 7:
        return easeOf<EaseSineOut>(inner);
    case 8:
        return easeOf<EaseSineInOut>(inner);
    case 9:
        // Tags 9 to 11 do have a default: a missing param becomes 0.3, while an explicit 0 is
        // passed on as 0.
        return rateEaseOf<EaseElasticIn>(inner, std::isnan(param) ? 0.3f : p);
    case 10:
        return rateEaseOf<EaseElasticOut>(inner, std::isnan(param) ? 0.3f : p);
    case 11:
        return rateEaseOf<EaseElasticInOut>(inner, std::isnan(param) ? 0.3f : p);
    case 12:
        return easeOf<EaseBounceIn>(inner);
    case 13:
        return easeOf<EaseBounceOut>(inner);
    case 14:
        return easeOf<EaseBounceInOut>(inner);
    case 15:
        return easeOf<EaseBackIn>(inner);
    case 16:
        return easeOf<EaseBackOut>(inner);
    case 17:
        return easeOf<EaseBackInOut>(inner);
    // The one tag that reads further properties of the description, which is why desc is passed in
    // at all. param is the first of its four numbers.
    case 18: {
        double p2 = 0, p3 = 0, p4 = 0;
        if (!numberProperty(cx, desc, "param2", &p2) || !numberProperty(cx, desc, "param3", &p3) ||
            !numberProperty(cx, desc, "param4", &p4)) {
            // The caller reports its own error for null, so the one from the failed read is
            // removed first.
            JS_ClearPendingException(cx);
            return nullptr;
        }
        // easeOf returns the base type; the downcast holds because the object was created as an
        // EaseBezierAction by this very call.
        auto* ease = static_cast<EaseBezierAction*>(easeOf<EaseBezierAction>(inner));
        if (ease) ease->setBezierParamer(p, static_cast<float>(p2), static_cast<float>(p3), static_cast<float>(p4));
        return ease;
    }
    case 19:
        return easeOf<EaseQuadraticActionIn>(inner);
    case 20:
        return easeOf<EaseQuadraticActionOut>(inner);
    case 21:
        return easeOf<EaseQuadraticActionInOut>(inner);
    case 22:
        return easeOf<EaseQuarticActionIn>(inner);
    case 23:
        return easeOf<EaseQuarticActionOut>(inner);
    case 24:
        return easeOf<EaseQuarticActionInOut>(inner);
    case 25:
        return easeOf<EaseQuinticActionIn>(inner);
    case 26:
        return easeOf<EaseQuinticActionOut>(inner);
    case 27:
        return easeOf<EaseQuinticActionInOut>(inner);
    case 28:
        return easeOf<EaseCircleActionIn>(inner);
    case 29:
        return easeOf<EaseCircleActionOut>(inner);
    case 30:
        return easeOf<EaseCircleActionInOut>(inner);
    case 31:
        return easeOf<EaseCubicActionIn>(inner);
    case 32:
        return easeOf<EaseCubicActionOut>(inner);
    // Reached by tag 33 alone, since the range check has refused everything above it.
    default:
        return easeOf<EaseCubicActionInOut>(inner);
    }
}

}  // namespace

// Wraps the action in the ease described by {tag, param} and returns the same script object, now
// bound to the ease.
bool js_engine_ActionInterval_easing(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", 0, 1);
    auto* action = jsb_this_native<engine::ActionInterval>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_easing : Invalid Native Object");
    if (!args[0].isObject()) return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_easing : Error processing arguments");
    JS::RootedObject desc(cx, &args[0].toObject());
    // NaN means "not given" for both: makeEase refuses a NaN tag, and treats a NaN param according
    // to the tag.
    double tag = std::nan(""), param = std::nan("");
    JS::RootedValue v(cx);
    // A tag that cannot be read is not reported here; the exception is cleared so that the failure
    // ends in the common message below.
    if (!JS_GetProperty(cx, desc, "tag", &v) || !jsb_conv::toNumber(cx, v, &tag)) JS_ClearPendingException(cx);
    // A param that cannot be read stays 0; a missing one is NaN.
    if (!JS_GetProperty(cx, desc, "param", &v)) {
        JS_ClearPendingException(cx);
        param = 0;
    } else if (!v.isUndefined() && !jsb_conv::toNumber(cx, v, &param)) {
        JS_ClearPendingException(cx);
        param = std::nan("");
    }
    engine::ActionInterval* ease = makeEase(cx, desc, tag, param, action);
    if (!ease)
        return jsb_core_report(cx,
                               "js_engine_ActionInterval_easing : Invalid action: At least one action was expecting "
                               "parameter");
    // All eases share this one label, whichever class makeEase chose.
    return rebindThis(cx, args, ease, "engine::EaseAction");
}

bool js_engine_ActionInterval_repeat(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* action = jsb_this_native<engine::ActionInterval>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_repeat : Invalid Native Object");
    if (argc != 1) return jsb_core_count_error(cx, "js_engine_ActionInterval_repeat", argc, 1);
    double times = 0;
    if (!jsb_conv::toNumber(cx, args[0], &times)) return false;
    // The fraction is dropped before the check: 2.9 repeats twice, and 0.5 becomes 0 and is
    // refused.
    times = std::trunc(times);
    // The negated form also refuses NaN, which would pass a test for times < 1.
    if (!(times >= 1))
        return jsb_core_report(cx, "js_engine_ActionInterval_repeat : Repeat times must be greater than 0");
    auto* repeat = newAction<engine::Repeat>(cx);
    if (!repeat) return false;
    // Converting a double beyond the range of unsigned int is undefined in C++, so larger values,
    // infinity included, are capped at 4294967295.
    const unsigned int count = times >= 4294967295.0 ? 4294967295u : static_cast<unsigned int>(times);
    if (!repeat->initWithAction(action, count)) {
        // The wrapper is still owned here, and `this` has not been rebound, so script goes on with
        // the original action.
        repeat->release();
        return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_repeat : Error processing arguments");
    }
    return rebindThis(cx, args, repeat, "engine::Repeat");
}

// Takes no arguments; even a surplus one is refused before anything is created.
bool js_engine_ActionInterval_repeatForever(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* action = jsb_this_native<engine::ActionInterval>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_repeatForever : Invalid Native Object");
    if (argc != 0) return jsb_core_count_error(cx, "js_engine_ActionInterval_repeatForever", argc, 0);
    auto* forever = newAction<engine::RepeatForever>(cx);
    if (!forever) return false;
    // Rebinding waits until the initialiser has accepted the inner action, so a refusal leaves the
    // script object on its old native.
    if (!forever->initWithAction(action)) {
        forever->release();
        return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_repeatForever : Error processing arguments");
    }
    return rebindThis(cx, args, forever, "engine::RepeatForever");
}

bool js_engine_ActionInterval_speed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* action = jsb_this_native<engine::ActionInterval>(cx, args);
    if (!action) return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_speed : Invalid Native Object");
    if (argc != 1) return jsb_core_count_error(cx, "js_engine_ActionInterval_speed", argc, 1);
    double speed = 0;
    if (!jsb_conv::toNumber(cx, args[0], &speed)) return false;
    // A speed of 0 is allowed. NaN passes this comparison, so it needs the separate test below.
    if (speed < 0) return jsb_core_report(cx, "js_engine_ActionInterval_speed : Speed must not be negative");
    // A speed that is no number would stall the action for ever.
    if (std::isnan(speed)) return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_speed : Error processing arguments");
    auto* wrapping = newAction<engine::Speed>(cx);
    if (!wrapping) return false;
    // The wrapper is initialised with the inner action before rebindThis moves the script object
    // off it. In the reverse order the inner action could lose its last holder first.
    if (!wrapping->initWithAction(action, static_cast<float>(speed))) {
        wrapping->release();
        return JSB_CORE_FAIL(cx, "js_engine_ActionInterval_speed : Error processing arguments");
    }
    return rebindThis(cx, args, wrapping, "engine::Speed");
}
