#pragma once
// What the generated Chipmunk bindings are made of beside the runtime's templates: the value
// conversions, the module's argument and result kinds, the checks that refuse what Chipmunk would
// abort on, the calls that keep the registry in step, the class hooks and the hand-written natives.
#include <jsapi.h>

#include <chipmunk/chipmunk.h>

#include <cstdint>

#include "js_bindings_chipmunk_registry.h"

struct JSBCClassDef;

// ---------------------------------------------------------------------------------------------
// Value conversions. Numbers are narrowed to single precision both ways.

bool jsval_to_cpVect(JSContext* cx, JS::HandleValue v, cpVect* out);
bool jsval_to_cpBB(JSContext* cx, JS::HandleValue v, cpBB* out);
bool jsval_to_cpTransform(JSContext* cx, JS::HandleValue v, cpTransform* out);
bool jsval_to_cpShapeFilter(JSContext* cx, JS::HandleValue v, cpShapeFilter* out);
// A flat array x0, y0, x1, y1...: a new array (free it with free()) and its vertex count.
bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue v, cpVect** verts, int* count);

JS::Value cpVect_to_jsval(JSContext* cx, cpVect v);
JS::Value cpBB_to_jsval(JSContext* cx, cpBB bb);
JS::Value cpTransform_to_jsval(JSContext* cx, cpTransform t);
JS::Value cpShapeFilter_to_jsval(JSContext* cx, cpShapeFilter f);
JS::Value cpPointQueryInfo_to_jsval(JSContext* cx, const cpPointQueryInfo& info);
JS::Value cpSegmentQueryInfo_to_jsval(JSContext* cx, const cpSegmentQueryInfo& info);

// The script object of a native (its own, else a new borrowed object of the class); null for none.
JS::Value cpjs_object_for(JSContext* cx, CPNative* native, const JSBCClassDef& def);
// The id of a native as a script number; 0 for none.
JS::Value cpjs_id_of(CPNative* native);
// Single precision, widened back: what every number result gives.
inline double cpjs_single(double d) { return static_cast<double>(static_cast<float>(d)); }

// ---------------------------------------------------------------------------------------------
// Argument kinds: by id (flat functions) or by script object (the class form), and the handle of
// `this` (the message to fail with, or null).

#define CPJS_DECLARE_HANDLE_KIND(kind, T)                                \
    bool jsb_ckind_arg_##kind(JSContext* cx, JS::HandleValue v, T* out); \
    const char* jsb_ckind_self_##kind(JSContext* cx, JS::HandleValue v, T* out);
CPJS_DECLARE_HANDLE_KIND(body, cpBody*)
CPJS_DECLARE_HANDLE_KIND(bodyornull, cpBody*)
CPJS_DECLARE_HANDLE_KIND(shape, cpShape*)
CPJS_DECLARE_HANDLE_KIND(shapeornull, cpShape*)
CPJS_DECLARE_HANDLE_KIND(circle, cpShape*)
CPJS_DECLARE_HANDLE_KIND(segment, cpShape*)
CPJS_DECLARE_HANDLE_KIND(poly, cpShape*)
CPJS_DECLARE_HANDLE_KIND(constraint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(dampedrotaryspring, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(dampedspring, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(gearjoint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(groovejoint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(pinjoint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(pivotjoint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(ratchetjoint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(rotarylimitjoint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(simplemotor, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(slidejoint, cpConstraint*)
CPJS_DECLARE_HANDLE_KIND(space, cpSpace*)
CPJS_DECLARE_HANDLE_KIND(arbiter, cpArbiter*)
#undef CPJS_DECLARE_HANDLE_KIND
bool jsb_ckind_arg_obody(JSContext* cx, JS::HandleValue v, cpBody** out);
bool jsb_ckind_arg_oshape(JSContext* cx, JS::HandleValue v, cpShape** out);
bool jsb_ckind_arg_oconstraint(JSContext* cx, JS::HandleValue v, cpConstraint** out);
bool jsb_ckind_arg_ospace(JSContext* cx, JS::HandleValue v, cpSpace** out);

// The native of a value by kind: an id (byObject false) or a cp object; null and a log line when it
// is not a live native of that kind.
CPNative* cpjs_native_arg(JSContext* cx, JS::HandleValue v, CPKind kind, bool byObject, bool orNull, bool* ok);

bool jsb_ckind_arg_vect(JSContext* cx, JS::HandleValue v, cpVect* out);
bool jsb_ckind_arg_fvect(JSContext* cx, JS::HandleValue v, cpVect* out);
bool jsb_ckind_arg_bb(JSContext* cx, JS::HandleValue v, cpBB* out);
bool jsb_ckind_arg_fbb(JSContext* cx, JS::HandleValue v, cpBB* out);
bool jsb_ckind_arg_transform(JSContext* cx, JS::HandleValue v, cpTransform* out);
bool jsb_ckind_arg_ftransform(JSContext* cx, JS::HandleValue v, cpTransform* out);
bool jsb_ckind_arg_filter(JSContext* cx, JS::HandleValue v, cpShapeFilter* out);
bool jsb_ckind_arg_finite(JSContext* cx, JS::HandleValue v, float* out);
bool jsb_ckind_arg_nonneg(JSContext* cx, JS::HandleValue v, float* out);
bool jsb_ckind_arg_limit(JSContext* cx, JS::HandleValue v, float* out);
bool jsb_ckind_arg_nonzero(JSContext* cx, JS::HandleValue v, float* out);
bool jsb_ckind_arg_bodytype(JSContext* cx, JS::HandleValue v, int32_t* out);
bool jsb_ckind_arg_iterations(JSContext* cx, JS::HandleValue v, int32_t* out);

// Result kinds.
JS::Value jsb_ckind_result_single(JSContext* cx, cpFloat d);
JS::Value jsb_ckind_result_vect(JSContext* cx, cpVect v);
JS::Value jsb_ckind_result_bb(JSContext* cx, cpBB bb);
JS::Value jsb_ckind_result_transform(JSContext* cx, cpTransform t);
JS::Value jsb_ckind_result_filter(JSContext* cx, cpShapeFilter f);
JS::Value jsb_ckind_result_ctype(JSContext* cx, cpCollisionType type);
JS::Value jsb_ckind_result_body(JSContext* cx, cpBody* body);
JS::Value jsb_ckind_result_shape(JSContext* cx, cpShape* shape);
JS::Value jsb_ckind_result_constraint(JSContext* cx, cpConstraint* constraint);
JS::Value jsb_ckind_result_space(JSContext* cx, cpSpace* space);
JS::Value jsb_ckind_result_newbody(JSContext* cx, cpBody* body);
JS::Value jsb_ckind_result_newshape(JSContext* cx, cpShape* shape);
JS::Value jsb_ckind_result_newconstraint(JSContext* cx, cpConstraint* constraint);
JS::Value jsb_ckind_result_newspace(JSContext* cx, cpSpace* space);
JS::Value jsb_ckind_result_obody(JSContext* cx, cpBody* body);
JS::Value jsb_ckind_result_ospace(JSContext* cx, cpSpace* space);

// ---------------------------------------------------------------------------------------------
// Checks over converted values: the reason to refuse them (Chipmunk would abort), or null.

// A sleeping body woken inside a step (from a collision callback) breaks Chipmunk's contact graph
// and stops the program: what would wake one (setters, forces, a joint's or shape's settings) waits
// for a post-step callback.
const char* cpjs_wakes(cpBody* a, cpBody* b = nullptr);
template <typename... Rest>
const char* cpjs_wakes_body(cpBody* body, Rest...) {
    return cpjs_wakes(body);
}
template <typename... Rest>
const char* cpjs_wakes_shape(cpShape* shape, Rest...) {
    return cpjs_wakes(cpShapeGetBody(shape));
}
template <typename... Rest>
const char* cpjs_wakes_constraint(cpConstraint* c, Rest...) {
    return cpjs_wakes(cpConstraintGetBodyA(c), cpConstraintGetBodyB(c));
}

const char* cpjs_check_free_body(cpBody* body);
const char* cpjs_check_free_shape(cpShape* shape);
const char* cpjs_check_free_constraint(cpConstraint* constraint);
const char* cpjs_check_free_space(cpSpace* space);
const char* cpjs_check_activateStatic(cpBody* body, cpShape* filter);
const char* cpjs_check_bodyInit(cpBody* body, float mass, float moment);
const char* cpjs_check_setMass(cpBody* body, float mass);
const char* cpjs_check_setMoment(cpBody* body, float moment);
const char* cpjs_check_setType(cpBody* body, int32_t type);
const char* cpjs_check_sleep(cpBody* body);
const char* cpjs_check_sleepWithGroup(cpBody* body, cpBody* group);
const char* cpjs_check_updateVelocity(cpBody* body, cpVect gravity, float damping, float dt);
const char* cpjs_check_box(cpBody* body, cpBB box, float radius);
const char* cpjs_check_polyVert(cpShape* poly, int32_t index);
const char* cpjs_check_shapeHasBody(cpShape* shape);
const char* cpjs_check_shapeMass(cpShape* shape, float value);
const char* cpjs_check_setBody(cpShape* shape, cpBody* body);
const char* cpjs_check_addBody(cpSpace* space, cpBody* body);
const char* cpjs_check_addShape(cpSpace* space, cpShape* shape);
const char* cpjs_check_addConstraint(cpSpace* space, cpConstraint* constraint);
const char* cpjs_check_removeBody(cpSpace* space, cpBody* body);
const char* cpjs_check_removeShape(cpSpace* space, cpShape* shape);
const char* cpjs_check_removeConstraint(cpSpace* space, cpConstraint* constraint);
const char* cpjs_check_spaceInit(cpSpace* space);
const char* cpjs_check_reindexShape(cpSpace* space, cpShape* shape);
const char* cpjs_check_reindexBody(cpSpace* space, cpBody* body);
const char* cpjs_check_unlocked(cpSpace* space);
const char* cpjs_check_step(cpSpace* space, float dt);
const char* cpjs_check_spatialHash(cpSpace* space, float dim, int32_t count);
const char* cpjs_check_contact(cpArbiter* arb, int32_t index);

// ---------------------------------------------------------------------------------------------
// Calls that keep the registry in step with Chipmunk.

void cpjs_free_body(cpBody* body);
void cpjs_free_shape(cpShape* shape);
void cpjs_free_constraint(cpConstraint* constraint);
void cpjs_free_space(cpSpace* space);
cpBody* cpjs_bodyInit(cpBody* body, cpFloat mass, cpFloat moment);
void cpjs_shapeSetBody(cpShape* shape, cpBody* body);
cpShapeFilter cpjs_shapeFilterNew(cpShape* shape, uint32_t categories, uint32_t mask);
cpBody* cpjs_spaceAddBody(cpSpace* space, cpBody* body);
cpShape* cpjs_spaceAddShape(cpSpace* space, cpShape* shape);
cpConstraint* cpjs_spaceAddConstraint(cpSpace* space, cpConstraint* constraint);
void cpjs_spaceRemoveBody(cpSpace* space, cpBody* body);
void cpjs_spaceRemoveShape(cpSpace* space, cpShape* shape);
void cpjs_spaceRemoveConstraint(cpSpace* space, cpConstraint* constraint);
cpSpace* cpjs_spaceInit(cpSpace* space);
void cpjs_spaceStep(cpSpace* space, cpFloat dt);
void cpjs_bodySetType(cpBody* body, cpBodyType type);

// A space is held (its owner rooted, never freed) while Chipmunk runs script inside it.
class CPSpacePin {
public:
    explicit CPSpacePin(cpSpace* space);
    ~CPSpacePin();
    CPSpacePin(const CPSpacePin&) = delete;
    CPSpacePin& operator=(const CPSpacePin&) = delete;

private:
    CPNative* _space;
};

// ---------------------------------------------------------------------------------------------
// Class hooks.

void cpjs_finalize(JS::GCContext* gcx, JSObject* obj);
void cpjs_trace(JSTracer* trc, JSObject* obj);
bool cpjs_adopt_space(JSContext* cx, JS::HandleObject obj, cpSpace* space);
bool cpjs_adopt_shape(JSContext* cx, JS::HandleObject obj, cpShape* shape);
bool cpjs_adopt_constraint(JSContext* cx, JS::HandleObject obj, cpConstraint* constraint);
// Ties a new native to the object that owns it (flags 0) or borrows it (flags 1).
void cpjs_bind(JS::HandleObject obj, CPNative* native, bool owned);
// A body made by Chipmunk for a script, registered.
CPNative* cpjs_add_body(cpBody* body);

// ---------------------------------------------------------------------------------------------
// Hand-written natives.

bool JSB_cpBase_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBase_getHandle(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBase_setHandle(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBody_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpPolyShape_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpPolyShape_getVerts(JSContext* cx, unsigned argc, JS::Value* vp);

bool JSB_cpAreaForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpMomentForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpCentroidForPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpRecenterPoly(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpMomentForSegment(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiter_getBodies(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpArbiter_getShapes(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp);

bool JSB_cpSpace_addBody(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeBody(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_eachBody(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_eachShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_eachConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBody_eachShape(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBody_eachArbiter(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpBody_eachConstraint(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addPostStepCallback(JSContext* cx, unsigned argc, JS::Value* vp);

bool JSB_cpShape_pointQuery(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpShape_segmentQuery(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_segmentQuery(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_segmentQueryFirst(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_pointQueryNearest(JSContext* cx, unsigned argc, JS::Value* vp);

bool JSB_cpSpaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_addCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_removeCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_cpSpace_setDefaultCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp);

// cc.PhysicsSprite and cc.PhysicsDebugNode.
void JSPROXY_CCPhysicsSprite_register_module(JSContext* cx, JS::HandleObject global);
void JSB_CCPhysicsDebugNode_register_module(JSContext* cx, JS::HandleObject global);

// The module's entry of the registration list.
void js_bindings_chipmunk_register_module(JSContext* cx, JS::HandleObject global);
