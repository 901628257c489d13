// The core module's hand-written registration.
#include <jsapi.h>

#include "ScriptingCore.h"
#include "jsb_node_natives.h"

void engine_specifics_register_module(JSContext* cx, JS::HandleObject global) {
    // The event forwarding skips handlers that still are these natives.
    ScriptingCore* core = ScriptingCore::instance();
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnEnter, js_engine_Node_onEnter);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnExit, js_engine_Node_onExit);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnEnterTransitionDidFinish,
                            js_engine_Node_onEnterTransitionDidFinish);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeOnExitTransitionDidStart, js_engine_Node_onExitTransitionDidStart);
    core->setBuiltinHandler(JSBBuiltinHandler::NodeCleanup, js_engine_Node_cleanup);
    core->setBuiltinHandler(JSBBuiltinHandler::ActionUpdate, js_engine_Action_update);
}
