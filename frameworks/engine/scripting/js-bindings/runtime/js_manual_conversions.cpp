/*
 * Converts values both ways between script values and native numbers, strings, containers and GL
 * data, and supplies the holders for rooted script functions and temporary UTF-8 text. On the way
 * in, the narrower integer converters build on the int32 and uint32 ones, and the vector
 * converters go through asArray for the object and its length before they read elements. Results
 * that must outlive the call sit in Ref-derived holders which the autorelease pool frees. On the
 * way out, wide integers pass through two helpers that choose int32 or double, while text ends in
 * charptr_to_jsval, which the string, vector and map converters reuse. Element and property reads
 * can run getters or collect, so objects stay in rooted locals across them.
 */
#include "js_manual_conversions.h"

#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/ScalarType.h>
#include <js/String.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/AutoreleasePool.h"
#include "base/Ref.h"
#include "base/StringUtils.h"
#include "js_manual_conversions_detail.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"

using jsb_conv::asArray;
using jsb_conv::numberValue;
using jsb_conv::reserveHint;
using jsb_conv::toNumber;
using jsb_conv::truncLow32;
using jsb_conv::truncToInt32;

namespace {

// The fallback can itself be null, so JSUtf8String::assign checks the result before it uses it.
JSContext* runtimeContext(JSContext* cx) { return cx ? cx : ScriptingCore::instance()->scriptContext(); }

// Keeps the text handed out by jsval_to_charptr until the autorelease pool drains.
class StringRef : public engine::Ref {
public:
    static StringRef* create() {
        auto* ref = new (std::nothrow) StringRef();
        if (!ref) return nullptr;
        if (!ref->init()) {
            delete ref;
            return nullptr;
        }
        // Handing the object to the pool comes last: the failure path above deletes it directly,
        // which would leave the pool with a dangling pointer had it been registered first.
        ref->autorelease();
        return ref;
    }
    ~StringRef() override = default;
    virtual bool init() { return true; }

    std::string data;

private:
    StringRef() = default;
};

// Storage for the converted elements of a plain array handed to GL; released with the
// autorelease pool at the end of the frame.
class FrameBufferRef : public engine::Ref {
public:
    // Uses non-throwing allocation for both the holder and its bytes, so the caller sees a null
    // result instead of an exception.
    static FrameBufferRef* create(size_t bytes) {
        auto* ref = new (std::nothrow) FrameBufferRef();
        if (!ref) return nullptr;
        // A request for 0 bytes still allocates one, so a non-null holder has a buffer of its own.
        ref->_bytes.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
        if (!ref->_bytes) {
            delete ref;
            return nullptr;
        }
        // Registered with the pool only once the bytes exist, because the branch above deletes the
        // holder itself.
        ref->autorelease();
        return ref;
    }
    unsigned char* bytes() { return _bytes.get(); }

private:
    FrameBufferRef() = default;
    std::unique_ptr<unsigned char[]> _bytes;
};

// Vectors grow as needed; an absurd script length must not reserve gigabytes up front.

}  // namespace

// Accepts real arrays only: typed arrays and array-like objects with a length property are
// refused. The array handle is set last, after the length has been read, so it stays as it was
// when anything fails.
bool jsb_conv::asArray(JSContext* cx, JS::HandleValue value, JS::MutableHandleObject array, uint32_t* length) {
    if (!value.isObject()) return false;
    JS::RootedObject obj(cx, &value.toObject());
    bool isArray = false;
    // A false return means the test itself failed and a false isArray means an ordinary non-array;
    // callers get the same answer for both.
    if (!JS::IsArrayObject(cx, obj, &isArray) || !isArray) return false;
    if (!jsb_array_length(cx, obj, length)) return false;
    array.set(obj);
    return true;
}

namespace {

// FNV-1a over the UTF-16 code units, so a string hashes the same whatever its storage.
uint32_t hashStringChars(JSContext* cx, JSString* str) {
    JS::RootedString rooted(cx, str);
    // A string built by concatenation may be stored in pieces. Flattening it can allocate, so it
    // has to happen before the no-collection scope below begins.
    JSLinearString* linear = JS_EnsureLinearString(cx, rooted);
    if (!linear) {
        JS_ClearPendingException(cx);
        return 0;
    }
    uint32_t hash = 2166136261u;
    // Mixes the low byte and then the high byte of a unit. A Latin-1 character widens to a unit
    // with a zero high byte, so 'a' contributes 0x61 and 0x00 whether the string is stored in
    // one-byte or two-byte form.
    auto mix = [&hash](char16_t unit) {
        hash = (hash ^ (unit & 0xFF)) * 16777619u;
        hash = (hash ^ (unit >> 8)) * 16777619u;
    };
    // The character pointers below point into the string's own storage, so no collection may
    // happen while they are being read.
    JS::AutoCheckCannotGC nogc;
    size_t length = 0;
    if (JS::StringHasLatin1Chars(rooted)) {
        const JS::Latin1Char* chars = JS_GetLatin1StringCharsAndLength(cx, nogc, rooted, &length);
        if (!chars) return 0;
        for (size_t i = 0; i < length; ++i) mix(chars[i]);
    } else {
        const char16_t* chars = JS_GetTwoByteStringCharsAndLength(cx, nogc, rooted, &length);
        if (!chars) return 0;
        for (size_t i = 0; i < length; ++i) mix(chars[i]);
    }
    return hash;
}

// The whole UTF-8 text of a string, embedded NULs included (lone surrogates become U+FFFD).
bool stringToUtf8(JSContext* cx, JSString* str, std::string* out) {
    JS::RootedString rooted(cx, str);
    JSLinearString* linear = JS_EnsureLinearString(cx, rooted);
    if (!linear) return false;
    // Measures first, then encodes into a buffer of that size: 'é' is one UTF-16 unit but needs
    // two bytes. The final resize keeps just the bytes written, and the swap replaces the caller's
    // text only after everything has succeeded.
    std::string text(JS::GetDeflatedUTF8StringLength(linear), '\0');
    const size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(text.data(), text.size()));
    text.resize(written);
    out->swap(text);
    return true;
}

// Reduces a value to 32 bits according to how it is stored, not what it equals. The int32 1 gives
// 1, but 1.5 stored as a double has the bits 0x3FF8000000000000 and gives 0. Different values may
// therefore share a payload, and a failed hash also gives 0.
uint32_t rawPayload(JSContext* cx, JS::HandleValue v) {
    if (v.isInt32()) return static_cast<uint32_t>(v.toInt32());
    if (v.isDouble()) {
        const double d = v.toDouble();
        uint64_t bits;
        // Copying the bytes reads the encoding without breaking the aliasing rules that a pointer
        // cast would.
        std::memcpy(&bits, &d, sizeof bits);
        return static_cast<uint32_t>(bits);
    }
    if (v.isBoolean()) return v.toBoolean() ? 1 : 0;
    if (v.isString()) return hashStringChars(cx, v.toString());
    if (v.isObject()) {
        // Identity hash: survives the collector moving the object.
        JSObject* obj = &v.toObject();
        // The identity hash is created on first use, which can fail, so it must be ensured before
        // hash() asks for it.
        if (!js::MovableCellHasher<JSObject*>::ensureHash(obj)) {
            JS_ClearPendingException(cx);
            return 0;
        }
        return js::MovableCellHasher<JSObject*>::hash(obj);
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// JSFunctionWrapper

JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JS::HandleObject jsthis, JS::HandleValue fval,
                                     JS::HandleValue /*owner*/)
    : JSFunctionWrapper(cx, jsthis, fval) {}

// The roots keep the function and its this object alive and are updated if the collector moves
// them, so the wrapper can be called long after the script frame that supplied them has ended.
JSFunctionWrapper::JSFunctionWrapper(JSContext* cx, JS::HandleObject jsthis, JS::HandleValue fval)
    : _cx(cx),
      _jsthis(std::make_unique<JSPersistentRoot<JSObject*>>(cx, jsthis)),
      _fval(std::make_unique<JSPersistentRoot<JS::Value>>(cx, fval)) {}

// Destroying the two owned roots lets the collector reclaim the function and the this object once
// nothing else refers to them.
JSFunctionWrapper::~JSFunctionWrapper() = default;

// Views argv in place without copying or rooting it, which is why the values must already be
// visible to the collector.
bool JSFunctionWrapper::call(unsigned int argc, const JS::Value* argv, JS::MutableHandleValue rval) {
    return callWithValueArray(JS::HandleValueArray::fromMarkedLocation(argc, argv), rval);
}

bool JSFunctionWrapper::callWithValueArray(const JS::HandleValueArray& args, JS::MutableHandleValue rval) {
    return JS_CallFunctionValue(_cx, *_jsthis, *_fval, args, rval);
}

// ---------------------------------------------------------------------------------------------
// JSUtf8String

JSUtf8String::JSUtf8String(JSString* str, JSContext* cx) {
    // A null string leaves the object without text, so hasText() is false and c_str() reads as
    // empty.
    if (str) assign(str, cx);
}

// No conversion takes place here: the number 5 yields no text, not "5".
JSUtf8String::JSUtf8String(JS::HandleValue value, JSContext* cx) { assignValue(value, cx); }

const char* JSUtf8String::assign(JSString* str, JSContext* cx) {
    // The old text goes first, so a null string, a missing context or a failed encoding can't
    // leave the previous result behind. Pointers returned earlier become invalid at this point.
    _text.reset();
    if (!str) return nullptr;
    cx = runtimeContext(cx);
    if (!cx) return nullptr;
    // Encoding can allocate and so collect; the root keeps the string valid meanwhile.
    JS::RootedString rooted(cx, str);
    _text = JS_EncodeStringToUTF8(cx, rooted);
    return _text.get();
}

const char* JSUtf8String::assignValue(JS::HandleValue value, JSContext* cx) {
    if (value.isString()) return assign(value.toString(), cx);
    _text.reset();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Script to native: numbers

bool jsval_to_int32_t(JSContext* cx, JS::HandleValue vp, int32_t* ret) {
    double d;
    // NaN has no integer meaning here and counts as a failed conversion, leaving *ret untouched.
    if (!toNumber(cx, vp, &d) || std::isnan(d)) return false;
    *ret = truncToInt32(d);
    return true;
}

bool jsval_to_signed_int(JSContext* cx, JS::HandleValue vp, int* ret) {
    // The local takes the result first, so the caller's variable changes only on success.
    int32_t v;
    if (!jsval_to_int32_t(cx, vp, &v)) return false;
    *ret = v;
    return true;
}

bool jsval_to_GLuint(JSContext* cx, JS::HandleValue vp, GLuint* ret) {
    // Reinterprets the signed result modulo 2^32: an int32 of -1 becomes 4294967295.
    int32_t v;
    if (!jsval_to_int32_t(cx, vp, &v)) return false;
    *ret = static_cast<GLuint>(v);
    return true;
}

bool jsval_to_uint32_t(JSContext* cx, JS::HandleValue vp, uint32_t* ret) {
    double d;
    // Works from the double itself instead of the int32 converter, with the same refusal of NaN.
    if (!toNumber(cx, vp, &d) || std::isnan(d)) return false;
    *ret = truncLow32(d);
    return true;
}

bool jsval_to_uint16_t(JSContext* cx, JS::HandleValue vp, uint16_t* ret) {
    // Keeps the low 16 bits of the int32 result, so 65537 becomes 1 and -1 becomes 65535. No range
    // error is raised.
    int32_t v;
    if (!jsval_to_int32_t(cx, vp, &v)) return false;
    *ret = static_cast<uint16_t>(static_cast<uint32_t>(v));
    return true;
}

bool jsval_to_unsigned_short(JSContext* cx, JS::HandleValue vp, unsigned short* ret) {
    uint16_t v;
    if (!jsval_to_uint16_t(cx, vp, &v)) return false;
    *ret = v;
    return true;
}

bool jsval_to_ssize_t(JSContext* cx, JS::HandleValue vp, ssize_t* ret) {
    // Starts at 0 and is stored whatever the outcome, so *ret is defined even when the conversion
    // fails. The value passes through int32 however wide ssize_t is.
    int32_t v = 0;
    const bool ok = jsval_to_int32_t(cx, vp, &v);
    *ret = v;
    return ok;
}

bool jsval_to_size_t(JSContext* cx, JS::HandleValue vp, size_t* ret) {
    // The same pattern as the signed version, but through uint32, so the result fits in 32 bits
    // even where size_t has 64.
    uint32_t v = 0;
    const bool ok = jsval_to_uint32_t(cx, vp, &v);
    *ret = v;
    return ok;
}

namespace {
// Largest integer a double holds exactly; every user-space address of the target is below it.
constexpr double kMaxExactAddress = 9007199254740992.0;  // 2^53
}  // namespace

bool jsval_to_native_pointer(JSContext* cx, JS::HandleValue vp, void** ret) {
    double d;
    if (!toNumber(cx, vp, &d) || std::isnan(d)) return false;
    // Rejects negatives, fractions such as 4096.5 and anything above the limit, infinity included.
    // These tests must precede the cast, because converting an out-of-range double to an integer
    // is undefined.
    if (d < 0 || d > kMaxExactAddress || std::trunc(d) != d) return false;
    *ret = reinterpret_cast<void*>(static_cast<uintptr_t>(d));
    return true;
}

// Despite the output type, this yields the 32-bit payload widened with zeros, not an address;
// jsval_to_native_pointer is the one that reads addresses.
bool jsval_to_uintptr_t(JSContext* cx, JS::HandleValue vp, uintptr_t* ret) {
    *ret = rawPayload(cx, vp);
    return true;
}

bool jsval_to_raw_payload(JSContext* cx, JS::HandleValue vp, uint32_t* ret) {
    if (!ret) return false;
    *ret = rawPayload(cx, vp);
    return true;
}

bool jsval_to_long_long(JSContext* cx, JS::HandleValue vp, long long* ret) {
    // Going through text preserves digits that a double would round: the string "9007199254740993"
    // arrives intact. "12abc" gives 12, and text with no leading digits gives 0 and still
    // succeeds. An object is converted by its own toString, which may run script.
    JS::RootedString str(cx, vp.isString() ? vp.toString() : JS::ToString(cx, vp));
    JSB_PRECONDITION2(str, cx, false, "Error converting value to string");
    JS::UniqueChars text = JS_EncodeStringToUTF8(cx, str);
    JSB_PRECONDITION2(text, cx, false, "Error encoding string");
    // Leading white space, optional sign, digits up to the first non-digit; saturates.
    long long value = std::strtoll(text.get(), nullptr, 10);
    *ret = value;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Script to native: strings and containers

bool jsval_to_string(JSContext* cx, JS::HandleValue vp, std::string* ret) {
    // Null and undefined count as an empty string and succeed, unlike in jsval_to_charptr, where
    // they become the words "null" and "undefined".
    if (vp.isNullOrUndefined()) {
        ret->clear();
        return true;
    }
    JS::RootedString str(cx);
    if (vp.isString()) {
        str = vp.toString();
    } else if (vp.isNumber() || vp.isBoolean()) {
        str = JS::ToString(cx, vp);
        if (!str) return false;
    } else {
        // Objects and symbols are refused instead of being converted, so no script toString runs
        // from here.
        return false;
    }
    return stringToUtf8(cx, str, ret);
}

bool jsval_to_charptr(JSContext* cx, JS::HandleValue vp, const char** ret) {
    JS::RootedString str(cx, vp.isString() ? vp.toString() : JS::ToString(cx, vp));
    JSB_PRECONDITION2(str, cx, false, "invalid string");
    // This copy dies when the function returns, so its text is moved into a pooled holder and the
    // caller receives a pointer into that. The copy stops at the first NUL, as fits a C string.
    JSUtf8String utf8(str, cx);
    StringRef* holder = StringRef::create();
    if (!holder) return false;
    holder->data = utf8.c_str();
    *ret = holder->data.c_str();
    return true;
}

// Appends to whatever the vector already holds. A failure part-way leaves the elements added so
// far, so callers should ignore the contents when this returns false.
bool jsval_to_float_vector(JSContext* cx, JS::HandleValue vp, std::vector<float>* ret) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!asArray(cx, vp, &array, &length)) return false;
    ret->reserve(ret->size() + reserveHint(length));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        // A throwing getter fails the conversion rather than succeed with an exception pending.
        if (!JS_GetElement(cx, array, i, &element)) return false;
        // There is no coercion: the string "1" fails, and so does a hole in the array, which
        // normally reads as undefined.
        if (!element.isNumber()) {
            JS_ReportErrorUTF8(cx, "not supported type in array");
            return false;
        }
        ret->push_back(static_cast<float>(element.toNumber()));
    }
    return true;
}

// Appends in the same way as the float version, but converts each number with truncToInt32.
bool jsval_to_int_vector(JSContext* cx, JS::HandleValue vp, std::vector<int>* ret) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!asArray(cx, vp, &array, &length)) return false;
    ret->reserve(ret->size() + reserveHint(length));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) return false;
        if (!element.isNumber()) {
            JS_ReportErrorUTF8(cx, "not supported type in array");
            return false;
        }
        ret->push_back(truncToInt32(element.toNumber()));
    }
    return true;
}

bool jsval_to_string_vector_strict(JSContext* cx, JS::HandleValue vp, std::vector<std::string>* ret) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!asArray(cx, vp, &array, &length)) return false;
    ret->reserve(ret->size() + reserveHint(length));
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) return false;
        // Strict means that a number or null among the elements fails the whole conversion instead
        // of being turned into text.
        if (!element.isString()) {
            JS_ReportErrorUTF8(cx, "not supported type in array");
            return false;
        }
        std::string text;
        if (!stringToUtf8(cx, element.toString(), &text)) return false;
        ret->push_back(std::move(text));
    }
    return true;
}

// Adds to the map, overwriting entries with the same key. Unsuitable properties are skipped, not
// treated as errors: {a: "x", 1: "y", b: 2} adds only a. Null and undefined add nothing and
// succeed.
bool jsval_to_string_map(JSContext* cx, JS::HandleValue vp, std::map<std::string, std::string>* ret) {
    if (vp.isNullOrUndefined()) return true;
    if (!vp.isObject()) return false;
    JS::RootedObject obj(cx, &vp.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, obj, &ids)) return false;
    JS::RootedId id(cx);
    JS::RootedValue key(cx), value(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        id = ids[i];
        if (!id.isString()) continue;  // integer-named and symbol properties
        if (!JS_IdToValue(cx, id, &key)) return false;
        // The read may run a getter, and an exception thrown there ends the conversion; entries
        // added earlier remain in the map.
        if (!JS_GetPropertyById(cx, obj, id, &value)) return false;
        if (!value.isString()) continue;
        std::string name, text;
        if (!stringToUtf8(cx, key.toString(), &name) || !stringToUtf8(cx, value.toString(), &text)) return false;
        (*ret)[std::move(name)] = std::move(text);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Typed arrays

bool JSB_get_arraybufferview_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, GLvoid** data) {
    JS::RootedObject obj(cx);
    const bool converted = JS_ValueToObject(cx, vp, &obj);
    // Both tests are needed: for null or undefined the conversion can succeed and still produce no
    // object.
    JSB_PRECONDITION2(converted && obj, cx, false, "Error converting value to object");
    JSB_PRECONDITION2(JS_IsArrayBufferViewObject(obj), cx, false, "Not an ArrayBufferView object");
    const size_t bytes = JS_GetArrayBufferViewByteLength(obj);
    // Views above 2 GiB cannot be given to GL as a GLsizei.
    JSB_PRECONDITION2(bytes <= static_cast<size_t>(INT32_MAX), cx, false, "Not an ArrayBufferView object");
    // Small views can keep their data inside the object, which the collector may move, so the
    // pointer is taken with collection ruled out.
    JS::AutoCheckCannotGC nogc;
    bool isShared = false;
    *data = JS_GetArrayBufferViewData(obj, &isShared, nogc);
    *count = static_cast<GLsizei>(bytes);
    return true;
}

bool JSB_jsval_typedarray_to_dataptr(JSContext* cx, JS::HandleValue vp, GLsizei* count, GLvoid** data,
                                     int expectedType) {
    JS::RootedObject obj(cx);
    const bool converted = JS_ValueToObject(cx, vp, &obj);
    JSB_PRECONDITION2(converted && obj, cx, false, "Error converting value to object");

    if (JS_IsTypedArrayObject(obj)) {
        // This is an element count, not bytes, and is capped at INT32_MAX to fit a GLsizei.
        const size_t length = JS_GetTypedArrayLength(obj);
        *count = static_cast<GLsizei>(std::min<size_t>(length, INT32_MAX));
        const int type = static_cast<int>(JS_GetArrayBufferViewType(obj));
        // The match is exact: an Int8Array is refused where Uint8 is expected, although both have
        // one-byte elements.
        JSB_PRECONDITION2(type == expectedType, cx, false, "TypedArray type different than expected type");
        // Float64, clamped Uint8 and the BigInt kinds are refused even when the caller expects
        // that very type.
        const bool supported = type == js::Scalar::Int8 || type == js::Scalar::Uint8 || type == js::Scalar::Int16 ||
                               type == js::Scalar::Uint16 || type == js::Scalar::Int32 || type == js::Scalar::Uint32 ||
                               type == js::Scalar::Float32;
        JSB_PRECONDITION2(supported, cx, false, "Unsupported typedarray type");
        JS::AutoCheckCannotGC nogc;
        bool isShared = false;
        *data = JS_GetArrayBufferViewData(obj, &isShared, nogc);
        return true;
    }

    bool isArray = false;
    if (!JS::IsArrayObject(cx, obj, &isArray)) return false;
    JSB_PRECONDITION2(isArray, cx, false, "Object shall be a TypedArray or Sequence");

    uint32_t length = 0;
    if (!jsb_array_length(cx, obj, &length)) return false;
    if (length == 0) return true;
    // The copying code below stores four bytes per element, so only the four-byte types can be
    // built from a plain array.
    const bool supported =
        expectedType == js::Scalar::Int32 || expectedType == js::Scalar::Uint32 || expectedType == js::Scalar::Float32;
    JSB_PRECONDITION2(supported, cx, false, "Unsupported typedarray type");
    // Keeps the byte size within INT32_MAX, which allows at most 536870911 elements; the i * 4
    // offsets in the loop then cannot wrap.
    JSB_PRECONDITION2(length <= static_cast<uint32_t>(INT32_MAX) / 4, cx, false, "Unsupported typedarray type");

    // Each element is stored as the matching typed array would store it; the storage lives
    // until the autorelease pool drains at the end of the frame.
    FrameBufferRef* storage = FrameBufferRef::create(static_cast<size_t>(length) * 4);
    if (!storage) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    unsigned char* out = storage->bytes();
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        double d;
        // Either call may run script, which is harmless to the output because it lies in native
        // memory the collector does not move. On failure, count and data are left unset and the
        // pool frees the storage.
        if (!JS_GetElement(cx, obj, i, &element) || !toNumber(cx, element, &d)) return false;
        if (expectedType == js::Scalar::Float32) {
            const float f = static_cast<float>(d);
            std::memcpy(out + i * 4, &f, 4);
        } else if (expectedType == js::Scalar::Int32) {
            // Wraps modulo 2^32 as an Int32Array would: 4294967295 is stored as -1, and NaN as 0.
            // Unlike the scalar converters, NaN is not refused.
            const int32_t v = JS::ToInt32(d);
            std::memcpy(out + i * 4, &v, 4);
        } else {
            // The unsigned counterpart: -1 is stored as 4294967295.
            const uint32_t v = JS::ToUint32(d);
            std::memcpy(out + i * 4, &v, 4);
        }
    }
    *count = static_cast<GLsizei>(length);
    *data = out;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Native to script

JS::Value int32_t_to_jsval(JSContext* cx, int32_t number) { return JS::Int32Value(number); }

namespace {
// Uses the int32 form when the number fits and a double otherwise, so 2147483648 becomes a double.
// Beyond 2^53 in magnitude a double cannot hold every integer: 9007199254740993 becomes
// 9007199254740992.
JS::Value signedToJsval(int64_t n) {
    if (n >= INT32_MIN && n <= INT32_MAX) return JS::Int32Value(static_cast<int32_t>(n));
    return numberValue(static_cast<double>(n));
}
// The comparison is made unsigned, so 4294967295 goes out as a double with that value and never as
// -1.
JS::Value unsignedToJsval(uint64_t n) {
    if (n <= static_cast<uint64_t>(INT32_MAX)) return JS::Int32Value(static_cast<int32_t>(n));
    return numberValue(static_cast<double>(n));
}
}  // namespace

JS::Value ssize_t_to_jsval(JSContext* cx, ssize_t number) { return signedToJsval(number); }
JS::Value signed_long_to_jsval(JSContext* cx, long number) { return signedToJsval(number); }
JS::Value uint32_t_to_jsval(JSContext* cx, uint32_t number) { return unsignedToJsval(number); }
JS::Value unsigned_long_to_jsval(JSContext* cx, unsigned long number) { return unsignedToJsval(number); }
JS::Value size_t_to_jsval(JSContext* cx, size_t number) { return unsignedToJsval(number); }
JS::Value unsigned_short_to_jsval(JSContext* cx, unsigned short number) { return JS::Int32Value(number); }

JS::Value native_pointer_to_jsval(JSContext* cx, void* ptr) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    // The bound matches jsval_to_native_pointer, so an address that gets out can be read back
    // unchanged. A null pointer gives the number 0, not script null.
    if (address > (uintptr_t{1} << 53)) return JS::NullValue();
    return unsignedToJsval(address);
}

// Produces decimal text instead of a number so that no digit is lost; jsval_to_long_long reads it
// back exactly. The longest result, for the smallest value, has 20 characters and fits easily.
JS::Value long_long_to_decimal_jsval(JSContext* cx, long long number) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%lld", number);
    return charptr_to_jsval(cx, buffer);
}

JS::Value charptr_to_jsval(JSContext* cx, const char* str, int length) {
    if (!str) return JS::NullValue();
    // Any negative length means NUL-terminated. An explicit length lets embedded NULs through.
    const size_t size = length < 0 ? std::strlen(str) : static_cast<size_t>(length);
    // Empty input is answered here because the check below treats an empty conversion result as
    // failure.
    if (size == 0) return JS_GetEmptyStringValue(cx);
    std::u16string utf16;
    if (!engine::StringUtils::UTF8ToUTF16(str, size, utf16) || utf16.empty()) return JS::NullValue();
    // The length is in UTF-16 units, not bytes, and the characters are copied, so the local buffer
    // may go out of scope.
    JSString* result = JS_NewUCStringCopyN(cx, utf16.data(), utf16.size());
    return result ? JS::StringValue(result) : JS::NullValue();
}

JS::Value cstr_to_jsval(JSContext* cx, const char* str) { return charptr_to_jsval(cx, str, -1); }

JS::Value string_to_jsval(JSContext* cx, const std::string& str) {
    // A larger size would not fit the int parameter and could turn negative, which
    // charptr_to_jsval would take as a request to search for the NUL.
    if (str.size() > static_cast<size_t>(INT32_MAX)) return JS::NullValue();
    return charptr_to_jsval(cx, str.data(), static_cast<int>(str.size()));
}

namespace {
// Shared by the vector converters, with convert turning one element into a script value. The array
// is rooted because converting a string allocates, and each new value goes straight into a rooted
// local before the store, which can allocate too.
template <typename T, typename Convert>
JS::Value vectorToJsval(JSContext* cx, const std::vector<T>& v, Convert convert) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, v.size()));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (size_t i = 0; i < v.size(); ++i) {
        element = convert(v[i]);
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), element)) break;
    }
    return JS::ObjectValue(*array);
}
}  // namespace

JS::Value float_vector_to_jsval(JSContext* cx, const std::vector<float>& v) {
    // A float widens to double exactly, so 0.1f appears in script as 0.10000000149011612.
    return vectorToJsval(cx, v, [](float f) { return numberValue(f); });
}

JS::Value int_vector_to_jsval(JSContext* cx, const std::vector<int>& v) {
    return vectorToJsval(cx, v, [](int n) { return JS::Int32Value(n); });
}

JS::Value string_vector_to_jsval(JSContext* cx, const std::vector<std::string>& v) {
    // An element that is not valid UTF-8 becomes null in the array, so the later elements keep
    // their indexes.
    return vectorToJsval(cx, v, [cx](const std::string& s) { return string_to_jsval(cx, s); });
}

// Entries with an empty or undecodable key are left out, while a value that cannot be decoded is
// stored as null under its key.
JS::Value string_map_to_jsval(JSContext* cx, const std::map<std::string, std::string>& v) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue value(cx);
    for (const auto& entry : v) {
        if (entry.first.empty()) continue;
        std::u16string name;
        if (!engine::StringUtils::UTF8ToUTF16(entry.first, name)) continue;  // not a valid key
        value = string_to_jsval(cx, entry.second);
        if (!JS_SetUCProperty(cx, obj, name.data(), name.size(), value)) break;
    }
    return JS::ObjectValue(*obj);
}
