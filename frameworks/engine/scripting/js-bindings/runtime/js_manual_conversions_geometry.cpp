/*
 * Converts between script objects with named numeric properties and the engine's vectors, colours,
 * matrices and vertex records. On the way in, readNumbers fetches the listed properties, turns
 * them into doubles and leaves each converter to apply its own NaN, wrapping or scaling rule
 * before it writes *ret. Composite records fetch their parts first and pass each one to the
 * converter for a simple record, building the result in locals. On the way out, makeObject defines
 * the same names on a new plain object, while matrices and point lists become arrays. No state is
 * kept between calls.
 */
#include "js_manual_conversions.h"

#include <js/Array.h>
#include <js/PropertyAndElement.h>
#include <js/PropertyDescriptor.h>
#include <js/ValueArray.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "js_manual_conversions_detail.h"
#include "jsb_report.h"

using jsb_conv::asArray;
using jsb_conv::numberValue;
using jsb_conv::reserveHint;
using jsb_conv::toNumber;
using jsb_conv::truncLow32;
using jsb_conv::truncToInt32;

namespace {

// Tests the type without boxing: a number, a string or null fails here with no exception raised,
// where JS_ValueToObject would wrap the first two.
bool asObject(JS::HandleValue v, JS::MutableHandleObject obj) {
    if (!v.isObject()) return false;
    obj.set(&v.toObject());
    return true;
}

// Reads every property first, then converts each with ToNumber, both in the listed order.
template <size_t N>
bool readNumbers(JSContext* cx, JS::HandleObject obj, const char* const (&names)[N], double (&out)[N]) {
    // Rooted because a getter run by a later read, or a valueOf run by ToNumber, can trigger a
    // garbage collection while earlier values are still needed.
    JS::RootedValueArray<N> values(cx);
    for (size_t i = 0; i < N; ++i)
        if (!JS_GetProperty(cx, obj, names[i], values[i])) return false;
    // Starts only after all reads are done, so a valueOf that changes the object cannot alter the
    // values already taken. A failure here can leave out partly filled; callers therefore pass a
    // local array and write their result afterwards.
    for (size_t i = 0; i < N; ++i)
        if (!toNumber(cx, values[i], &out[i])) return false;
    return true;
}

// Entry for values not yet known to be objects. A non-object fails before any property is read and
// without an exception.
template <size_t N>
bool readNumbers(JSContext* cx, JS::HandleValue v, const char* const (&names)[N], double (&out)[N]) {
    JS::RootedObject obj(cx);
    return asObject(v, &obj) && readNumbers(cx, obj, names, out);
}

// A missing property reads as undefined, which ToNumber turns into NaN, so this test also makes
// the strict converters refuse {x: 1} when y is wanted. Infinities pass.
template <size_t N>
bool anyNaN(const double (&d)[N]) {
    return std::any_of(d, d + N, [](double x) { return std::isnan(x); });
}

// Fetches the parts of a composite record unconverted, so the set of parts is fixed before a
// nested conversion can run script that changes the object.
template <size_t N>
bool readObjects(JSContext* cx, JS::HandleObject obj, const char* const (&names)[N], JS::RootedValueArray<N>& out) {
    for (size_t i = 0; i < N; ++i)
        if (!JS_GetProperty(cx, obj, names[i], out[i])) return false;
    return true;
}

// Byte colour component: truncated to int32 (NaN and out-of-range give 0 here), low 8 bits.
engine::GLubyte byteComponent(double d) {
    // The mask wraps instead of clamping: 300 gives 44, -1 gives 255 and 12.9 gives 12. INT32_MIN,
    // the failure value of truncToInt32, has eight zero low bits and so ends as 0.
    return static_cast<engine::GLubyte>(static_cast<uint32_t>(truncToInt32(d)) & 0xFF);
}

// A plain object with the given enumerable, permanent properties; null if any step fails.
template <size_t N>
JS::Value makeObject(JSContext* cx, const char* const (&names)[N], const JS::Value (&values)[N]) {
    // The values parameter is a plain array that the collector does not trace. Pass numbers in it,
    // not strings or objects that a collection during the definitions below could move or free.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue value(cx);
    for (size_t i = 0; i < N; ++i) {
        value = values[i];
        // Permanent keeps script from deleting or reconfiguring the property, but it stays
        // writable. On failure the half-built object is dropped and the engine's exception is left
        // pending.
        if (!JS_DefineProperty(cx, obj, names[i], value, JSPROP_ENUMERATE | JSPROP_PERMANENT)) return JS::NullValue();
    }
    return JS::ObjectValue(*obj);
}

// The order in each table is the order of the numbers in d and of the values handed to makeObject,
// so a table and its users must change together. The table length also fixes N, so an array of
// another size does not compile.
constexpr const char* kXY[] = {"x", "y"};
constexpr const char* kXYZ[] = {"x", "y", "z"};
constexpr const char* kXYZW[] = {"x", "y", "z", "w"};
constexpr const char* kSize[] = {"width", "height"};
constexpr const char* kRect[] = {"x", "y", "width", "height"};
constexpr const char* kRGB[] = {"r", "g", "b"};
constexpr const char* kRGBA[] = {"r", "g", "b", "a"};
constexpr const char* kBlend[] = {"src", "dst"};
constexpr const char* kAccel[] = {"x", "y", "z", "timestamp"};
constexpr const char* kAffine[] = {"a", "b", "c", "d", "tx", "ty"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Script to native: records

bool jsval_to_Vec2(JSContext* cx, JS::HandleValue vp, engine::Vec2* ret) {
    double d[2];
    // A NaN fails with no exception pending, while a failed read or ToNumber leaves the engine's
    // exception in place. A caller that needs to tell the two apart has to check for it.
    if (!readNumbers(cx, vp, kXY, d) || anyNaN(d)) return false;
    *ret = engine::Vec2(static_cast<float>(d[0]), static_cast<float>(d[1]));
    return true;
}

bool jsval_to_Point(JSContext* cx, JS::HandleValue vp, engine::Vec2* ret) {
    double d[2];
    // There is no NaN test here, so {x: 1} succeeds with y as NaN where jsval_to_Vec2 would refuse
    // the same object.
    if (!readNumbers(cx, vp, kXY, d)) return false;
    *ret = engine::Vec2(static_cast<float>(d[0]), static_cast<float>(d[1]));
    return true;
}

bool jsval_to_CCPoint(JSContext* cx, JS::HandleValue vp, engine::Vec2* ret) {
    JS::RootedObject obj(cx);
    // Primitives are boxed, so the number 5 becomes an object with no x or y of its own and gives
    // (NaN, NaN). null and undefined give a null object, which the precondition below rejects.
    if (!JS_ValueToObject(cx, vp, &obj)) return false;
    JSB_PRECONDITION2(obj, cx, false, "Not a valid JS object");
    JS::RootedValue x(cx), y(cx);
    const bool okX = JS_GetProperty(cx, obj, "x", &x);
    const bool okY = JS_GetProperty(cx, obj, "y", &y);
    if (!okX || !okY) return false;
    double dx, dy;
    if (!toNumber(cx, x, &dx) || !toNumber(cx, y, &dy)) return false;
    *ret = engine::Vec2(static_cast<float>(dx), static_cast<float>(dy));
    return true;
}

bool jsval_to_Size(JSContext* cx, JS::HandleValue vp, engine::Size* ret) {
    double d[2];
    // A missing width or height becomes NaN in the size and is not a failure.
    if (!readNumbers(cx, vp, kSize, d)) return false;
    *ret = engine::Size(static_cast<float>(d[0]), static_cast<float>(d[1]));
    return true;
}

bool jsval_to_Rect(JSContext* cx, JS::HandleValue vp, engine::Rect* ret) {
    double d[4];
    // The script form is flat, with position and size side by side in one object. Neither NaN nor
    // a negative size is refused.
    if (!readNumbers(cx, vp, kRect, d)) return false;
    *ret = engine::Rect(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
                        static_cast<float>(d[3]));
    return true;
}

bool jsval_to_Vec3(JSContext* cx, JS::HandleValue vp, engine::Vec3* ret) {
    double d[3];
    // The vertex, box and ray records below convert their vectors through this function, so its
    // NaN rule holds for them too.
    if (!readNumbers(cx, vp, kXYZ, d) || anyNaN(d)) return false;
    *ret = engine::Vec3(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]));
    return true;
}

bool jsval_to_Vec4(JSContext* cx, JS::HandleValue vp, engine::Vec4* ret) {
    double d[4];
    if (!readNumbers(cx, vp, kXYZW, d) || anyNaN(d)) return false;
    *ret = engine::Vec4(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
                        static_cast<float>(d[3]));
    return true;
}

bool jsval_to_Quaternion(JSContext* cx, JS::HandleValue vp, engine::Quaternion* ret) {
    double d[4];
    if (!readNumbers(cx, vp, kXYZW, d) || anyNaN(d)) return false;
    ret->set(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]), static_cast<float>(d[3]));
    return true;
}

bool jsval_to_Tex2F(JSContext* cx, JS::HandleValue vp, engine::Tex2F* ret) {
    double d[2];
    if (!readNumbers(cx, vp, kXY, d) || anyNaN(d)) return false;
    *ret = engine::Tex2F(static_cast<float>(d[0]), static_cast<float>(d[1]));
    return true;
}

bool jsval_to_Color3B(JSContext* cx, JS::HandleValue vp, engine::Color3B* ret) {
    double d[3];
    // NaN is not refused, so a missing component ends as byte 0 and {r: 255} gives (255, 0, 0).
    if (!readNumbers(cx, vp, kRGB, d)) return false;
    *ret = engine::Color3B(byteComponent(d[0]), byteComponent(d[1]), byteComponent(d[2]));
    return true;
}

bool jsval_to_Color4B(JSContext* cx, JS::HandleValue vp, engine::Color4B* ret) {
    double d[4];
    // A missing "a" gives alpha 0, not 255, so a script object with only r, g and b does not
    // become opaque.
    if (!readNumbers(cx, vp, kRGBA, d)) return false;
    *ret = engine::Color4B(byteComponent(d[0]), byteComponent(d[1]), byteComponent(d[2]), byteComponent(d[3]));
    return true;
}

bool jsval_to_Color4F(JSContext* cx, JS::HandleValue vp, engine::Color4F* ret) {
    double d[4];
    // For example 51 becomes 0.2 and 510 becomes 2.0. A missing component stays NaN after the
    // division.
    if (!readNumbers(cx, vp, kRGBA, d)) return false;
    *ret = engine::Color4F(static_cast<float>(d[0]) / 255.0f, static_cast<float>(d[1]) / 255.0f,
                           static_cast<float>(d[2]) / 255.0f, static_cast<float>(d[3]) / 255.0f);
    return true;
}

bool jsval_to_BlendFunc(JSContext* cx, JS::HandleValue vp, engine::BlendFunc* ret) {
    double d[2];
    if (!readNumbers(cx, vp, kBlend, d)) return false;
    // Wraps modulo 2^32 instead of failing: -1 gives 4294967295, and a missing property gives 0
    // through the NaN rule.
    ret->src = truncLow32(d[0]);
    ret->dst = truncLow32(d[1]);
    return true;
}

bool jsval_to_Acceleration(JSContext* cx, JS::HandleValue vp, engine::Acceleration* ret) {
    double d[4];
    // The doubles are passed on without a cast to float, so a large timestamp is not rounded at
    // this point. NaN is accepted.
    if (!readNumbers(cx, vp, kAccel, d)) return false;
    *ret = engine::Acceleration(d[0], d[1], d[2], d[3]);
    return true;
}

bool jsval_to_AffineTransform(JSContext* cx, JS::HandleValue vp, engine::AffineTransform* ret) {
    JS::RootedObject obj(cx);
    // null and undefined produce no object and fail here. A boxed primitive goes on to the object
    // form of readNumbers, and coefficients it does not have become NaN.
    if (!JS_ValueToObject(cx, vp, &obj) || !obj) return false;
    double d[6];
    if (!readNumbers(cx, obj, kAffine, d)) return false;
    *ret =
        engine::__CCAffineTransformMake(static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
                                        static_cast<float>(d[3]), static_cast<float>(d[4]), static_cast<float>(d[5]));
    return true;
}

bool jsval_to_color_alpha(JSContext* cx, JS::HandleValue vp, int32_t* ret) {
    JS::RootedObject obj(cx);
    if (!asObject(vp, &obj)) return false;
    // A lookup: a data property's value is taken as it stands; an accessor runs its getter.
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> desc(cx);
    JS::RootedObject holder(cx);
    // The search covers the prototype chain as well as the object itself. Finding nothing is an
    // ordinary failure with no exception.
    if (!JS_GetPropertyDescriptor(cx, obj, "a", &desc, &holder)) return false;
    if (desc.isNothing()) return false;
    JS::RootedValue a(cx);
    if (desc->isAccessorDescriptor()) {
        // The ordinary read runs the getter with obj as its receiver. An accessor without a getter
        // reads as undefined and fails below.
        if (!JS_GetProperty(cx, obj, "a", &a)) return false;
    } else {
        a = desc->value();
    }
    // Tested before the conversion because ToNumber would turn undefined into NaN and the result
    // into INT32_MIN, hiding that there was no component. null passes and gives 0.
    if (a.isUndefined()) return false;
    double d;
    if (!toNumber(cx, a, &d)) return false;
    *ret = truncToInt32(d);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Composite records

bool jsval_to_V3F_C4B_T2F(JSContext* cx, JS::HandleObject obj, engine::V3F_C4B_T2F* ret) {
    if (!obj) return false;
    static constexpr const char* kNames[] = {"v3f", "c4b", "t2f"};
    JS::RootedValueArray<3> parts(cx);
    if (!readObjects(cx, obj, kNames, parts)) return false;
    // Built in a local, so if the texture coordinates fail after the position and colour
    // succeeded, *ret keeps its old contents.
    engine::V3F_C4B_T2F record;
    if (!jsval_to_Vec3(cx, parts[0], &record.vertices) || !jsval_to_Color4B(cx, parts[1], &record.colors) ||
        !jsval_to_Tex2F(cx, parts[2], &record.texCoords))
        return false;
    *ret = record;
    return true;
}

bool jsval_to_V3F_C4B_T2F(JSContext* cx, JS::HandleValue vp, engine::V3F_C4B_T2F* ret) {
    JS::RootedObject obj(cx);
    return asObject(vp, &obj) && jsval_to_V3F_C4B_T2F(cx, obj, ret);
}

bool jsval_to_V3F_C4B_T2F_Quad(JSContext* cx, JS::HandleObject obj, engine::V3F_C4B_T2F_Quad* ret) {
    if (!obj) return false;
    static constexpr const char* kNames[] = {"tl", "bl", "tr", "br"};
    JS::RootedValueArray<4> corners(cx);
    if (!readObjects(cx, obj, kNames, corners)) return false;
    engine::V3F_C4B_T2F_Quad quad;
    // These targets follow the order of kNames. Changing one list without the other would store a
    // corner in the wrong field.
    engine::V3F_C4B_T2F* out[4] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    JS::RootedObject corner(cx);
    for (size_t i = 0; i < 4; ++i) {
        if (!asObject(corners[i], &corner) || !jsval_to_V3F_C4B_T2F(cx, corner, out[i])) return false;
    }
    *ret = quad;
    return true;
}

bool jsval_to_V3F_C4B_T2F_Quad(JSContext* cx, JS::HandleValue vp, engine::V3F_C4B_T2F_Quad* ret) {
    JS::RootedObject obj(cx);
    return asObject(vp, &obj) && jsval_to_V3F_C4B_T2F_Quad(cx, obj, ret);
}

bool jsval_to_OBB(JSContext* cx, JS::HandleValue vp, engine::OBB* ret) {
    JS::RootedObject obj(cx);
    if (!asObject(vp, &obj)) return false;
    static constexpr const char* kNames[] = {"center",  "xAxis",   "yAxis",   "zAxis",
                                             "extents", "extentX", "extentY", "extentZ"};
    JS::RootedValueArray<8> parts(cx);
    if (!readObjects(cx, obj, kNames, parts)) return false;
    engine::Vec3 v[8];
    for (size_t i = 0; i < 8; ++i)
        if (!jsval_to_Vec3(cx, parts[i], &v[i])) return false;
    // The box is touched only once all eight vectors have converted. The indices follow kNames, so
    // a new entry there also needs larger arrays and its own assignment here.
    ret->center = v[0];
    ret->xAxis = v[1];
    ret->yAxis = v[2];
    ret->zAxis = v[3];
    ret->extents = v[4];
    ret->extentX = v[5];
    ret->extentY = v[6];
    ret->extentZ = v[7];
    return true;
}

bool jsval_to_Ray(JSContext* cx, JS::HandleValue vp, engine::Ray* ret) {
    JS::RootedObject obj(cx);
    if (!asObject(vp, &obj)) return false;
    static constexpr const char* kNames[] = {"origin", "direction"};
    JS::RootedValueArray<2> parts(cx);
    if (!readObjects(cx, obj, kNames, parts)) return false;
    engine::Vec3 origin, direction;
    // Both vectors must convert before set is called, so a bad direction leaves the ray as it was.
    if (!jsval_to_Vec3(cx, parts[0], &origin) || !jsval_to_Vec3(cx, parts[1], &direction)) return false;
    ret->set(origin, direction);
    return true;
}

bool jsval_to_Mat4(JSContext* cx, JS::HandleValue vp, engine::Mat4* ret) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!asArray(cx, vp, &array, &length)) return false;
    if (length != 16) {
        // A short matrix would keep stale floats; a long one would drop values silently.
        JS_ReportErrorUTF8(cx, "array length error: %u, was expecting 16", length);
        return false;
    }
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < 16; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) return false;
        // Stricter than the record converters: ToNumber is not applied, so the string "1" or a
        // hole in the array fails. NaN counts as a number and is stored.
        if (!element.isNumber()) {
            JS_ReportErrorUTF8(cx, "not supported type in matrix");
            return false;
        }
        ret->m[i] = static_cast<float>(element.toNumber());
    }
    return true;
}

bool jsval_to_Vec2_buffer(JSContext* cx, JS::HandleValue vp, engine::Vec2** points, int* numPoints) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!asArray(cx, vp, &array, &length)) return false;
    // Keeps the later cast of length to int in range.
    if (length > static_cast<uint32_t>(INT32_MAX)) return false;
    // The smart pointer owns the array until the release at the end, so each early return frees it
    // and leaves *points alone. An empty script array still gives a non-null allocation of zero
    // elements, which the caller must delete as well.
    std::unique_ptr<engine::Vec2[]> buffer(new (std::nothrow) engine::Vec2[length]);
    if (!buffer) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        // Elements follow the jsval_to_Point rule, so NaN coordinates are kept. The first element
        // that fails ends the conversion, unlike in jsval_to_Vec2_vector, which carries on.
        if (!JS_GetElement(cx, array, i, &element) || !jsval_to_Point(cx, element, &buffer[i])) return false;
    }
    *points = buffer.release();
    *numPoints = static_cast<int>(length);
    return true;
}

bool jsval_to_Vec2_vector(JSContext* cx, JS::HandleValue vp, std::vector<engine::Vec2>* ret) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!asArray(cx, vp, &array, &length)) return false;
    // reserve takes a total capacity, so the current size is added: with 10 points present and a
    // script length of 5000 it asks for 10 + 4096, and push_back grows the rest.
    ret->reserve(ret->size() + reserveHint(length));
    JS::RootedValue element(cx);
    bool ok = true;
    for (uint32_t i = 0; i < length; ++i) {
        // A throwing getter ends the conversion: no success with an exception pending.
        if (!JS_GetElement(cx, array, i, &element)) return false;
        engine::Vec2 point;
        if (!jsval_to_Vec2(cx, element, &point)) ok = false;
        // Pushed even after a failure, which keeps the new points in step with the script indices.
        ret->push_back(point);
    }
    return ok;
}

bool jsval_to_V3F_C4B_T2F_vector(JSContext* cx, JS::HandleValue vp, std::vector<engine::V3F_C4B_T2F>* ret) {
    JS::RootedObject array(cx);
    uint32_t length = 0;
    if (!asArray(cx, vp, &array, &length)) return false;
    ret->reserve(ret->size() + reserveHint(length));
    JS::RootedValue element(cx);
    JS::RootedObject obj(cx);
    bool ok = true;
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, array, i, &element)) return false;
        engine::V3F_C4B_T2F record;
        if (!asObject(element, &obj) || !jsval_to_V3F_C4B_T2F(cx, obj, &record)) ok = false;
        // After a failed conversion the record is still in its default-constructed state, because
        // the converter writes only on success. It is pushed anyway to hold the element's place.
        ret->push_back(record);
    }
    return ok;
}

engine::Color3B jsobject_to_Color3B(JSContext* cx, JS::HandleObject obj) {
    JS::RootedValue value(cx);
    engine::GLubyte c[3] = {0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        value.setUndefined();
        if (!JS_GetProperty(cx, obj, kRGB[i], &value)) value.setUndefined();
        double d = 0;
        // undefined converts to NaN without failing, and byteComponent makes that 0. The reset
        // covers a conversion that throws, as for a symbol.
        if (!toNumber(cx, value, &d)) d = 0;
        c[i] = byteComponent(d);
    }
    return engine::Color3B(c[0], c[1], c[2]);
}

// ---------------------------------------------------------------------------------------------
// Native to script

JS::Value Vec2_to_jsval(JSContext* cx, const engine::Vec2& v) {
    // Floats widen to double, so 0.1f appears in script as 0.10000000149011612. numberValue is
    // needed because the engine packs type tags into NaN bit patterns, and an arbitrary NaN could
    // be misread as another kind of value.
    return makeObject(cx, kXY, {numberValue(v.x), numberValue(v.y)});
}

JS::Value Point_to_jsval(JSContext* cx, const engine::Vec2& v) { return Vec2_to_jsval(cx, v); }

JS::Value Size_to_jsval(JSContext* cx, const engine::Size& v) {
    return makeObject(cx, kSize, {numberValue(v.width), numberValue(v.height)});
}

JS::Value Rect_to_jsval(JSContext* cx, const engine::Rect& v) {
    // Flattens the nested origin and size into the single object that jsval_to_Rect reads back.
    return makeObject(
        cx, kRect,
        {numberValue(v.origin.x), numberValue(v.origin.y), numberValue(v.size.width), numberValue(v.size.height)});
}

JS::Value Vec3_to_jsval(JSContext* cx, const engine::Vec3& v) {
    return makeObject(cx, kXYZ, {numberValue(v.x), numberValue(v.y), numberValue(v.z)});
}

JS::Value Vec4_to_jsval(JSContext* cx, const engine::Vec4& v) {
    return makeObject(cx, kXYZW, {numberValue(v.x), numberValue(v.y), numberValue(v.z), numberValue(v.w)});
}

JS::Value Quaternion_to_jsval(JSContext* cx, const engine::Quaternion& q) {
    return makeObject(cx, kXYZW, {numberValue(q.x), numberValue(q.y), numberValue(q.z), numberValue(q.w)});
}

JS::Value Color3B_to_jsval(JSContext* cx, const engine::Color3B& c) {
    return makeObject(cx, kRGB, {JS::Int32Value(c.r), JS::Int32Value(c.g), JS::Int32Value(c.b)});
}

JS::Value Color4B_to_jsval(JSContext* cx, const engine::Color4B& c) {
    return makeObject(cx, kRGBA, {JS::Int32Value(c.r), JS::Int32Value(c.g), JS::Int32Value(c.b), JS::Int32Value(c.a)});
}

JS::Value Color4F_to_jsval(JSContext* cx, const engine::Color4F& c) {
    // For example 0.5 gives 127.5 and then 127. Nothing is clamped: 2.0 gives 510, and NaN gives
    // INT32_MIN.
    auto scaled = [](float f) { return JS::Int32Value(jsb_conv::truncFloatToInt32(f * 255.0f)); };
    return makeObject(cx, kRGBA, {scaled(c.r), scaled(c.g), scaled(c.b), scaled(c.a)});
}

JS::Value BlendFunc_to_jsval(JSContext* cx, const engine::BlendFunc& b) {
    return makeObject(cx, kBlend, {uint32_t_to_jsval(cx, b.src), uint32_t_to_jsval(cx, b.dst)});
}

JS::Value Acceleration_to_jsval(JSContext* cx, const engine::Acceleration& a) {
    return makeObject(cx, kAccel, {numberValue(a.x), numberValue(a.y), numberValue(a.z), numberValue(a.timestamp)});
}

JS::Value AffineTransform_to_jsval(JSContext* cx, const engine::AffineTransform& t) {
    return makeObject(
        cx, kAffine,
        {numberValue(t.a), numberValue(t.b), numberValue(t.c), numberValue(t.d), numberValue(t.tx), numberValue(t.ty)});
}

JS::Value Mat4_to_jsval(JSContext* cx, const engine::Mat4& m) {
    // The floats keep their order in m, which is also the order jsval_to_Mat4 reads, so the layout
    // survives a trip in both directions.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 16));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < 16; ++i) {
        element = numberValue(m.m[i]);
        if (!JS_SetElement(cx, array, i, element)) break;
    }
    return JS::ObjectValue(*array);
}

JS::Value Vec2_vector_to_jsval(JSContext* cx, const std::vector<engine::Vec2>& v) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, v.size()));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (size_t i = 0; i < v.size(); ++i) {
        // Each point becomes an object of its own, rooted in element until the array holds it,
        // because the store can allocate.
        element = Vec2_to_jsval(cx, v[i]);
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), element)) break;
    }
    return JS::ObjectValue(*array);
}
