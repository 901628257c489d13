#pragma once
// Process-wide registry of bound native classes, keyed by the run-time type name of the class.
#include <jsapi.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

template <typename T>
using JSPersistentRoot = JS::PersistentRooted<T>;

struct JSClassBinding {
    JSClass* jsClass = nullptr;                                   // owned
    std::unique_ptr<JSPersistentRoot<JSObject*>> prototype;
    std::unique_ptr<JSPersistentRoot<JSObject*>> parentPrototype;  // holds null for a class without a bound parent
    const char* key = "";   // the run-time type name it is filed under
    bool isRef = true;      // natives of the class derive from engine::Ref
};

using JSTypeMap = std::unordered_map<std::string, std::unique_ptr<JSClassBinding>>;
JSTypeMap& jsTypeMap();

// Finds a binding by key; null when absent.
JSClassBinding* jsb_find_binding(const char* key);
// Registers a binding under a key; null (and nothing changed) when the key is present already.
JSClassBinding* jsb_register_binding(const char* key, JSContext* cx, JSClass* jsClass, JS::HandleObject proto,
                                     JS::HandleObject parentProto, bool isRef = true);
// The binding whose class record an object has, or null (plain objects, foreign classes).
JSClassBinding* jsb_binding_for_class(const JSClass* jsClass);
// Tear-down, first pass (before the context goes): drops every prototype root.
void jsb_release_type_prototypes();
// Tear-down, second pass (after the context is gone): frees class records and bindings.
void jsb_clear_type_map();

// Whether a class record was made by the bindings (its objects keep a record id in slot 0).
bool jsb_is_binding_class(const JSClass* jsClass);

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
