// Script components: the runtime side of engine::ComponentJS (loading the script, making its
// object, forwarding enter, exit and update) and the cc.ComponentJS natives.
#include <js/PropertyAndElement.h>

#include <memory>
#include <new>
#include <set>
#include <string>

#include "2d/ComponentJS.h"
#include "ScriptingCore.h"
#include "base/Log.h"
#include "js_manual_conversions.h"
#include "jsb_core_manual.h"
#include "jsb_generated_support.h"
#include "jsb_native_objects.h"
#include "jsb_proxy_registry.h"
#include "jsb_report.h"

namespace {

// The root of a component's script object; the component keeps it alive, not the proxy registry.
struct ScriptHolder {
    explicit ScriptHolder(JSContext* cx) : root(cx) {}
    JSPersistentRoot<JSObject*> root;
};

// Holders alive now: the tear-down drops those of components that outlive the script engine.
std::set<engine::ComponentJS*>& liveComponents() {
    static std::set<engine::ComponentJS*> live;
    return live;
}

ScriptHolder* holderOf(const engine::ComponentJS* component) {
    return static_cast<ScriptHolder*>(component->getScriptHolder());
}

void dropHolder(engine::ComponentJS* component) {
    ScriptHolder* holder = holderOf(component);
    if (!holder) return;
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (cx && holder->root.get()) {
        JS::RootedObject obj(cx, holder->root.get());
        if (JSNativeProxy* proxy = proxyForJSObject(obj)) removeProxy(proxy);
    }
    delete holder;
    component->setScriptHolder(nullptr);
    liveComponents().erase(component);
}

bool loadScript(engine::ComponentJS* component) {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    if (!cx || !core->globalObject()) return false;
    JS::RootedObject global(cx, core->globalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue value(cx);
    if (!core->requireFile(component->getScriptFile(), &value)) return false;
    // Only a class (an object) can give the component its script object.
    if (!value.isObject()) {
        engine::log("ComponentJS: %s yields no class; the component stays inert", component->getScriptFile().c_str());
        return false;
    }
    JS::RootedObject scriptClass(cx, &value.toObject());
    JS::RootedValue protoValue(cx);
    if (!JS_GetProperty(cx, scriptClass, "prototype", &protoValue)) {
        if (JS_IsExceptionPending(cx)) core->reportPendingException(cx);
        return false;
    }
    JSClassBinding* binding = jsb_lookup_native_type<engine::ComponentJS>(component);
    if (!binding || !binding->jsClass || !binding->prototype) return false;
    // An object of the component's bound class (the engine makes no object of another object's
    // class) whose prototype is the script class's, else cc.ComponentJS's.
    JS::RootedObject proto(cx, protoValue.isObject() ? &protoValue.toObject() : binding->prototype->get());
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, binding->jsClass, proto));
    if (!obj) {
        if (JS_IsExceptionPending(cx)) core->reportPendingException(cx);
        return false;
    }
    auto* holder = new (std::nothrow) ScriptHolder(cx);
    if (!holder) return false;
    holder->root = obj;
    if (JSNativeProxy* old = proxyForRef(component)) {
        JS::RootedObject oldObj(cx, old->obj);
        removeEitherProxy(old, oldObj ? proxyForJSObject(oldObj) : nullptr);
    }
    createProxy(component, obj, binding);
    component->setScriptHolder(holder);
    liveComponents().insert(component);
    return true;
}

void callScript(engine::ComponentJS* component, const char* name, double value) {
    ScriptHolder* holder = holderOf(component);
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    if (!cx || !core->globalObject()) return;
    JS::RootedObject global(cx, core->globalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue owner(cx, holder && holder->root.get() ? JS::ObjectValue(*holder->root.get()) : JS::NullValue());
    JS::RootedValue arg(cx, std::string(name) == "update" ? JS::DoubleValue(JS::CanonicalizeNaN(value))
                                                          : JS::Int32Value(static_cast<int32_t>(value)));
    JS::RootedValue ignored(cx);
    // A callback that throws is reported like any other, not left pending for whatever runs next.
    if (!core->invokeMemberArgvWithResult(owner, name, 1, arg.address(), &ignored)) core->reportPendingException(cx);
}

void* scriptObjectOf(const engine::ComponentJS* component) {
    ScriptHolder* holder = holderOf(component);
    return holder ? holder->root.get() : nullptr;
}

void componentTeardown() {
    auto live = liveComponents();
    for (engine::ComponentJS* component : live) dropHolder(component);
}

JS::Value objectOrNull(void* obj) { return obj ? JS::ObjectValue(*static_cast<JSObject*>(obj)) : JS::NullValue(); }

}  // namespace

void jsb_component_install_hooks() {
    engine::ComponentJS::ScriptHooks hooks;
    hooks.load = loadScript;
    hooks.unload = dropHolder;
    hooks.call = callScript;
    hooks.scriptObject = scriptObjectOf;
    engine::ComponentJS::setScriptHooks(hooks);
    jsb_add_teardown(componentTeardown);
}

bool js_engine_ComponentJS_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_ComponentJS_create";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc != 1) return jsb_core_report(cx, "%s : wrong number of arguments", kName);
    std::string file;
    if (!jsval_to_string(cx, args[0], &file)) return JSB_CORE_FAIL(cx, "%s : Error processing arguments", kName);
    engine::ComponentJS* component = engine::ComponentJS::create(file);
    args.rval().set(objectOrNull(component ? component->getScriptObject() : nullptr));
    return true;
}

bool js_engine_ComponentJS_getScriptObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* kName = "js_engine_ComponentJS_getScriptObject";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    auto* component = jsb_this_native<engine::ComponentJS>(cx, args);
    if (!component) return JSB_CORE_FAIL(cx, "%s : Invalid Native Object", kName);
    if (argc != 0) return jsb_core_count_error(cx, kName, argc, 0);
    args.rval().set(objectOrNull(component->getScriptObject()));
    return true;
}

bool js_engine_ComponentJS_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    std::string file;
    if (!jsval_to_string(cx, args.get(0), &file))
        return JSB_CORE_FAIL(cx, "js_engine_ComponentJS_ctor : Error processing arguments");
    // A component whose script gave it an object is bound to that object, not to this; one without
    // is bound to this (as a generated ctor binds), so this is never left without a native. Either
    // goes with the frame's autorelease pool unless something retains it.
    auto* component = new (std::nothrow) engine::ComponentJS(file);
    if (args.thisv().isObject()) {
        JS::RootedObject self(cx, &args.thisv().toObject());
        if (component && !component->getScriptObject() && !proxyForJSObject(self)) {
            autoreleaseAndRoot(cx, createProxy(jsb_native_key(component), self), component, "engine::ComponentJS");
            component = nullptr;
        }
        bool has = false;
        if (JS_HasProperty(cx, self, "_ctor", &has) && has) {
            JS::RootedValueVector values(cx);
            for (unsigned i = 0; i < argc; ++i)
                if (!values.append(args[i])) return false;
            JS::RootedValue selfValue(cx, args.thisv());
            ScriptingCore::instance()->invokeMember(selfValue, "_ctor", values);
        }
        // The outcome of _ctor (or of asking for it) is ignored: an error it threw is reported,
        // not left pending behind this native's success.
        ScriptingCore::instance()->reportPendingException(cx);
    }
    if (component) component->autorelease();
    args.rval().setUndefined();
    return true;
}
