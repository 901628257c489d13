#pragma once
// Argument and result kinds of the C-style function bindings (free functions over handles, GL
// names and plain values). The generator names a kind per parameter; each kind has one
// conversion here. Modules with kinds of their own (vectors of a physics library...) declare
// them in their module file and provide jsb_ckind_arg_<kind> / jsb_ckind_result_<kind>.
#include <jsapi.h>

#include <cstdint>

#include "js_manual_conversions.h"

// A view on an ArrayBufferView's storage, handed to the C function without a copy.
struct JSBView {
    GLvoid* data = nullptr;
    GLsizei size = 0;  // in bytes
};

// The storage of a typed array of one element type, without a copy.
struct JSBTypedData {
    GLvoid* data = nullptr;
    GLsizei count = 0;  // in elements
};

bool jsb_ckind_arg_handle(JSContext* cx, JS::HandleValue v, void** out);
bool jsb_ckind_arg_number(JSContext* cx, JS::HandleValue v, float* out);  // NaN passes
bool jsb_ckind_arg_float(JSContext* cx, JS::HandleValue v, float* out);   // NaN fails
bool jsb_ckind_arg_int(JSContext* cx, JS::HandleValue v, int32_t* out);
bool jsb_ckind_arg_uint(JSContext* cx, JS::HandleValue v, uint32_t* out);
bool jsb_ckind_arg_flag(JSContext* cx, JS::HandleValue v, uint16_t* out);
bool jsb_ckind_arg_word(JSContext* cx, JS::HandleValue v, uintptr_t* out);
bool jsb_ckind_arg_string(JSContext* cx, JS::HandleValue v, const char** out);
bool jsb_ckind_arg_view(JSContext* cx, JS::HandleValue v, JSBView* out);
bool jsb_ckind_arg_f32array(JSContext* cx, JS::HandleValue v, JSBTypedData* out);
bool jsb_ckind_arg_i32array(JSContext* cx, JS::HandleValue v, JSBTypedData* out);
bool jsb_ckind_arg_offset(JSContext* cx, JS::HandleValue v, int32_t* out);

JS::Value jsb_ckind_result_handle(JSContext* cx, const void* p);
JS::Value jsb_ckind_result_number(JSContext* cx, double d);
JS::Value jsb_ckind_result_int(JSContext* cx, int32_t n);
JS::Value jsb_ckind_result_uint(JSContext* cx, uint32_t n);
JS::Value jsb_ckind_result_bool01(JSContext* cx, bool b);
