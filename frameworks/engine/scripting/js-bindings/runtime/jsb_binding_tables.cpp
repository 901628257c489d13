/*
 * Gives the shared failure reports of the bound natives and turns a module's static tables into
 * script classes and functions. Registration picks the namespace object, then creates the classes
 * on it, then the C-style classes, then the plain functions. Each class definition keeps its
 * prototype in a mutable heap-held root, which later registrations read as their parent and
 * teardown deletes. A parent from the same module therefore has to come earlier in its table than
 * its children.
 */
#include "jsb_binding_tables.h"

#include <string>

#include "base/Log.h"
#include "jsb_handle_proxies.h"
#include "jsb_helpers.h"
#include "jsb_report.h"

// Like the other failure helpers, this returns false so that a native can report and fail in one
// return statement.
bool jsb_fail_invalid_native(JSContext* cx, const JSBNativeInfo& info) {
    jsb_report_precondition(cx, info.file, info.line, info.name, "%s : Invalid Native Object", info.name);
    return false;
}

bool jsb_fail_invalid_object_argument(JSContext* cx, const JSBNativeInfo& info) {
    jsb_report_precondition(cx, info.file, info.line, info.name, "Invalid Native Object");
    return false;
}

bool jsb_fail_arguments(JSContext* cx, const JSBNativeInfo& info) {
    jsb_report_precondition(cx, info.file, info.line, info.name, "%s : Error processing arguments", info.name);
    return false;
}

bool jsb_fail_new_value(JSContext* cx, const JSBNativeInfo& info) {
    jsb_report_precondition(cx, info.file, info.line, info.name, "%s : Error processing new value", info.name);
    return false;
}

bool jsb_fail_count(JSContext* cx, const JSBNativeInfo& info) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments", info.name);
    return false;
}

// For an instance native, expected comes from its first block: a thunk taking self and one value
// gives 1, so a call with three arguments reads "<name> : wrong number of arguments: 3, was
// expecting 1".
bool jsb_fail_count_expecting(JSContext* cx, const JSBNativeInfo& info, unsigned argc, unsigned expected) {
    JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %d, was expecting %d", info.name, static_cast<int>(argc),
                       static_cast<int>(expected));
    return false;
}

// The message goes through "%s", so a percent sign in it is printed and not read as a format.
bool jsb_fail_cfunction(JSContext* cx, const JSBNativeInfo& info, const char* message) {
    jsb_report_precondition(cx, info.file, info.line, info.name, "%s", message);
    return false;
}

bool jsb_fail_cfunction_check(JSContext* cx, const JSBNativeInfo& info, const char* reason) {
    jsb_report_precondition(cx, info.file, info.line, info.name, "%s", "Error processing arguments");
    engine::log("%s: %s", info.name, reason);
    return false;
}

JSObject* jsb_cclass_prototype(const JSBCClassDef& def) { return def.prototype ? def.prototype->get() : nullptr; }

namespace {

void registerClass(JSContext* cx, JS::HandleObject ns, const JSBModuleDef& module, const JSBClassDef& def) {
    JSClass* jsClass = jsb_new_binding_class(def.jsClass);
    JS::RootedObject parentProto(cx);
    // A parent in the same module wins over parentKey; with neither, parentProto stays null.
    if (def.parent) {
        if (def.parent->prototype) parentProto = def.parent->prototype->get();
    } else if (def.parentKey) {
        parentProto = jsb_prototype_of_type(def.parentKey());
    }
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, jsClass, def.constructor, 0, def.properties,
                                            def.functions, nullptr, def.staticFunctions));
    // Frees the root of an earlier registration before replacing it. The table is plain static
    // data the collector does not scan, so the PersistentRooted is what keeps the prototype alive
    // for it.
    delete def.prototype;
    def.prototype = proto ? new JS::PersistentRooted<JSObject*>(cx, proto) : nullptr;
    if (!proto) return;
    JS::RootedValue v(cx);
    // The three markers sit on the prototype, so instances inherit them.
    v.setString(JS_NewStringCopyZ(cx, def.className));
    JS_SetProperty(cx, proto, "_className", v);
    v.setBoolean(true);
    JS_SetProperty(cx, proto, "__nativeObj", v);
    v.setBoolean(def.isRef);
    JS_SetProperty(cx, proto, "__is_ref", v);
    def.registerType(cx, jsClass, proto, parentProto);
    if (def.extend) {
        // With ns "engine" and a class named "Node" the script assigns engine.Node.extend; in a
        // Global module the prefix is empty and it assigns Node.extend. cc.Class must already
        // exist when this runs.
        std::string owner = module.nsMode == JSBNamespace::Global ? "" : std::string(module.ns) + ".";
        std::string text = "(function () { " + owner + def.jsClass.name + ".extend = cc.Class.extend; })()";
        evaluateStringOnObject(cx, ns, text.c_str());
    }
}

void registerCClass(JSContext* cx, JS::HandleObject ns, const JSBCClassDef& def) {
    JS::RootedObject parentProto(cx, def.parent ? jsb_cclass_prototype(*def.parent) : nullptr);
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, def.jsClass, def.constructor, 0, nullptr,
                                            def.functions, nullptr, nullptr));
    delete def.prototype;
    def.prototype = proto ? new JS::PersistentRooted<JSObject*>(cx, proto) : nullptr;
    markHandleClass(def.jsClass);
}

}  // namespace

void jsb_register_module(JSContext* cx, JS::HandleObject global, const JSBModuleDef& module) {
    JS::RootedObject ns(cx);
    switch (module.nsMode) {
    case JSBNamespace::Global:
        ns = global;
        break;
    case JSBNamespace::Replace: {
        ns = JS_NewPlainObject(cx);
        // If the object could not be created, null is stored under the name and the check after
        // the switch ends the registration.
        JS::RootedValue nsValue(cx, ns ? JS::ObjectValue(*ns) : JS::NullValue());
        JS_SetProperty(cx, global, module.ns, nsValue);
        break;
    }
    case JSBNamespace::GetOrCreate:
        getOrCreateNamespaceObject(cx, global, module.ns, &ns);
        break;
    }
    if (!ns) return;
    for (size_t i = 0; i < module.classCount; ++i) registerClass(cx, ns, module, *module.classes[i]);
    for (size_t i = 0; i < module.cclassCount; ++i) registerCClass(cx, ns, *module.cclasses[i]);
    for (size_t i = 0; i < module.functionCount; ++i) {
        const JSBFunctionDef& f = *module.functions[i];
        JS_DefineFunction(cx, ns, f.name, f.native, f.length, f.attrs);
    }
}

void jsb_teardown_module(const JSBModuleDef& module) {
    for (size_t i = 0; i < module.classCount; ++i) {
        const JSBClassDef* def = module.classes[i];
        delete def->prototype;
        // Clearing the pointer makes a repeated teardown harmless and lets the module be
        // registered again, since registration deletes whatever is held here.
        def->prototype = nullptr;
    }
    for (size_t i = 0; i < module.cclassCount; ++i) {
        const JSBCClassDef* def = module.cclasses[i];
        delete def->prototype;
        def->prototype = nullptr;
    }
}
