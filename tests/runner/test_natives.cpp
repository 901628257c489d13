#include "test_natives.h"

void defineExtraTestNatives(JSContext* cx, JS::HandleObject test) {}
