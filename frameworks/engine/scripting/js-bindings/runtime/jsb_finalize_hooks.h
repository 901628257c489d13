#pragma once
// Finalize hooks (release or let go of a native when its watched script object is collected),
// and the shared retain/release natives and __nativeObj getter.
#include <jsapi.h>

void attachFinalizeHook(JSContext* cx, JS::HandleObject target, bool isRef);

void jsb_RefFinalizeHook_register(JSContext* cx, JS::HandleObject ns);
void jsb_ObjFinalizeHook_register(JSContext* cx, JS::HandleObject ns);

bool RefFinalizeHook_jsConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool ObjFinalizeHook_jsConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
void RefFinalizeHook_jsFinalize(JS::GCContext* gcx, JSObject* obj);
void ObjFinalizeHook_jsFinalize(JS::GCContext* gcx, JSObject* obj);

bool js_engine_retain(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_release(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_get_nativeObj(JSContext* cx, unsigned argc, JS::Value* vp);

// The retains that scripts made through retain() and never undid, undone: the machine that made them
// goes (its tear-down calls this while the records still stand).
void jsb_release_script_retains();
