/*
 * Lets scripts build 3D physics objects and receive ray hits and collision reports, converting by
 * hand the descriptors, point arrays and height grids involved. A native checks its argument count
 * and, on instances, its `this`, converts the arguments, then calls the engine and wraps the
 * result; a bad call is reported and returns false. Collisions travel the other way: the engine
 * calls a stored lambda, which turns the report into script objects and calls the script function.
 * The set of callback holders and the pinned property keys outlive single calls, so teardown
 * functions reset them. Registration comes last and needs the classes and prototypes to exist
 * already.
 */
#include "jsb_engine_physics3d_manual.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/ValueArray.h>

#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>

#include "ScriptingCore.h"
#include "jsb_binding_tables.h"
#include "jsb_helpers.h"
#include "jsb_module_registers.h"

namespace {

// Data properties made with these attributes appear in for-in and stay assignable, but a script
// can neither delete nor reconfigure them.
constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
// Natives defined with these attributes are hidden from enumeration, and a script can neither
// overwrite nor delete them.
constexpr unsigned kReadOnly = JSPROP_READONLY | JSPROP_PERMANENT;
// More points than any shape needs; an array-like with a larger length is refused.
constexpr uint32_t kMaxPoints = 1u << 22;
const char* const kFile = "frameworks/engine/scripting/js-bindings/manual/physics3d/jsb_engine_physics3d_manual";

// This has to be a macro: __LINE__ must expand where the report is made, and the body picks up a
// variable named cx from the calling scope.
#define REPORT(function, ...) jsb_report_precondition(cx, kFile, __LINE__, function, __VA_ARGS__)

// The script function of one collision callback and its `this`. The engine keeps it in the
// object; a restart of the script engine empties every holder, so a callback that runs later
// calls nothing in the old runtime.
struct CollisionHolder {
    // Null once a teardown has cut the callback off, so whoever calls it must test it first. It is
    // shared so that a running call can keep the wrapper alive by itself.
    std::shared_ptr<JSFunctionWrapper> fn;
    CollisionHolder();
    ~CollisionHolder();
};
// Holds plain pointers and owns nothing. The constructor and destructor of CollisionHolder keep it
// exact, so an entry never outlasts its holder.
std::unordered_set<CollisionHolder*>& holders() {
    static std::unordered_set<CollisionHolder*> set;
    return set;
}
CollisionHolder::CollisionHolder() { holders().insert(this); }
CollisionHolder::~CollisionHolder() { holders().erase(this); }

// Only the script function is released. The holder stays in the set because the engine's lambda
// still owns it, and since nothing is erased here the loop may walk the set directly.
void dropAllHolders() {
    for (CollisionHolder* h : holders()) h->fn.reset();
}

// Vec3_to_jsval makes a new script object, so its result is rooted before JS_DefineProperty, which
// can trigger a collection.
bool defineVec3(JSContext* cx, JS::HandleObject obj, const char* name, const engine::Vec3& v) {
    JS::RootedValue value(cx, Vec3_to_jsval(cx, v));
    return JS_DefineProperty(cx, obj, name, value, kAttrs);
}

// Gives script null both for a null pointer and when no script object can be had for the native.
// The returned value is unrooted, so a caller must root it before its next allocation.
JS::Value objectValue(JSContext* cx, engine::Physics3DObject* obj) {
    JSObject* o = obj ? jsb_jsobject_for_native<engine::Physics3DObject>(cx, obj) : nullptr;
    return o ? JS::ObjectValue(*o) : JS::NullValue();
}

// Follows script number conversion but refuses NaN: null becomes 0 and "2.5" becomes 2.5, while
// undefined or "abc" fails. Infinity passes. On failure the output is left untouched.
bool floatArg(JSContext* cx, JS::HandleValue v, float* out) {
    double d;
    if (!JS::ToNumber(cx, v, &d) || std::isnan(d)) return false;
    *out = static_cast<float>(d);
    return true;
}

// The triangle count beside its positions: refused when negative or more than they hold.
bool meshArgs(JSContext* cx, const JS::CallArgs& args, std::vector<engine::Vec3>* points, int* count) {
    // Three positions make a triangle and the division rounds down: with 7 points, 7 / 3 is 2, so
    // a count of 2 is accepted and 3 is refused. Both arguments are converted before either result
    // is judged.
    const bool okPoints = jsval_to_Vec3_vector(cx, args[0], points);
    const bool okCount = jsval_to_signed_int(cx, args[1], count);
    return okPoints && okCount && *count >= 0 && static_cast<size_t>(*count) <= points->size() / 3;
}

struct HeightfieldArgs {
    int32_t width = 0, length = 0;
    std::vector<float> heights;
    float scale = 0, minHeight = 0, maxHeight = 0;
    bool useFloats = false, flip = false, diamond = false;
};

// Every argument is converted before deciding; the heights must be exactly width x length.
bool heightfieldArgs(JSContext* cx, const JS::CallArgs& args, HeightfieldArgs* a) {
    // Writing the call before `&& ok` in the lines below is what makes each conversion run even
    // after an earlier one failed; swapping the operands would skip it.
    bool ok = jsval_to_int32_t(cx, args[0], &a->width);
    ok = jsval_to_int32_t(cx, args[1], &a->length) && ok;
    ok = jsval_to_float_vector(cx, args[2], &a->heights) && ok;
    ok = floatArg(cx, args[3], &a->scale) && ok;
    ok = floatArg(cx, args[4], &a->minHeight) && ok;
    ok = floatArg(cx, args[5], &a->maxHeight) && ok;
    a->useFloats = JS::ToBoolean(args[6]);
    a->flip = JS::ToBoolean(args[7]);
    // The ninth argument is optional and defaults to false. The length is tested first because
    // CallArgs may only be indexed within the arguments passed; the callers have already ensured
    // at least eight.
    a->diamond = args.length() > 8 && JS::ToBoolean(args[8]);
    if (!ok || a->width <= 0 || a->length <= 0) return false;
    // The product is taken in 64 bits. In 32 bits, 65536 x 65536 would wrap to 0 and match an
    // empty height list; here it is 4294967296 and is refused. Both factors are known to be
    // positive by now, so the casts keep their values.
    return static_cast<uint64_t>(a->width) * static_cast<uint64_t>(a->length) == a->heights.size();
}

}  // namespace

// Counts the holders that can still call a script, not all that exist: with three callbacks set it
// gives 3, and after dropAllHolders it gives 0 even while the engine still keeps the three
// lambdas.
size_t jsb_physics3d_live_collision_callbacks() {
    size_t n = 0;
    for (CollisionHolder* h : holders()) n += h->fn ? 1 : 0;
    return n;
}

// ---- conversions ----

bool jsval_to_Physics3DRigidBodyDes(JSContext* cx, JS::HandleValue v, engine::Physics3DRigidBodyDes* out) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue value(cx);
    // SpiderMonkey stores numbers either as int32 or as double, so both are tested: 2 and 2.5
    // arrive by different branches. true gives 1, while the string "5" gives 0 because no
    // conversion is attempted.
    if (JS_GetProperty(cx, obj, "mass", &value)) {
        // Numbers and booleans; anything else is 0.
        if (value.isDouble())
            out->mass = static_cast<float>(value.toDouble());
        else if (value.isInt32())
            out->mass = static_cast<float>(value.toInt32());
        else if (value.isBoolean())
            out->mass = value.toBoolean() ? 1.0f : 0.0f;
        else
            out->mass = 0.0f;
    }
    if (JS_GetProperty(cx, obj, "shape", &value)) {
        // Cleared first, so that a shape that is absent or no object ends as null instead of
        // keeping an earlier pointer.
        out->shape = nullptr;
        if (value.isObject()) {
            JS::RootedObject shape(cx, &value.toObject());
            out->shape = jsb_native_as<engine::Physics3DShape>(cx, shape);  // class-checked
        }
    }
    if (JS_GetProperty(cx, obj, "localInertia", &value)) {
        engine::Vec3 inertia;
        // An absent inertia skips the conversion and keeps the default-constructed vector. A
        // failed conversion is overwritten with zero, so no half-read vector reaches the
        // descriptor.
        if (!value.isUndefined() && !jsval_to_Vec3(cx, value, &inertia)) inertia = engine::Vec3::ZERO;
        out->localInertia = inertia;
    }
    if (JS_GetProperty(cx, obj, "originalTransform", &value)) {
        engine::Mat4 m;
        // A value that is no 16-number array keeps the identity.
        if (value.isUndefined() || !jsval_to_Mat4(cx, value, &m)) m = engine::Mat4();
        out->originalTransform = m;
    }
    // Stricter than script truthiness: true and 1 turn sleeping off, whereas 1.5, "yes" or an
    // object count as false.
    if (JS_GetProperty(cx, obj, "disableSleep", &value))
        out->disableSleep = (value.isBoolean() && value.toBoolean()) || (value.isInt32() && value.toInt32() != 0);
    // Nothing read here may leave an error behind on success.
    JS_ClearPendingException(cx);
    return true;
}

// Reads an array or array-like into points. A refused length leaves the output as it was; an
// element whose read fails returns false with the output already cleared and partly filled, so it
// must not be used then.
bool jsval_to_Vec3_vector(JSContext* cx, JS::HandleValue v, std::vector<engine::Vec3>* out) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, obj, &length)) return false;
    // Tested before the reserve below, so an object that merely claims a huge length, such as
    // {length: 4294967295}, cannot cause a huge allocation.
    if (length > kMaxPoints) return false;
    out->clear();
    out->reserve(length);
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, obj, i, &element)) return false;
        engine::Vec3 p;
        if (!jsval_to_Vec3(cx, element, &p)) {
            // An element that does not convert becomes the origin instead of being dropped.
            // Dropping it would shift the later points, and meshes read their points in groups of
            // three. Its error is cleared so that it does not surface after a successful return.
            p = engine::Vec3::ZERO;
            JS_ClearPendingException(cx);
        }
        out->push_back(p);
    }
    return true;
}

JS::Value Physics3DWorld_HitResult_to_jsval(JSContext* cx, const engine::Physics3DWorld::HitResult& v) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    // Starts as undefined and stays so when nothing was hit. A hit object that has no script
    // object gives null instead, so the two cases differ for a script that compares strictly.
    JS::RootedValue hit(cx);
    if (v.hitObj) hit = objectValue(cx, v.hitObj);
    if (!defineVec3(cx, obj, "hitPosition", v.hitPosition) || !defineVec3(cx, obj, "hitNormal", v.hitNormal) ||
        !JS_DefineProperty(cx, obj, "hitObj", hit, kAttrs))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

// The position and normal are converted straight into the output, so after a false return it may
// be partly changed. The hit object is written only once both have converted.
bool jsval_to_Physics3DWorld_HitResult(JSContext* cx, JS::HandleValue v, engine::Physics3DWorld::HitResult* out) {
    const char* name = "jsval_to_Physics3DWorld_HitResult";
    bool ok = v.isObject();
    if (ok) {
        JS::RootedObject obj(cx, &v.toObject());
        JS::RootedValue pos(cx), normal(cx), hit(cx);
        ok = JS_GetProperty(cx, obj, "hitPosition", &pos) && JS_GetProperty(cx, obj, "hitNormal", &normal) &&
             JS_GetProperty(cx, obj, "hitObj", &hit) && jsval_to_Vec3(cx, pos, &out->hitPosition) &&
             jsval_to_Vec3(cx, normal, &out->hitNormal);
        if (ok) {
            // A hitObj that is not an object is accepted and read as no object; it does not fail
            // the conversion.
            out->hitObj = nullptr;
            if (hit.isObject()) {
                JS::RootedObject h(cx, &hit.toObject());
                out->hitObj = jsb_native_as<engine::Physics3DObject>(cx, h);
            }
        }
    }
    if (!ok) REPORT(name, "%s : Error processing arguments", name);
    return ok;
}

namespace {

// The property keys of the collision objects, interned and pinned once per runtime so that a
// callback builds its objects without looking names up. A restart forgets them (new runtime,
// new atoms).
enum CollisionKey {
    kX,
    kY,
    kZ,
    kLocalPositionOnA,
    kLocalPositionOnB,
    kWorldPositionOnA,
    kWorldPositionOnB,
    kWorldNormalOnB,
    kObjA,
    kObjB,
    kCollisionPointList,
    kKeyCount
};
// The names stand in the order of CollisionKey, which indexes this table. A new key must take the
// same place in both: the array size rejects a surplus name but not a missing one, which would be
// a null pointer.
constexpr const char* kKeyNames[kKeyCount] = {"x",
                                              "y",
                                              "z",
                                              "localPositionOnA",
                                              "localPositionOnB",
                                              "worldPositionOnA",
                                              "worldPositionOnB",
                                              "worldNormalOnB",
                                              "objA",
                                              "objB",
                                              "collisionPointList"};
// The entries hold good only while g_keysReady is true. Code that uses key() therefore relies on
// internKeys having succeeded first, which the two public collision converters see to.
jsid g_keys[kKeyCount];
bool g_keysReady = false;

void forgetKeys() { g_keysReady = false; }

// The ready flag is set only after every key is interned. If one fails, the next call starts again
// from the first, which is harmless because interning the same name gives the same atom.
bool internKeys(JSContext* cx) {
    if (g_keysReady) return true;
    for (int i = 0; i < kKeyCount; ++i) {
        JSString* atom = JS_AtomizeAndPinString(cx, kKeyNames[i]);
        if (!atom) return false;
        g_keys[i] = JS::PropertyKey::fromPinnedString(atom);
    }
    // Reached once per filling of the table. After forgetKeys clears the flag, the next conversion
    // interns the names again and hands the teardown over again.
    jsb_add_teardown(forgetKeys);
    g_keysReady = true;
    return true;
}

// Pinned atoms never move nor die while the runtime lives, so their ids need no root.
JS::HandleId key(CollisionKey k) { return JS::HandleId::fromMarkedLocation(&g_keys[k]); }

// The raw value goes into the caller's root before anything can allocate. Passing one scratch root
// along spares a new root for each property.
bool defineKey(JSContext* cx, JS::HandleObject obj, CollisionKey k, JS::MutableHandleValue scratch, JS::Value v) {
    scratch.set(v);
    return JS_DefinePropertyById(cx, obj, key(k), scratch, kAttrs);
}

// As Vec3_to_jsval makes it: {x, y, z} as doubles, enumerable and permanent.
JSObject* newVec3(JSContext* cx, const engine::Vec3& v, JS::MutableHandleValue scratch) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    // An engine float may hold a NaN with any bit pattern, and SpiderMonkey keeps type tags in
    // those bits, so each component is made canonical before it becomes a value.
    if (!obj || !defineKey(cx, obj, kX, scratch, JS::DoubleValue(JS::CanonicalizeNaN(v.x))) ||
        !defineKey(cx, obj, kY, scratch, JS::DoubleValue(JS::CanonicalizeNaN(v.y))) ||
        !defineKey(cx, obj, kZ, scratch, JS::DoubleValue(JS::CanonicalizeNaN(v.z))))
        return nullptr;
    // The object leaves its root here. The caller must store it in a root before its next
    // allocation, as newCollisionPoint does with its `vec`.
    return obj;
}

JSObject* newCollisionPoint(JSContext* cx, const engine::Physics3DCollisionPoint& p) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue scratch(cx), vec(cx);
    // The pairs set the order in which the properties are defined, and so the order in which a
    // script enumerates them. They point into the engine's struct, so no vector is copied.
    const std::pair<CollisionKey, const engine::Vec3*> fields[] = {{kLocalPositionOnA, &p.localPositionOnA},
                                                                   {kLocalPositionOnB, &p.localPositionOnB},
                                                                   {kWorldPositionOnA, &p.worldPositionOnA},
                                                                   {kWorldPositionOnB, &p.worldPositionOnB},
                                                                   {kWorldNormalOnB, &p.worldNormalOnB}};
    for (const auto& [k, v] : fields) {
        JSObject* o = newVec3(cx, *v, &scratch);
        if (!o) return nullptr;
        vec.setObject(*o);
        if (!JS_DefinePropertyById(cx, obj, key(k), vec, kAttrs)) return nullptr;
    }
    return obj;
}

}  // namespace

// The keys must be ready before newCollisionPoint uses them. The unrooted result is fine here
// because nothing allocates between getting it and returning it.
JS::Value Physics3DCollisionPoint_to_jsval(JSContext* cx, const engine::Physics3DCollisionPoint& v) {
    if (!internKeys(cx)) return JS::NullValue();
    JSObject* obj = newCollisionPoint(cx, v);
    return obj ? JS::ObjectValue(*obj) : JS::NullValue();
}

JS::Value Physics3DCollisionInfo_to_jsval(JSContext* cx, const engine::Physics3DCollisionInfo& v) {
    if (!internKeys(cx)) return JS::NullValue();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    // Each value is rooted as soon as it is made, because fetching the second object may trigger a
    // collection while the first is in hand.
    JS::RootedValue a(cx, objectValue(cx, v.objA)), b(cx, objectValue(cx, v.objB));
    // The points first, then the array made from them in one call (a dense array of
    // enumerable, writable, configurable elements, as defining them one by one gives).
    // A rooted value vector keeps eight values inline: the points of a pair (Bullet keeps at most
    // four) need no allocation.
    const size_t n = v.collisionPointList.size();
    JS::RootedValueVector points(cx);
    // This reservation is what permits infallibleAppend in the loop, which must not be used beyond
    // the reserved size. It also means each new point is rooted at once, before the next one is
    // allocated.
    if (!points.reserve(n)) return JS::NullValue();
    for (size_t i = 0; i < n; ++i) {
        JSObject* p = newCollisionPoint(cx, v.collisionPointList[i]);
        if (!p) return JS::NullValue();
        points.infallibleAppend(JS::ObjectValue(*p));
    }
    JS::RootedObject list(cx, JS::NewArrayObject(cx, points));
    if (!list) return JS::NullValue();
    JS::RootedValue listValue(cx, JS::ObjectValue(*list));
    if (!JS_DefinePropertyById(cx, obj, key(kObjA), a, kAttrs) ||
        !JS_DefinePropertyById(cx, obj, key(kObjB), b, kAttrs) ||
        !JS_DefinePropertyById(cx, obj, key(kCollisionPointList), listValue, kAttrs))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

// ---- natives ----

namespace {

bool js_engine_PhysicsSprite3D_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_PhysicsSprite3D_create";
    // `fn` is given as the function of the report and `msg` starts the message text. The two
    // strings differ, here and in several natives below, so they are not interchangeable.
    const char* msg = "js_engine_physics3d_PhysicsSprite3D_create";
    if (argc < 2 || argc > 4) {
        jsb_raise(cx, "%s : wrong number of arguments", msg);
        return false;
    }
    std::string path;
    engine::Physics3DRigidBodyDes des;
    engine::Vec3 offset = engine::Vec3::ZERO;
    engine::Quaternion rotation(0.0f, 0.0f, 0.0f, 0.0f);
    bool ok = jsval_to_string(cx, args[0], &path);
    // Conversion stops at the first failure, unlike the height field arguments, where the later
    // ones are still converted. The offset and rotation are read only when they were passed.
    ok = ok && jsval_to_Physics3DRigidBodyDes(cx, args[1], &des);
    if (ok && argc > 2) ok = jsval_to_Vec3(cx, args[2], &offset);
    if (ok && argc > 3) ok = jsval_to_Quaternion(cx, args[3], &rotation);
    if (!ok) {
        REPORT(fn, "%s : Error processing arguments", msg);
        return false;
    }
    // The descriptor lives in this stack frame, so the pointer given to the engine is valid only
    // for the length of the call.
    engine::PhysicsSprite3D* sprite = engine::PhysicsSprite3D::create(path, &des, offset, rotation);
    JSObject* obj = sprite ? jsb_jsobject_for_native<engine::PhysicsSprite3D>(cx, sprite) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_physics3d_Physics3DRigidBody_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3DRigidBody_create";
    if (argc != 1) {
        jsb_raise(cx, "%s : wrong number of arguments", fn);
        return false;
    }
    engine::Physics3DRigidBodyDes des;
    if (!jsval_to_Physics3DRigidBodyDes(cx, args[0], &des)) {
        REPORT(fn, "%s : Error processing arguments", fn);
        return false;
    }
    engine::Physics3DRigidBody* body = engine::Physics3DRigidBody::create(&des);
    JSObject* obj = body ? jsb_jsobject_for_native<engine::Physics3DRigidBody>(cx, body) : nullptr;
    // A failed creation is not an error for the script: the native succeeds and returns null,
    // which the script has to test for.
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_physics3d_Physics3dShape_createMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3dShape_createMesh";
    if (argc != 2) {
        jsb_raise(cx, "%s : wrong number of arguments", fn);
        return false;
    }
    std::vector<engine::Vec3> points;
    int count = 0;
    if (!meshArgs(cx, args, &points, &count)) {
        REPORT(fn, "%s : Error processing arguments", fn);
        return false;
    }
    // An empty list is passed as a null pointer with a count of 0, since meshArgs allows no more
    // than 0 / 3 triangles for it.
    engine::Physics3DShape* shape = engine::Physics3DShape::createMesh(points.empty() ? nullptr : points.data(), count);
    JSObject* obj = shape ? jsb_jsobject_for_native<engine::Physics3DShape>(cx, shape) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_physics3d_Physics3dShape_initMesh(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3dShape_initMesh";
    const char* msg = "js_engine_physics3d_Physics3DShape_initMesh";
    // The argument count is checked before `this`, so a call wrong in both ways gets the count
    // message. The natives from rayCast on that use `this` check it first.
    if (argc != 2) {
        jsb_raise(cx, "%s : wrong number of arguments", msg);
        return false;
    }
    auto* shape = jsb_this_native<engine::Physics3DShape>(cx, args);
    if (!shape) {
        REPORT(fn, "%s : Invalid Native Object", msg);
        return false;
    }
    std::vector<engine::Vec3> points;
    int count = 0;
    if (!meshArgs(cx, args, &points, &count)) {
        REPORT(fn, "%s : Error processing arguments", msg);
        return false;
    }
    // Unlike createMesh, the outcome is the engine's boolean; a false from the engine is a normal
    // return and raises nothing here.
    args.rval().setBoolean(shape->initMesh(points.empty() ? nullptr : points.data(), count));
    return true;
}

bool js_engine_physics3d_Physics3dShape_createHeightfield(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3dShape_createHeightfield";
    const char* msg = "js_engine_physics3d_Physics3DShape_createHeightfield";
    if (argc != 8 && argc != 9) {
        jsb_raise(cx, "%s : wrong number of arguments", msg);
        return false;
    }
    HeightfieldArgs a;
    // Guarantees positive sides and exactly width x length heights, so the data pointer passed
    // below covers the whole grid. A 3 x 2 field needs 6 heights; 5 or 7 are refused.
    if (!heightfieldArgs(cx, args, &a)) {
        REPORT(fn, "%s : Error processing arguments", msg);
        return false;
    }
    engine::Physics3DShape* shape = engine::Physics3DShape::createHeightfield(
        a.width, a.length, a.heights.data(), a.scale, a.minHeight, a.maxHeight, a.useFloats, a.flip, a.diamond);
    JSObject* obj = shape ? jsb_jsobject_for_native<engine::Physics3DShape>(cx, shape) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_physics3d_Physics3dShape_initHeightfield(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3dShape_initHeightfield";
    const char* msg = "js_engine_physics3d_Physics3DShape_initHeightfield";
    if (argc != 8 && argc != 9) {
        jsb_raise(cx, "%s : wrong number of arguments", msg);
        return false;
    }
    auto* shape = jsb_this_native<engine::Physics3DShape>(cx, args);
    if (!shape) {
        REPORT(fn, "%s : Invalid Native Object", msg);
        return false;
    }
    HeightfieldArgs a;
    if (!heightfieldArgs(cx, args, &a)) {
        REPORT(fn, "%s : Error processing arguments", msg);
        return false;
    }
    // The heights belong to a local vector that is freed when this native returns, so the pointer
    // is good only during the call.
    args.rval().setBoolean(shape->initHeightfield(a.width, a.length, a.heights.data(), a.scale, a.minHeight,
                                                  a.maxHeight, a.useFloats, a.flip, a.diamond));
    return true;
}

bool jsb_engine_Physics3DObject_setCollisionCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "jsb_engine_Physics3DObject_setCollisionCallback";
    if (argc != 2) {
        jsb_raise(cx, "%s : wrong number of arguments", fn);
        return false;
    }
    auto* object = jsb_this_native<engine::Physics3DObject>(cx, args);
    if (!object) {
        REPORT(fn, "%s : Invalid Native Object", fn);
        return false;
    }
    // A value that is no function gives an empty callback: callbacks off, the old roots released.
    if (!args[0].isObject() || !JS::IsCallable(&args[0].toObject())) {
        object->setCollisionCallback(nullptr);
        args.rval().setUndefined();
        return true;
    }
    // Static, so that dropAllHolders is handed over at the first callback set and not again at
    // each later one.
    static bool teardownAdded = false;
    if (!teardownAdded) {
        jsb_add_teardown(dropAllHolders);
        teardownAdded = true;
    }
    // A second argument that is no object is not an error; the wrapper is then made with a null
    // `this` object.
    JS::RootedObject self(cx, args[1].isObject() ? &args[1].toObject() : nullptr);
    // Held through a shared pointer because the lambda can be copied. All copies then share one
    // registered holder, whereas copying a CollisionHolder itself would bypass the registering
    // constructor and hide the copy from dropAllHolders.
    auto holder = std::make_shared<CollisionHolder>();
    holder->fn = std::make_shared<JSFunctionWrapper>(cx, self, args[0]);
    object->setCollisionCallback([holder](const engine::Physics3DCollisionInfo& info) {
        ScriptingCore* core = ScriptingCore::instance();
        // A local reference keeps the wrapper alive through the call. The script may replace its
        // own callback while running, which can destroy the holder, and the function being called
        // must survive that.
        std::shared_ptr<JSFunctionWrapper> fn = holder->fn;
        // Nothing below may touch the script engine unless the function is still set, the engine
        // is ready and a global exists; otherwise the collision is silently ignored.
        if (!fn || !core->isVMReady() || !core->globalObject()) return;
        JSContext* cx = core->scriptContext();
        JS::RootedObject global(cx, core->globalObject());
        // The engine calls in from outside any script, so the global's realm is entered before the
        // collision objects are created.
        JSAutoRealm realm(cx, global);
        JS::RootedValueArray<1> argv(cx);
        // If the conversion fails the script function is still called, with null as its argument.
        argv[0].set(Physics3DCollisionInfo_to_jsval(cx, info));
        JS::RootedValue rval(cx);
        // The lambda has no result through which to pass a failure on, so a script exception is
        // reported here instead of being left pending.
        if (!fn->call(1, argv.begin(), &rval) && JS_IsExceptionPending(cx)) core->reportPendingException(cx);
    });
    args.rval().setUndefined();
    return true;
}

bool js_engine_physics3d_Physics3DWorld_rayCast(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3DWorld_rayCast";
    auto* world = jsb_this_native<engine::Physics3DWorld>(cx, args);
    if (!world) {
        REPORT(fn, "%s : Invalid Native Object", fn);
        return false;
    }
    // Only too few arguments are refused; extra ones are ignored, whereas most natives here demand
    // an exact count.
    if (argc < 2) {
        jsb_raise(cx, "%s : wrong number of arguments: %d, was expecting %d", fn, static_cast<int>(argc), 2);
        return false;
    }
    engine::Vec3 start, end;
    bool ok = jsval_to_Vec3(cx, args[0], &start);
    ok = jsval_to_Vec3(cx, args[1], &end) && ok;
    if (!ok) {
        REPORT(fn, "%s : Error processing arguments", fn);
        return false;
    }
    engine::Physics3DWorld::HitResult result;
    // A hit returns a result object and a miss returns false, so a script can simply test the
    // result for truth.
    if (world->rayCast(start, end, &result))
        args.rval().set(Physics3DWorld_HitResult_to_jsval(cx, result));
    else
        args.rval().setBoolean(false);
    return true;
}

// Points given as a bound object's native: no script class binds a point array, so only null
// passes; an object with a native of any class is refused rather than read as points.
bool convexHullArgs(JSContext* cx, const JS::CallArgs& args, const char* fn, int* count, bool* stop) {
    *stop = false;
    bool ok = true;
    if (args[0].isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        // An object without a native gets its own message and ends here, before the count is
        // converted. An object with one is refused further down, with the general message.
        if (!jsb_has_native(obj)) {
            REPORT(fn, "Invalid Native Object");
            *stop = true;
            return false;
        }
        ok = false;
    } else if (!args[0].isNull()) {
        ok = false;
    }
    // The count is converted even if the first argument has already been refused, so such a call
    // still ends in one report for both arguments.
    ok = jsval_to_int32_t(cx, args[1], count) && ok;
    if (!ok) REPORT(fn, "%s : Error processing arguments", fn);
    return ok;
}

}  // namespace

bool js_engine_physics3d_Physics3DShape_initConvexHull(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3DShape_initConvexHull";
    auto* shape = jsb_this_native<engine::Physics3DShape>(cx, args);
    if (!shape) {
        REPORT(fn, "%s : Invalid Native Object", fn);
        return false;
    }
    if (argc != 2) {
        jsb_raise(cx, "%s : wrong number of arguments: %d, was expecting %d", fn, static_cast<int>(argc), 2);
        return false;
    }
    int count = 0;
    bool stop = false;
    if (!convexHullArgs(cx, args, fn, &count, &stop)) return false;
    args.rval().setBoolean(shape->initConvexHull(nullptr, count));
    return true;
}

bool js_engine_physics3d_Physics3DShape_createConvexHull(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3DShape_createConvexHull";
    if (argc != 2) {
        jsb_raise(cx, "%s : wrong number of arguments", fn);
        return false;
    }
    int count = 0;
    bool stop = false;
    if (!convexHullArgs(cx, args, fn, &count, &stop)) return false;
    engine::Physics3DShape* shape = engine::Physics3DShape::createConvexHull(nullptr, count);
    JSObject* obj = shape ? newJSObjectForRef(cx, shape, jsb_lookup_native_type<engine::Physics3DShape>(shape),
                                              "engine::Physics3DShape")
                          : nullptr;
    // Script null stands for a shape the engine did not create; the wrapping above is skipped for
    // a null pointer.
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_physics3d_Physics3DRigidBody_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3DRigidBody_init";
    auto* body = jsb_this_native<engine::Physics3DRigidBody>(cx, args);
    if (!body) {
        REPORT(fn, "%s : Invalid Native Object", fn);
        return false;
    }
    // Exactly one argument is needed, and it must be an object for the descriptor to be read at
    // all; an empty object is enough.
    if (argc != 1) {
        jsb_raise(cx, "%s : wrong number of arguments: %d, was expecting %d", fn, static_cast<int>(argc), 1);
        return false;
    }
    engine::Physics3DRigidBodyDes des;
    if (!jsval_to_Physics3DRigidBodyDes(cx, args[0], &des)) {
        REPORT(fn, "%s : Error processing arguments", fn);
        return false;
    }
    args.rval().setBoolean(body->init(&des));
    return true;
}

bool js_engine_physics3d_Physics3DWorld_getPhysicsObject(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* fn = "js_engine_physics3d_Physics3DWorld_getPhysicsObject";
    auto* world = jsb_this_native<engine::Physics3DWorld>(cx, args);
    if (!world) {
        REPORT(fn, "%s : Invalid Native Object", fn);
        return false;
    }
    if (argc != 1) {
        jsb_raise(cx, "%s : wrong number of arguments: %d, was expecting %d", fn, static_cast<int>(argc), 1);
        return false;
    }
    // The bindings hand out no Bullet object (their getters give null): only null is one.
    if (!args[0].isNull()) {
        if (args[0].isObject()) {
            JS::RootedObject obj(cx, &args[0].toObject());
            // Splits the refusal by cause: an object without a native is reported as invalid,
            // while one with a native, or a number, string or undefined, gets the processing
            // error.
            if (!jsb_has_native(obj)) {
                REPORT(fn, "Invalid Native Object");
                return false;
            }
        }
        REPORT(fn, "%s : Error processing arguments", fn);
        return false;
    }
    engine::Physics3DObject* found = world->getPhysicsObject(nullptr);
    // Whatever the world finds for null is wrapped, and a null result reaches the script as null.
    args.rval().set(objectValue(cx, found));
    return true;
}

// Must run after the jsb classes and their prototypes are registered. A class or prototype that is
// not there is skipped without a message, and its functions are then simply absent.
void jsb_engine_physics3d_manual_register_module(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "jsb", &ns);
    if (!ns) return;
    // Looks a class up by name on jsb and stores it in `out`. A missing or non-object value sets
    // `out` to null, so the object of an earlier lookup cannot be used by mistake.
    auto ctor = [&](const char* name, JS::MutableHandleObject out) {
        JS::RootedValue v(cx);
        out.set(JS_GetProperty(cx, ns, name, &v) && v.isObject() ? &v.toObject() : nullptr);
        return out.get() != nullptr;
    };
    JS::RootedObject obj(cx);
    // The number becomes the function's `length` in script and enforces nothing: create shows 2
    // but accepts up to 4 arguments, because the native checks the count itself.
    if (ctor("PhysicsSprite3D", &obj))
        JS_DefineFunction(cx, obj, "create", js_engine_PhysicsSprite3D_create, 2, kReadOnly);
    if (ctor("Physics3DRigidBody", &obj))
        JS_DefineFunction(cx, obj, "create", js_engine_physics3d_Physics3DRigidBody_create, 1, kReadOnly);
    if (ctor("Physics3DShape", &obj)) {
        JS_DefineFunction(cx, obj, "createMesh", js_engine_physics3d_Physics3dShape_createMesh, 2, kReadOnly);
        JS_DefineFunction(cx, obj, "createHeightfield", js_engine_physics3d_Physics3dShape_createHeightfield, 8,
                          kReadOnly);
    }
    // Instance functions go on the prototype found by the native type's name, not on the
    // constructor, so every object using that prototype gets them.
    auto proto = [&](const char* key, const char* name, JSNative native, unsigned nargs) {
        JS::RootedObject p(cx, jsb_prototype_of_type(key));
        if (p) JS_DefineFunction(cx, p, name, native, nargs, kReadOnly);
    };
    proto(jsb_static_type_name<engine::Physics3DShape>(), "initMesh", js_engine_physics3d_Physics3dShape_initMesh, 2);
    proto(jsb_static_type_name<engine::Physics3DShape>(), "initHeightfield",
          js_engine_physics3d_Physics3dShape_initHeightfield, 8);
    proto(jsb_static_type_name<engine::Physics3DObject>(), "setCollisionCallback",
          jsb_engine_Physics3DObject_setCollisionCallback, 2);
    proto(jsb_static_type_name<engine::Physics3DWorld>(), "rayCast", js_engine_physics3d_Physics3DWorld_rayCast, 2);
}
