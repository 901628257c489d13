// Test-only natives for the director, draw node, spline, event and file-utility script tests:
// reading what a draw node recorded, giving generated listeners their callbacks, dispatching
// touches through the director's dispatcher, making spline actions with their points, and the
// engine's own node steps.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "2d/ActionCatmullRom.h"
#include "2d/ActionInstant.h"
#include "2d/Director.h"
#include "2d/DrawNode.h"
#include "2d/EventDispatcher.h"
#include "2d/Node.h"
#include "ScriptingCore.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"
#include "base/Touch.h"
#include "engine_specifics.h"
#include "js_manual_conversions.h"
#include "jsb_event_listener_adaptors.h"
#include "jsb_generated_support.h"
#include "jsb_node_natives.h"
#include "test_natives_parts.h"

namespace {

// Written once by defineDirectorTestNatives and read by onMainThread. Until that first write it
// holds the default id, which matches no running thread, so the comparison would give false
// everywhere.
std::thread::id g_mainThread;

// Gives false so that a native can end with "return fail(...)", which is how SpiderMonkey learns
// that an exception was thrown. An exception that is already pending, for example one a value
// conversion raised, stays in place, so the script sees the first cause and not the general usage
// text.
bool fail(JSContext* cx, const char* message) {
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message);
    return false;
}

// Null stands for every mismatch: a value that is no object, an object without a proxy or native,
// and a native of another type. The stored pointer is taken as an engine::Ref before dynamic_cast
// can check it, so callers must pass objects whose native really is a Ref.
template <typename T>
T* nativeOf(JSContext* cx, JS::HandleValue v) {
    if (!v.isObject()) return nullptr;
    JS::RootedObject obj(cx, &v.toObject());
    JSNativeProxy* proxy = proxyForJSObject(obj);
    return proxy && proxy->native ? dynamic_cast<T*>(static_cast<engine::Ref*>(proxy->native)) : nullptr;
}

const char* kindName(engine::DrawNode::Primitive::Kind kind) {
    using K = engine::DrawNode::Primitive::Kind;
    // There is no default case, so a compiler with switch warnings on can point out a Kind that
    // has no name here. A value outside the enumeration leaves the switch and gets "?". Scripts
    // see these strings as the kind of each record, so renaming one changes what they compare
    // with.
    switch (kind) {
    case K::POINT:
        return "point";
    case K::POINTS:
        return "points";
    case K::LINE:
        return "line";
    case K::RECT:
        return "rect";
    case K::POLYGON:
        return "polygon";
    case K::CIRCLE:
        return "circle";
    case K::QUAD_BEZIER:
        return "quadBezier";
    case K::CUBIC_BEZIER:
        return "cubicBezier";
    case K::CARDINAL_SPLINE:
        return "cardinalSpline";
    case K::DOT:
        return "dot";
    case K::SEGMENT:
        return "segment";
    case K::TRIANGLE:
        return "triangle";
    }
    return "?";
}

// __test.drawNodePrimitives(node): [{kind, points: [{x, y}], size, filled, color, fill}]
bool drawNodePrimitives(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nativeOf<engine::DrawNode>(cx, args.get(0));
    if (!node) return fail(cx, "drawNodePrimitives: draw node expected");
    JS::RootedObject out(cx, JS::NewArrayObject(cx, 0));
    if (!out) return false;
    uint32_t i = 0;
    // Records come out in the order in which the node holds its primitives, and a node without any
    // gives an empty array, not null. Each record is rooted because the conversions below allocate
    // and may start a garbage collection; the one rooted value is reused for every property and at
    // last for the record itself.
    for (const auto& p : node->getPrimitives()) {
        JS::RootedObject rec(cx, JS_NewPlainObject(cx));
        if (!rec) return false;
        JS::RootedValue v(cx);
        v.setString(JS_NewStringCopyZ(cx, kindName(p.kind)));
        JS_SetProperty(cx, rec, "kind", v);
        v.set(Vec2_vector_to_jsval(cx, p.points));
        JS_SetProperty(cx, rec, "points", v);
        v.setNumber(static_cast<double>(p.size));
        JS_SetProperty(cx, rec, "size", v);
        v.setBoolean(p.filled);
        JS_SetProperty(cx, rec, "filled", v);
        v.set(Color4F_to_jsval(cx, p.color));
        JS_SetProperty(cx, rec, "color", v);
        v.set(Color4F_to_jsval(cx, p.fillColor));
        JS_SetProperty(cx, rec, "fill", v);
        v.setObject(*rec);
        JS_SetElement(cx, out, i++, v);
    }
    args.rval().setObject(*out);
    return true;
}

// __test.setCustomCallback(listener, name, fn): the engine's init of a custom listener, with a
// callback that calls fn(event) with the listener as `this`.
bool setCustomCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The listener is passed twice: as the native to initialise and, in its script form, as the
    // `this` for the callback. The callback has to be filled in before init, because init takes it
    // together with the event name. A wrong listener type or a name that doesn't convert ends in
    // an exception before the listener is touched.
    auto* l = nativeOf<engine::EventListenerCustom>(cx, args.get(0));
    std::string name;
    if (!l || !jsval_to_string(cx, args.get(1), &name)) return fail(cx, "setCustomCallback: listener, name, function");
    std::function<void(engine::EventCustom*)> callback;
    jsb_callback_from_jsval(cx, args.get(2), args.get(0), &callback);
    l->init(name, callback);
    args.rval().setUndefined();
    return true;
}

// __test.forwardToScript(listener): the listener's callbacks call the handlers of its script
// object (onTouchBegan, onTouchesMoved, onMouseDown, ...), as script-made listeners do.
bool forwardToScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The first cast that succeeds picks the forwarding; each later branch is tried only when the
    // ones before gave null. A custom listener matches none of the four and raises the exception,
    // since setCustomCallback is the way to give that kind its callback.
    if (auto* l = nativeOf<engine::EventListenerTouchOneByOne>(cx, args.get(0)))
        jsb_forward_touch_one_by_one(l);
    else if (auto* l = nativeOf<engine::EventListenerTouchAllAtOnce>(cx, args.get(0)))
        jsb_forward_touch_all_at_once(l);
    else if (auto* l = nativeOf<engine::EventListenerMouse>(cx, args.get(0)))
        jsb_forward_mouse(l);
    else if (auto* l = nativeOf<engine::EventListenerKeyboard>(cx, args.get(0)))
        jsb_forward_keyboard(l);
    else
        return fail(cx, "forwardToScript: touch, mouse or keyboard listener expected");
    args.rval().setUndefined();
    return true;
}

// Touches by id, kept from began to ended or cancelled, as the input layer keeps them.
std::map<int, engine::Touch*>& liveTouches() {
    // The map owns the reference that comes with each new Touch. That reference is given up in one
    // of two places: dispatchTouches for codes 2 and 3, or releaseLiveTouches at teardown. Whoever
    // removes an entry elsewhere has to release its touch as well.
    static std::map<int, engine::Touch*> touches;
    return touches;
}

// __test.dispatchTouches(code, [[id, x, y], ...]): one touch event through the director's dispatcher.
// Touches a script began and never ended go with the runtime.
void releaseLiveTouches() {
    // The touches are released before the map is cleared, since the map holds the only pointers to
    // them here. Clearing it also means that a runtime started later in the same process begins
    // without old ids.
    for (auto& entry : liveTouches()) entry.second->release();
    liveTouches().clear();
}

// Works on touches that outlive a single call. For example, code 0 with [[7, 10, 20]] makes a
// Touch for id 7 and keeps it, code 1 with [[7, 12, 20]] moves that same object, and code 2 with
// id 7 dispatches it once more, then drops it. A code 1 for an id not seen before simply makes the
// touch at that point.
bool dispatchTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t code = -1;
    // The range check comes before the cast to EventCode further down. Passing isObject on the
    // second argument also proves that it was given, which is what allows the direct args[1] on
    // the next step.
    if (!JS::ToInt32(cx, args.get(0), &code) || code < 0 || code > 3 || !args.get(1).isObject())
        return fail(cx, "dispatchTouches: code 0 to 3 and an array of [id, x, y]");
    JS::RootedObject arr(cx, &args[1].toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, arr, &length)) return false;
    std::vector<engine::Touch*> touches;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue item(cx);
        std::vector<float> f;
        if (!JS_GetElement(cx, arr, i, &item) || !jsval_to_float_vector(cx, item, &f) || f.size() != 3)
            return fail(cx, "dispatchTouches: each touch is [id, x, y]");
        // The list is read as floats, so the id is cut to a whole number: 3.9 becomes 3.
        int id = static_cast<int>(f[0]);
        // A reference to the map's slot, not a copy of the pointer. For a new id operator[] first
        // inserts null, and the assignment below then stores the new Touch in the map itself. If a
        // later item is malformed, touches made up to there stay in the map until a later call
        // ends them or teardown releases them.
        engine::Touch*& touch = liveTouches()[id];
        if (!touch) touch = new engine::Touch();
        touch->setTouchInfo(id, f[1], f[2]);
        touches.push_back(touch);
    }
    // The event starts with the one reference from new, which lasts through the dispatch and is
    // given back right after it. The script gets no result, so nothing here needs the event any
    // longer.
    auto* event = new engine::EventTouch();
    event->setEventCode(static_cast<engine::EventTouch::EventCode>(code));
    event->setTouches(touches);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
    // Touches leave the map only after dispatch, because the listeners still use them during the
    // ended or cancelled event. The id is read from the touch before release, which may delete it.
    if (code >= 2) {
        for (engine::Touch* t : touches) {
            liveTouches().erase(t->getID());
            t->release();
        }
    }
    args.rval().setUndefined();
    return true;
}

// __test.splineAction(kind, duration, [points], tension): a new spline action over the points.
bool splineAction(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string kind;
    double duration = 0, tension = 0;
    std::vector<engine::Vec2> points;
    // Arguments convert from left to right and the first failure stops the rest. A tension left
    // out converts to NaN without an error, which does no harm for the two Catmull-Rom kinds
    // because they don't take it; the cardinal kinds need a real number.
    if (!jsval_to_string(cx, args.get(0), &kind) || !JS::ToNumber(cx, args.get(1), &duration) ||
        !jsval_to_Vec2_vector(cx, args.get(2), &points) || !JS::ToNumber(cx, args.get(3), &tension))
        return fail(cx, "splineAction: kind, duration, points, tension");
    engine::PointArray* array = engine::PointArray::create(static_cast<ssize_t>(points.size()));
    for (const auto& p : points) array->addControlPoint(p);
    engine::ActionInterval* action = nullptr;
    float d = static_cast<float>(duration);
    if (kind == "CardinalSplineTo")
        action = engine::CardinalSplineTo::create(d, array, static_cast<float>(tension));
    else if (kind == "CardinalSplineBy")
        action = engine::CardinalSplineBy::create(d, array, static_cast<float>(tension));
    else if (kind == "CatmullRomTo")
        action = engine::CatmullRomTo::create(d, array);
    else if (kind == "CatmullRomBy")
        action = engine::CatmullRomBy::create(d, array);
    // An unknown kind passes through the chain above with action still null, so this one check
    // catches it before anything is bound.
    if (!action) return fail(cx, "splineAction: unknown kind");
    args.rval().set(jsb_created_to_jsval(cx, action, "TestSpline"));
    return true;
}

// __test.position(node): {x, y} of the node.
bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nativeOf<engine::Node>(cx, args.get(0));
    if (!node) return fail(cx, "position: node expected");
    args.rval().set(Vec2_to_jsval(cx, node->getPosition()));
    return true;
}

// __test.onMainThread(): whether the caller runs on the thread that started the runtime.
bool onMainThread(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(std::this_thread::get_id() == g_mainThread);
    return true;
}

// __test.listenerOrder(id): the fixed priorities of the registered listeners of that id in
// dispatch order (0 for a scene-graph listener).
bool listenerOrder(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string id;
    if (!jsval_to_string(cx, args.get(0), &id)) return false;
    engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
    std::vector<int> order;
    for (engine::EventListener* l : d->getListeners(id)) order.push_back(d->getFixedPriority(l));
    args.rval().set(int_vector_to_jsval(cx, order));
    return true;
}

// Calls the wrapper's function with its `this`: (node, data) for a node call, (data) otherwise.
void callBack(JSCallbackWrapper* wrapper, engine::Node* node, bool withNode) {
    // Runs later, out of an engine action, so the context is fetched at call time instead of being
    // captured. Without a context there is nothing to call and the action goes on quietly.
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (!cx) return;
    // Function, `this` and data are copied into roots first, because looking up the node's script
    // object below can allocate, and because the called function may itself change what the
    // wrapper holds.
    JS::RootedValue fn(cx, wrapper->callbackValue()), self(cx, wrapper->thisValue()), data(cx, wrapper->extraValue());
    JS::RootedObject thisObj(cx, self.isObject() ? &self.toObject() : nullptr);
    JS::RootedValueArray<2> argv(cx);
    unsigned argc = 0;
    if (withNode) {
        JSObject* nodeObj = node ? jsb_jsobject_for_native<engine::Node>(cx, node) : nullptr;
        // The index grows with each argument set: with a node, argv is (node, data) and argc 2;
        // without one, data lands in argv[0] and argc is 1. The subarray passes on just those
        // entries. A node without a script object becomes null, so data keeps its position.
        argv[argc++].set(nodeObj ? JS::ObjectValue(*nodeObj) : JS::NullValue());
    }
    argv[argc++].set(data);
    JS::RootedValue ignored(cx);
    // The caller is engine code and can't pass a script exception on, so it is reported here and
    // not left pending for the next script call.
    if (!JS_CallFunctionValue(cx, thisObj, fn, JS::HandleValueArray::subarray(argv, 0, argc), &ignored))
        ScriptingCore::instance()->reportPendingException(cx);
}

// __test.bindCallFunc(action, fn, target, data): what the hand-written call-func creation does: a
// cc.CallFunc calls fn.call(target, node, data), a cc._CallFunc fn.call(target, data). The action
// keeps the wrapper (as its target callback) and with it the function.
bool bindCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* action = nativeOf<engine::CallFunc>(cx, args.get(0));
    if (!action || JS_TypeOfValue(cx, args.get(1)) != JSTYPE_FUNCTION)
        return fail(cx, "bindCallFunc: call-func, function");
    auto* wrapper = new JSCallbackWrapper();
    wrapper->setCallbackValue(args.get(1));
    wrapper->setThisValue(args.get(2));
    wrapper->setExtraValue(args.get(3));
    // CallFuncN is tested first and initialised through its own pointer, since its function takes
    // the node while the plain call-func's takes nothing. Both lambdas capture the wrapper as a
    // bare pointer, so it must live as long as the action can run.
    if (auto* n = dynamic_cast<engine::CallFuncN*>(action))
        n->initWithFunction([wrapper](engine::Node* node) { callBack(wrapper, node, true); });
    else
        action->initWithFunction([wrapper]() { callBack(wrapper, nullptr, false); });
    // The action has to take hold of the wrapper before the reference from new is given up on the
    // next line; in the other order the release could delete it while the lambda still points to
    // it.
    action->setTargetCallback(wrapper);
    wrapper->release();
    args.rval().setUndefined();
    return true;
}

}  // namespace

// Has to run on the thread that starts the runtime, because the thread id stored here is what
// onMainThread compares with. The teardown hook is registered first, so that touches left over by
// scripts are released even if defining the functions fails.
void defineDirectorTestNatives(JSContext* cx, JS::HandleObject test) {
    jsb_add_teardown(releaseLiveTouches);
    g_mainThread = std::this_thread::get_id();
    static const JSFunctionSpec fns[] = {JS_FN("drawNodePrimitives", drawNodePrimitives, 1, 0),
                                         JS_FN("setCustomCallback", setCustomCallback, 3, 0),
                                         JS_FN("forwardToScript", forwardToScript, 1, 0),
                                         JS_FN("dispatchTouches", dispatchTouches, 2, 0),
                                         JS_FN("splineAction", splineAction, 4, 0),
                                         JS_FN("position", position, 1, 0),
                                         JS_FN("onMainThread", onMainThread, 0, 0),
                                         JS_FN("listenerOrder", listenerOrder, 1, 0),
                                         JS_FN("bindCallFunc", bindCallFunc, 4, 0),
                                         JS_FS_END};
    JS_DefineFunctions(cx, test, fns);
    // The engine's own node steps, for script overrides that hand the step on.
    static const JSFunctionSpec nodeFns[] = {
        JS_FN("onEnter", js_engine_Node_onEnter, 0, 0),
        JS_FN("onExit", js_engine_Node_onExit, 0, 0),
        JS_FN("onEnterTransitionDidFinish", js_engine_Node_onEnterTransitionDidFinish, 0, 0),
        JS_FN("onExitTransitionDidStart", js_engine_Node_onExitTransitionDidStart, 0, 0),
        JS_FN("cleanup", js_engine_Node_cleanup, 0, 0),
        JS_FS_END};
    // These natives work on `this`, so an override calls them as nodeSteps.onEnter.call(node).
    // They sit in an object of their own, apart from the natives that take the node as an
    // argument.
    JS::RootedObject node(cx, JS_NewPlainObject(cx));
    if (!node || !JS_DefineFunctions(cx, node, nodeFns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*node));
    JS_SetProperty(cx, test, "nodeSteps", v);
}
