#pragma once
#include <jsapi.h>

// Further test-only natives on __test (engine objects to bind, event injection...).
void defineExtraTestNatives(JSContext* cx, JS::HandleObject test);

#ifdef TVM_EXTRA_TEST_MODULES
// Binding modules that only a test runner build registers.
void registerExtraTestModules(JSContext* cx, JS::HandleObject global);
#endif
