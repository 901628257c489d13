#pragma once
// The binding modules, in the order a program registers them with the runtime. The one list: the
// game program, the test runner and the tests all take it from here.
#include <jsapi.h>

#include <cstddef>

class ScriptingCore;

using jsb_module_register_function = void (*)(JSContext* cx, JS::HandleObject global);

struct JSBModuleRegistration {
    const char* name;
    jsb_module_register_function fn;
};

// The 27 module registrations in order (each module's generated part before its hand-written part).
const JSBModuleRegistration* jsb_module_registrations(size_t* count);

// Appends them, in order, to the runtime's list (a program adds its own after them).
void jsb_add_module_registrations(ScriptingCore* core);
