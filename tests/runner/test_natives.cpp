#include "test_natives.h"

#include "test_natives_parts.h"

void defineExtraTestNatives(JSContext* cx, JS::HandleObject test) {
    defineEventTestNatives(cx, test);
    defineConversionTestNatives(cx, test);
    defineDirectorTestNatives(cx, test);
    defineCoreTestNatives(cx, test);
    defineActionTestNatives(cx, test);
    defineChipmunkTestNatives(cx, test);
}
