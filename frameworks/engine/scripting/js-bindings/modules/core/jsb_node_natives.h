#pragma once
// The natives that the event forwarding recognises by identity: a script object whose handler is
// still one of these has not overridden it. Each is one fixed function for the life of the process;
// the core bindings install them as cc.Node's onEnter, onExit, onEnterTransitionDidFinish,
// onExitTransitionDidStart and cleanup, and as cc.Action's update.
#include <jsapi.h>

// Each sets the runtime's in-script-call flag and runs the engine's own node method on the native of
// `this`, so that the engine does not offer that step to the script a second time.
bool js_engine_Node_onEnter(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Node_onExit(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Node_onEnterTransitionDidFinish(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Node_onExitTransitionDidStart(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_Node_cleanup(JSContext* cx, unsigned argc, JS::Value* vp);

// update(time): the engine's Action::update on the native of `this`.
bool js_engine_Action_update(JSContext* cx, unsigned argc, JS::Value* vp);
