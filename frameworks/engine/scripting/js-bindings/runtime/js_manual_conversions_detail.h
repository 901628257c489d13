#pragma once
// Number rules shared by the conversion units (not for the bindings).
#include <js/Conversions.h>
#include <jsapi.h>

#include <cmath>
#include <cstdint>

namespace jsb_conv {

// int32 and double are read directly; anything else goes through the engine's ToNumber.
inline bool toNumber(JSContext* cx, JS::HandleValue v, double* out) {
    if (v.isInt32()) {
        *out = v.toInt32();
        return true;
    }
    if (v.isDouble()) {
        *out = v.toDouble();
        return true;
    }
    double d = 0;
    if (!JS::ToNumber(cx, v, &d)) return false;
    *out = d;
    return true;
}

// Truncation toward zero; NaN, infinities and values outside the int32 range give INT32_MIN.
inline int32_t truncToInt32(double d) {
    if (std::isnan(d)) return INT32_MIN;
    const double t = std::trunc(d);
    if (t < -2147483648.0 || t > 2147483647.0) return INT32_MIN;
    return static_cast<int32_t>(t);
}

// Truncation toward zero to int64, low 32 bits kept; NaN and magnitudes of 2^63 or more give 0.
inline uint32_t truncLow32(double d) {
    if (std::isnan(d)) return 0;
    const double t = std::trunc(d);
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t)));
}

// Single-precision truncation toward zero with the int32 rule above.
inline int32_t truncFloatToInt32(float f) { return truncToInt32(static_cast<double>(f)); }

// Vectors grow as needed; an absurd script length must not reserve gigabytes up front.
inline size_t reserveHint(uint32_t length) { return length < 4096 ? length : 4096; }

// Array elements of the container conversions: `value` must be an object that is an array, of at
// most kJSBMaxArrayElements elements.
bool asArray(JSContext* cx, JS::HandleValue value, JS::MutableHandleObject array, uint32_t* length);

// A number as script sees it: doubles with a canonical NaN.
inline JS::Value numberValue(double d) { return JS::DoubleValue(JS::CanonicalizeNaN(d)); }

}  // namespace jsb_conv
