#pragma once
// The hand-written part of the 3D physics module: the rigid-body description, ray-cast result and
// collision forms, and the natives the generated tables name by hand.
#include <jsapi.h>

#include <vector>

#include "jsb_generated_support.h"
#include "physics3d/Physics3D.h"

bool jsval_to_Physics3DRigidBodyDes(JSContext* cx, JS::HandleValue v, engine::Physics3DRigidBodyDes* out);
bool jsval_to_Vec3_vector(JSContext* cx, JS::HandleValue v, std::vector<engine::Vec3>* out);
JS::Value Physics3DWorld_HitResult_to_jsval(JSContext* cx, const engine::Physics3DWorld::HitResult& v);
bool jsval_to_Physics3DWorld_HitResult(JSContext* cx, JS::HandleValue v, engine::Physics3DWorld::HitResult* out);
JS::Value Physics3DCollisionInfo_to_jsval(JSContext* cx, const engine::Physics3DCollisionInfo& v);
JS::Value Physics3DCollisionPoint_to_jsval(JSContext* cx, const engine::Physics3DCollisionPoint& v);

// Named by the generated tables.
bool js_engine_physics3d_Physics3DRigidBody_init(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_physics3d_Physics3DWorld_getPhysicsObject(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_physics3d_Physics3DShape_initConvexHull(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_engine_physics3d_Physics3DShape_createConvexHull(JSContext* cx, unsigned argc, JS::Value* vp);

// Collision callbacks the engine holds now (for tests).
size_t jsb_physics3d_live_collision_callbacks();
