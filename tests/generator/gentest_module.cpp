// Registers the generator's test module in the test runner, with a few natives that show the
// engine side (instance counts, calling a held callback).
#include "gentest_engine.h"
#include "jsb_gentest_auto.hpp"
#include "test_natives.h"

namespace {
bool plainInstances(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(gentest::Plain::instances);
    return true;
}
bool readingInstances(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(gentest::Reading::instances);
    return true;
}
bool widgetInstances(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(gentest::Widget::instances);
    return true;
}
}  // namespace

void registerExtraTestModules(JSContext* cx, JS::HandleObject global) {
    jsb_gentest_auto_register_module(cx, global);
    JS::RootedObject probe(cx, JS_NewPlainObject(cx));
    JS_DefineFunction(cx, probe, "plainInstances", plainInstances, 0, 0);
    JS_DefineFunction(cx, probe, "widgetInstances", widgetInstances, 0, 0);
    JS_DefineFunction(cx, probe, "readingInstances", readingInstances, 0, 0);
    JS::RootedValue v(cx, JS::ObjectValue(*probe));
    JS_SetProperty(cx, global, "__gentest", v);
}
