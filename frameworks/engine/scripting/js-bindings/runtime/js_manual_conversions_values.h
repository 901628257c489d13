#pragma once
// Engine variant values and containers, the legacy reference-counted containers, argument lists,
// the text style record, small engine records and physics handles (included by
// js_manual_conversions.h; the same conventions hold).
//
// Nesting: containers nested more than kJsbMaxValueNesting levels deep (or containing themselves)
// are not walked further. Script to native, the conversion then fails with "value nested too
// deeply" pending; native to script, the result is null.
//
// Script to native, a property or element read that throws (a getter, a proxy) fails the
// conversion with the script's exception pending, also where a conversion otherwise always
// succeeds; what was converted before it stays in the out-container.
#include <jsapi.h>

#include <string>

#include "3d/MeshVertexAttrib.h"
#include "base/FontDefinition.h"
#include "base/ResourceData.h"
#include "base/Value.h"
#include "base/__Array.h"
#include "base/__Dictionary.h"
#include "extension/ManifestAsset.h"
#include "renderer/Uniform.h"

struct CHandleProxy;

constexpr int kJsbMaxValueNesting = 128;

// Engine values to script. None, byte and unsigned values give null at the top and undefined
// inside a container. Maps become arrays of length 0 with one named property per entry.
JS::Value Value_to_jsval(JSContext* cx, const engine::Value& v);
JS::Value ValueVector_to_jsval(JSContext* cx, const engine::ValueVector& v);
JS::Value ValueMap_to_jsval(JSContext* cx, const engine::ValueMap& v);
JS::Value IntKeyMap_to_jsval(JSContext* cx, const engine::ValueMapIntKey& v);

// Script to engine values. The value rule: an array gives a vector, another object a map, a string
// a string, a number a double, a boolean a boolean; anything else gives nothing.
// Always true unless a read threw (see above); when the rule gives nothing *ret is unchanged.
bool jsval_to_Value(JSContext* cx, JS::HandleValue v, engine::Value* ret);
// False for anything but an array; elements that give nothing are left out.
bool jsval_to_ValueVector(JSContext* cx, JS::HandleValue v, engine::ValueVector* ret);
// Own enumerable string-named properties; integer-named ones are skipped; a key already in *ret
// keeps its value. Null and undefined: true, nothing added. Other non-objects: false.
bool jsval_to_ValueMap(JSContext* cx, JS::HandleValue v, engine::ValueMap* ret);
// As jsval_to_ValueMap, keyed by integers: integer-named properties by their index, string-named
// ones when the name is the decimal text of an int (such as "-5"); other names are skipped.
bool jsval_to_IntKeyMap(JSContext* cx, JS::HandleValue v, engine::ValueMapIntKey* ret);
// Each argument by the value rule, appended when it gives something. argv must be rooted.
bool jsval_args_to_ValueVector(JSContext* cx, const JS::Value* argv, unsigned argc, engine::ValueVector* ret);

// Legacy containers. Elements that are bound natives travel as their script objects (made and
// rooted under "engine::Ref" when the class is registered); boxed scalars as plain values.
JS::Value Array_to_jsval(JSContext* cx, engine::__Array* array);
JS::Value Dictionary_to_jsval(JSContext* cx, engine::__Dictionary* dict);
// *ret is autoreleased. Objects bound to a native add that native (retained by the container);
// natives of classes that are not reference-counted are skipped.
bool jsval_to_Array(JSContext* cx, JS::HandleValue v, engine::__Array** ret);
// Null or undefined, or an object without string-named properties: *ret = null, true.
bool jsval_to_Dictionary(JSContext* cx, JS::HandleValue v, engine::__Dictionary** ret);
// Numbers as __Integer (int32 truncation), strings as __String, bound objects as their natives.
bool jsval_args_to_Array(JSContext* cx, const JS::Value* argv, unsigned argc, engine::__Array** ret);

// Text style. Reads fontName, fontSize, textAlign, verticalAlign, fillStyle, boundingWidth and
// boundingHeight, shadow* and stroke* with their defaults; fields it does not read keep their
// values. A null or undefined fillStyle or strokeStyle keeps the default colour. Null or undefined
// fails with "Not a valid JS object".
bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue v, engine::FontDefinition* ret);
JS::Value TextDefinition_to_jsval(JSContext* cx, const engine::FontDefinition& v);

// Records.
JS::Value ResourceData_to_jsval(JSContext* cx, const engine::ResourceData& v);
// Reads "type", "name" (the file) and "plist".
bool jsval_to_ResourceData(JSContext* cx, JS::HandleValue v, engine::ResourceData* ret);
JS::Value ManifestAsset_to_jsval(JSContext* cx, const engine::extension::ManifestAsset& v);
JS::Value MeshVertexAttrib_to_jsval(JSContext* cx, const engine::MeshVertexAttrib& v);
JS::Value Uniform_to_jsval(JSContext* cx, const engine::Uniform& v);

// Physics handles: the registered object of a handle, else a new object of the class and
// prototype that borrows the handle (null when it cannot be made).
JS::Value c_class_handle_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* klass);
// The handle of an object that carries a handle record (and the record, when asked for).
bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** handle, CHandleProxy** record);
