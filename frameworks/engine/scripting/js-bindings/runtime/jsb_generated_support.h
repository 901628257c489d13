#pragma once
// What the generated bindings are made of: argument and result conversions chosen by C++ type,
// the checks of `this` and of object arguments, constructor stubs, the _ctor hook and the
// callback adaptors. The generator emits calls to these; the rules live here, once.
#include <jsapi.h>

#include <js/CallArgs.h>
#include <js/Conversions.h>
#include <js/Object.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ScriptingCore.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "js_manual_conversions.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"

// ---------------------------------------------------------------------------------------------
// The native of a script object, checked against the class the caller expects (jsb_native_cast).

template <typename T>
JSB_ALWAYS_INLINE T* jsb_native_as(JSContext* cx, JS::HandleObject obj) {
    return obj ? jsb_native_cast<T>(proxyForJSObject(obj)) : nullptr;
}

// Whether the object has a native at all (of any class).
inline bool jsb_has_native(JS::HandleObject obj) {
    JSNativeProxy* proxy = obj ? proxyForJSObject(obj) : nullptr;
    return proxy && proxy->native;
}

template <typename T>
JSB_ALWAYS_INLINE T* jsb_this_native(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    JS::RootedObject self(cx, &args.thisv().toObject());
    return jsb_native_as<T>(cx, self);
}

// ---------------------------------------------------------------------------------------------
// Argument conversions, chosen by the parameter's type. Each returns whether the value converted.

// An object argument whose object has no native stops the call at once ("Invalid Native Object").
struct JSBArgState {
    bool invalidObject = false;
};

JSB_ALWAYS_INLINE bool jsb_number_arg(JSContext* cx, JS::HandleValue v, double* out) {
    double d;
    if (v.isInt32())
        d = v.toInt32();
    else if (v.isDouble())
        d = v.toDouble();
    else if (!JS::ToNumber(cx, v, &d))
        return false;
    if (std::isnan(d)) return false;
    *out = d;
    return true;
}

JSB_ALWAYS_INLINE bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, double* out, JSBArgState&) {
    return jsb_number_arg(cx, v, out);
}
JSB_ALWAYS_INLINE bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, float* out, JSBArgState&) {
    double d;
    if (!jsb_number_arg(cx, v, &d)) return false;
    *out = static_cast<float>(d);
    return true;
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, bool* out, JSBArgState&) {
    *out = JS::ToBoolean(v);
    return true;
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, int32_t* out, JSBArgState&) {
    return jsval_to_int32_t(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, uint32_t* out, JSBArgState&) {
    return jsval_to_uint32_t(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, uint16_t* out, JSBArgState&) {
    return jsval_to_uint16_t(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, ssize_t* out, JSBArgState&) {
    return jsval_to_ssize_t(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, size_t* out, JSBArgState&) {
    return jsval_to_size_t(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, long long* out, JSBArgState&) {
    return jsval_to_long_long(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, std::string* out, JSBArgState&) {
    return jsval_to_string(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, std::vector<std::string>* out, JSBArgState&) {
    return jsval_to_string_vector_strict(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, std::vector<float>* out, JSBArgState&) {
    return jsval_to_float_vector(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, std::vector<int>* out, JSBArgState&) {
    return jsval_to_int_vector(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, std::vector<engine::Vec2>* out, JSBArgState&) {
    return jsval_to_Vec2_vector(cx, v, out);
}

#define JSB_VALUE_ARG(Type)                                                                         \
    inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::Type* out, JSBArgState&) { \
        return jsval_to_##Type(cx, v, out);                                                         \
    }
JSB_VALUE_ARG(Vec2)
JSB_VALUE_ARG(Vec3)
JSB_VALUE_ARG(Vec4)
JSB_VALUE_ARG(Size)
JSB_VALUE_ARG(Rect)
JSB_VALUE_ARG(Quaternion)
JSB_VALUE_ARG(Color3B)
JSB_VALUE_ARG(Color4B)
JSB_VALUE_ARG(Color4F)
JSB_VALUE_ARG(BlendFunc)
JSB_VALUE_ARG(Acceleration)
JSB_VALUE_ARG(AffineTransform)
JSB_VALUE_ARG(Mat4)
JSB_VALUE_ARG(Tex2F)
JSB_VALUE_ARG(V3F_C4B_T2F)
JSB_VALUE_ARG(V3F_C4B_T2F_Quad)
JSB_VALUE_ARG(OBB)
JSB_VALUE_ARG(Ray)
#undef JSB_VALUE_ARG

// A parameter declared as a point (engine::Point, the same type as Vec2): its coordinates may be
// NaN. The thunk takes this type, which hands itself on as the Vec2 the engine member expects.
struct JSBPoint : engine::Vec2 {};
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, JSBPoint* out, JSBArgState&) {
    return jsval_to_Point(cx, v, out);
}

// Other integer widths and enumerations go through int32 (unsigned ones through uint32).
template <typename T>
typename std::enable_if<std::is_enum<T>::value || (std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                                   sizeof(T) < sizeof(int32_t) && !std::is_same<T, uint16_t>::value),
                        bool>::type
jsb_from_jsval(JSContext* cx, JS::HandleValue v, T* out, JSBArgState&) {
    int32_t n;
    if (!jsval_to_int32_t(cx, v, &n)) return false;
    *out = static_cast<T>(n);
    return true;
}

// Engine objects: null gives a null pointer; any other non-object fails; an object without a
// native stops the call; a native of another class fails (never reinterpreted).
template <typename T>
typename std::enable_if<std::is_class<T>::value, bool>::type jsb_from_jsval(JSContext* cx, JS::HandleValue v, T** out,
                                                                            JSBArgState& state) {
    if (v.isNull()) {
        *out = nullptr;
        return true;
    }
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    if (!jsb_has_native(obj)) {
        state.invalidObject = true;
        return false;
    }
    T* native = jsb_native_as<T>(cx, obj);
    if (!native) return false;
    *out = native;
    return true;
}

inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::FontDefinition* out, JSBArgState&) {
    return jsval_to_FontDefinition(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::Value* out, JSBArgState&) {
    return jsval_to_Value(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::ValueMap* out, JSBArgState&) {
    return jsval_to_ValueMap(cx, v, out);
}
inline bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::ValueVector* out, JSBArgState&) {
    return jsval_to_ValueVector(cx, v, out);
}

template <typename T>
bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::Vector<T*>* out, JSBArgState&) {
    return jsval_to_Vector<T>(cx, v, out);
}

// The conversion the generated code calls: the overload for the parameter's type, or, for a type
// that has no script form, a conversion that always fails ("Error processing arguments").
template <typename T, typename = void>
struct JSBHasConversion : std::false_type {};
template <typename T>
struct JSBHasConversion<T,
                        std::void_t<decltype(jsb_from_jsval(std::declval<JSContext*>(), std::declval<JS::HandleValue>(),
                                                            std::declval<T*>(), std::declval<JSBArgState&>()))>>
    : std::true_type {};

template <typename T>
JSB_ALWAYS_INLINE bool jsb_arg(JSContext* cx, JS::HandleValue v, T* out, JSBArgState& state) {
    if constexpr (JSBHasConversion<T>::value) {
        return jsb_from_jsval(cx, v, out, state);
    } else {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Result conversions, chosen by the result's type.

inline JS::Value jsb_to_jsval(JSContext* cx, bool v) { return JS::BooleanValue(v); }
inline JS::Value jsb_to_jsval(JSContext* cx, int32_t v) { return int32_t_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, uint32_t v) { return uint32_t_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, uint16_t v) { return unsigned_short_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, ssize_t v) { return ssize_t_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, size_t v) { return size_t_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, long long v) { return JS::NumberValue(static_cast<double>(v)); }
inline JS::Value jsb_to_jsval(JSContext* cx, double v) { return JS::NumberValue(JS::CanonicalizeNaN(v)); }
inline JS::Value jsb_to_jsval(JSContext* cx, float v) {
    return JS::NumberValue(JS::CanonicalizeNaN(static_cast<double>(v)));
}
inline JS::Value jsb_to_jsval(JSContext* cx, const std::string& v) { return string_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const char* v) { return charptr_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const std::vector<std::string>& v) {
    return string_vector_to_jsval(cx, v);
}
inline JS::Value jsb_to_jsval(JSContext* cx, const std::vector<float>& v) { return float_vector_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const std::vector<int>& v) { return int_vector_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const std::vector<engine::Vec2>& v) { return Vec2_vector_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const engine::Value& v) { return Value_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const engine::FontDefinition& v) { return TextDefinition_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const engine::ValueMap& v) { return ValueMap_to_jsval(cx, v); }
inline JS::Value jsb_to_jsval(JSContext* cx, const engine::ValueVector& v) { return ValueVector_to_jsval(cx, v); }

#define JSB_VALUE_RESULT(Type) \
    inline JS::Value jsb_to_jsval(JSContext* cx, const engine::Type& v) { return Type##_to_jsval(cx, v); }
JSB_VALUE_RESULT(Vec2)
JSB_VALUE_RESULT(Vec3)
JSB_VALUE_RESULT(Vec4)
JSB_VALUE_RESULT(Size)
JSB_VALUE_RESULT(Rect)
JSB_VALUE_RESULT(Quaternion)
JSB_VALUE_RESULT(Color3B)
JSB_VALUE_RESULT(Color4B)
JSB_VALUE_RESULT(Color4F)
JSB_VALUE_RESULT(BlendFunc)
JSB_VALUE_RESULT(Acceleration)
JSB_VALUE_RESULT(AffineTransform)
JSB_VALUE_RESULT(Mat4)
#undef JSB_VALUE_RESULT

template <typename T>
typename std::enable_if<std::is_enum<T>::value || (std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                                   sizeof(T) < sizeof(int32_t) && !std::is_same<T, uint16_t>::value),
                        JS::Value>::type
jsb_to_jsval(JSContext* cx, T v) {
    return int32_t_to_jsval(cx, static_cast<int32_t>(v));
}

// An engine object result: its script object (made when it has none), or null.
template <typename T>
typename std::enable_if<std::is_class<T>::value, JS::Value>::type jsb_to_jsval(JSContext* cx, T* native) {
    if (!native) return JS::NullValue();
    JSObject* obj = jsb_jsobject_for_native<T>(cx, native);
    return obj ? JS::ObjectValue(*obj) : JS::NullValue();
}

// Records handed by pointer to callbacks.
inline JS::Value jsb_to_jsval(JSContext* cx, engine::Acceleration* a) {
    return a ? Acceleration_to_jsval(cx, *a) : JS::NullValue();
}

template <typename T>
JS::Value jsb_to_jsval(JSContext* cx, const engine::Vector<T*>& v) {
    return Vector_to_jsval<T>(cx, v);
}

// A static create function of a Ref class: always a new script object, rooted under the label.
template <typename T>
JS::Value jsb_created_to_jsval(JSContext* cx, T* native, const char* label) {
    if (!native) return JS::NullValue();
    JSObject* obj = newJSObjectForRef(cx, native, jsb_lookup_native_type<T>(native), label);
    return obj ? JS::ObjectValue(*obj) : JS::NullValue();
}

// The getInstance of a Ref singleton: the bound object, else a new rooted one.
template <typename T>
JS::Value jsb_singleton_to_jsval(JSContext* cx, T* native, const char* label) {
    if (!native) return JS::NullValue();
    JSObject* obj = getOrNewRootedJSObject(cx, jsb_native_key(native), jsb_lookup_native_type<T>(native), label);
    return obj ? JS::ObjectValue(*obj) : JS::NullValue();
}

// ---------------------------------------------------------------------------------------------
// Callback adaptors.

template <typename... A>
bool jsb_call_adaptor(JSContext* cx, JSFunctionWrapper& fn, JS::MutableHandleValue rval, A... a) {
    JS::RootedValueArray<sizeof...(A) == 0 ? 1 : sizeof...(A)> argv(cx);
    size_t i = 0;
    ((argv[i++].set(jsb_to_jsval(cx, a))), ...);
    bool ok = fn.call(static_cast<unsigned>(sizeof...(A)), argv.begin(), rval);
    if (!ok && JS_IsExceptionPending(cx)) ScriptingCore::instance()->reportPendingException(cx);
    return ok;
}

// A script function becomes an engine callback: the adaptor keeps the function and the call's
// `this` rooted for as long as the engine keeps the callback; any other value gives an empty
// callback. Never fails.
template <typename R, typename... A>
bool jsb_callback_from_jsval(JSContext* cx, JS::HandleValue v, JS::HandleValue thisv, std::function<R(A...)>* out) {
    if (JS_TypeOfValue(cx, v) != JSTYPE_FUNCTION) {
        *out = nullptr;
        return true;
    }
    JS::RootedObject self(cx, thisv.isObject() ? &thisv.toObject() : nullptr);
    auto fn = std::make_shared<JSFunctionWrapper>(cx, self, v, thisv);
    *out = [cx, fn](A... a) -> R {
        JS::RootedValue rval(cx);
        bool ok = jsb_call_adaptor<A...>(cx, *fn, &rval, a...);
        if constexpr (std::is_same<R, bool>::value) {
            return ok && JS::ToBoolean(rval);
        } else if constexpr (!std::is_void<R>::value) {
            return R{};
        }
    };
    return true;
}

// ---------------------------------------------------------------------------------------------
// Constructors.

// Fails without a message: scripts may not create these classes.
bool js_engine_silent_constructor(JSContext* cx, unsigned argc, JS::Value* vp);

template <typename T>
bool jsb_unavailable_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_ReportErrorUTF8(cx, "Constructor for the requested class is not available, please refer to the API reference.");
    return false;
}

// Calls obj._ctor(args...) when the object has it; its result and failure are not the caller's.
void jsb_call_ctor_hook(JSContext* cx, JS::HandleObject obj, const JS::CallArgs& args);

// The prototype of a class bound (by any module) for the engine type, or null.
JSObject* jsb_prototype_of_type(const char* key);
