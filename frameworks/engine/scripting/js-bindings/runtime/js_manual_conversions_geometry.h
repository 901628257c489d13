#pragma once
// Geometry, colour and math values as plain script objects with named numeric properties
// (included by js_manual_conversions.h; the same conventions hold).
#include <jsapi.h>

#include <cstdint>
#include <vector>

#include "base/Types.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/OBB.h"
#include "math/Quaternion.h"
#include "math/Ray.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

// Script to native, one record. The value must be an object unless noted; the properties are
// all read, then converted with ToNumber; the record is written only on success.
bool jsval_to_Vec2(JSContext* cx, JS::HandleValue vp, engine::Vec2* ret);     // NaN fails
bool jsval_to_Point(JSContext* cx, JS::HandleValue vp, engine::Vec2* ret);    // NaN accepted
bool jsval_to_CCPoint(JSContext* cx, JS::HandleValue vp, engine::Vec2* ret);  // any value; NaN accepted
bool jsval_to_Size(JSContext* cx, JS::HandleValue vp, engine::Size* ret);
bool jsval_to_Rect(JSContext* cx, JS::HandleValue vp, engine::Rect* ret);
bool jsval_to_Vec3(JSContext* cx, JS::HandleValue vp, engine::Vec3* ret);              // NaN fails
bool jsval_to_Vec4(JSContext* cx, JS::HandleValue vp, engine::Vec4* ret);              // NaN fails
bool jsval_to_Quaternion(JSContext* cx, JS::HandleValue vp, engine::Quaternion* ret);  // NaN fails
bool jsval_to_Tex2F(JSContext* cx, JS::HandleValue vp, engine::Tex2F* ret);            // {x, y}; NaN fails
// Byte colours keep the low 8 bits of the truncated number; NaN gives 0.
bool jsval_to_Color3B(JSContext* cx, JS::HandleValue vp, engine::Color3B* ret);
bool jsval_to_Color4B(JSContext* cx, JS::HandleValue vp, engine::Color4B* ret);
// Script components on the scale 0 to 255, divided by 255 (not clamped).
bool jsval_to_Color4F(JSContext* cx, JS::HandleValue vp, engine::Color4F* ret);
bool jsval_to_BlendFunc(JSContext* cx, JS::HandleValue vp, engine::BlendFunc* ret);
bool jsval_to_Acceleration(JSContext* cx, JS::HandleValue vp, engine::Acceleration* ret);
// Any value that converts to an object (numbers and strings are boxed).
bool jsval_to_AffineTransform(JSContext* cx, JS::HandleValue vp, engine::AffineTransform* ret);
// The "a" component truncated to int32 (NaN gives INT32_MIN); fails when "a" is undefined.
bool jsval_to_color_alpha(JSContext* cx, JS::HandleValue vp, int32_t* ret);

// Composite records.
bool jsval_to_V3F_C4B_T2F(JSContext* cx, JS::HandleObject obj, engine::V3F_C4B_T2F* ret);
bool jsval_to_V3F_C4B_T2F(JSContext* cx, JS::HandleValue vp, engine::V3F_C4B_T2F* ret);
bool jsval_to_V3F_C4B_T2F_Quad(JSContext* cx, JS::HandleObject obj, engine::V3F_C4B_T2F_Quad* ret);
bool jsval_to_V3F_C4B_T2F_Quad(JSContext* cx, JS::HandleValue vp, engine::V3F_C4B_T2F_Quad* ret);
bool jsval_to_OBB(JSContext* cx, JS::HandleValue vp, engine::OBB* ret);
bool jsval_to_Ray(JSContext* cx, JS::HandleValue vp, engine::Ray* ret);
// An array of exactly 16 numbers (a wrong length fails with "array length error: %d, was
// expecting 16" pending and the matrix untouched). A non-number fails with "not supported type
// in matrix" pending; the floats before it have been stored.
bool jsval_to_Mat4(JSContext* cx, JS::HandleValue vp, engine::Mat4* ret);
// On success *points is a new[] array the caller deletes with delete[].
bool jsval_to_Vec2_buffer(JSContext* cx, JS::HandleValue vp, engine::Vec2** points, int* numPoints);
// Appends one point per element (a failed element as (0, 0)); true only if all converted.
bool jsval_to_Vec2_vector(JSContext* cx, JS::HandleValue vp, std::vector<engine::Vec2>* ret);
bool jsval_to_V3F_C4B_T2F_vector(JSContext* cx, JS::HandleValue vp, std::vector<engine::V3F_C4B_T2F>* ret);
// Never fails: a component that is missing or does not convert gives 0. A failed property read
// leaves its exception pending: callers check JS_IsExceptionPending.
engine::Color3B jsobject_to_Color3B(JSContext* cx, JS::HandleObject obj);

// Native to script: plain objects whose properties are enumerable and permanent; null when the
// object or a property cannot be made.
JS::Value Vec2_to_jsval(JSContext* cx, const engine::Vec2& v);
JS::Value Point_to_jsval(JSContext* cx, const engine::Vec2& v);
JS::Value Size_to_jsval(JSContext* cx, const engine::Size& v);
JS::Value Rect_to_jsval(JSContext* cx, const engine::Rect& v);
JS::Value Vec3_to_jsval(JSContext* cx, const engine::Vec3& v);
JS::Value Vec4_to_jsval(JSContext* cx, const engine::Vec4& v);
JS::Value Quaternion_to_jsval(JSContext* cx, const engine::Quaternion& q);
JS::Value Color3B_to_jsval(JSContext* cx, const engine::Color3B& c);
JS::Value Color4B_to_jsval(JSContext* cx, const engine::Color4B& c);
// Components multiplied by 255 (single precision) and truncated to int32.
JS::Value Color4F_to_jsval(JSContext* cx, const engine::Color4F& c);
JS::Value BlendFunc_to_jsval(JSContext* cx, const engine::BlendFunc& b);
JS::Value Acceleration_to_jsval(JSContext* cx, const engine::Acceleration& a);
JS::Value AffineTransform_to_jsval(JSContext* cx, const engine::AffineTransform& t);
JS::Value Mat4_to_jsval(JSContext* cx, const engine::Mat4& m);
JS::Value Vec2_vector_to_jsval(JSContext* cx, const std::vector<engine::Vec2>& v);
