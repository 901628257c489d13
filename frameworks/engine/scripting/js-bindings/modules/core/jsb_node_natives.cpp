#include "jsb_node_natives.h"

#include "2d/Action.h"
#include "2d/Node.h"
#include "ScriptingCore.h"
#include "js_manual_conversions_detail.h"
#include "jsb_generated_support.h"
#include "jsb_report.h"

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
    engine::Action* action = jsb_this_native<engine::Action>(cx, args);
    JSB_PRECONDITION2(action, cx, false, "js_engine_Action_update : Invalid Native Object");
    if (argc != 1) {
        jsb_raise(cx, "js_engine_Action_update : wrong number of arguments: %d, was expecting %d", argc, 1);
        return false;
    }
    double time = 0;
    const bool ok = jsb_conv::toNumber(cx, args[0], &time) && !std::isnan(time);
    JSB_PRECONDITION2(ok, cx, false, "js_engine_Action_update : Error processing arguments");
    action->update(static_cast<float>(time));
    args.rval().setUndefined();
    return true;
}
