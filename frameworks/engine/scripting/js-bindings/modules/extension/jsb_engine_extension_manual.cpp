// The hand-written extension registration (5th of the module list).
#include "ScriptingCore.h"
#include "jsb_helpers.h"
#include "jsb_module_registers.h"
#include "jsb_remote_image.h"

void jsb_engine_extension_manual_register_module(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx);
    JS::RootedObject jsb(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    getOrCreateNamespaceObject(cx, global, "jsb", &jsb);
    if (jsb) JS_DefineFunction(cx, jsb, "loadRemoteImg", js_load_remote_image, 2, JSPROP_READONLY | JSPROP_PERMANENT);
    JS::RootedObject performance(cx);
    getOrCreateNamespaceObject(cx, global, "performance", &performance);
    if (performance)
        JS_DefineFunction(cx, performance, "now", js_performance_now, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}
