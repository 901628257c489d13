#pragma once
// Script objects for natives: made, found, rooted, and the engine collections in script form.
#include <jsapi.h>

#include <js/Array.h>

#include <type_traits>
#include <typeinfo>

#include "base/Ref.h"
#include "base/Vector.h"
#include "jsb_proxy_registry.h"
#include "jsb_type_registry.h"

// New script object of a binding's class and prototype (null when the binding is null).
JSObject* jsb_new_object_for_binding(JSContext* cx, JSClassBinding* binding);

JSObject* newJSObjectForRef(JSContext* cx, engine::Ref* native, JSClassBinding* binding, const char* label);
JSObject* getOrNewJSObjectForRef(JSContext* cx, engine::Ref* native, JSClassBinding* binding, const char* label);
JSObject* newJSObjectForAutoreleasedRef(JSContext* cx, engine::Ref* native, JSClassBinding* binding, const char* label);
JSObject* getOrNewRootedJSObject(JSContext* cx, void* native, JSClassBinding* binding, const char* label);
JSObject* getOrNewWeakJSObject(JSContext* cx, void* native, JSClassBinding* binding, const char* label);
JSObject* newJSObjectWithFinalizeHook(JSContext* cx, void* native, JSClassBinding* binding, const char* label);

void autoreleaseAndRoot(JSContext* cx, JSNativeProxy* proxy, engine::Ref* native, const char* label);
void rootForRef(JSContext* cx, JSNativeProxy* proxy, engine::Ref* native, const char* label);
void bindNonRefNative(JSContext* cx, JSNativeProxy* proxy, void* native, const char* label);
JSNativeProxy* rebindJSObject(JSContext* cx, JS::HandleObject obj, JSNativeProxy* oldProxy, void* oldNative,
                              engine::Ref* newNative, const char* label);

// A native that its script object owns (made by a script constructor of a class that is not
// reference counted): kept in slot 1 of the object, where the class finalizer finds it whatever
// became of the proxy in the same collection.
void jsb_set_script_owned_native(JS::HandleObject obj, void* native);
void* jsb_script_owned_native(JSObject* obj);

// The native of a script object, or null (no proxy, or a proxy without a native).
void* jsb_native_of(JSContext* cx, JS::HandleObject obj);

// The most elements a script array may bring into the engine: a longer one (typically a sparse
// array with a huge length) fails at once instead of being walked index by index.
constexpr uint32_t kJSBMaxArrayElements = 1u << 24;

// The length of an array, when it is within kJSBMaxArrayElements.
inline bool jsb_array_length(JSContext* cx, JS::HandleObject array, uint32_t* length) {
    return JS::GetArrayLength(cx, array, length) && *length <= kJSBMaxArrayElements;
}

// The native of a record as a T, or null when it is not one: the one checked path from a script
// object to an engine pointer. The record's type record decides: the record of T itself is a plain
// cast; a reference-counted native otherwise takes a dynamic_cast from engine::Ref (a parent class
// is asked for); any other native must be bound as exactly T.
template <typename T>
JSB_ALWAYS_INLINE T* jsb_native_cast(const JSNativeProxy* proxy) {
    if (!proxy || !proxy->native) return nullptr;
    JSClassBinding* binding = proxy->binding;
    if (binding && binding == jsb_binding_of_type<T>()) {
        if constexpr (std::is_base_of<engine::Ref, T>::value) {
            return static_cast<T*>(static_cast<engine::Ref*>(proxy->native));
        } else {
            return binding->isRef ? nullptr : static_cast<T*>(proxy->native);
        }
    }
    // Records made without a type record (plain objects bound by hand) hold reference-counted natives.
    if (binding && !binding->isRef) return nullptr;
    if constexpr (std::is_polymorphic<T>::value) {
        return dynamic_cast<T*>(static_cast<engine::Ref*>(proxy->native));
    } else {
        return nullptr;
    }
}

// Run-time type name of the native's most-derived class (T's own name for classes without one).
template <typename T>
const char* jsb_dynamic_type_name(const T* native) {
    if constexpr (std::is_polymorphic<T>::value) {
        if (native) return typeid(*native).name();
    }
    return typeid(T).name();
}

// The key of a native in the proxy registry: the engine::Ref address for Ref classes (the address
// the engine reports when the object dies), the object's own address otherwise.
template <typename T>
void* jsb_native_key(T* native) {
    if constexpr (std::is_base_of<engine::Ref, T>::value) {
        return static_cast<void*>(static_cast<engine::Ref*>(native));
    } else {
        return static_cast<void*>(native);
    }
}

// The one script object of a native: rooted for Ref classes, weak (with __cppCreated) otherwise.
template <typename T>
JSObject* jsb_jsobject_for_native(JSContext* cx, T* native) {
    if (!native) return nullptr;
    JSClassBinding* binding = jsb_lookup_native_type<T>(native);
    const char* name = jsb_dynamic_type_name<T>(native);
    if constexpr (std::is_base_of<engine::Ref, T>::value) {
        return getOrNewRootedJSObject(cx, jsb_native_key(native), binding, name);
    } else {
        return getOrNewWeakJSObject(cx, static_cast<void*>(native), binding, name);
    }
}

template <typename T>
JS::Value Vector_to_jsval(JSContext* cx, const engine::Vector<T*>& v) {
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 0));
    if (!arr) return JS::NullValue();
    uint32_t i = 0;
    for (T* element : v) {
        JS::RootedValue value(cx);
        if (JSObject* obj = jsb_jsobject_for_native<T>(cx, element)) value.setObject(*obj);
        if (!JS_SetElement(cx, arr, i++, value)) break;
    }
    return JS::ObjectValue(*arr);
}

template <typename T>
bool jsval_to_Vector(JSContext* cx, JS::HandleValue v, engine::Vector<T*>* out) {
    if (!v.isObject()) return false;
    JS::RootedObject arr(cx, &v.toObject());
    bool isArray = false;
    if (!JS::IsArrayObject(cx, arr, &isArray) || !isArray) {
        JS_ClearPendingException(cx);
        return false;
    }
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, arr, &length)) {
        JS_ClearPendingException(cx);
        length = 0;
    }
    if (length > kJSBMaxArrayElements) return false;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        if (!JS_GetElement(cx, arr, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        if (!element.isObject()) continue;
        JS::RootedObject obj(cx, &element.toObject());
        // Only natives of the vector's class go in: anything else would be reinterpreted.
        if (T* native = jsb_native_cast<T>(proxyForJSObject(obj))) out->pushBack(native);
    }
    return true;
}
