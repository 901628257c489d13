#pragma once
// Value conversions between script values and native values, used by every binding.
//
// Script to native: jsval_to_<type>(context, value, out) returns true on success and writes
// *out only then (unless a function says otherwise); a plain failure reports nothing (the
// binding reports "Error processing arguments").
// Native to script: <type>_to_jsval(context, value) returns the value, or null when a string or
// object cannot be made. A returned value that holds a string or object is unrooted: root it
// (args.rval(), JS::RootedValue) before anything else can collect.
#include <jsapi.h>

#include <sys/types.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScriptingCore.h"

// GL scalar types used by the GL-facing conversions (the same definitions as the GL headers,
// so either may come first).
typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef void GLvoid;

// One script function bound to a `this` object, shared by the native callbacks that call it.
// Both values stay rooted for the wrapper's lifetime.
class JSFunctionWrapper {
public:
    // `owner` is accepted for the callers' convenience and not used.
    JSFunctionWrapper(JSContext* cx, JS::HandleObject jsthis, JS::HandleValue fval, JS::HandleValue owner);
    JSFunctionWrapper(JSContext* cx, JS::HandleObject jsthis, JS::HandleValue fval);
    ~JSFunctionWrapper();
    JSFunctionWrapper(const JSFunctionWrapper&) = delete;
    JSFunctionWrapper& operator=(const JSFunctionWrapper&) = delete;

    // argv must be rooted by the caller. Returns the engine's success flag; a failure leaves the
    // exception (if any) pending for the caller.
    bool call(unsigned int argc, const JS::Value* argv, JS::MutableHandleValue rval);
    bool callWithValueArray(const JS::HandleValueArray& args, JS::MutableHandleValue rval);

    JSContext* context() const { return _cx; }

private:
    JSContext* _cx;
    std::unique_ptr<JSPersistentRoot<JSObject*>> _jsthis;
    std::unique_ptr<JSPersistentRoot<JS::Value>> _fval;
};

// Temporary UTF-8 copy of a script string. A null context means the runtime's own.
class JSUtf8String {
public:
    explicit JSUtf8String(JSString* str = nullptr, JSContext* cx = nullptr);
    JSUtf8String(JS::HandleValue value, JSContext* cx);
    ~JSUtf8String() = default;
    JSUtf8String(const JSUtf8String&) = delete;
    JSUtf8String& operator=(const JSUtf8String&) = delete;

    // Replaces the text with the string's UTF-8 bytes; returns them (null when encoding failed).
    const char* assign(JSString* str, JSContext* cx = nullptr);
    // A string value: assign(); anything else: no text.
    const char* assignValue(JS::HandleValue value, JSContext* cx = nullptr);
    // Never null: no text reads as "".
    const char* c_str() const { return _text ? _text.get() : ""; }
    bool hasText() const { return static_cast<bool>(_text); }

private:
    JS::UniqueChars _text;
};

// Script to native: numbers.
bool jsval_to_int32_t(JSContext* cx, JS::HandleValue vp, int32_t* ret);
bool jsval_to_signed_int(JSContext* cx, JS::HandleValue vp, int* ret);
bool jsval_to_GLuint(JSContext* cx, JS::HandleValue vp, GLuint* ret);
bool jsval_to_uint32_t(JSContext* cx, JS::HandleValue vp, uint32_t* ret);
bool jsval_to_uint16_t(JSContext* cx, JS::HandleValue vp, uint16_t* ret);
bool jsval_to_unsigned_short(JSContext* cx, JS::HandleValue vp, unsigned short* ret);
// Both write 0 on failure.
bool jsval_to_ssize_t(JSContext* cx, JS::HandleValue vp, ssize_t* ret);
bool jsval_to_size_t(JSContext* cx, JS::HandleValue vp, size_t* ret);
// A native address carried as a number: an integer from 0 to 2^53 (every user-space address
// of the target fits); anything else fails and leaves *ret untouched.
bool jsval_to_native_pointer(JSContext* cx, JS::HandleValue vp, void** ret);
// Raw 32-bit payload, never fails: int32 -> its bits, double -> the low 32 bits of its
// IEEE-754 encoding, booleans -> 1/0, null/undefined -> 0, a string -> a hash of its
// characters (equal strings give equal values), an object -> its identity hash (stable across
// collections for the object's life), anything else -> 0.
bool jsval_to_uintptr_t(JSContext* cx, JS::HandleValue vp, uintptr_t* ret);
bool jsval_to_raw_payload(JSContext* cx, JS::HandleValue vp, uint32_t* ret);
// Decimal text of the value parsed as a signed 64-bit integer (exact beyond 2^53).
bool jsval_to_long_long(JSContext* cx, JS::HandleValue vp, long long* ret);

// Script to native: strings and containers.
bool jsval_to_string(JSContext* cx, JS::HandleValue vp, std::string* ret);
// The text lives until the current autorelease pool drains (end of frame): use it within
// the native call, never store it.
bool jsval_to_charptr(JSContext* cx, JS::HandleValue vp, const char** ret);
bool jsval_to_float_vector(JSContext* cx, JS::HandleValue vp, std::vector<float>* ret);
bool jsval_to_int_vector(JSContext* cx, JS::HandleValue vp, std::vector<int>* ret);
bool jsval_to_string_vector_strict(JSContext* cx, JS::HandleValue vp, std::vector<std::string>* ret);
bool jsval_to_string_map(JSContext* cx, JS::HandleValue vp, std::map<std::string, std::string>* ret);

// Typed arrays (GL bindings). Scalar type numbering: Int8 0, Uint8 1, Int16 2, Uint16 3,
// Int32 4, Uint32 5, Float32 6.
//
// The data pointer of a typed array or view points into the script engine's storage: use it
// before anything that can run script or collect (take the data argument last).
bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, GLvoid** data);
// A plain array of numbers is accepted for Int32, Uint32 and Float32: its elements are
// converted as the matching typed array would store them into storage that lives until the
// current autorelease pool drains, and count receives the element count.
bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, GLvoid** data,
                                     int expectedType);

// Native to script.
JS::Value int32_t_to_jsval(JSContext* cx, int32_t number);
JS::Value ssize_t_to_jsval(JSContext* cx, ssize_t number);
JS::Value signed_long_to_jsval(JSContext* cx, long number);
JS::Value uint32_t_to_jsval(JSContext* cx, uint32_t number);
JS::Value unsigned_long_to_jsval(JSContext* cx, unsigned long number);
JS::Value size_t_to_jsval(JSContext* cx, size_t number);
JS::Value unsigned_short_to_jsval(JSContext* cx, unsigned short number);
// The address as a number; null when it is above 2^53.
JS::Value native_pointer_to_jsval(JSContext* cx, void* ptr);
JS::Value long_long_to_decimal_jsval(JSContext* cx, long long number);
// length -1: up to the NUL. Null text, invalid UTF-8 or a failed creation gives null.
JS::Value charptr_to_jsval(JSContext* cx, const char* str, int length = -1);
JS::Value cstr_to_jsval(JSContext* cx, const char* str);
JS::Value string_to_jsval(JSContext* cx, const std::string& str);
JS::Value float_vector_to_jsval(JSContext* cx, const std::vector<float>& v);
JS::Value int_vector_to_jsval(JSContext* cx, const std::vector<int>& v);
JS::Value string_vector_to_jsval(JSContext* cx, const std::vector<std::string>& v);
JS::Value string_map_to_jsval(JSContext* cx, const std::map<std::string, std::string>& v);

#include "js_manual_conversions_geometry.h"
#include "js_manual_conversions_values.h"
