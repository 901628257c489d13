// Registers the generator's test module in the test runner, with a few natives that show the
// engine side (instance counts, calling a held callback).
#include "gentest_engine.h"
#include "js_manual_conversions.h"
#include "jsb_binding_tables.h"
#include "jsb_gentest_auto.hpp"
#include "jsb_handle_proxies.h"
#include "test_natives.h"

namespace {
// Reads the static when called, so a script can compare the count before and after objects are
// made or collected.
bool plainInstances(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(gentest::Plain::instances);
    return true;
}
bool readingInstances(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(gentest::Reading::instances);
    return true;
}

bool liveCounters(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(gentest_live_counters());
    return true;
}
bool widgetInstances(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(gentest::Widget::instances);
    return true;
}
}  // namespace

// The C-style class over the counter: the object owns its counter.
const char* jsb_ckind_self_counter(JSContext*, JS::HandleValue thisv, gentest::Counter** out) {
    // Must come first, since toObject() requires a value that is an object.
    if (!thisv.isObject()) return "Invalid jsthis object";
    CHandleProxy* proxy = getCHandleProxy(&thisv.toObject());
    // A proxy without a handle is refused as well, so *out is written only when null, meaning
    // success, is returned.
    if (!proxy || !proxy->handle) return "Invalid private object";
    *out = static_cast<gentest::Counter*>(proxy->handle);
    return nullptr;
}

bool gentest_tally_adopt(JSContext*, JS::HandleObject obj, gentest::Counter* counter) {
    // Two links are made: the proxy leads from object to counter, the map from counter to object.
    // The finalizer undoes both.
    setCHandleProxy(obj, counter, 0);
    mapHandleToJSObject(obj, counter);
    return true;
}

void gentest_tally_finalize(JS::GCContext*, JSObject* obj) {
    CHandleProxy* proxy = getCHandleProxy(obj);
    // An object that never adopted a counter has no proxy and nothing to free.
    if (!proxy) return;
    // The order matters: the mapping goes while the counter still exists, so the map holds no
    // freed address that a new counter could reuse, and the proxy goes last because both earlier
    // steps read its handle.
    unmapHandleObject(proxy->handle, obj);
    gentest_counter_free(static_cast<gentest::Counter*>(proxy->handle));
    deleteCHandleProxy(obj);
}

bool js_gentest_tally_twice(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    gentest::Counter* c = nullptr;
    if (const char* message = jsb_ckind_self_counter(cx, args.thisv(), &c)) {
        // The message is passed as an argument, not as the format; returning false then tells the
        // engine that an exception is pending.
        JS_ReportErrorUTF8(cx, "%s", message);
        return false;
    }
    args.rval().setNumber(2.0 * gentest_counter_get(c));
    return true;
}

void registerExtraTestModules(JSContext* cx, JS::HandleObject global) {
    jsb_gentest_auto_register_module(cx, global);
    // Rooted because the calls below can allocate and so trigger a collection while only this
    // function refers to the object.
    JS::RootedObject probe(cx, JS_NewPlainObject(cx));
    JS_DefineFunction(cx, probe, "plainInstances", plainInstances, 0, 0);
    JS_DefineFunction(cx, probe, "widgetInstances", widgetInstances, 0, 0);
    JS_DefineFunction(cx, probe, "readingInstances", readingInstances, 0, 0);
    JS_DefineFunction(cx, probe, "liveCounters", liveCounters, 0, 0);
    JS::RootedValue v(cx, JS::ObjectValue(*probe));
    JS_SetProperty(cx, global, "__gentest", v);
}
