// Chipmunk's value types as script objects, the module's argument and result kinds, and the script
// objects of natives.
#include <chipmunk/chipmunk_structs.h>
#include <js/Array.h>
#include <js/Conversions.h>

#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "js_bindings_chipmunk_auto.hpp"
#include "js_bindings_chipmunk_manual.h"
#include "js_manual_conversions.h"
#include "jsb_binding_tables.h"
#include "jsb_handle_proxies.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"

namespace {

// Int32 and double values are read directly; everything else goes through JS::ToNumber, which may
// run script through valueOf and may throw, as it does for a symbol. On false the exception is
// pending and *d has no usable value.
bool toNumber(JSContext* cx, JS::HandleValue v, double* d) {
    if (v.isInt32()) {
        *d = v.toInt32();
        return true;
    }
    if (v.isDouble()) {
        *d = v.toDouble();
        return true;
    }
    return JS::ToNumber(cx, v, d);
}

// Rounds to single precision and widens again, so 0.1 becomes about 0.100000001. A second pass
// changes nothing, so a value that was read and is written back loses no more. A double beyond the
// float range, such as 1e39, becomes infinity, which is why finiteness is tested after this step.
double narrow(double d) { return static_cast<double>(static_cast<float>(d)); }

// Script values are boxed inside NaN bit patterns, so a NaN with unusual bits that comes out of
// the physics could be taken for another type. Canonicalizing gives the engine the one NaN it
// expects.
JS::Value numberValue(double d) { return JS::DoubleValue(JS::CanonicalizeNaN(d)); }

// Gets the named properties (every get runs) and converts them to numbers (every conversion runs).
// 0 on success, 1 when there is no object, 2 when a get failed, 3 when a conversion threw.
template <size_t N>
int readNumbers(JSContext* cx, JS::HandleObject obj, const char* const (&names)[N], double (&out)[N]) {
    // Rooted because the getters and conversions below can run script and so start a garbage
    // collection while earlier values are still needed.
    JS::RootedValueArray<N> values(cx);
    bool got = true;
    // The call stands to the left of "&& got", so a failed get does not skip the later ones. For x
    // and y the order is: get x, get y, convert x, convert y.
    for (size_t i = 0; i < N; ++i) got = JS_GetProperty(cx, obj, names[i], values[i]) && got;
    // On 2 nothing has been written to out, and on 3 some entries may be unset, so callers may use
    // the numbers only after a 0.
    if (!got) return 2;
    bool converted = true;
    for (size_t i = 0; i < N; ++i) converted = toNumber(cx, values[i], &out[i]) && converted;
    return converted ? 0 : 3;
}

// The low 32 bits of a number truncated toward zero to a signed 64-bit integer (0 for NaN and
// values beyond that range).
uint32_t low32(double d) {
    // 9223372036854775808.0 is 2^63. The upper bound is excluded because the largest int64 is one
    // less, while -2^63 itself fits. Casting a double outside this range, or a NaN, would be
    // undefined behavior.
    if (std::isnan(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return 0;
    // Going through the signed type gives two's complement bits: -1 and -1.5 both become
    // 0xFFFFFFFF, and 4294967297 becomes 1. A script can therefore write a full mask as -1 or as
    // 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(std::trunc(d))));
}

// Defines an own data property directly, without running a setter from the prototype chain. Script
// can change the value and enumerate it but cannot delete it.
bool definePlain(JSContext* cx, JS::HandleObject obj, const char* name, JS::HandleValue v) {
    return JS_DefineProperty(cx, obj, name, v, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

// Builds a plain object from parallel lists of names and numbers, narrowing each number on the
// way. N is deduced from both lists, so a name without a value does not compile. Failure shows as
// undefined in the result, not as a separate flag.
template <size_t N>
JS::Value makeObject(JSContext* cx, const char* const (&names)[N], const double (&values)[N]) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::UndefinedValue();
    for (size_t i = 0; i < N; ++i) {
        JS::RootedValue v(cx, numberValue(narrow(values[i])));
        if (!definePlain(cx, obj, names[i], v)) return JS::UndefinedValue();
    }
    return JS::ObjectValue(*obj);
}

// Writes to the log and raises no script error, so the caller still has to return its own failure.
void refuse(const char* what) { engine::log("cp: %s", what); }

bool finiteVect(cpVect v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Chipmunk keeps a shape's type in its class descriptor, so this reads klass from the struct. It
// is false for a null shape and writes no log line; shapeKind adds that for arguments.
bool shapeOfType(cpShape* shape, cpShapeType type) { return shape && shape->klass && shape->klass->type == type; }

// Returns null on success with *out set, or the message the caller should fail with, leaving *out
// alone. A dead native and one of the wrong kind give script the same message; the log line adds
// which kind was wanted.
const char* selfNative(JS::HandleValue thisv, CPKind kind, CPNative** out) {
    if (!thisv.isObject()) return "Invalid jsthis object";
    CHandleProxy* proxy = getCHandleProxy(&thisv.toObject());
    if (!proxy) return "Invalid private object";
    CPNative* n = cpjs::nativeOf(proxy);
    if (!n || n->kind != kind) {
        engine::log("cp: the object does not stand for a live %s", cpjs::kindName(kind));
        return "Invalid private object";
    }
    *out = n;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values

bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* out) {
    // JS_ValueToObject succeeds with a null object for null and undefined, so the object needs a
    // check of its own. A primitive such as 5 is boxed, has no x or y, and converts to a vector of
    // two NaNs; jsb_ckind_arg_fvect is the variant that refuses this.
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return false;
    JSB_PRECONDITION2(obj, cx, false, "Not a valid JS object");
    static const char* const names[] = {"x", "y"};
    double n[2];
    // Passes on the exception thrown by the getter or the conversion without adding a message, and
    // leaves *out untouched.
    if (readNumbers(cx, obj, names, n) != 0) return false;
    *out = cpv(narrow(n[0]), narrow(n[1]));
    return true;
}

// Follows the same steps as the vector conversion, but each stage that can fail has a message of
// its own. The names are listed in the parameter order of cpBBNew, left, bottom, right, top, and
// must stay in that order.
bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* out) {
    JS::RootedObject obj(cx);
    JSB_PRECONDITION2(JS_ValueToObject(cx, v, &obj), cx, false, "Error converting value to object");
    JSB_PRECONDITION2(obj, cx, false, "Not a valid JS object");
    static const char* const names[] = {"l", "b", "r", "t"};
    double n[4];
    // The result is kept and tested twice below because a second call would run the script's
    // getters again.
    const int result = readNumbers(cx, obj, names, n);
    JSB_PRECONDITION2(result != 2, cx, false, "Error obtaining point properties");
    JSB_PRECONDITION2(result != 3, cx, false, "Error converting value to numbers");
    *out = cpBBNew(narrow(n[0]), narrow(n[1]), narrow(n[2]), narrow(n[3]));
    return true;
}

bool jsval_to_cpTransform(JSContext* cx, JS::HandleValue v, cpTransform* out) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return false;
    JSB_PRECONDITION2(obj, cx, false, "Not a valid JS object");
    // The order matches the parameters of cpTransformNew: (a, b) is the x basis vector, (c, d) the
    // y basis vector, (tx, ty) the translation. Swapping b and c would transpose the matrix and
    // turn a rotation the other way.
    static const char* const names[] = {"a", "b", "c", "d", "tx", "ty"};
    double n[6];
    if (readNumbers(cx, obj, names, n) != 0) return false;
    *out = cpTransformNew(narrow(n[0]), narrow(n[1]), narrow(n[2]), narrow(n[3]), narrow(n[4]), narrow(n[5]));
    return true;
}

bool jsval_to_cpShapeFilter(JSContext* cx, JS::HandleValue v, cpShapeFilter* out) {
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return false;
    JSB_PRECONDITION2(obj, cx, false, "Not a valid JS object");
    static const char* const names[] = {"group", "categories", "mask"};
    double n[3];
    // A missing property reads as undefined, converts to NaN and ends as 0 in low32. A filter
    // without a mask therefore has mask 0, which matches no category, so the shape collides with
    // nothing. A group of -1 is stored as 4294967295.
    if (readNumbers(cx, obj, names, n) != 0) return false;
    // Groups are the scripts' 32 bits, zero-extended.
    *out = cpShapeFilterNew(static_cast<cpGroup>(low32(n[0])), low32(n[1]), low32(n[2]));
    return true;
}

// Reads a flat list x0, y0, x1, y1 and so on into a malloc'd buffer that the caller must release
// with free(). [1, 2, 3, 4] gives two vertices. On failure *verts and *count are not written and
// there is nothing to free.
bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, cpVect** verts, int* count) {
    JS::RootedObject obj(cx);
    JSB_PRECONDITION2(JS_ValueToObject(cx, v, &obj), cx, false, "Error converting value to object");
    bool isArray = false;
    // IsArrayObject returns false only for an error and puts its answer in isArray, so both are
    // tested. The test of obj comes first because null and undefined arrive here as a null object.
    JSB_PRECONDITION2(obj && JS::IsArrayObject(cx, obj, &isArray) && isArray, cx, false, "Object must be an array");
    uint32_t length = 0;
    JSB_PRECONDITION2(JS::GetArrayLength(cx, obj, &length), cx, false, "Object must be an array");
    JSB_PRECONDITION2(length % 2 == 0, cx, false, "Array length should be even");
    // Checked before the allocation, since a script can give an array a huge length without
    // storing any elements.
    JSB_PRECONDITION2(length <= kJSBMaxArrayElements, cx, false, "Array too long");
    // One entry more than needed, so an empty array still asks for a nonzero size and a null from
    // malloc can only mean failure. Length 6 holds three vertices and allocates four entries.
    auto* array = static_cast<cpVect*>(malloc(sizeof(cpVect) * (length / 2 + 1)));
    JSB_PRECONDITION2(array, cx, false, "Array too long");
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        if (!JS_GetElement(cx, obj, i, &element)) {
            // An element whose getter throws counts as undefined and so becomes NaN, like a hole
            // in the array. The exception has to be cleared because the loop goes on calling the
            // engine. A conversion that throws, by contrast, fails the whole call below.
            JS_ClearPendingException(cx);
            element.setUndefined();
        }
        double d;
        if (!toNumber(cx, element, &d)) {
            // Freed before the macro leaves the function, because the caller has not been given
            // the pointer yet.
            free(array);
            JSB_PRECONDITION2(false, cx, false, "Error converting value to nsobject");
        }
        // Index i belongs to vertex i / 2, with x at even and y at odd positions: i = 5 sets
        // array[2].y. The length was read once, so if a getter shortens the array the missing
        // elements read as undefined and the buffer is still filled completely.
        if (i % 2 == 0)
            array[i / 2].x = narrow(d);
        else
            array[i / 2].y = narrow(d);
    }
    *verts = array;
    *count = static_cast<int>(length / 2);
    return true;
}

// The counterpart of jsval_to_cpVect. The result is a fresh object, so changing its x or y in
// script does not reach the native vector.
JS::Value cpVect_to_jsval(JSContext* cx, cpVect v) {
    static const char* const names[] = {"x", "y"};
    return makeObject(cx, names, {v.x, v.y});
}

JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb) {
    static const char* const names[] = {"l", "b", "r", "t"};
    return makeObject(cx, names, {bb.l, bb.b, bb.r, bb.t});
}

JS::Value cpTransform_to_jsval(JSContext* cx, cpTransform t) {
    static const char* const names[] = {"a", "b", "c", "d", "tx", "ty"};
    return makeObject(cx, names, {t.a, t.b, t.c, t.d, t.tx, t.ty});
}

// Does not use makeObject, because narrowing would spoil integers of 32 bits: 4294967295 has no
// exact float and would come out as 4294967296.
JS::Value cpShapeFilter_to_jsval(JSContext* cx, cpShapeFilter f) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::UndefinedValue();
    // Keeps the low 32 bits, the counterpart of the zero-extension on the way in. A group that
    // script set as -1 reads back as 4294967295.
    JS::RootedValue group(cx, JS::DoubleValue(static_cast<double>(static_cast<uint32_t>(f.group))));
    JS::RootedValue categories(cx, uint32_t_to_jsval(cx, f.categories));
    JS::RootedValue mask(cx, uint32_t_to_jsval(cx, f.mask));
    if (!definePlain(cx, obj, "group", group) || !definePlain(cx, obj, "categories", categories) ||
        !definePlain(cx, obj, "mask", mask))
        return JS::UndefinedValue();
    return JS::ObjectValue(*obj);
}

JS::Value cpPointQueryInfo_to_jsval(JSContext* cx, const cpPointQueryInfo& info) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::UndefinedValue();
    // Uses the shape's existing script object or makes one, and gives null if the shape has no
    // record. Each value is rooted because the conversions after it allocate.
    JS::RootedValue shape(cx, cpjs_object_for(cx, cpjs::find(info.shape), JSB_cpShape_def));
    JS::RootedValue point(cx, cpVect_to_jsval(cx, info.point));
    JS::RootedValue distance(cx, numberValue(narrow(info.distance)));
    JS::RootedValue gradient(cx, cpVect_to_jsval(cx, info.gradient));
    definePlain(cx, obj, "shape", shape);
    definePlain(cx, obj, "point", point);
    definePlain(cx, obj, "distance", distance);
    definePlain(cx, obj, "gradient", gradient);
    // "p" and "d" are second names for the same values. "p" holds the very object stored under
    // "point", so a change made through one name shows under the other.
    definePlain(cx, obj, "p", point);
    definePlain(cx, obj, "d", distance);
    return JS::ObjectValue(*obj);
}

JS::Value cpSegmentQueryInfo_to_jsval(JSContext* cx, const cpSegmentQueryInfo& info) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::UndefinedValue();
    // A miss names no shape: its "shape" is null.
    JS::RootedValue shape(cx, cpjs_object_for(cx, cpjs::find(info.shape), JSB_cpShape_def));
    JS::RootedValue point(cx, cpVect_to_jsval(cx, info.point));
    JS::RootedValue normal(cx, cpVect_to_jsval(cx, info.normal));
    // Alpha is the fraction of the way from the start of the segment to its end: 0.25 means the
    // hit lies a quarter of the way along.
    JS::RootedValue alpha(cx, numberValue(narrow(info.alpha)));
    definePlain(cx, obj, "shape", shape);
    definePlain(cx, obj, "point", point);
    definePlain(cx, obj, "normal", normal);
    definePlain(cx, obj, "alpha", alpha);
    // Short second names as in the point query; "p" and "n" share their objects with "point" and
    // "normal".
    definePlain(cx, obj, "p", point);
    definePlain(cx, obj, "n", normal);
    definePlain(cx, obj, "t", alpha);
    return JS::ObjectValue(*obj);
}

// ---------------------------------------------------------------------------------------------
// Script objects and ids of natives

void cpjs_bind(JS::HandleObject obj, CPNative* native, bool owned) {
    // Ties an object to a native in both directions: the proxy leads from object to native, the
    // handle table from address to object. The flag runs opposite to owned, 0 for an owner and 1
    // for a mere reference. The native must not be null, since it is read at once.
    setCHandleProxy(obj, native->ptr, owned ? 0 : 1);
    mapHandleToJSObject(obj, native->ptr);
    CHandleProxy* proxy = getCHandleProxy(obj);
    if (!proxy) return;
    // An address can be reused after a native is freed, so the serial marks which native this
    // object was made for. cpjs_object_for compares it before it hands the object out.
    proxy->tag = native->serial;
    if (owned) cpjs::setOwner(native, proxy);
}

// Gives the one script object of a native, so repeated lookups compare equal in script. def
// matters only when an object has to be made; an existing one keeps the class it was created with.
// A null native gives null.
JS::Value cpjs_object_for(JSContext* cx, CPNative* n, const JSBCClassDef& def) {
    if (!n) return JS::NullValue();
    // A record made for a native that is gone is dropped from the table, not handed out again.
    while (JSObject* obj = jsObjectForHandle(n->ptr)) {
        // Suppose the native with serial 7 was freed and serial 9 now lives at its address. The
        // old object is tagged 7, so its record is removed and the table is asked again. Each pass
        // returns or removes a record, so the loop runs out.
        CHandleProxy* proxy = getCHandleProxy(obj);
        if (proxy && proxy->tag == n->serial) return JS::ObjectValue(*obj);
        unmapHandleObject(n->ptr, obj);
    }
    JS::RootedObject proto(cx, jsb_cclass_prototype(def));
    JS::RootedValue v(cx, c_class_handle_to_jsval(cx, n->ptr, proto, def.jsClass));
    // Without the serial, the check in the loop above could not recognize this object on the next
    // lookup.
    if (v.isObject())
        if (CHandleProxy* proxy = getCHandleProxy(&v.toObject())) proxy->tag = n->serial;
    return v;
}

// 0 stands for no native, the same value that arguments of the "ornull" kinds accept as null.
JS::Value cpjs_id_of(CPNative* n) { return JS::Int32Value(n ? n->id : 0); }

// ---------------------------------------------------------------------------------------------
// Argument kinds

CPNative* cpjs_native_arg(JSContext* cx, JS::HandleValue v, CPKind kind, bool byObject, bool orNull, bool* ok) {
    *ok = false;
    // There are two ways to name a native: by script object or by integer id. Success is reported
    // through *ok because a null result is also a valid answer when orNull is set.
    if (byObject) {
        void* handle = nullptr;
        CHandleProxy* proxy = nullptr;
        if (!jsval_to_c_class(cx, v, &handle, &proxy)) return nullptr;
        CPNative* n = cpjs::nativeOf(proxy);
        if (!n || n->kind != kind) {
            engine::log("cp: the argument does not stand for a live %s", cpjs::kindName(kind));
            return nullptr;
        }
        *ok = true;
        return n;
    }
    int32_t id = 0;
    if (!jsval_to_int32_t(cx, v, &id)) return nullptr;
    // 0 passes as null only for kinds that allow it. For the others it goes on to the lookup like
    // any other id.
    if (id == 0 && orNull) {
        *ok = true;
        return nullptr;
    }
    CPNative* n = cpjs::findId(id);
    // Ids of every kind share one lookup, so the id of a shape can arrive where a body is wanted.
    // The kind must match before anyone casts the pointer.
    if (!n || n->kind != kind) {
        engine::log("cp: %d is not the handle of a live %s", id, cpjs::kindName(kind));
        return nullptr;
    }
    *ok = true;
    return n;
}

namespace {

// Casts the untyped pointer of the record to T. The kind check in cpjs_native_arg is what makes
// the cast valid, so the kind passed in must belong to T; the compiler cannot check this. *out is
// written only on success.
template <typename T>
bool nativeArg(JSContext* cx, JS::HandleValue v, CPKind kind, bool byObject, bool orNull, T** out) {
    bool ok = false;
    CPNative* n = cpjs_native_arg(cx, v, kind, byObject, orNull, &ok);
    if (ok) *out = n ? static_cast<T*>(n->ptr) : nullptr;
    return ok;
}

bool shapeKind(cpShape* shape, cpShapeType type) {
    if (shapeOfType(shape, type)) return true;
    refuse("the shape is not of the kind the function takes");
    return false;
}

// Takes one of Chipmunk's own type predicates, such as cpConstraintIsPinJoint. Null is tested
// first because the predicate reads the joint.
bool jointKind(cpConstraint* c, cpBool (*is)(const cpConstraint*)) {
    if (c && is(c)) return true;
    refuse("the joint is not of the kind the function takes");
    return false;
}

}  // namespace

// Generates two functions per kind: one reads an argument given as an id, the other reads the
// native behind "this". T is already a pointer type, so out points to a pointer. The self function
// returns a message or null, not a bool.
#define CPJS_HANDLE_KIND(kind, T, K, ornull)                                      \
    bool jsb_ckind_arg_##kind(JSContext* cx, JS::HandleValue v, T* out) {         \
        return nativeArg(cx, v, K, false, ornull, out);                           \
    }                                                                             \
    const char* jsb_ckind_self_##kind(JSContext* cx, JS::HandleValue v, T* out) { \
        CPNative* n = nullptr;                                                    \
        if (const char* message = selfNative(v, K, &n)) return message;           \
        *out = static_cast<T>(n->ptr);                                            \
        return nullptr;                                                           \
    }
// The last column lets id 0 through as a null pointer. It affects arguments only; "this" must
// stand for a live native even for the "ornull" kinds.
CPJS_HANDLE_KIND(body, cpBody*, CPKind::Body, false)
CPJS_HANDLE_KIND(bodyornull, cpBody*, CPKind::Body, true)
CPJS_HANDLE_KIND(shape, cpShape*, CPKind::Shape, false)
CPJS_HANDLE_KIND(shapeornull, cpShape*, CPKind::Shape, true)
CPJS_HANDLE_KIND(constraint, cpConstraint*, CPKind::Constraint, false)
CPJS_HANDLE_KIND(space, cpSpace*, CPKind::Space, false)
CPJS_HANDLE_KIND(arbiter, cpArbiter*, CPKind::Arbiter, false)
#undef CPJS_HANDLE_KIND

#define CPJS_SHAPE_KIND(kind, type)                                                       \
    bool jsb_ckind_arg_##kind(JSContext* cx, JS::HandleValue v, cpShape** out) {          \
        cpShape* shape = nullptr;                                                         \
        if (!jsb_ckind_arg_shape(cx, v, &shape) || !shapeKind(shape, type)) return false; \
        *out = shape;                                                                     \
        return true;                                                                      \
    }                                                                                     \
    const char* jsb_ckind_self_##kind(JSContext* cx, JS::HandleValue v, cpShape** out) {  \
        cpShape* shape = nullptr;                                                         \
        if (const char* message = jsb_ckind_self_shape(cx, v, &shape)) return message;    \
        if (!shapeOfType(shape, type)) return "Invalid private object";                   \
        *out = shape;                                                                     \
        return nullptr;                                                                   \
    }
CPJS_SHAPE_KIND(circle, CP_CIRCLE_SHAPE)
CPJS_SHAPE_KIND(segment, CP_SEGMENT_SHAPE)
CPJS_SHAPE_KIND(poly, CP_POLY_SHAPE)
#undef CPJS_SHAPE_KIND

#define CPJS_JOINT_KIND(kind, is)                                                             \
    bool jsb_ckind_arg_##kind(JSContext* cx, JS::HandleValue v, cpConstraint** out) {         \
        cpConstraint* c = nullptr;                                                            \
        if (!jsb_ckind_arg_constraint(cx, v, &c) || !jointKind(c, is)) return false;          \
        *out = c;                                                                             \
        return true;                                                                          \
    }                                                                                         \
    const char* jsb_ckind_self_##kind(JSContext* cx, JS::HandleValue v, cpConstraint** out) { \
        cpConstraint* c = nullptr;                                                            \
        if (const char* message = jsb_ckind_self_constraint(cx, v, &c)) return message;       \
        if (!is(c)) return "Invalid private object";                                          \
        *out = c;                                                                             \
        return nullptr;                                                                       \
    }
CPJS_JOINT_KIND(dampedrotaryspring, cpConstraintIsDampedRotarySpring)
CPJS_JOINT_KIND(dampedspring, cpConstraintIsDampedSpring)
CPJS_JOINT_KIND(gearjoint, cpConstraintIsGearJoint)
CPJS_JOINT_KIND(groovejoint, cpConstraintIsGrooveJoint)
CPJS_JOINT_KIND(pinjoint, cpConstraintIsPinJoint)
CPJS_JOINT_KIND(pivotjoint, cpConstraintIsPivotJoint)
CPJS_JOINT_KIND(ratchetjoint, cpConstraintIsRatchetJoint)
CPJS_JOINT_KIND(rotarylimitjoint, cpConstraintIsRotaryLimitJoint)
CPJS_JOINT_KIND(simplemotor, cpConstraintIsSimpleMotor)
CPJS_JOINT_KIND(slidejoint, cpConstraintIsSlideJoint)
#undef CPJS_JOINT_KIND

bool jsb_ckind_arg_obody(JSContext* cx, JS::HandleValue v, cpBody** out) {
    // The "o" kinds take a script object where the plain ones take an id, and none of them accepts
    // null.
    return nativeArg(cx, v, CPKind::Body, true, false, out);
}
bool jsb_ckind_arg_oshape(JSContext* cx, JS::HandleValue v, cpShape** out) {
    return nativeArg(cx, v, CPKind::Shape, true, false, out);
}
bool jsb_ckind_arg_oconstraint(JSContext* cx, JS::HandleValue v, cpConstraint** out) {
    return nativeArg(cx, v, CPKind::Constraint, true, false, out);
}
bool jsb_ckind_arg_ospace(JSContext* cx, JS::HandleValue v, cpSpace** out) {
    return nativeArg(cx, v, CPKind::Space, true, false, out);
}

bool jsb_ckind_arg_vect(JSContext* cx, JS::HandleValue v, cpVect* out) { return jsval_to_cpVect(cx, v, out); }

// Works on a local copy so *out stays untouched when the vector is refused. The test sees the
// narrowed numbers: 1e39 is refused because it has become infinity, and a missing x because it is
// NaN.
bool jsb_ckind_arg_fvect(JSContext* cx, JS::HandleValue v, cpVect* out) {
    cpVect p;
    if (!jsval_to_cpVect(cx, v, &p)) return false;
    if (!finiteVect(p)) {
        refuse("a vector that is not finite");
        return false;
    }
    *out = p;
    return true;
}

bool jsb_ckind_arg_bb(JSContext* cx, JS::HandleValue v, cpBB* out) { return jsval_to_cpBB(cx, v, out); }

// The finite variant of the box above. jsb_ckind_arg_bb lets infinite edges through, for boxes
// that are meant to have no bound on a side.
bool jsb_ckind_arg_fbb(JSContext* cx, JS::HandleValue v, cpBB* out) {
    cpBB bb;
    if (!jsval_to_cpBB(cx, v, &bb)) return false;
    if (!std::isfinite(bb.l) || !std::isfinite(bb.b) || !std::isfinite(bb.r) || !std::isfinite(bb.t)) {
        refuse("a bounding box that is not finite");
        return false;
    }
    *out = bb;
    return true;
}

bool jsb_ckind_arg_transform(JSContext* cx, JS::HandleValue v, cpTransform* out) {
    return jsval_to_cpTransform(cx, v, out);
}

bool jsb_ckind_arg_ftransform(JSContext* cx, JS::HandleValue v, cpTransform* out) {
    cpTransform t;
    if (!jsval_to_cpTransform(cx, v, &t)) return false;
    // One NaN or infinite entry would spread to the points the matrix is applied to, so all six
    // are tested before anything is stored.
    for (double d : {t.a, t.b, t.c, t.d, t.tx, t.ty})
        if (!std::isfinite(d)) {
            refuse("a transform that is not finite");
            return false;
        }
    *out = t;
    return true;
}

bool jsb_ckind_arg_filter(JSContext* cx, JS::HandleValue v, cpShapeFilter* out) {
    return jsval_to_cpShapeFilter(cx, v, out);
}

namespace {
// Converts, narrows, tests and then stores. The test sees the float that the native will get, not
// the script's double: 1e-50 narrows to 0 and fails the nonzero kind, and 1e39 narrows to infinity
// and fails the finite kind.
template <typename Accept>
bool numberArg(JSContext* cx, JS::HandleValue v, float* out, Accept accept, const char* refusal) {
    double d;
    if (!toNumber(cx, v, &d)) return false;
    const float f = static_cast<float>(d);
    if (!accept(f)) {
        refuse(refusal);
        return false;
    }
    *out = f;
    return true;
}
}  // namespace

bool jsb_ckind_arg_finite(JSContext* cx, JS::HandleValue v, float* out) {
    return numberArg(
        cx, v, out, [](float f) { return std::isfinite(f); }, "a number that is not finite");
}

bool jsb_ckind_arg_nonneg(JSContext* cx, JS::HandleValue v, float* out) {
    return numberArg(
        cx, v, out, [](float f) { return std::isfinite(f) && f >= 0; }, "a number that is negative or not finite");
}

// Infinity is accepted here, as "no limit". NaN needs no test of its own, because NaN >= 0 is
// false.
bool jsb_ckind_arg_limit(JSContext* cx, JS::HandleValue v, float* out) {
    return numberArg(
        cx, v, out, [](float f) { return f >= 0; }, "a number that is negative or NaN");
}

bool jsb_ckind_arg_nonzero(JSContext* cx, JS::HandleValue v, float* out) {
    return numberArg(
        cx, v, out, [](float f) { return std::isfinite(f) && f != 0; }, "a number that is zero or not finite");
}

bool jsb_ckind_arg_bodytype(JSContext* cx, JS::HandleValue v, int32_t* out) {
    int32_t n = 0;
    if (!jsval_to_int32_t(cx, v, &n)) return false;
    // Chipmunk numbers dynamic, kinematic and static bodies 0, 1 and 2, so a range test covers the
    // three types.
    if (n < CP_BODY_TYPE_DYNAMIC || n > CP_BODY_TYPE_STATIC) {
        engine::log("cp: %d is not a body type", n);
        return false;
    }
    *out = n;
    return true;
}

// Chipmunk requires a positive iteration count and asserts on anything else, so 0 and negative
// values are refused before they get there.
bool jsb_ckind_arg_iterations(JSContext* cx, JS::HandleValue v, int32_t* out) {
    int32_t n = 0;
    if (!jsval_to_int32_t(cx, v, &n)) return false;
    if (n < 1) {
        refuse("iterations must be 1 or more");
        return false;
    }
    *out = n;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Result kinds

JS::Value jsb_ckind_result_single(JSContext* cx, cpFloat d) { return numberValue(narrow(d)); }
JS::Value jsb_ckind_result_vect(JSContext* cx, cpVect v) { return cpVect_to_jsval(cx, v); }
JS::Value jsb_ckind_result_bb(JSContext* cx, cpBB bb) { return cpBB_to_jsval(cx, bb); }
JS::Value jsb_ckind_result_transform(JSContext* cx, cpTransform t) { return cpTransform_to_jsval(cx, t); }
JS::Value jsb_ckind_result_filter(JSContext* cx, cpShapeFilter f) { return cpShapeFilter_to_jsval(cx, f); }

// Keeps the low 32 bits and reads them as signed, so Chipmunk's wildcard type, all bits set,
// reaches script as -1. Filter groups differ: they come out unsigned.
JS::Value jsb_ckind_result_ctype(JSContext* cx, cpCollisionType type) {
    return JS::Int32Value(static_cast<int32_t>(static_cast<uint32_t>(type)));
}

// Bodies are looked up with cpjs::staticBody where the other kinds use cpjs::find. Every Chipmunk
// space brings a static body of its own that no script constructor made, and results can name it.
JS::Value jsb_ckind_result_body(JSContext* cx, cpBody* body) { return cpjs_id_of(cpjs::staticBody(body)); }
JS::Value jsb_ckind_result_shape(JSContext* cx, cpShape* shape) { return cpjs_id_of(cpjs::find(shape)); }
JS::Value jsb_ckind_result_constraint(JSContext* cx, cpConstraint* c) { return cpjs_id_of(cpjs::find(c)); }
JS::Value jsb_ckind_result_space(JSContext* cx, cpSpace* space) { return cpjs_id_of(cpjs::find(space)); }

// The "new" kinds register a native that was just created and return its id. No script object is
// bound at this point, so no owner is set here.
JS::Value jsb_ckind_result_newbody(JSContext* cx, cpBody* body) { return cpjs_id_of(cpjs_add_body(body)); }
JS::Value jsb_ckind_result_newshape(JSContext* cx, cpShape* shape) {
    return cpjs_id_of(cpjs::add(shape, CPKind::Shape));
}
JS::Value jsb_ckind_result_newconstraint(JSContext* cx, cpConstraint* c) {
    return cpjs_id_of(cpjs::add(c, CPKind::Constraint));
}
JS::Value jsb_ckind_result_newspace(JSContext* cx, cpSpace* space) {
    return cpjs_id_of(cpjs::add(space, CPKind::Space));
}

// The object counterpart of jsb_ckind_result_body: same lookup, but script receives the body's
// object, made on demand, instead of an id.
JS::Value jsb_ckind_result_obody(JSContext* cx, cpBody* body) {
    return cpjs_object_for(cx, cpjs::staticBody(body), JSB_cpBody_def);
}
JS::Value jsb_ckind_result_ospace(JSContext* cx, cpSpace* space) {
    return cpjs_object_for(cx, cpjs::find(space), JSB_cpSpace_def);
}
