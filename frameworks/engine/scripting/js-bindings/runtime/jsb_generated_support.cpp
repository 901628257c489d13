#include "jsb_generated_support.h"

bool js_engine_silent_constructor(JSContext* cx, unsigned argc, JS::Value* vp) { return false; }

void jsb_call_ctor_hook(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args) {
    if (!obj) return;
    // Asked at every construction: one read by the pinned key, and the function it gives is called.
    JS::RootedId ctorId(cx, ScriptingCore::instance()->ctorId());
    JS::RootedValue fn(cx);
    const bool read =
        ctorId.isVoid() ? JS_GetProperty(cx, obj, "_ctor", &fn) : JS_GetPropertyById(cx, obj, ctorId, &fn);
    if (read && fn.isUndefined()) return;
    JS::RootedValue ignored(cx);
    JS::HandleValueArray argv = JS::HandleValueArray::fromMarkedLocation(args.length(), args.array());
    if ((!read || !JS_CallFunctionValue(cx, obj, fn, argv, &ignored)) && JS_IsExceptionPending(cx)) {
        // The constructor still succeeds: its _ctor's error goes to the script log, not to the caller.
        ScriptingCore::instance()->reportPendingException(cx);
    }
}

JSObject* jsb_prototype_of_type(const char* key) {
    JSClassBinding* binding = jsb_find_binding(key);
    return binding && binding->prototype ? binding->prototype->get() : nullptr;
}
