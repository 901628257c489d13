// Hand-written members of the cp classes (cp.Base, the cp.Body and cp.PolyShape constructors,
// getVerts), the polygon, arbiter and user-data functions, the queries, and the class hooks.
#include "js_bindings_chipmunk_manual.h"

#include <js/Array.h>
#include <js/Conversions.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "js_bindings_chipmunk_auto.hpp"
#include "js_manual_conversions.h"
#include "jsb_binding_tables.h"
#include "jsb_handle_proxies.h"
#include "jsb_report.h"

namespace {

// The vertex buffers come from malloc in jsval_to_array_of_cpvect, so they must go back through
// free(); the default deleter would use delete. Freeing null is harmless, so a failed conversion
// can be wrapped too.
struct FreeVerts {
    void operator()(cpVect* v) const { free(v); }
};
using Verts = std::unique_ptr<cpVect, FreeVerts>;

// Numbers are read directly. Other values may run script and may throw, which leaves the exception
// pending and *d without a usable value.
bool toNumber(JSContext* cx, JS::HandleValue v, double* d) {
    if (v.isNumber()) {
        *d = v.toNumber();
        return true;
    }
    return JS::ToNumber(cx, v, d);
}

float narrowed(double d) { return static_cast<float>(d); }

// Rounds to single precision like the other results of the module, then canonicalizes NaN so that
// its bits cannot be taken for a boxed value of another type.
JS::Value numberValue(double d) { return JS::DoubleValue(JS::CanonicalizeNaN(cpjs_single(d))); }

// A handle given as a number: 0 when it is not a number (the native then fails silently), 1 when
// it is a live native of the kind, 2 when it is not (reported as an argument error).
int idArg(JSContext* cx, JS::HandleValue v, CPKind kind, CPNative** out) {
    int32_t id = 0;
    if (!jsval_to_int32_t(cx, v, &id)) return 0;
    CPNative* n = cpjs::findId(id);
    if (!n || n->kind != kind) {
        engine::log("cp: %d is not the handle of a live %s", id, cpjs::kindName(kind));
        return 2;
    }
    *out = n;
    return 1;
}

// Makes the two-element array returned for the two sides of an arbiter, or null when no array can
// be made. The array is allocated here, so the caller must hold both values in roots.
JS::Value pairOf(JSContext* cx, JS::HandleValue first, JS::HandleValue second) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 2));
    if (!array) return JS::NullValue();
    JS_SetElement(cx, array, 0, first);
    JS_SetElement(cx, array, 1, second);
    return JS::ObjectValue(*array);
}

// The native of `this` for the hand-written methods, or the message to fail with.
const char* selfOf(JS::HandleValue thisv, CPKind kind, CPNative** out) {
    if (!thisv.isObject()) return "Invalid jsthis object";
    CHandleProxy* proxy = getCHandleProxy(&thisv.toObject());
    CPNative* n = cpjs::nativeOf(proxy);
    if (!proxy || !n || n->kind != kind) return "Invalid private object";
    *out = n;
    return nullptr;
}

// The object has its class and prototype but stands for nothing until cpjs_bind is called. The
// constructors make it before the native, so a failure here leaves no native without an owner.
JSObject* newObjectOf(JSContext* cx, const JSBCClassDef& def) {
    JS::RootedObject proto(cx, jsb_cclass_prototype(def));
    return JS_NewObjectWithGivenProto(cx, def.jsClass, proto);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Class hooks

void cpjs_finalize(JS::GCContext*, JSObject* obj) { cpjs::finalizeObject(obj); }
// Both hooks run inside a garbage collection, so nothing they reach may run script or allocate
// script objects.
void cpjs_trace(JSTracer* trc, JSObject* obj) { cpjs::traceObject(trc, obj); }

// The three adopt functions take a native that was just created for obj, register it and bind obj
// as its owner. The native must not be registered yet, and after the call its lifetime is tied to
// the object.
bool cpjs_adopt_space(JSContext* cx, JS::HandleObject obj, cpSpace* space) {
    cpjs_bind(obj, cpjs::add(space, CPKind::Space), true);
    return true;
}

bool cpjs_adopt_shape(JSContext* cx, JS::HandleObject obj, cpShape* shape) {
    cpjs_bind(obj, cpjs::add(shape, CPKind::Shape), true);
    return true;
}

bool cpjs_adopt_constraint(JSContext* cx, JS::HandleObject obj, cpConstraint* c) {
    cpjs_bind(obj, cpjs::add(c, CPKind::Constraint), true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// cp.Base

bool JSB_cpBase_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid arguments. Expecting 1");
    JS::RootedObject obj(cx, newObjectOf(cx, JSB_cpBase_def));
    // The id is looked up without a kind check, so a cp.Base can stand for a body, shape, joint,
    // space or arbiter alike.
    if (!obj) return false;
    int32_t id = 0;
    const bool converted = jsval_to_int32_t(cx, args[0], &id);
    CPNative* n = converted ? cpjs::findId(id) : nullptr;
    // Logged only for a number that names no live native. An argument that could not be converted
    // gets just the error below.
    if (converted && !n) engine::log("cp: %d is not the handle of a live native", id);
    JSB_PRECONDITION2(n, cx, false, "Error converting arguments for JSB_cpBase_constructor");
    // Bound without ownership: this object is one more reference, and whoever owned the native
    // before still does.
    cpjs_bind(obj, n, false);
    args.rval().setObject(*obj);
    return true;
}

bool JSB_cpBase_getHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(args.thisv().isObject(), cx, false, "Invalid jsthis object");
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments");
    CPNative* n = cpjs::nativeOf(&args.thisv().toObject());
    JSB_PRECONDITION2(n, cx, false, "Invalid private object");
    // Returns the integer id, not the address. It is the same number the functions taking ids
    // expect, and the cp.Base constructor accepts it too.
    args.rval().set(cpjs_id_of(n));
    return true;
}

// Points an existing object at another native. The order matters: the new id is checked first,
// then the old native is released, then the id is looked up again, and only then is the object
// bound. A bad id therefore fails before anything has changed.
bool JSB_cpBase_setHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(args.thisv().isObject(), cx, false, "Invalid jsthis object");
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    JS::RootedObject obj(cx, &args.thisv().toObject());
    int32_t id = 0;
    const bool converted = jsval_to_int32_t(cx, args[0], &id);
    CPNative* n = converted ? cpjs::findId(id) : nullptr;
    if (converted && !n) engine::log("cp: %d is not the handle of a live native", id);
    JSB_PRECONDITION2(n, cx, false, "Invalid parsing arguments");
    CHandleProxy* old = getCHandleProxy(obj);
    if (old) {
        // The object lets go of what it stood for; a native it owned goes with it.
        CPNative* before = cpjs::nativeOf(old);
        // Setting the handle the object already has changes nothing. Without this early return an
        // owner would free its native here and then fail to find it again.
        if (before == n) {
            args.rval().setUndefined();
            return true;
        }
        // Only the owner frees. An object bound by the cp.Base constructor skips this block and
        // merely gives up its table entry.
        if (before && before->owner == old) {
            // A native that may not be freed right now yields a reason, and the call fails while
            // the object still stands for it and owns it.
            const char* reason = cpjs::whyNotFreeable(before);
            if (reason) engine::log("cp: %s", reason);
            JSB_PRECONDITION2(!reason, cx, false, "Invalid parsing arguments");
            // Cleared before the free, so the record no longer points to this proxy while the
            // native is being torn down.
            before->owner = nullptr;
            cpjs::freeNative(before);
        }
        // Uses the old address from the proxy, so it must run before cpjs_bind writes the new one.
        unmapHandleObject(old->handle, obj);
        // Freeing the old native may have ended the new one with it (a space's static body, a
        // body only the old shape or joint held).
        n = cpjs::findId(id);
        // The pointer found at the start may be stale by now, so the lookup is repeated from the
        // saved id. The argument itself is not converted twice, which could run script again. If
        // the native is gone, the object has already given up its former one.
        if (!n) engine::log("cp: %d went with the native the object stood for", id);
        JSB_PRECONDITION2(n, cx, false, "Invalid parsing arguments");
    }
    // Bound as a plain reference even if the object owned its previous native.
    cpjs_bind(obj, n, false);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// cp.Body and cp.PolyShape constructors, getVerts

bool JSB_cpBody_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 2, cx, false, "Invalid number of arguments");
    JS::RootedObject obj(cx, newObjectOf(cx, JSB_cpBody_def));
    if (!obj) return false;
    double mass = 0, moment = 0;
    bool ok = toNumber(cx, args[0], &mass);
    // The second conversion stands before "&& ok", so it runs even when the first one failed.
    ok = toNumber(cx, args[1], &moment) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    cpBody* body = nullptr;
    // Compares the script's doubles before narrowing, so only a true Infinity for both values
    // makes a static body. A mass of 1e39 takes the other branch, narrows to infinity there and is
    // refused.
    if (mass == INFINITY && moment == INFINITY) {
        body = cpBodyNewStatic();
    } else {
        // Chipmunk stops the program on a mass that is negative or not finite, or a moment that is
        // negative or NaN.
        const float m = narrowed(mass), i = narrowed(moment);
        // The moment is not required to be finite: (1, Infinity) is valid and gives a body that
        // moves but does not turn. NaN fails because NaN >= 0 is false.
        const bool valid = std::isfinite(m) && m >= 0 && i >= 0;
        if (!valid) engine::log("cp: a body needs a finite mass and a moment of zero or more");
        JSB_PRECONDITION2(valid, cx, false, "Error processing arguments");
        body = cpBodyNew(m, i);
    }
    // The body gets its record first, because the binding stores the record's serial and owner.
    // From here on the object owns the body.
    cpjs_bind(obj, cpjs_add_body(body), true);
    args.rval().setObject(*obj);
    return true;
}

bool JSB_cpPolyShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Two call forms share this constructor: (body, vertices, offset) and (body, vertices,
    // transform, radius). The argument count alone decides between them.
    JSB_PRECONDITION2(argc == 3 || argc == 4, cx, false, "Invalid number of arguments");
    JS::RootedObject obj(cx, newObjectOf(cx, JSB_cpPolyShape_def));
    if (!obj) return false;
    cpBody* body = nullptr;
    cpVect* rawVerts = nullptr;
    int count = 0;
    cpTransform transform = cpTransformIdentity;
    float radius = 0;
    // The body comes as a script object, not as an id. Every argument is converted even after one
    // has failed, and ok collects the outcome.
    bool ok = jsb_ckind_arg_obody(cx, args[0], &body);
    ok = jsval_to_array_of_cpvect(cx, args[1], &rawVerts, &count) && ok;
    Verts verts(rawVerts);
    // The vertex buffer has an owner from here on, so every later return frees it.
    if (argc == 4) {
        ok = jsb_ckind_arg_ftransform(cx, args[2], &transform) && ok;
        ok = jsb_ckind_arg_nonneg(cx, args[3], &radius) && ok;
    } else {
        cpVect offset;
        const bool converted = jsb_ckind_arg_fvect(cx, args[2], &offset);
        // Turns the offset into an identity matrix with a translation: with offset (3, 4) the
        // vertex (1, 2) lands at (4, 6). The radius stays 0 in this form.
        if (converted) transform = cpTransformNew(1, 0, 0, 1, offset.x, offset.y);
        ok = converted && ok;
    }
    if (ok) {
        // Starts false for an empty list, so at least one vertex is required. Holes in the
        // script's array have become NaN and are caught here, before Chipmunk computes a hull from
        // them.
        bool finite = count > 0;
        for (int i = 0; i < count; ++i)
            finite = finite && std::isfinite(verts.get()[i].x) && std::isfinite(verts.get()[i].y);
        if (!finite) engine::log("cp: a polygon needs at least one vertex, every one finite");
        ok = finite;
    }
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    // Chipmunk transforms the vertices, takes their convex hull and keeps a copy of its own, so
    // the buffer can be freed when this function returns.
    cpShape* shape = cpPolyShapeNew(body, count, verts.get(), transform, radius);
    cpjs_bind(obj, cpjs::add(shape, CPKind::Shape), true);
    args.rval().setObject(*obj);
    return true;
}

// Returns a flat list x0, y0, x1, y1, the layout the constructor takes. These are the vertices of
// the stored hull with the transform applied, so there may be fewer of them, and in another order,
// than script passed in.
bool JSB_cpPolyShape_getVerts(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpShape* shape = nullptr;
    const char* message = jsb_ckind_self_poly(cx, args.thisv(), &shape);
    // The message goes through "%s" so that it is never read as a format string itself.
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    const int count = cpPolyShapeGetCount(shape);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    // When no array can be made the call still succeeds, and script receives null.
    if (!array) {
        args.rval().setNull();
        return true;
    }
    for (int i = 0; i < count; ++i) {
        const cpVect v = cpPolyShapeGetVert(shape, i);
        JS::RootedValue x(cx, numberValue(v.x)), y(cx, numberValue(v.y));
        // Vertex i takes elements 2i and 2i + 1: the third vertex, i = 2, fills elements 4 and 5.
        JS_SetElement(cx, array, static_cast<uint32_t>(2 * i), x);
        JS_SetElement(cx, array, static_cast<uint32_t>(2 * i + 1), y);
    }
    args.rval().setObject(*array);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Polygon, segment, arbiter and user-data functions

bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1 || argc == 2, cx, false, "Invalid number of arguments");
    cpVect* raw = nullptr;
    int count = 0;
    double radius = 0;
    bool ok = jsval_to_array_of_cpvect(cx, args[0], &raw, &count);
    Verts verts(raw);
    // Without a second argument the radius stays 0, which gives the area of the bare polygon.
    if (argc == 2) ok = toNumber(cx, args[1], &radius) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error parsing array");
    // The area is signed. With radius 0, listing the same vertices in the opposite order flips the
    // sign.
    args.rval().set(numberValue(cpAreaForPoly(count, verts.get(), narrowed(radius))));
    return true;
}

bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 3 || argc == 4, cx, false, "Invalid number of arguments");
    double mass = 0, radius = 0;
    cpVect* raw = nullptr;
    int count = 0;
    cpVect offset = cpvzero;
    bool ok = toNumber(cx, args[0], &mass);
    // The outcome is kept apart so that the buffer can be given its owner right away; the offset
    // and radius conversions after it may fail.
    const bool gotVerts = jsval_to_array_of_cpvect(cx, args[1], &raw, &count);
    Verts verts(raw);
    ok = gotVerts && ok;
    ok = jsval_to_cpVect(cx, args[2], &offset) && ok;
    if (argc == 4) ok = toNumber(cx, args[3], &radius) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error parsing args");
    // Mass and radius are narrowed here, while the vertices and the offset were already narrowed
    // when they were converted.
    args.rval().set(numberValue(cpMomentForPoly(narrowed(mass), count, verts.get(), offset, narrowed(radius))));
    return true;
}

bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    cpVect* raw = nullptr;
    int count = 0;
    const bool ok = jsval_to_array_of_cpvect(cx, args[0], &raw, &count);
    Verts verts(raw);
    JSB_PRECONDITION2(ok, cx, false, "Error parsing args");
    // The centroid is returned as a new {x, y} object, and the vertices in the script's array stay
    // as they are.
    args.rval().set(cpVect_to_jsval(cx, cpCentroidForPoly(count, verts.get())));
    return true;
}

// Always fails, reporting nothing: the calling script ends.
bool JSB_cpRecenterPoly(JSContext*, unsigned, JS::Value*) { return false; }

bool JSB_cpMomentForSegment(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 3 || argc == 4, cx, false, "Invalid number of arguments");
    // Unlike cpMomentForPoly, this function reads the mass as a 32-bit integer, so a fraction
    // cannot reach Chipmunk. The radius is a normal number and defaults to 0.
    int32_t mass = 0;
    cpVect a = cpvzero, b = cpvzero;
    double radius = 0;
    bool ok = jsval_to_int32_t(cx, args[0], &mass);
    ok = jsval_to_cpVect(cx, args[1], &a) && ok;
    ok = jsval_to_cpVect(cx, args[2], &b) && ok;
    if (argc == 4) ok = toNumber(cx, args[3], &radius) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    args.rval().set(numberValue(cpMomentForSegment(static_cast<float>(mass), a, b, narrowed(radius))));
    return true;
}

bool JSB_cpArbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    CPNative* arb = nullptr;
    const int got = idArg(cx, args[0], CPKind::Arbiter, &arb);
    // An argument that is no number ends the call here without a further error; an id that names
    // no live arbiter is reported by the next line.
    if (got == 0) return false;
    JSB_PRECONDITION2(got == 1, cx, false, "Error processing arguments");
    cpBody *a = nullptr, *b = nullptr;
    // Chipmunk gives the bodies in the order of the collision types in the handler, so first and
    // second match what the handler expects even when the pair was found the other way round.
    cpArbiterGetBodies(arb->arbiter(), &a, &b);
    // Returned as ids, as in the other plain functions; the getBodies method below gives objects
    // for the same pair.
    JS::RootedValue first(cx, cpjs_id_of(cpjs::staticBody(a))), second(cx, cpjs_id_of(cpjs::staticBody(b)));
    args.rval().set(pairOf(cx, first, second));
    return true;
}

bool JSB_cpArbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    CPNative* arb = nullptr;
    const int got = idArg(cx, args[0], CPKind::Arbiter, &arb);
    if (got == 0) return false;
    JSB_PRECONDITION2(got == 1, cx, false, "Error processing arguments");
    cpShape *a = nullptr, *b = nullptr;
    cpArbiterGetShapes(arb->arbiter(), &a, &b);
    // A shape that has no record shows up as id 0, so the array has two elements in every case.
    JS::RootedValue first(cx, cpjs_id_of(cpjs::find(a))), second(cx, cpjs_id_of(cpjs::find(b)));
    args.rval().set(pairOf(cx, first, second));
    return true;
}

bool JSB_cpArbiter_getBodies(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments");
    CPNative* arb = nullptr;
    const char* message = selfOf(args.thisv(), CPKind::Arbiter, &arb);
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    cpBody *a = nullptr, *b = nullptr;
    cpArbiterGetBodies(arb->arbiter(), &a, &b);
    // Each side yields its existing object or a new one. The first stays rooted because making the
    // second may allocate and start a collection.
    JS::RootedValue first(cx, cpjs_object_for(cx, cpjs::staticBody(a), JSB_cpBody_def));
    JS::RootedValue second(cx, cpjs_object_for(cx, cpjs::staticBody(b), JSB_cpBody_def));
    args.rval().set(pairOf(cx, first, second));
    return true;
}

bool JSB_cpArbiter_getShapes(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments");
    CPNative* arb = nullptr;
    const char* message = selfOf(args.thisv(), CPKind::Arbiter, &arb);
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    cpShape *a = nullptr, *b = nullptr;
    cpArbiterGetShapes(arb->arbiter(), &a, &b);
    // A shape without a script object gets a new one of class cp.Shape, while a shape that script
    // created as a circle or polygon comes back as that same object.
    JS::RootedValue first(cx, cpjs_object_for(cx, cpjs::find(a), JSB_cpShape_def));
    JS::RootedValue second(cx, cpjs_object_for(cx, cpjs::find(b), JSB_cpShape_def));
    args.rval().set(pairOf(cx, first, second));
    return true;
}

bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    CPNative* body = nullptr;
    const int got = idArg(cx, args[0], CPKind::Body, &body);
    if (got == 0) return false;
    JSB_PRECONDITION2(got == 1, cx, false, "Error processing arguments");
    // The data lives in the native's record, so it can be read through the id even when the body
    // has no script object. A body without data gives null.
    JSObject* data = body->userData;
    args.rval().set(data ? JS::ObjectValue(*data) : JS::NullValue());
    return true;
}

namespace {
// Stores an object, so a primitive is boxed first: setting 5 reads back as a Number object. Null
// and undefined convert to a null object, which clears the data. It takes the record and not the
// cpBody, because the record is where the reference is kept.
bool __jsb_cpBody_setUserData(JSContext* cx, CPNative* body, JS::HandleValue value) {
    JS::RootedObject data(cx);
    JSB_PRECONDITION2(JS_ValueToObject(cx, value, &data), cx, false, "Error parsing arguments");
    body->userData = data;
    return true;
}
}  // namespace

bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 2, cx, false, "Invalid number of arguments");
    CPNative* body = nullptr;
    // Here a non-number and a dead id end in the same error, unlike the getter above, which fails
    // without a message for a non-number.
    JSB_PRECONDITION2(idArg(cx, args[0], CPKind::Body, &body) == 1, cx, false, "Error parsing arguments");
    if (!__jsb_cpBody_setUserData(cx, body, args[1])) return false;
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool JSB_cpShape_pointQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 1, cx, false, "Invalid number of arguments");
    cpShape* shape = nullptr;
    // Any type of shape is accepted as "this", so circles, segments and polygons share the method.
    const char* message = jsb_ckind_self_shape(cx, args.thisv(), &shape);
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    cpVect point;
    JSB_PRECONDITION2(jsval_to_cpVect(cx, args[0], &point), cx, false, "Error processing arguments");
    cpPointQueryInfo info;
    // There is no distance limit, so a result object is returned for far points too. Chipmunk
    // gives a negative distance when the point lies inside the shape.
    cpShapePointQuery(shape, point, &info);
    args.rval().set(cpPointQueryInfo_to_jsval(cx, info));
    return true;
}

bool JSB_cpShape_segmentQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 2 || argc == 3, cx, false, "Invalid number of arguments");
    cpShape* shape = nullptr;
    const char* message = jsb_ckind_self_shape(cx, args.thisv(), &shape);
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    cpVect a, b;
    // The radius is 10 when the third argument is left out. An explicit undefined still counts as
    // an argument and is converted like any other value.
    double radius = 10;
    bool ok = jsval_to_cpVect(cx, args[0], &a);
    ok = jsval_to_cpVect(cx, args[1], &b) && ok;
    if (argc == 3) ok = toNumber(cx, args[2], &radius) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    cpSegmentQueryInfo info;
    // Chipmunk's hit flag is not used: a miss shows in the returned object as a "shape" of null.
    // The space query below returns null itself instead.
    cpShapeSegmentQuery(shape, a, b, narrowed(radius), &info);
    args.rval().set(cpSegmentQueryInfo_to_jsval(cx, info));
    return true;
}

namespace {
// Carries the script function through Chipmunk's void pointer. The handle refers to the caller's
// argument slot, so the struct must not outlive the query call it was made for.
struct SegmentQueryContext {
    JSContext* cx;
    JS::HandleValue function;
};

// Called by Chipmunk for each shape the segment hits; it runs the script function with shape,
// point, normal and alpha.
void segmentQueryHit(cpShape* shape, cpVect point, cpVect normal, cpFloat alpha, void* data) {
    auto* ctx = static_cast<SegmentQueryContext*>(data);
    JSContext* cx = ctx->cx;
    CPNative* n = cpjs::find(shape);
    // Looks for an existing object and makes none, unlike cpjs_object_for. The nativeOf test below
    // also drops an object whose own native is gone while its table entry remains at this address.
    JSObject* found = n ? jsObjectForHandle(shape) : nullptr;
    if (!found || !cpjs::nativeOf(found)) return;  // shapes without a script object are not passed
    // The arguments are rooted together, since building the two vectors allocates while the
    // shape's object must stay alive.
    JS::RootedValueArray<4> argv(cx);
    argv[0].setObject(*found);
    argv[1].set(cpVect_to_jsval(cx, point));
    argv[2].set(cpVect_to_jsval(cx, normal));
    argv[3].set(numberValue(alpha));
    JS::RootedValue rval(cx);
    // Chipmunk's walk cannot be stopped from here, so an exception is reported at once and the
    // remaining hits still reach the script. Left pending, it would disturb the next call. The
    // function's return value is ignored.
    if (!JS::Call(cx, JS::NullHandleValue, ctx->function, argv, &rval))
        ScriptingCore::instance()->reportPendingException(cx);
}
}  // namespace

bool JSB_cpSpace_segmentQuery(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 5, cx, false, "Invalid number of arguments");
    cpSpace* space = nullptr;
    const char* message = jsb_ckind_self_space(cx, args.thisv(), &space);
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    cpVect start, end;
    double radius = 0;
    cpShapeFilter filter;
    bool ok = jsval_to_cpVect(cx, args[0], &start);
    ok = jsval_to_cpVect(cx, args[1], &end) && ok;
    ok = toNumber(cx, args[2], &radius) && ok;
    ok = jsval_to_cpShapeFilter(cx, args[3], &filter) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    // args[4] is not checked to be a function here. A value that cannot be called fails in
    // JS::Call at the first hit, and with no hits it goes unnoticed.
    SegmentQueryContext ctx{cx, args[4]};
    {
        // The callbacks run script while Chipmunk is still walking the space, so the pin must be
        // in place before the query starts. The braces release it as soon as the query returns.
        CPSpacePin pin(space);
        cpSpaceSegmentQuery(space, start, end, narrowed(radius), filter, segmentQueryHit, &ctx);
    }
    args.rval().setUndefined();
    return true;
}

bool JSB_cpSpace_segmentQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSpace* space = nullptr;
    const char* message = jsb_ckind_self_space(cx, args.thisv(), &space);
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    cpVect start, end;
    double radius = 0;
    cpShapeFilter filter;
    // args.get yields undefined for arguments that were not passed, so no count check is needed
    // before reading them. A missing point or filter then fails its conversion, because undefined
    // gives no object.
    bool ok = jsval_to_cpVect(cx, args.get(0), &start);
    ok = jsval_to_cpVect(cx, args.get(1), &end) && ok;
    ok = toNumber(cx, args.get(2), &radius) && ok;
    ok = jsval_to_cpShapeFilter(cx, args.get(3), &filter) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    cpSegmentQueryInfo info;
    cpShape* hit = nullptr;
    {
        CPSpacePin pin(space);
        // Gives the hit nearest to the start of the segment. Without a hit it returns null, and
        // that pointer, not the contents of info, decides the result.
        hit = cpSpaceSegmentQueryFirst(space, start, end, narrowed(radius), filter, &info);
    }
    // Built after the pin has gone. A miss gives plain null, so script can test the result
    // directly.
    args.rval().set(hit ? cpSegmentQueryInfo_to_jsval(cx, info) : JS::NullValue());
    return true;
}

bool JSB_cpSpace_pointQueryNearest(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    cpSpace* space = nullptr;
    const char* message = jsb_ckind_self_space(cx, args.thisv(), &space);
    JSB_PRECONDITION2(!message, cx, false, "%s", message);
    cpVect point;
    double distance = 0;
    cpShapeFilter filter;
    bool ok = jsval_to_cpVect(cx, args.get(0), &point);
    // This is the largest distance at which a shape still counts. With 0 the point has to lie
    // inside a shape, and Infinity searches without a limit.
    ok = toNumber(cx, args.get(1), &distance) && ok;
    ok = jsval_to_cpShapeFilter(cx, args.get(2), &filter) && ok;
    JSB_PRECONDITION2(ok, cx, false, "Error processing arguments");
    cpPointQueryInfo info;
    cpShape* hit = nullptr;
    {
        CPSpacePin pin(space);
        // When several shapes are in range Chipmunk picks the one with the smallest distance, and
        // a point inside a shape counts as negative, so a shape containing the point wins over one
        // merely close by.
        hit = cpSpacePointQueryNearest(space, point, narrowed(distance), filter, &info);
    }
    // On a hit, script gets the same kind of object as from the shape's own pointQuery; on a miss
    // it gets null.
    args.rval().set(hit ? cpPointQueryInfo_to_jsval(cx, info) : JS::NullValue());
    return true;
}
