/*
 * Converts single script values to the plain C types that bound functions take, and C results back
 * to script values. Argument converters return false on failure, and most of them hand straight on
 * to the shared conversion helpers. The two float converters share one number path and differ in
 * how they treat NaN.
 */
#include "jsb_cfunction_kinds.h"

#include <js/Conversions.h>

#include <cmath>

namespace {
// Int32 and double values are read directly; anything else goes through ToNumber, which may run
// script (a valueOf, say) and may leave an exception pending when it fails.
bool toNumber(JSContext* cx, JS::HandleValue v, double* d) {
    if (v.isInt32())
        *d = v.toInt32();
    else if (v.isDouble())
        *d = v.toDouble();
    else if (!JS::ToNumber(cx, v, d))
        return false;
    return true;
}
}  // namespace

bool jsb_ckind_arg_handle(JSContext* cx, JS::HandleValue v, void** out) { return jsval_to_native_pointer(cx, v, out); }

// A missing argument read as undefined becomes NaN here and still reaches the C function.
bool jsb_ckind_arg_number(JSContext* cx, JS::HandleValue v, float* out) {
    double d;
    if (!toNumber(cx, v, &d)) return false;
    *out = static_cast<float>(d);
    return true;
}

bool jsb_ckind_arg_float(JSContext* cx, JS::HandleValue v, float* out) {
    double d;
    // Here undefined, which converts to NaN, is refused, and no exception is pending for it; null
    // converts to 0 and passes.
    if (!toNumber(cx, v, &d) || std::isnan(d)) return false;
    *out = static_cast<float>(d);
    return true;
}

bool jsb_ckind_arg_int(JSContext* cx, JS::HandleValue v, int32_t* out) { return jsval_to_int32_t(cx, v, out); }
bool jsb_ckind_arg_uint(JSContext* cx, JS::HandleValue v, uint32_t* out) { return jsval_to_uint32_t(cx, v, out); }
bool jsb_ckind_arg_flag(JSContext* cx, JS::HandleValue v, uint16_t* out) { return jsval_to_uint16_t(cx, v, out); }
bool jsb_ckind_arg_word(JSContext* cx, JS::HandleValue v, uintptr_t* out) { return jsval_to_uintptr_t(cx, v, out); }
bool jsb_ckind_arg_string(JSContext* cx, JS::HandleValue v, const char** out) { return jsval_to_charptr(cx, v, out); }

bool jsb_ckind_arg_view(JSContext* cx, JS::HandleValue v, JSBView* out) {
    return JSB_get_arraybufferview_dataptr(cx, v, &out->size, &out->data);
}

// Element types of the typed-array conversion: Int32 4, Float32 6.
bool jsb_ckind_arg_f32array(JSContext* cx, JS::HandleValue v, JSBTypedData* out) {
    return JSB_jsval_typedarray_to_dataptr(cx, v, &out->count, &out->data, 6);
}

bool jsb_ckind_arg_i32array(JSContext* cx, JS::HandleValue v, JSBTypedData* out) {
    return JSB_jsval_typedarray_to_dataptr(cx, v, &out->count, &out->data, 4);
}

bool jsb_ckind_arg_offset(JSContext* cx, JS::HandleValue v, int32_t* out) { return jsval_to_int32_t(cx, v, out); }

JS::Value jsb_ckind_result_handle(JSContext* cx, const void* p) {
    return native_pointer_to_jsval(cx, const_cast<void*>(p));
}
// A NaN with arbitrary payload bits could be mistaken for a tagged value inside JS::Value, so it
// is made canonical first. NumberValue stores a whole number such as 3.0 as an int32.
JS::Value jsb_ckind_result_number(JSContext* cx, double d) { return JS::NumberValue(JS::CanonicalizeNaN(d)); }
JS::Value jsb_ckind_result_int(JSContext* cx, int32_t n) { return JS::Int32Value(n); }
JS::Value jsb_ckind_result_uint(JSContext* cx, uint32_t n) { return uint32_t_to_jsval(cx, n); }
// Script receives the number 1 or 0, not a boolean, so a strict comparison with true does not
// match.
JS::Value jsb_ckind_result_bool01(JSContext* cx, bool b) { return JS::Int32Value(b ? 1 : 0); }
