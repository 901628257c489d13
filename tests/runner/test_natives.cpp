/*
 * Adds further natives to the __test object it is given by handing the same context and object to
 * one helper per area in turn; no result is checked, and the caller publishes the object only
 * afterwards.
 */
#include "test_natives.h"

#include "test_natives_parts.h"

void defineExtraTestNatives(JSContext* cx, JS::HandleObject test) {
    defineEventTestNatives(cx, test);
    defineConversionTestNatives(cx, test);
    defineDirectorTestNatives(cx, test);
    defineCoreTestNatives(cx, test);
    defineActionTestNatives(cx, test);
    defineNetworkTestNatives(cx, test);
    defineTextTestNatives(cx, test);
    defineTilesTestNatives(cx, test);
    defineInputTestNatives(cx, test);
    defineRenderTestNatives(cx, test);
    define3DTestNatives(cx, test);
    defineSpecificsTestNatives(cx, test);
    defineChipmunkTestNatives(cx, test);
    definePhysics3DTestNatives(cx, test);
    defineUiTestNatives(cx, test);
    defineStorageTestNatives(cx, test);
}
