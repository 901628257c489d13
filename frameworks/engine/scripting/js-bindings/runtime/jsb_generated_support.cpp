#include "jsb_generated_support.h"

bool js_engine_silent_constructor(JSContext* cx, unsigned argc, JS::Value* vp) { return false; }

void jsb_call_ctor_hook(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args) {
    if (!obj) return;
    bool has = false;
    JS::RootedId ctorId(cx, ScriptingCore::instance()->ctorId());
    bool asked = ctorId.isVoid() ? JS_HasProperty(cx, obj, "_ctor", &has) : JS_HasPropertyById(cx, obj, ctorId, &has);
    if (!asked || !has) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedValue owner(cx, JS::ObjectValue(*obj));
    JS::HandleValueArray argv = JS::HandleValueArray::fromMarkedLocation(args.length(), args.array());
    if (!ScriptingCore::instance()->invokeMember(owner, "_ctor", argv) && JS_IsExceptionPending(cx)) {
        // The constructor still succeeds: its _ctor's error goes to the script log, not to the caller.
        ScriptingCore::instance()->reportPendingException(cx);
    }
}

JSObject* jsb_prototype_of_type(const char* key) {
    JSClassBinding* binding = jsb_find_binding(key);
    return binding && binding->prototype ? binding->prototype->get() : nullptr;
}
