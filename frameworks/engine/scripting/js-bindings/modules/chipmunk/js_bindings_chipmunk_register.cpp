// The Chipmunk module's register function: a new `cp` with its classes and generated functions,
// the hand-written functions and prototype methods, then cc.PhysicsSprite and cc.PhysicsDebugNode.
#include "js_bindings_chipmunk_auto.hpp"
#include "js_bindings_chipmunk_manual.h"
#include "jsb_binding_tables.h"

namespace {
// Functions with these flags show up in for-in and cannot be deleted, but without JSPROP_READONLY
// a script may still assign over them.
constexpr unsigned kReplaceable = JSPROP_ENUMERATE | JSPROP_PERMANENT;
}

void js_bindings_chipmunk_register_module(JSContext* cx, JS::HandleObject global) {
    // attach comes first so that tracing and the hold listener are in place before a script can
    // make a native. The generated registration follows, as it makes the cp object read back
    // below.
    cpjs::attach();
    js_bindings_chipmunk_auto_register(cx, global);
    JS::RootedValue cpValue(cx);
    // Without a cp object the function stops silently, so the two node classes are not registered
    // either.
    if (!JS_GetProperty(cx, global, "cp", &cpValue) || !cpValue.isObject()) return;
    JS::RootedObject cp(cx, &cpValue.toObject());
    // The numbers are only the `length` that scripts see. SpiderMonkey does not enforce them, so
    // each function has to check its own arguments.
    static const JSFunctionSpec functions[] = {
        JS_FN("spaceAddCollisionHandler", JSB_cpSpaceAddCollisionHandler, 8, kReplaceable),
        JS_FN("spaceRemoveCollisionHandler", JSB_cpSpaceRemoveCollisionHandler, 3, kReplaceable),
        JS_FN("arbiterGetBodies", JSB_cpArbiterGetBodies, 1, kReplaceable),
        JS_FN("arbiterGetShapes", JSB_cpArbiterGetShapes, 1, kReplaceable),
        JS_FN("bodyGetUserData", JSB_cpBodyGetUserData, 1, kReplaceable),
        JS_FN("bodySetUserData", JSB_cpBodySetUserData, 2, kReplaceable),
        JS_FN("areaForPoly", JSB_cpAreaForPoly, 1, kReplaceable),
        JS_FN("momentForPoly", JSB_cpMomentForPoly, 3, kReplaceable),
        JS_FN("centroidForPoly", JSB_cpCentroidForPoly, 1, kReplaceable),
        JS_FN("recenterPoly", JSB_cpRecenterPoly, 1, kReplaceable),
        JS_FN("momentForSegment", JSB_cpMomentForSegment, 4, kReplaceable),
        JS_FS_END};
    JS_DefineFunctions(cx, cp, functions);
    // A missing prototype only skips these methods; the rest of the registration goes on.
    JS::RootedObject space(cx, jsb_cclass_prototype(JSB_cpSpace_def));
    if (space) {
        static const JSFunctionSpec spaceMethods[] = {
            JS_FN("segmentQuery", JSB_cpSpace_segmentQuery, 5, kReplaceable),
            JS_FN("segmentQueryFirst", JSB_cpSpace_segmentQueryFirst, 4, kReplaceable),
            JS_FN("pointQueryNearest", JSB_cpSpace_pointQueryNearest, 3, kReplaceable),
            JS_FN("removeCollisionHandler", JSB_cpSpace_removeCollisionHandler, 2, kReplaceable),
            JS_FN("setDefaultCollisionHandler", JSB_cpSpace_setDefaultCollisionHandler, 2, kReplaceable),
            JS_FS_END};
        JS_DefineFunctions(cx, space, spaceMethods);
    }
    JS::RootedObject poly(cx, jsb_cclass_prototype(JSB_cpPolyShape_def));
    if (poly) JS_DefineFunction(cx, poly, "getVerts", JSB_cpPolyShape_getVerts, 0, kReplaceable);
    // Last, since getCPBody makes objects of the cp body class, which the generated registration
    // has to set up first.
    JSPROXY_CCPhysicsSprite_register_module(cx, global);
    JSB_CCPhysicsDebugNode_register_module(cx, global);
}
