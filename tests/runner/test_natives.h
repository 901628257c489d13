#pragma once
#include <jsapi.h>

// Further test-only natives on __test (engine objects to bind, event injection...).
void defineExtraTestNatives(JSContext* cx, JS::HandleObject test);
