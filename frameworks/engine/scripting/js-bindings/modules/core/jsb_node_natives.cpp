// The node natives: the life-cycle handlers the event forwarding recognises, the setters that take
// one structured value or separate numbers, and the natives of scenes, cameras, menus, touch events
// and grid nodes.
#include "jsb_node_natives.h"

#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "2d/Action.h"
#include "2d/Camera.h"
#include "2d/ClippingNode.h"
#include "2d/Grid.h"
#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/MenuGrid.h"
#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "2d/NodeGrid.h"
#include "2d/Scene.h"
#include "ScriptingCore.h"
#include "base/EventTouch.h"
#include "base/Touch.h"
#include "js_manual_conversions_detail.h"
#include "jsb_core_manual.h"
#include "jsb_generated_support.h"
#include "jsb_report.h"
#include "math/AABB.h"

// Generates one native per handler; the method name supplies the function's name, the error text
// and the C++ call. setInScriptCall(true) comes before node->method(), so that code reached from
// the method can already see that a script made the call; the native does not clear the flag. The
// argument count is not checked, so extra arguments are ignored.
#define JSB_NODE_LIFE_CYCLE_NATIVE(method)                                                        \
    bool js_engine_Node_##method(JSContext* cx, unsigned argc, JS::Value* vp) {                   \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                         \
        engine::Node* node = jsb_this_native<engine::Node>(cx, args);                             \
        JSB_PRECONDITION2(node, cx, false, "js_engine_Node_" #method " : Invalid Native Object"); \
        ScriptingCore::instance()->setInScriptCall(true);                                         \
        node->method();                                                                           \
        args.rval().setUndefined();                                                               \
        return true;                                                                              \
    }

JSB_NODE_LIFE_CYCLE_NATIVE(onEnter)
JSB_NODE_LIFE_CYCLE_NATIVE(onExit)
JSB_NODE_LIFE_CYCLE_NATIVE(onEnterTransitionDidFinish)
JSB_NODE_LIFE_CYCLE_NATIVE(onExitTransitionDidStart)
JSB_NODE_LIFE_CYCLE_NATIVE(cleanup)

#undef JSB_NODE_LIFE_CYCLE_NATIVE

bool js_engine_Action_update(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The return slot is also the slot that held the callee, so args.callee() must not be used
    // after this; the this value and the arguments stay readable. Setting it first gives every
    // early exit a plain return value.
    args.rval().setUndefined();
    engine::Action* action = jsb_this_native<engine::Action>(cx, args);
    JSB_PRECONDITION2(action, cx, false, "js_engine_Action_update : Invalid Native Object");
    if (argc != 1) {
        jsb_raise(cx, "js_engine_Action_update : wrong number of arguments: %d, was expecting %d", argc, 1);
        return false;
    }
    double time = 0;
    // NaN is refused because it would spread through any arithmetic done with the time; infinities
    // pass this test. isnan is reached only after a successful conversion.
    const bool ok = jsb_conv::toNumber(cx, args[0], &time) && !std::isnan(time);
    JSB_PRECONDITION2(ok, cx, false, "js_engine_Action_update : Error processing arguments");
    action->update(static_cast<float>(time));
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Node, scene, camera, menu and touch-event natives

namespace {

// JS::ObjectValue needs a reference, so a null pointer has to be caught first; it becomes a script
// null instead.
JS::Value objectOrNull(JSObject* obj) { return obj ? JS::ObjectValue(*obj) : JS::NullValue(); }

// setPosition, setAnchorPoint: a point (NaN accepted) or two numbers.
bool pointOrTwoNumbers(JSContext* cx, const JS::CallArgs& args, engine::Vec2* out) {
    // Callers must have checked that there are one or two arguments; any count but one is read as
    // two.
    if (args.length() == 1) return jsval_to_Point(cx, args[0], out);
    double x = 0, y = 0;
    // Both conversions run before either result is judged, and out is written only when both
    // worked. The arguments (3, 4) give the point x = 3, y = 4, narrowed from double to float.
    const bool ok = jsb_conv::toNumber(cx, args[0], &x);
    if (!jsb_conv::toNumber(cx, args[1], &y) || !ok) return false;
    *out = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

}  // namespace

bool js_engine_CCNode_setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = jsb_this_native<engine::Node>(cx, args);
    if (!node) return jsb_core_report(cx, "Invalid Native Object");
    // The message names 1, the smaller of the two accepted counts. This check also guards
    // pointOrTwoNumbers, which reads args[1] whenever the count is not 1.
    if (argc != 1 && argc != 2) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    engine::Vec2 point;
    if (!pointOrTwoNumbers(cx, args, &point)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    node->setPosition(point);
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCNode_setContentSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = jsb_this_native<engine::Node>(cx, args);
    if (!node) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 1 && argc != 2) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    engine::Size size;
    bool ok = false;
    if (argc == 1) {
        ok = jsval_to_Size(cx, args[0], &size);
    } else {
        // Two numbers are width, then height. The second conversion runs even after the first
        // failed, and && ok keeps the earlier failure; size may then hold a meaningless value, but
        // the check below stops it from reaching the node.
        double w = 0, h = 0;
        ok = jsb_conv::toNumber(cx, args[0], &w);
        ok = jsb_conv::toNumber(cx, args[1], &h) && ok;
        size = engine::Size(static_cast<float>(w), static_cast<float>(h));
    }
    if (!ok) return JSB_CORE_FAIL(cx, "Error processing arguments");
    node->setContentSize(size);
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCNode_setAnchorPoint(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = jsb_this_native<engine::Node>(cx, args);
    if (!node) return jsb_core_report(cx, "Invalid Native Object");
    if (argc != 1 && argc != 2) return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
    // Goes through the same helper as setPosition, so a change to the accepted forms there affects
    // both setters.
    engine::Vec2 point;
    if (!pointOrTwoNumbers(cx, args, &point)) return JSB_CORE_FAIL(cx, "Error processing arguments");
    node->setAnchorPoint(point);
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCNode_setColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = jsb_this_native<engine::Node>(cx, args);
    // The messages say js_engine_Node_setColor, without the CC of the function's name; search for
    // that text when tracing an error back to this native.
    if (!node) return JSB_CORE_FAIL(cx, "js_engine_Node_setColor : Invalid Native Object");
    if (argc != 1) return jsb_core_count_error(cx, "js_engine_Node_setColor", argc, 1);
    engine::Color3B color;
    if (!jsval_to_Color3B(cx, args[0], &color))
        return JSB_CORE_FAIL(cx, "js_engine_Node_setColor : Error processing arguments");
    node->setColor(color);
    args.rval().setUndefined();
    return true;
}

namespace {

// Shared by the two natives below: ar only picks which Node method does the conversion, and name
// goes into the reports so that each native is named in its own errors.
bool convertToWorld(JSContext* cx, unsigned argc, JS::Value* vp, bool ar, const char* name) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = jsb_this_native<engine::Node>(cx, args);
    if (!node) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Invalid Native Object", name);
        return false;
    }
    // With no argument, the default-constructed point is converted. An explicit argument must pass
    // jsval_to_Vec2, not the jsval_to_Point that setPosition uses.
    engine::Vec2 point;
    if (argc == 1) {
        if (!jsval_to_Vec2(cx, args[0], &point)) {
            jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Error processing arguments", name);
            return false;
        }
    } else if (argc > 1) {
        return jsb_core_report(cx, "%s : wrong number of arguments: %d, was expecting 0 or 1", name, argc);
    }
    args.rval().set(Vec2_to_jsval(cx, ar ? node->convertToWorldSpaceAR(point) : node->convertToWorldSpace(point)));
    return true;
}

}  // namespace

bool js_engine_CCNode_convertToWorldSpace(JSContext* cx, unsigned argc, JS::Value* vp) {
    return convertToWorld(cx, argc, vp, false, "js_engine_CCNode_convertToWorldSpace");
}

bool js_engine_CCNode_convertToWorldSpaceAR(JSContext* cx, unsigned argc, JS::Value* vp) {
    return convertToWorld(cx, argc, vp, true, "js_engine_CCNode_convertToWorldSpaceAR");
}

bool js_engine_Node_setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Node* node = jsb_this_native<engine::Node>(cx, args);
    if (!node) return JSB_CORE_FAIL(cx, "js_engine_Node_setAdditionalTransform : Invalid Native Object");
    if (argc == 1) {
        engine::Mat4 matrix;
        // The matrix form is tried first. The node receives the address of a local, which is valid
        // only until this native returns.
        if (jsval_to_Mat4(cx, args[0], &matrix)) {
            node->setAdditionalTransform(&matrix);
            args.rval().setUndefined();
            return true;
        }
        // An array of the wrong length or with a non-number is a matrix that failed: its own message
        // stands, and it is not read as an affine transform (whose fields it lacks).
        if (JS_IsExceptionPending(cx)) return false;
        // Reached only when the matrix conversion failed without raising an exception.
        engine::AffineTransform transform;
        if (jsval_to_AffineTransform(cx, args[0], &transform)) {
            node->setAdditionalTransform(transform);
            args.rval().setUndefined();
            return true;
        }
    }
    // Both a wrong count and a single argument that fits neither form end here. An exception
    // raised by the affine attempt is cleared first so that the general message below is the one
    // reported.
    JS_ClearPendingException(cx);
    return jsb_core_report(cx, "js_engine_Node_setAdditionalTransform : wrong number of arguments");
}

bool js_engine_CCLayer_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* layer = jsb_this_native<engine::Layer>(cx, args);
    if (!layer) return JSB_CORE_FAIL(cx, "js_engine_CCLayer_init : Invalid Native Object");
    if (argc != 0) return jsb_core_count_error(cx, "js_engine_CCLayer_init", argc, 0);
    // A false from init() is handed to the script as a return value; the native itself still
    // succeeds, so no exception is raised.
    args.rval().setBoolean(layer->init());
    return true;
}

bool js_engine_CCScene_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* scene = jsb_this_native<engine::Scene>(cx, args);
    if (!scene) return JSB_CORE_FAIL(cx, "js_engine_Scene_init : Invalid Native Object");
    if (argc != 0) return jsb_core_count_error(cx, "js_engine_Scene_init", argc, 0);
    args.rval().setBoolean(scene->init());
    return true;
}

bool js_engine_ClippingNode_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* clipper = jsb_this_native<engine::ClippingNode>(cx, args);
    if (!clipper) return JSB_CORE_FAIL(cx, "js_engine_ClippingNode_init : Invalid Native Object");
    // Only a call without arguments takes the init() that has no stencil. An explicit null goes on
    // to the isObject test below and is refused, because isObject() is false for null.
    if (argc == 0) {
        args.rval().setBoolean(clipper->init());
        return true;
    }
    if (argc > 1) return jsb_core_count_error(cx, "js_engine_ClippingNode_init", argc, 1);
    if (!args[0].isObject()) return JSB_CORE_FAIL(cx, "js_engine_ClippingNode_init : Error processing arguments");
    JS::RootedObject obj(cx, &args[0].toObject());
    // Three refusals are kept apart, in this order: not an object, an object without a native, and
    // a native that is not a Node. The middle one has its own message.
    if (!jsb_has_native(obj)) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    auto* stencil = jsb_native_as<engine::Node>(cx, obj);
    if (!stencil) return JSB_CORE_FAIL(cx, "js_engine_ClippingNode_init : Error processing arguments");
    args.rval().setBoolean(clipper->init(stencil));
    return true;
}

bool js_engine_CCMenu_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Vector<engine::MenuItem*> items;  // retains them while the call runs
    // Takes however many menu items are passed; with none, the loop is skipped and initWithArray
    // gets an empty list. One argument that is not a MenuItem rejects the whole call before a Menu
    // is allocated, so nothing has to be undone by hand.
    for (unsigned i = 0; i < argc; ++i) {
        engine::MenuItem* item = nullptr;
        if (args[i].isObject()) {
            JS::RootedObject obj(cx, &args[i].toObject());
            item = jsb_native_as<engine::MenuItem>(cx, obj);
        }
        if (!item) return jsb_core_report(cx, "Invalid Native Object");
        items.pushBack(item);
    }
    // The nothrow form yields null instead of a C++ exception, so lack of memory can be reported
    // through the JS context.
    auto* menu = new (std::nothrow) engine::Menu();
    if (!menu) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    if (!menu->initWithArray(items)) {
        // The menu has not been handed to a script object yet, so the reference from new has to be
        // dropped here.
        menu->release();
        return jsb_core_report(cx, "wrong number of arguments");
    }
    // If no script object can be made, the script receives null and the native still returns true.
    args.rval().set(objectOrNull(
        newJSObjectForAutoreleasedRef(cx, menu, jsb_lookup_native_type<engine::Menu>(menu), "engine::Menu")));
    return true;
}

bool js_engine_CCMenuItemToggle_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    // At least one item is required, unlike in CCMenu_create, because setSelectedIndex(0) at the
    // end needs an item at index 0.
    if (argc == 0) return jsb_core_report(cx, "wrong number of arguments");
    auto* toggle = new (std::nothrow) engine::MenuItemToggle();
    if (!toggle) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // Starts without an item; the loop below adds them all, the first included, in argument order.
    if (!toggle->initWithItem(nullptr)) {
        toggle->release();
        return jsb_core_report(cx, "wrong number of arguments");
    }
    for (unsigned i = 0; i < argc; ++i) {
        engine::MenuItem* item = nullptr;
        if (args[i].isObject()) {
            JS::RootedObject obj(cx, &args[i].toObject());
            item = jsb_native_as<engine::MenuItem>(cx, obj);
        }
        if (!item) {
            // Items are checked while they are being added, so a bad third argument is found when
            // two are already in. Releasing the toggle gives up the half-built object, which no
            // script object refers to yet.
            toggle->release();
            return jsb_core_report(cx, "Invalid Native Object");
        }
        toggle->addSubItem(item);
    }
    // Has to follow the loop, since index 0 is the first argument's item only once that item has
    // been added.
    toggle->setSelectedIndex(0);
    args.rval().set(objectOrNull(newJSObjectForAutoreleasedRef(
        cx, toggle, jsb_lookup_native_type<engine::MenuItemToggle>(toggle), "engine::MenuItemToggle")));
    return true;
}

namespace {

// The two align natives differ only in the function passed as align. There is no check on the
// number of arguments, so a call without any is not refused for its count.
bool alignMenu(JSContext* cx, unsigned argc, JS::Value* vp, void (*align)(engine::Menu*, const engine::ValueVector&)) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* menu = jsb_this_native<engine::Menu>(cx, args);
    if (!menu) return jsb_core_report(cx, "Invalid Native Object");
    engine::ValueVector counts;
    // An argument whose conversion threw (a getter of an object, say) is the script's error; the
    // menu is left as it was. A conversion that merely fails passes on what it converted.
    if (!jsval_args_to_ValueVector(cx, args.array(), argc, &counts) && JS_IsExceptionPending(cx)) return false;
    align(menu, counts);
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_engine_CCMenu_alignItemsInColumns(JSContext* cx, unsigned argc, JS::Value* vp) {
    return alignMenu(cx, argc, vp, engine::alignMenuItemsInColumns);
}

bool js_engine_CCMenu_alignItemsInRows(JSContext* cx, unsigned argc, JS::Value* vp) {
    return alignMenu(cx, argc, vp, engine::alignMenuItemsInRows);
}

bool js_engine_Camera_unproject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* camera = jsb_this_native<engine::Camera>(cx, args);
    if (!camera) return JSB_CORE_FAIL(cx, "js_engine_Camera_unproject : Invalid Native Object");
    // One argument (a point) or two (the viewport and the point): the fewest is named.
    if (argc == 0) return jsb_core_count_error(cx, "js_engine_Camera_unproject", argc, 1);
    // Filled by both forms below: the two-argument overload writes through a pointer, the
    // one-argument overload returns its value.
    engine::Vec3 result;
    // Arguments after the second are ignored. Both conversions run, and a failure in either stops
    // the call before the camera is asked.
    if (argc >= 2) {
        engine::Size viewport;
        engine::Vec3 source;
        bool ok = jsval_to_Size(cx, args[0], &viewport);
        ok = jsval_to_Vec3(cx, args[1], &source) && ok;
        if (!ok) return JSB_CORE_FAIL(cx, "js_engine_Camera_unproject : Error processing arguments");
        camera->unproject(viewport, &source, &result);
    } else {
        engine::Vec3 source;
        if (!jsval_to_Vec3(cx, args[0], &source))
            return JSB_CORE_FAIL(cx, "js_engine_Camera_unproject : Error processing arguments");
        result = camera->unproject(source);
    }
    args.rval().set(Vec3_to_jsval(cx, result));
    return true;
}

bool js_engine_Camera_isVisibleInFrustum(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* camera = jsb_this_native<engine::Camera>(cx, args);
    if (!camera) return JSB_CORE_FAIL(cx, "js_engine_Camera_isVisibleInFrustum : Invalid Native Object");
    if (argc != 1) return jsb_core_count_error(cx, "js_engine_Camera_isVisibleInFrustum", argc, 1);
    // A box is an object {min, max}: anything else is refused.
    bool ok = args[0].isObject();
    engine::Vec3 min, max;
    if (ok) {
        JS::RootedObject box(cx, &args[0].toObject());
        JS::RootedValue v(cx);
        // JS_GetProperty can run a getter and fail; && then skips the conversion, so v is not read
        // after a failed lookup. A missing min yields undefined, and jsval_to_Vec3 decides on it.
        ok = JS_GetProperty(cx, box, "min", &v) && jsval_to_Vec3(cx, v, &min);
        // v can be reused because min has already been converted out of it; max is not looked up
        // once min has failed.
        ok = ok && JS_GetProperty(cx, box, "max", &v) && jsval_to_Vec3(cx, v, &max);
    }
    if (!ok) return JSB_CORE_FAIL(cx, "js_engine_Camera_isVisibleInFrustum : Error processing arguments");
    engine::AABB aabb(min, max);
    args.rval().setBoolean(camera->isVisibleInFrustum(&aabb));
    return true;
}

bool js_engine_EventTouch_getTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* event = jsb_this_native<engine::EventTouch>(cx, args);
    if (!event) return JSB_CORE_FAIL(cx, "js_engine_EventTouch_getTouches : Invalid Native Object");
    if (argc != 0) return jsb_core_count_error(cx, "js_engine_EventTouch_getTouches", argc, 0);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    uint32_t index = 0;
    JS::RootedValue element(cx);
    for (engine::Touch* touch : event->getTouches()) {
        // obj is a bare pointer, which a garbage collection could leave stale, so it moves into
        // the rooted element before the next call that can allocate. A touch that is null or has
        // no script object becomes undefined, which keeps positions: t0, null, t2 gives [t0,
        // undefined, t2].
        JSObject* obj = touch ? jsb_jsobject_for_native<engine::Touch>(cx, touch) : nullptr;
        if (obj)
            element.setObject(*obj);
        else
            element.setUndefined();
        if (!JS_SetElement(cx, array, index++, element)) {
            // A failed store ends the loop but not the call: the exception is cleared and the
            // script gets the elements stored so far.
            JS_ClearPendingException(cx);
            break;
        }
    }
    args.rval().setObject(*array);
    return true;
}

bool js_engine_EventTouch_setTouches(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* event = jsb_this_native<engine::EventTouch>(cx, args);
    if (!event) return JSB_CORE_FAIL(cx, "js_engine_EventTouch_setTouches : Invalid Native Object");
    if (argc != 1) return jsb_core_count_error(cx, "js_engine_EventTouch_setTouches", argc, 1);
    // A number, a string or a boolean is no list of touches.
    if (!args[0].isObjectOrNull())
        return JSB_CORE_FAIL(cx, "js_engine_EventTouch_setTouches : Error processing arguments");
    bool isArray = false;
    if (args[0].isNull()) return false;
    JS::RootedObject array(cx, &args[0].toObject());
    // An object that merely has a length and numbered elements is refused; it has to be a real
    // array.
    if (!JS::IsArrayObject(cx, array, &isArray) || !isArray) return false;
    uint32_t length = 0;
    if (!jsb_array_length(cx, array, &length)) return false;
    std::vector<engine::Touch*> touches;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        // An element whose getter throws is passed over like any other unusable one, with its
        // exception cleared so that the loop can go on using cx.
        if (!JS_GetElement(cx, array, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        if (!element.isObject()) continue;
        JS::RootedObject obj(cx, &element.toObject());
        // Elements that are not touches are dropped and the rest close up: [t0, 5, t1] becomes t0,
        // t1, so native positions may differ from script ones.
        if (auto* touch = jsb_native_as<engine::Touch>(cx, obj)) touches.push_back(touch);
    }
    event->setTouches(touches);
    args.rval().setUndefined();
    return true;
}

bool js_engine_NodeGrid_setGrid(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* node = jsb_this_native<engine::NodeGrid>(cx, args);
    if (!node) return JSB_CORE_FAIL(cx, "js_engine_NodeGrid_setGrid : Invalid Native Object");
    if (argc != 1) return jsb_core_count_error(cx, "js_engine_NodeGrid_setGrid", argc, 1);
    // null is passed on as a null grid. undefined is not treated the same way: it falls through to
    // the isObject test and is refused.
    if (args[0].isNull()) {
        node->setGrid(nullptr);
        args.rval().setUndefined();
        return true;
    }
    if (!args[0].isObject()) return JSB_CORE_FAIL(cx, "js_engine_NodeGrid_setGrid : Error processing arguments");
    JS::RootedObject obj(cx, &args[0].toObject());
    if (!jsb_has_native(obj)) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    auto* grid = jsb_native_as<engine::GridBase>(cx, obj);
    if (!grid) return JSB_CORE_FAIL(cx, "js_engine_NodeGrid_setGrid : Error processing arguments");
    node->setGrid(grid);
    args.rval().setUndefined();
    return true;
}

// ---- the scene's 3D physics world and navigation mesh ----

namespace {

// The script object of a native of a class that only a forward declaration names here (the 3D
// layers define it): looked up by the class's run-time name, which the type of a pointer to it gives.
template <typename T>
JSObject* objectOfForwardDeclared(JSContext* cx, T* native, const char* label) {
    // A scene without a world or mesh is no error: sceneGetter turns this null into a script null.
    if (!native) return nullptr;
    // typeid needs a complete type when given T itself but not when given T*, which is why the
    // pointer's name is taken.
    std::string key = typeid(T*).name();
    // Under the Itanium C++ ABI, a pointer's mangled name is P followed by the pointee's:
    // PN6engine7NavMeshE becomes N6engine7NavMeshE, the key for the binding lookup. A name with no
    // leading P is left alone.
    if (!key.empty() && key[0] == 'P') key.erase(0, 1);
    return getOrNewRootedJSObject(cx, static_cast<void*>(native), jsb_find_binding(key.c_str()), label);
}

// T is deduced from the member pointer, so one body serves both scene getters. The getter is
// called only after the scene and the argument count have been checked, and label is passed on to
// the call that finds or makes the script object.
template <typename T>
bool sceneGetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* name, T* (engine::Scene::*get)() const,
                 const char* label) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* scene = jsb_this_native<engine::Scene>(cx, args);
    if (!scene) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Invalid Native Object", name);
        return false;
    }
    if (argc != 0) return jsb_core_count_error(cx, name, argc, 0);
    args.rval().set(objectOrNull(objectOfForwardDeclared(cx, (scene->*get)(), label)));
    return true;
}

// A camera setter: null (when accepted) or an object with a native camera.
bool sceneCameraSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* name,
                       void (engine::Scene::*set)(engine::Camera*), bool acceptsNull) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* scene = jsb_this_native<engine::Scene>(cx, args);
    if (!scene) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Invalid Native Object", name);
        return false;
    }
    if (argc != 1) return jsb_core_count_error(cx, name, argc, 1);
    // With acceptsNull false, a null argument goes on to the tests below, is not an object, and so
    // ends as an argument error with camera still null.
    if (args[0].isNull() && acceptsNull) {
        (scene->*set)(nullptr);
        args.rval().setUndefined();
        return true;
    }
    engine::Camera* camera = nullptr;
    // A value that is not an object and a native that is not a Camera both leave camera null and
    // share the report below; an object with no native is reported separately.
    if (args[0].isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        if (!jsb_has_native(obj)) {
            jsb_report_precondition(cx, __FILE__, __LINE__, name, "Invalid Native Object");
            return false;
        }
        camera = jsb_native_as<engine::Camera>(cx, obj);
    }
    if (!camera) {
        jsb_report_precondition(cx, __FILE__, __LINE__, name, "%s : Error processing arguments", name);
        return false;
    }
    (scene->*set)(camera);
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_engine_Scene_initWithPhysics(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* scene = jsb_this_native<engine::Scene>(cx, args);
    if (!scene) return JSB_CORE_FAIL(cx, "js_engine_Scene_initWithPhysics : Invalid Native Object");
    if (argc != 0) return jsb_core_count_error(cx, "js_engine_Scene_initWithPhysics", argc, 0);
    args.rval().setBoolean(scene->initWithPhysics());
    return true;
}

bool js_engine_Scene_getPhysics3DWorld(JSContext* cx, unsigned argc, JS::Value* vp) {
    return sceneGetter(cx, argc, vp, "js_engine_Scene_getPhysics3DWorld", &engine::Scene::getPhysics3DWorld,
                       "engine::Physics3DWorld");
}

bool js_engine_Scene_getNavMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    return sceneGetter(cx, argc, vp, "js_engine_Scene_getNavMesh", &engine::Scene::getNavMesh, "engine::NavMesh");
}

bool js_engine_Scene_setPhysics3DDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The final false refuses null, so a script cannot pass a null camera through this native;
    // setNavMeshDebugCamera passes true and accepts it.
    return sceneCameraSetter(cx, argc, vp, "js_engine_Scene_setPhysics3DDebugCamera",
                             &engine::Scene::setPhysics3DDebugCamera, false);
}

bool js_engine_Scene_setNavMeshDebugCamera(JSContext* cx, unsigned argc, JS::Value* vp) {
    return sceneCameraSetter(cx, argc, vp, "js_engine_Scene_setNavMeshDebugCamera",
                             &engine::Scene::setNavMeshDebugCamera, true);
}

bool js_engine_Scene_setNavMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    const char* name = "js_engine_Scene_setNavMesh";
    auto* scene = jsb_this_native<engine::Scene>(cx, args);
    if (!scene) return JSB_CORE_FAIL(cx, "js_engine_Scene_setNavMesh : Invalid Native Object");
    if (argc != 1) return jsb_core_count_error(cx, name, argc, 1);
    if (args[0].isNull()) {
        scene->setNavMesh(nullptr);
        args.rval().setUndefined();
        return true;
    }
    if (!args[0].isObject()) return JSB_CORE_FAIL(cx, "js_engine_Scene_setNavMesh : Error processing arguments");
    JS::RootedObject obj(cx, &args[0].toObject());
    if (!jsb_has_native(obj)) return JSB_CORE_FAIL(cx, "Invalid Native Object");
    // Only a native bound as a navigation mesh is one; until the navigation layer binds its class
    // there is none, and any other native is refused rather than reinterpreted.
    std::string key = typeid(engine::NavMesh*).name();
    // Must build the same key as objectOfForwardDeclared, or the binding found here would not be
    // the one that getNavMesh looks up for its result.
    if (!key.empty() && key[0] == 'P') key.erase(0, 1);
    JSNativeProxy* proxy = proxyForJSObject(obj);
    JSClassBinding* navMeshBinding = jsb_find_binding(key.c_str());
    // Bindings are compared by identity, so a native bound under another class is refused even if
    // that class derives from NavMesh. The test for a missing binding comes first: without it, a
    // null lookup result would match a proxy whose binding is null.
    if (!navMeshBinding || !proxy || proxy->binding != navMeshBinding)
        return JSB_CORE_FAIL(cx, "js_engine_Scene_setNavMesh : Error processing arguments");
    // The cast checks nothing itself; the binding comparison above is what establishes that native
    // points to a NavMesh.
    scene->setNavMesh(static_cast<engine::NavMesh*>(proxy->native));
    args.rval().setUndefined();
    return true;
}
