// The 3D physics module: held collision callbacks, a collision call made by hand, what Bullet holds
// for a body or a constraint, and the ray-cast result read back (__test.physics3d).
#include <jsapi.h>

#include <btBulletDynamicsCommon.h>

#include "engine.h"
#include "jsb_engine_physics3d_manual.h"
#include "jsb_generated_support.h"
#include "test_natives_parts.h"

namespace {

template <typename T>
T* nativeOf(JSContext* cx, const JS::CallArgs& args) {
    if (!args.get(0).isObject()) return nullptr;
    JS::RootedObject obj(cx, &args[0].toObject());
    return jsb_native_as<T>(cx, obj);
}

bool collisionCallbacks(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(static_cast<int32_t>(jsb_physics3d_live_collision_callbacks()));
    return true;
}

// __test.physics3d.collide(obj, points): calls the object's collision callback with itself as A,
// nothing as B and that many points (point i at (i, 0, 0), normal +y); false without a callback.
bool collide(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* obj = nativeOf<engine::Physics3DObject>(cx, args);
    int32_t n = 0;
    if (!obj || !JS::ToInt32(cx, args.get(1), &n) || !obj->needCollisionCallback()) {
        args.rval().setBoolean(false);
        return true;
    }
    engine::Physics3DCollisionInfo info;
    info.objA = obj;
    for (int32_t i = 0; i < n; ++i) {
        engine::Physics3DCollisionPoint p;
        p.worldPositionOnA = p.worldPositionOnB = engine::Vec3(static_cast<float>(i), 0, 0);
        p.worldNormalOnB = engine::Vec3(0, 1, 0);
        info.collisionPointList.push_back(p);
    }
    engine::Physics3DObject::CollisionCallbackFunc callback = obj->getCollisionCallback();
    callback(info);
    args.rval().setBoolean(true);
    return true;
}

// __test.physics3d.body(body): {mass, inertia: [x, y, z], sleeps} as Bullet holds them; null
// without a Bullet body.
bool bodyState(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* body = nativeOf<engine::Physics3DRigidBody>(cx, args);
    btRigidBody* bt = body ? body->getRigidBody() : nullptr;
    if (!bt) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out) return false;
    const float inv = bt->getInvMass();
    JS::RootedValue v(cx, JS::NumberValue(inv > 0 ? 1.0 / inv : 0.0));
    if (!JS_SetProperty(cx, out, "mass", v)) return false;
    const btVector3 invInertia = bt->getInvInertiaDiagLocal();
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 3));
    if (!arr) return false;
    for (int i = 0; i < 3; ++i) {
        v.setNumber(invInertia[i] != 0 ? 1.0 / invInertia[i] : 0.0);
        if (!JS_SetElement(cx, arr, i, v)) return false;
    }
    v.setObject(*arr);
    if (!JS_SetProperty(cx, out, "inertia", v)) return false;
    v.setBoolean(bt->getActivationState() != DISABLE_DEACTIVATION);
    if (!JS_SetProperty(cx, out, "sleeps", v)) return false;
    args.rval().setObject(*out);
    return true;
}

JSObject* numbers(JSContext* cx, std::initializer_list<double> values) {
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, values.size()));
    if (!arr) return nullptr;
    JS::RootedValue v(cx);
    uint32_t i = 0;
    for (double d : values) {
        v.setNumber(d);
        if (!JS_SetElement(cx, arr, i++, v)) return nullptr;
    }
    return arr;
}

// __test.physics3d.limits(constraint): a hinge's [low, high, softness, bias, relaxation] or a cone
// twist's [swing1, swing2, twist, softness, bias, relaxation]; null for others.
bool limits(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* c = nativeOf<engine::Physics3DConstraint>(cx, args);
    btTypedConstraint* bt = c ? c->getbtContraint() : nullptr;
    JSObject* out = nullptr;
    if (bt && bt->getConstraintType() == HINGE_CONSTRAINT_TYPE) {
        auto* h = static_cast<btHingeConstraint*>(bt);
        out = numbers(cx, {h->getLowerLimit(), h->getUpperLimit(), h->getLimitSoftness(), h->getLimitBiasFactor(),
                           h->getLimitRelaxationFactor()});
    } else if (bt && bt->getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
        auto* k = static_cast<btConeTwistConstraint*>(bt);
        out = numbers(cx, {k->getSwingSpan1(), k->getSwingSpan2(), k->getTwistSpan(), k->getLimitSoftness(),
                           k->getBiasFactor(), k->getRelaxationFactor()});
    }
    args.rval().set(out ? JS::ObjectValue(*out) : JS::NullValue());
    return true;
}

// __test.physics3d.heightRange(shape): the height of a heightfield's box as Bullet sees it.
bool firstHeight(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* shape = nativeOf<engine::Physics3DShape>(cx, args);
    if (!shape || shape->getShapeType() != engine::Physics3DShape::ShapeType::HEIGHT_FIELD) {
        args.rval().setNull();
        return true;
    }
    btVector3 lo, hi;
    btTransform t;
    t.setIdentity();
    shape->getbtShape()->getAabb(t, lo, hi);
    args.rval().setNumber(static_cast<double>(hi.y() - lo.y()));
    return true;
}

// __test.physics3d.hitResult(value): the value read back as a ray-cast result and written out again
// (the conversion's error pending when it does not convert).
bool hitResult(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Physics3DWorld::HitResult result;
    if (!jsval_to_Physics3DWorld_HitResult(cx, args.get(0), &result)) return false;
    args.rval().set(Physics3DWorld_HitResult_to_jsval(cx, result));
    return true;
}

}  // namespace

void definePhysics3DTestNatives(JSContext* cx, JS::HandleObject test) {
    JS::RootedObject p(cx, JS_NewPlainObject(cx));
    if (!p) return;
    static const JSFunctionSpec fns[] = {JS_FN("collisionCallbacks", collisionCallbacks, 0, 0),
                                         JS_FN("collide", collide, 2, 0),
                                         JS_FN("body", bodyState, 1, 0),
                                         JS_FN("limits", limits, 1, 0),
                                         JS_FN("heightRange", firstHeight, 1, 0),
                                         JS_FN("hitResult", hitResult, 1, 0),
                                         JS_FS_END};
    if (!JS_DefineFunctions(cx, p, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*p));
    JS_SetProperty(cx, test, "physics3d", v);
}
