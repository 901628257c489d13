#pragma once
// Process-wide registry of bound native classes, keyed by the run-time type name of the class.
#include <jsapi.h>

#include <js/Class.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

template <typename T>
using JSPersistentRoot = JS::PersistentRooted<T>;

// For the few steps every bound call takes: kept in the call, never a call of their own.
#define JSB_ALWAYS_INLINE __attribute__((always_inline)) inline

struct JSClassBinding {
    JSClass* jsClass = nullptr;  // owned (a JSBBindingClass)
    std::unique_ptr<JSPersistentRoot<JSObject*>> prototype;
    std::unique_ptr<JSPersistentRoot<JSObject*>> parentPrototype;  // holds null for a class without a bound parent
    const char* key = "";                                          // the run-time type name it is filed under
    bool isRef = true;                                             // natives of the class derive from engine::Ref
    int8_t isAction = -1;           // natives are actions (learnt from the first one bound; -1 not yet)
    bool updateOverridden = false;  // the prototype's update is not the binding's own any more
};

using JSTypeMap = std::unordered_map<std::string, std::unique_ptr<JSClassBinding>>;
JSTypeMap& jsTypeMap();

// The class record of a bound class, made by jsb_new_binding_class: its objects lead to their
// type record in one load (jsb_binding_for_class). The type registry owns it once registered.
struct JSBBindingClass {
    JSClass jsClass;
    JSClassOps ops;  // the shape's hooks, and the registry's addProperty
    JSClassBinding* binding = nullptr;
};
// Called when an object of a bound class gets a new property.
using JSBAddPropertyHook = bool (*)(JSContext* cx, JS::HandleObject obj, JS::HandleId id, JS::HandleValue v);
void jsb_set_add_property_hook(JSBAddPropertyHook hook);
extern const js::ClassExtension kJSBBindingClassMark;

// A class record with the shape's name, flags and hooks, marked as a bound class.
JSClass* jsb_new_binding_class(const JSClass& shape);
// Frees a class record that was never registered.
void jsb_delete_binding_class(JSClass* jsClass);

// The binding whose class record an object has, or null (plain objects, foreign classes).
inline JSClassBinding* jsb_binding_for_class(const JSClass* jsClass) {
    return jsClass && jsClass->ext == &kJSBBindingClassMark ? reinterpret_cast<const JSBBindingClass*>(jsClass)->binding
                                                            : nullptr;
}
// Whether a class record was made by the bindings and registered (its objects keep their record in slot 0).
inline bool jsb_is_binding_class(const JSClass* jsClass) { return jsb_binding_for_class(jsClass) != nullptr; }

// Changes whenever bindings come or go, so that cached lookups know when to look again.
extern uint64_t jsb_type_epoch;

// Finds a binding by key; null when absent.
JSClassBinding* jsb_find_binding(const char* key);
// Registers a binding under a key, taking the class record (made by jsb_new_binding_class); null
// when the key is present already (the record then joins that binding).
JSClassBinding* jsb_register_binding(const char* key, JSContext* cx, JSClass* jsClass, JS::HandleObject proto,
                                     JS::HandleObject parentProto, bool isRef = true);
// Tear-down, first pass (before the context goes): drops every prototype root.
void jsb_release_type_prototypes();
// Tear-down, second pass (after the context is gone): frees class records and bindings.
void jsb_clear_type_map();

template <typename T>
const char* jsb_static_type_name() {
    return typeid(T).name();
}

namespace engine {
class Ref;
}

template <typename T>
JSClassBinding* jsb_register_native_type(JSContext* cx, JSClass* jsClass, JS::HandleObject proto,
                                         JS::HandleObject parentProto) {
    return jsb_register_binding(jsb_static_type_name<T>(), cx, jsClass, proto, parentProto,
                                std::is_base_of<engine::Ref, T>::value);
}

// The binding registered for T, cached until bindings change.
template <typename T>
JSB_ALWAYS_INLINE JSClassBinding* jsb_binding_of_type() {
    static JSClassBinding* cached = nullptr;
    static uint64_t epoch = 0;
    if (epoch != jsb_type_epoch) {
        cached = jsb_find_binding(jsb_static_type_name<T>());
        epoch = jsb_type_epoch;
    }
    return cached;
}

// The binding of the native's most-derived class, else that of T; never walks the class tree.
template <typename T>
JSClassBinding* jsb_lookup_native_type(const T* native) {
    if constexpr (std::is_polymorphic<T>::value) {
        if (native) {
            if (JSClassBinding* b = jsb_find_binding(typeid(*native).name())) return b;
        }
    }
    return jsb_find_binding(jsb_static_type_name<T>());
}
