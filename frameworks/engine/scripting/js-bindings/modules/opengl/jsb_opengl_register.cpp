// The gl module's registration: a new gl object with its 127 functions, and cc.GLNode.
#include "jsb_helpers.h"
#include "jsb_module_registers.h"
#include "jsb_opengl_functions.hpp"
#include "jsb_opengl_manual.h"

void jsb_opengl_register_module(JSContext* cx, JS::HandleObject global) {
    // The generated registration replaces gl with a new object and defines the functions in order.
    jsb_opengl_functions_register(cx, global);
    JS::RootedObject cc(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    if (cc) js_engine_GLNode_register(cx, cc);
}
