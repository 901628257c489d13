// The hand-written extension registration (5th of the module list): natives on the generated
// extension classes, jsb.loadRemoteImg and performance.now.
#include "ScriptingCore.h"
#include "engine.h"
#include "jsb_extension_manual.h"
#include "jsb_finalize_hooks.h"
#include "jsb_helpers.h"
#include "jsb_module_registers.h"
#include "jsb_remote_image.h"
#include "jsb_type_registry.h"

namespace {

// Functions defined with these flags show up in for-in and can be replaced by assignment, but
// script cannot delete them.
constexpr unsigned kEnumerablePermanent = JSPROP_ENUMERATE | JSPROP_PERMANENT;
// Without the enumerate bit the function stays out of for-in, and the readonly bit stops script
// from assigning over it.
constexpr unsigned kReadonlyPermanent = JSPROP_READONLY | JSPROP_PERMANENT;

// Finds the script prototype through the C++ type's static name. The result is a raw, unrooted
// pointer, so it goes straight to defineOn, which roots it and accepts null.
template <typename T>
JSObject* prototypeOf() {
    return jsb_prototype_of_type(jsb_static_type_name<T>());
}

// A null target is skipped without an error, so a missing class simply gets no function. The
// target is rooted first because JS_DefineFunction can allocate and so start a collection. Here
// nargs only sets the function's length; the natives check their own argument count.
void defineOn(JSContext* cx, JSObject* target, const char* name, JSNative fn, unsigned nargs, unsigned flags) {
    if (!target) return;
    JS::RootedObject obj(cx, target);
    JS_DefineFunction(cx, obj, name, fn, nargs, flags);
}

// A class object of cc (made by the generated module).
JSObject* classObject(JSContext* cx, JS::HandleObject cc, const char* name) {
    JS::RootedValue v(cx);
    if (!cc || !JS_GetProperty(cx, cc, name, &v) || !v.isObject()) return nullptr;
    return &v.toObject();
}

}  // namespace

// Run this after the generated module: prototypes and class objects are looked up at the moment of
// the call, and the ones not found are passed over.
void jsb_engine_extension_manual_register_module(JSContext* cx, JS::HandleObject global) {
    using namespace engine::extension;
    JS::RootedObject cc(cx);
    JS::RootedObject jsb(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    getOrCreateNamespaceObject(cx, global, "jsb", &jsb);

    defineOn(cx, prototypeOf<AssetsManagerEx>(), "retain", js_engine_retain, 0, kEnumerablePermanent);
    defineOn(cx, prototypeOf<AssetsManagerEx>(), "release", js_engine_release, 0, kEnumerablePermanent);
    defineOn(cx, prototypeOf<Manifest>(), "retain", js_engine_retain, 0, kEnumerablePermanent);
    defineOn(cx, prototypeOf<Manifest>(), "release", js_engine_release, 0, kEnumerablePermanent);
    // The script class is named without the Ex that the C++ type carries. As a static, create goes
    // on the class object; init goes on the prototype.
    defineOn(cx, classObject(cx, cc, "EventListenerAssetsManager"), "create",
             js_engine_extension_EventListenerAssetsManagerEx_create, 2, kReadonlyPermanent);
    defineOn(cx, prototypeOf<EventListenerAssetsManagerEx>(), "init",
             js_engine_extension_EventListenerAssetsManagerEx_init, 2, kEnumerablePermanent);
    defineOn(cx, prototypeOf<ScrollView>(), "setDelegate", js_engine_CCScrollView_setDelegate, 1, kEnumerablePermanent);
    defineOn(cx, prototypeOf<TableView>(), "setDelegate", js_engine_CCTableView_setDelegate, 1, kEnumerablePermanent);
    defineOn(cx, prototypeOf<TableView>(), "setDataSource", js_engine_CCTableView_setDataSource, 1,
             kEnumerablePermanent);
    // Takes the same arguments as create, two or three, whatever length is given here.
    defineOn(cx, prototypeOf<TableView>(), "_init", js_engine_CCTableView_init, 1, kEnumerablePermanent);
    defineOn(cx, prototypeOf<Control>(), "addTargetWithActionForControlEvents",
             js_engine_CCControl_addTargetWithActionForControlEvents, 3, kEnumerablePermanent);
    defineOn(cx, prototypeOf<Control>(), "removeTargetWithActionForControlEvents",
             js_engine_CCControl_removeTargetWithActionForControlEvents, 3, kEnumerablePermanent);
    defineOn(cx, classObject(cx, cc, "TableView"), "create", js_engine_CCTableView_create, 3, kReadonlyPermanent);

    if (jsb) JS_DefineFunction(cx, jsb, "loadRemoteImg", js_load_remote_image, 2, kReadonlyPermanent);
    JS::RootedObject performance(cx);
    getOrCreateNamespaceObject(cx, global, "performance", &performance);
    if (performance) JS_DefineFunction(cx, performance, "now", js_performance_now, 0, kEnumerablePermanent);
}
