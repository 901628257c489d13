/*
 * Wraps Bullet's joint types as reference-counted engine objects. A create call checks its bodies,
 * builds the Bullet constraint and hands it to adopt, which takes ownership of it, retains the
 * bodies and raises their user counts. After that, getters and setters forward to Bullet through a
 * per-type cast of the one stored pointer, with toBt and fromBt converting the values. The bodies
 * must outlive the Bullet constraint, which holds references to them, so it is deleted before they
 * are released, both on replacement and in the destructor.
 */
#include "physics3d/Physics3DConstraint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "base/Log.h"
#include "physics3d/Physics3DBullet.h"
#include "physics3d/Physics3DObject.h"

namespace engine {
namespace {

// Each create needs real bodies (Bullet takes references to them).
bool usable(Physics3DRigidBody* body, const char* what) {
    // The null test comes first so that getRigidBody is not called on a null pointer. Either
    // failure is logged under the caller's name and makes that caller give up before it
    // dereferences anything.
    if (!body || !body->getRigidBody()) {
        log("%s: %s", what, body ? "the body has no Bullet body" : "no body");
        return false;
    }
    return true;
}

}  // namespace

// Tears down in a fixed order: unregister from the bodies, delete the Bullet constraint, then
// release the bodies. It also copes with an object that never adopted anything, since each pointer
// is tested, and the create functions rely on that when init fails.
Physics3DConstraint::~Physics3DConstraint() {
    for (Physics3DRigidBody* body : {_bodyA, _bodyB}) {
        if (!body) continue;
        // Runs once per slot. If the same body stands in both, its user count drops by two, which
        // matches the two increments in adopt.
        body->forgetConstraint(this);
        --body->_constraintUsers;
    }
    if (_constraint) {
        // Bullet keeps the constraint in its bodies' lists of references.
        _constraint->getRigidBodyA().removeConstraintRef(_constraint);
        // Both references are valid even for a one-body constraint, because Bullet puts its own
        // shared fixed body in the empty place. That is why these calls go through the Bullet
        // constraint and not through _bodyA and _bodyB, one of which may be null.
        _constraint->getRigidBodyB().removeConstraintRef(_constraint);
        delete _constraint;
    }
    // Must come last: a release can destroy the body, and the Bullet constraint deleted above
    // refers to its Bullet body.
    if (_bodyA) _bodyA->release();
    if (_bodyB) _bodyB->release();
}

// Owns the given Bullet constraint from the moment of the call: it is stored on success and
// deleted on refusal, so the caller must not touch it after a false result. The constraint must
// not be null; either body may be, for the one-body forms. An earlier constraint and its bodies
// are replaced.
bool Physics3DConstraint::adopt(btTypedConstraint* constraint, Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB) {
    if (_inWorld) {
        // The world's solver holds the Bullet constraint this would delete.
        log("Physics3DConstraint: a constraint in a world keeps its bodies");
        // Nothing has been retained or counted yet, so the object keeps its old constraint and
        // bodies unchanged.
        delete constraint;
        return false;
    }
    // The new bodies are retained before the old ones are released, in case they are the same. A
    // body held only by this constraint goes from a count of 1 to 2 and back to 1; the other order
    // would reach 0 and destroy it while it is being adopted.
    if (bodyA) {
        bodyA->retain();
        ++bodyA->_constraintUsers;
    }
    if (bodyB) {
        bodyB->retain();
        ++bodyB->_constraintUsers;
    }
    // The old Bullet constraint goes while its bodies are still retained, for the same reason as
    // in the destructor.
    if (_constraint) {
        _constraint->getRigidBodyA().removeConstraintRef(_constraint);
        _constraint->getRigidBodyB().removeConstraintRef(_constraint);
        delete _constraint;
    }
    // _bodyA and _bodyB still name the previous bodies here, so the new ones may be stored only
    // after this loop.
    for (Physics3DRigidBody* old : {_bodyA, _bodyB}) {
        if (!old) continue;
        old->forgetConstraint(this);
        --old->_constraintUsers;
        old->release();
    }
    _constraint = constraint;
    _bodyA = bodyA;
    _bodyB = bodyB;
    // Lets code that holds only the Bullet constraint find this wrapper again. Bullet stores the
    // plain pointer and takes no reference.
    _constraint->setUserConstraintPtr(this);
    return true;
}

// Guard for the setters: logs the name of the refused method and returns false when there is no
// Bullet constraint to forward to. Getters test _constraint directly and so stay silent.
bool Physics3DConstraint::ready(const char* what) const {
    if (_constraint) return true;
    log("Physics3DConstraint::%s: the constraint was made without bodies", what);
    return false;
}

// Zero here stands for a missing constraint. A fresh Bullet constraint reports SIMD_INFINITY,
// which means it does not break.
float Physics3DConstraint::getBreakingImpulse() const {
    return _constraint ? _constraint->getBreakingImpulseThreshold() : 0.0f;
}
// Bullet's solver disables a constraint once the impulse it applied reaches this threshold, so
// isEnabled can turn false without a call to setEnabled.
void Physics3DConstraint::setBreakingImpulse(float impulse) {
    if (ready("setBreakingImpulse")) _constraint->setBreakingImpulseThreshold(impulse);
}
// False means either disabled, by a caller or by breaking, or made without bodies.
bool Physics3DConstraint::isEnabled() const { return _constraint && _constraint->isEnabled(); }
// Enabling also brings back a constraint that broke. The threshold stays as it was, so the same
// load breaks it again.
void Physics3DConstraint::setEnabled(bool enabled) {
    if (ready("setEnabled")) _constraint->setEnabled(enabled);
}
// -1 is also Bullet's default and means that the solver's general iteration count applies, so a
// missing constraint reads like one with no override.
int Physics3DConstraint::getOverrideNumSolverIterations() const {
    return _constraint ? _constraint->getOverrideNumSolverIterations() : -1;
}
void Physics3DConstraint::setOverrideNumSolverIterations(int overideNumIterations) {
    if (ready("setOverrideNumSolverIterations")) _constraint->setOverrideNumSolverIterations(overideNumIterations);
}

// ---- point to point ----

btPoint2PointConstraint* Physics3DPointToPointConstraint::p2p() const {
    // The cast is unchecked. It holds because both init functions of this class adopt only a
    // btPoint2PointConstraint. A null _constraint gives null, so callers test it before using the
    // result.
    return static_cast<btPoint2PointConstraint*>(_constraint);
}

// Returns an autoreleased object, so a caller that wants to keep it must retain it. When init
// refuses the body, the half-made object is deleted directly, as it was not yet handed to the
// autorelease pool.
Physics3DPointToPointConstraint* Physics3DPointToPointConstraint::create(Physics3DRigidBody* rbA,
                                                                         const Vec3& pivotPointInA) {
    auto* c = new Physics3DPointToPointConstraint();
    if (c->init(rbA, pivotPointInA)) return static_cast<Physics3DPointToPointConstraint*>(c->autorelease());
    delete c;
    return nullptr;
}

Physics3DPointToPointConstraint* Physics3DPointToPointConstraint::create(Physics3DRigidBody* rbA,
                                                                         Physics3DRigidBody* rbB,
                                                                         const Vec3& pivotPointInA,
                                                                         const Vec3& pivotPointInB) {
    auto* c = new Physics3DPointToPointConstraint();
    if (c->init(rbA, rbB, pivotPointInA, pivotPointInB))
        return static_cast<Physics3DPointToPointConstraint*>(c->autorelease());
    delete c;
    return nullptr;
}

// Pins a point of the body to the world. Bullet takes the world position of the pivot at this
// moment as the anchor, so the body must already be in place: for an unrotated body at (0, 5, 0),
// pivot (0, 1, 0) is anchored at (0, 6, 0).
bool Physics3DPointToPointConstraint::init(Physics3DRigidBody* rbA, const Vec3& pivotPointInA) {
    if (!usable(rbA, "Physics3DPointToPointConstraint::init")) return false;
    return adopt(new btPoint2PointConstraint(*rbA->getRigidBody(), toBt(pivotPointInA)), rbA, nullptr);
}

bool Physics3DPointToPointConstraint::init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Vec3& pivotPointInA,
                                           const Vec3& pivotPointInB) {
    // Both bodies are checked before the constructor below dereferences them. The test stops at
    // the first failure, so when both are unusable only the first is logged.
    if (!usable(rbA, "Physics3DPointToPointConstraint::init") || !usable(rbB, "Physics3DPointToPointConstraint::init"))
        return false;
    return adopt(new btPoint2PointConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), toBt(pivotPointInA),
                                             toBt(pivotPointInB)),
                 rbA, rbB);
}

// The pivot is in the body's own space and replaces the one given at creation; the anchor on the
// other side does not move with it.
void Physics3DPointToPointConstraint::setPivotPointInA(const Vec3& pivotA) {
    if (ready("setPivotPointInA")) p2p()->setPivotA(toBt(pivotA));
}
// For a one-body constraint, B is Bullet's fixed body, which sits at the origin without rotation,
// so the pivot is then a world position. Moving it drags the body along.
void Physics3DPointToPointConstraint::setPivotPointInB(const Vec3& pivotB) {
    if (ready("setPivotPointInB")) p2p()->setPivotB(toBt(pivotB));
}
// Zero is also a valid pivot, so the result alone does not tell a missing constraint from one
// pinned at the body's origin.
Vec3 Physics3DPointToPointConstraint::getPivotPointInA() const {
    return _constraint ? fromBt(p2p()->getPivotInA()) : Vec3::ZERO;
}
Vec3 Physics3DPointToPointConstraint::getPivotPointInB() const {
    return _constraint ? fromBt(p2p()->getPivotInB()) : Vec3::ZERO;
}

// ---- hinge ----

btHingeConstraint* Physics3DHingeConstraint::hinge() const { return static_cast<btHingeConstraint*>(_constraint); }

namespace {
// A new constraint of kind T over the bodies (B may be absent), or null when a body is unusable.
template <typename T, typename Make>
T* build(Physics3DRigidBody* a, Physics3DRigidBody* b, bool needB, const char* what, Make make) {
    // The checks must precede make, whose lambda dereferences the bodies. Without needB, b is
    // neither checked nor retained, even if one was passed.
    if (!usable(a, what) || (needB && !usable(b, what))) return nullptr;
    auto* c = new T();
    // The result can be ignored: adopt refuses only an object that is in a world, and this one was
    // just made.
    c->adopt(make(), a, needB ? b : nullptr);
    c->autorelease();
    return c;
}
}  // namespace

// Hinges the body to the world. Bullet places the fixed anchor where the frame's origin lies in
// the world now, so position the body first. The lambda may capture by reference because build
// runs it before returning.
Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, const Mat4& rbAFrame,
                                                           bool useReferenceFrameA) {
    return build<Physics3DHingeConstraint>(rbA, nullptr, false, "Physics3DHingeConstraint::create", [&] {
        return new btHingeConstraint(*rbA->getRigidBody(), toBt(rbAFrame), useReferenceFrameA);
    });
}

// As the frame form, but Bullet works out the frame from the pivot and axis, both in the body's
// own space. The axis must have a direction, so not zero.
Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, const Vec3& pivotInA,
                                                           const Vec3& axisInA, bool useReferenceFrameA) {
    return build<Physics3DHingeConstraint>(rbA, nullptr, false, "Physics3DHingeConstraint::create", [&] {
        return new btHingeConstraint(*rbA->getRigidBody(), toBt(pivotInA), toBt(axisInA), useReferenceFrameA);
    });
}

// Each pivot and axis is in the space of its own body. In the world the two pairs should coincide
// at the start, or the solver pulls the bodies together in the first steps.
Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                           const Vec3& pivotInA, const Vec3& pivotInB,
                                                           const Vec3& axisInA, const Vec3& axisInB,
                                                           bool useReferenceFrameA) {
    return build<Physics3DHingeConstraint>(rbA, rbB, true, "Physics3DHingeConstraint::create", [&] {
        return new btHingeConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), toBt(pivotInA), toBt(pivotInB),
                                     toBt(axisInA), toBt(axisInB), useReferenceFrameA);
    });
}

// Each frame is relative to its own body, and the hinge turns about the frames' z axis.
Physics3DHingeConstraint* Physics3DHingeConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                           const Mat4& rbAFrame, const Mat4& rbBFrame,
                                                           bool useReferenceFrameA) {
    return build<Physics3DHingeConstraint>(rbA, rbB, true, "Physics3DHingeConstraint::create", [&] {
        return new btHingeConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), toBt(rbAFrame), toBt(rbBFrame),
                                     useReferenceFrameA);
    });
}

// Getters give zeros and setters do nothing (logged) on a constraint made without bodies.
#define GET(T, acc, ret, zero, expr) \
    ret T::acc const { return _constraint ? (expr) : (zero); }
// The forwarded expression is pasted in after the ready test, so the cast pointer inside it is not
// dereferenced when there is no constraint. A whole signature passes as one macro argument because
// its commas stand within parentheses.
#define SET(T, acc, name, expr) \
    void T::acc {               \
        if (ready(name)) expr;  \
    }

// Angles are in radians. With setLimit, a low above the high leaves the hinge free, while -0.5 and
// 0.5 allow half a radian either way. The setMotorTarget calls only derive a motor velocity from
// the present angle: going from 0 to 0.5 with dt 0.1 gives 5 radians per second. To hold a target
// they must be repeated as the body moves, dt must not be zero, and the motor must be enabled
// separately.
GET(Physics3DHingeConstraint, getFrameOffsetA(), Mat4, Mat4(), fromBt(hinge()->getFrameOffsetA()))
GET(Physics3DHingeConstraint, getFrameOffsetB(), Mat4, Mat4(), fromBt(hinge()->getFrameOffsetB()))
SET(Physics3DHingeConstraint, setFrames(const Mat4& frameA, const Mat4& frameB), "setFrames",
    hinge()->setFrames(toBt(frameA), toBt(frameB)))
SET(Physics3DHingeConstraint, setAngularOnly(bool angularOnly), "setAngularOnly", hinge()->setAngularOnly(angularOnly))
SET(Physics3DHingeConstraint, enableAngularMotor(bool enableMotor, float targetVelocity, float maxMotorImpulse),
    "enableAngularMotor", hinge()->enableAngularMotor(enableMotor, targetVelocity, maxMotorImpulse))
SET(Physics3DHingeConstraint, enableMotor(bool enableMotor), "enableMotor", hinge()->enableMotor(enableMotor))
SET(Physics3DHingeConstraint, setMaxMotorImpulse(float maxMotorImpulse), "setMaxMotorImpulse",
    hinge()->setMaxMotorImpulse(maxMotorImpulse))
SET(Physics3DHingeConstraint, setMotorTarget(const Quaternion& qAinB, float dt), "setMotorTarget",
    hinge()->setMotorTarget(toBt(qAinB), dt))
SET(Physics3DHingeConstraint, setMotorTarget(float targetAngle, float dt), "setMotorTarget",
    hinge()->setMotorTarget(targetAngle, dt))
SET(Physics3DHingeConstraint, setLimit(float low, float high, float softness, float biasFactor, float relaxationFactor),
    "setLimit", hinge()->setLimit(low, high, softness, biasFactor, relaxationFactor))
void Physics3DHingeConstraint::setAxis(const Vec3& axisInA) {
    // Unlike the setters made with SET, this one can also refuse its argument; the hinge then
    // keeps its previous axis.
    if (!ready("setAxis")) return;
    // Bullet normalises the axis: a zero one has no direction.
    if (!finite3(axisInA) || axisInA.isZero()) {
        log("Physics3DHingeConstraint::setAxis: the axis must be a finite vector that is not zero");
        return;
    }
    // A named copy is needed because Bullet's setAxis takes a non-const reference, which cannot
    // bind to the temporary that toBt returns.
    btVector3 axis = toBt(axisInA);
    hinge()->setAxis(axis);
}
// getHingeAngle works from the bodies' current transforms at each call and gives an angle between
// -pi and pi, so full turns are not counted.
GET(Physics3DHingeConstraint, getLowerLimit(), float, 0.0f, hinge()->getLowerLimit())
GET(Physics3DHingeConstraint, getUpperLimit(), float, 0.0f, hinge()->getUpperLimit())
GET(Physics3DHingeConstraint, getHingeAngle(), float, 0.0f, hinge()->getHingeAngle())
float Physics3DHingeConstraint::getHingeAngle(const Mat4& transA, const Mat4& transB) {
    // Measures the angle as if the bodies stood at the given transforms, without moving them. It
    // is written out because it is not const, which the GET macro would make it.
    return _constraint ? hinge()->getHingeAngle(toBt(transA), toBt(transB)) : 0.0f;
}
// getAFrame and getBFrame read the same Bullet frames as getFrameOffsetA and getFrameOffsetB, so
// setFrames changes the result of both pairs.
GET(Physics3DHingeConstraint, getAFrame(), Mat4, Mat4(), fromBt(hinge()->getAFrame()))
GET(Physics3DHingeConstraint, getBFrame(), Mat4, Mat4(), fromBt(hinge()->getBFrame()))
GET(Physics3DHingeConstraint, getAngularOnly(), bool, false, hinge()->getAngularOnly())
GET(Physics3DHingeConstraint, getEnableAngularMotor(), bool, false, hinge()->getEnableAngularMotor())
GET(Physics3DHingeConstraint, getMotorTargetVelosity(), float, 0.0f, hinge()->getMotorTargetVelocity())
GET(Physics3DHingeConstraint, getMaxMotorImpulse(), float, 0.0f, hinge()->getMaxMotorImpulse())
GET(Physics3DHingeConstraint, getUseFrameOffset(), bool, false, hinge()->getUseFrameOffset())
SET(Physics3DHingeConstraint, setUseFrameOffset(bool frameOffsetOnOff), "setUseFrameOffset",
    hinge()->setUseFrameOffset(frameOffsetOnOff))

// ---- slider ----

btSliderConstraint* Physics3DSliderConstraint::slider() const { return static_cast<btSliderConstraint*>(_constraint); }

// The bodies slide along, and turn about, the x axis of the two frames. The flag picks which
// body's frame the linear motion is measured in.
Physics3DSliderConstraint* Physics3DSliderConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                             const Mat4& frameInA, const Mat4& frameInB,
                                                             bool useLinearReferenceFrameA) {
    return build<Physics3DSliderConstraint>(rbA, rbB, true, "Physics3DSliderConstraint::create", [&] {
        return new btSliderConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), toBt(frameInA), toBt(frameInB),
                                      useLinearReferenceFrameA);
    });
}

// A lower limit above the upper one frees the motion, and equal limits lock it. A new Bullet
// slider has linear limits 1 and -1 and angular limits 0 and 0, so it slides freely but does not
// turn. The positions are those Bullet last stored while preparing a solve, not fresh
// measurements. In the softness, restitution and damping names, Dir is motion within the limits,
// Lim is contact with a limit, and Ortho is drift across the axis. A motor needs its powered flag,
// a target velocity and a maximum force.
GET(Physics3DSliderConstraint, getFrameOffsetA(), Mat4, Mat4(), fromBt(slider()->getFrameOffsetA()))
GET(Physics3DSliderConstraint, getFrameOffsetB(), Mat4, Mat4(), fromBt(slider()->getFrameOffsetB()))
GET(Physics3DSliderConstraint, getUseLinearReferenceFrameA(), bool, false, slider()->getUseLinearReferenceFrameA())
GET(Physics3DSliderConstraint, getLinearPos(), float, 0.0f, slider()->getLinearPos())
GET(Physics3DSliderConstraint, getAngularPos(), float, 0.0f, slider()->getAngularPos())
GET(Physics3DSliderConstraint, getUseFrameOffset(), bool, false, slider()->getUseFrameOffset())
SET(Physics3DSliderConstraint, setUseFrameOffset(bool frameOffsetOnOff), "setUseFrameOffset",
    slider()->setUseFrameOffset(frameOffsetOnOff))
SET(Physics3DSliderConstraint, setFrames(const Mat4& frameA, const Mat4& frameB), "setFrames",
    slider()->setFrames(toBt(frameA), toBt(frameB)))
GET(Physics3DSliderConstraint, getPoweredLinMotor(), bool, false, slider()->getPoweredLinMotor())
SET(Physics3DSliderConstraint, setPoweredLinMotor(bool onOff), "setPoweredLinMotor",
    slider()->setPoweredLinMotor(onOff))
GET(Physics3DSliderConstraint, getPoweredAngMotor(), bool, false, slider()->getPoweredAngMotor())
SET(Physics3DSliderConstraint, setPoweredAngMotor(bool onOff), "setPoweredAngMotor",
    slider()->setPoweredAngMotor(onOff))
GET(Physics3DSliderConstraint, getLowerLinLimit(), float, 0.0f, slider()->getLowerLinLimit())
SET(Physics3DSliderConstraint, setLowerLinLimit(float v), "setLowerLinLimit", slider()->setLowerLinLimit(v))
GET(Physics3DSliderConstraint, getUpperLinLimit(), float, 0.0f, slider()->getUpperLinLimit())
SET(Physics3DSliderConstraint, setUpperLinLimit(float v), "setUpperLinLimit", slider()->setUpperLinLimit(v))
GET(Physics3DSliderConstraint, getLowerAngLimit(), float, 0.0f, slider()->getLowerAngLimit())
SET(Physics3DSliderConstraint, setLowerAngLimit(float v), "setLowerAngLimit", slider()->setLowerAngLimit(v))
GET(Physics3DSliderConstraint, getUpperAngLimit(), float, 0.0f, slider()->getUpperAngLimit())
SET(Physics3DSliderConstraint, setUpperAngLimit(float v), "setUpperAngLimit", slider()->setUpperAngLimit(v))
GET(Physics3DSliderConstraint, getSoftnessDirLin(), float, 0.0f, slider()->getSoftnessDirLin())
SET(Physics3DSliderConstraint, setSoftnessDirLin(float v), "setSoftnessDirLin", slider()->setSoftnessDirLin(v))
GET(Physics3DSliderConstraint, getRestitutionDirLin(), float, 0.0f, slider()->getRestitutionDirLin())
SET(Physics3DSliderConstraint, setRestitutionDirLin(float v), "setRestitutionDirLin", slider()->setRestitutionDirLin(v))
GET(Physics3DSliderConstraint, getDampingDirLin(), float, 0.0f, slider()->getDampingDirLin())
SET(Physics3DSliderConstraint, setDampingDirLin(float v), "setDampingDirLin", slider()->setDampingDirLin(v))
GET(Physics3DSliderConstraint, getSoftnessDirAng(), float, 0.0f, slider()->getSoftnessDirAng())
SET(Physics3DSliderConstraint, setSoftnessDirAng(float v), "setSoftnessDirAng", slider()->setSoftnessDirAng(v))
GET(Physics3DSliderConstraint, getRestitutionDirAng(), float, 0.0f, slider()->getRestitutionDirAng())
SET(Physics3DSliderConstraint, setRestitutionDirAng(float v), "setRestitutionDirAng", slider()->setRestitutionDirAng(v))
GET(Physics3DSliderConstraint, getDampingDirAng(), float, 0.0f, slider()->getDampingDirAng())
SET(Physics3DSliderConstraint, setDampingDirAng(float v), "setDampingDirAng", slider()->setDampingDirAng(v))
GET(Physics3DSliderConstraint, getSoftnessLimLin(), float, 0.0f, slider()->getSoftnessLimLin())
SET(Physics3DSliderConstraint, setSoftnessLimLin(float v), "setSoftnessLimLin", slider()->setSoftnessLimLin(v))
GET(Physics3DSliderConstraint, getRestitutionLimLin(), float, 0.0f, slider()->getRestitutionLimLin())
SET(Physics3DSliderConstraint, setRestitutionLimLin(float v), "setRestitutionLimLin", slider()->setRestitutionLimLin(v))
GET(Physics3DSliderConstraint, getDampingLimLin(), float, 0.0f, slider()->getDampingLimLin())
SET(Physics3DSliderConstraint, setDampingLimLin(float v), "setDampingLimLin", slider()->setDampingLimLin(v))
GET(Physics3DSliderConstraint, getSoftnessLimAng(), float, 0.0f, slider()->getSoftnessLimAng())
SET(Physics3DSliderConstraint, setSoftnessLimAng(float v), "setSoftnessLimAng", slider()->setSoftnessLimAng(v))
GET(Physics3DSliderConstraint, getRestitutionLimAng(), float, 0.0f, slider()->getRestitutionLimAng())
SET(Physics3DSliderConstraint, setRestitutionLimAng(float v), "setRestitutionLimAng", slider()->setRestitutionLimAng(v))
GET(Physics3DSliderConstraint, getDampingLimAng(), float, 0.0f, slider()->getDampingLimAng())
SET(Physics3DSliderConstraint, setDampingLimAng(float v), "setDampingLimAng", slider()->setDampingLimAng(v))
GET(Physics3DSliderConstraint, getSoftnessOrthoLin(), float, 0.0f, slider()->getSoftnessOrthoLin())
SET(Physics3DSliderConstraint, setSoftnessOrthoLin(float v), "setSoftnessOrthoLin", slider()->setSoftnessOrthoLin(v))
GET(Physics3DSliderConstraint, getRestitutionOrthoLin(), float, 0.0f, slider()->getRestitutionOrthoLin())
SET(Physics3DSliderConstraint, setRestitutionOrthoLin(float v), "setRestitutionOrthoLin",
    slider()->setRestitutionOrthoLin(v))
GET(Physics3DSliderConstraint, getDampingOrthoLin(), float, 0.0f, slider()->getDampingOrthoLin())
SET(Physics3DSliderConstraint, setDampingOrthoLin(float v), "setDampingOrthoLin", slider()->setDampingOrthoLin(v))
GET(Physics3DSliderConstraint, getSoftnessOrthoAng(), float, 0.0f, slider()->getSoftnessOrthoAng())
SET(Physics3DSliderConstraint, setSoftnessOrthoAng(float v), "setSoftnessOrthoAng", slider()->setSoftnessOrthoAng(v))
GET(Physics3DSliderConstraint, getRestitutionOrthoAng(), float, 0.0f, slider()->getRestitutionOrthoAng())
SET(Physics3DSliderConstraint, setRestitutionOrthoAng(float v), "setRestitutionOrthoAng",
    slider()->setRestitutionOrthoAng(v))
GET(Physics3DSliderConstraint, getDampingOrthoAng(), float, 0.0f, slider()->getDampingOrthoAng())
SET(Physics3DSliderConstraint, setDampingOrthoAng(float v), "setDampingOrthoAng", slider()->setDampingOrthoAng(v))
GET(Physics3DSliderConstraint, getTargetLinMotorVelocity(), float, 0.0f, slider()->getTargetLinMotorVelocity())
SET(Physics3DSliderConstraint, setTargetLinMotorVelocity(float v), "setTargetLinMotorVelocity",
    slider()->setTargetLinMotorVelocity(v))
GET(Physics3DSliderConstraint, getMaxLinMotorForce(), float, 0.0f, slider()->getMaxLinMotorForce())
SET(Physics3DSliderConstraint, setMaxLinMotorForce(float v), "setMaxLinMotorForce", slider()->setMaxLinMotorForce(v))
GET(Physics3DSliderConstraint, getTargetAngMotorVelocity(), float, 0.0f, slider()->getTargetAngMotorVelocity())
SET(Physics3DSliderConstraint, setTargetAngMotorVelocity(float v), "setTargetAngMotorVelocity",
    slider()->setTargetAngMotorVelocity(v))
GET(Physics3DSliderConstraint, getMaxAngMotorForce(), float, 0.0f, slider()->getMaxAngMotorForce())
SET(Physics3DSliderConstraint, setMaxAngMotorForce(float v), "setMaxAngMotorForce", slider()->setMaxAngMotorForce(v))

// ---- cone twist ----

btConeTwistConstraint* Physics3DConeTwistConstraint::cone() const {
    // Unchecked, and valid because both create functions of this class adopt only a
    // btConeTwistConstraint.
    return static_cast<btConeTwistConstraint*>(_constraint);
}

// Ties the body to Bullet's fixed body; only rbA is retained and counted.
Physics3DConeTwistConstraint* Physics3DConeTwistConstraint::create(Physics3DRigidBody* rbA, const Mat4& frameA) {
    return build<Physics3DConeTwistConstraint>(rbA, nullptr, false, "Physics3DConeTwistConstraint::create", [&] {
        return new btConeTwistConstraint(*rbA->getRigidBody(), toBt(frameA));
    });
}

// Twist is about the x axis of the frames and swing about the other two, so the frames must be
// turned to bring x along the limb or rod.
Physics3DConeTwistConstraint* Physics3DConeTwistConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                                   const Mat4& frameA, const Mat4& frameB) {
    return build<Physics3DConeTwistConstraint>(rbA, rbB, true, "Physics3DConeTwistConstraint::create", [&] {
        return new btConeTwistConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), toBt(frameA), toBt(frameB));
    });
}

// The spans are radians to either side of the rest pose: a twistSpan of 0.5 allows -0.5 to 0.5. A
// swing span below the fix threshold is treated as locked.
SET(Physics3DConeTwistConstraint,
    setLimit(float swingSpan1, float swingSpan2, float twistSpan, float softness, float biasFactor,
             float relaxationFactor),
    "setLimit", cone()->setLimit(swingSpan1, swingSpan2, twistSpan, softness, biasFactor, relaxationFactor))
void Physics3DConeTwistConstraint::setLimit(int limitIndex, float limitValue) {
    // Changes one span and leaves the others: 3 is the twist, 4 is swingSpan2 and 5 is swingSpan1,
    // so setLimit(4, 0.5f) alters only what getSwingSpan2 returns.
    if (!ready("setLimit")) return;
    // Bullet passes over other indices without a word; the check makes such a call visible in the
    // log.
    if (limitIndex < 3 || limitIndex > 5) {
        log("Physics3DConeTwistConstraint::setLimit: limit index %d is not 3, 4 or 5", limitIndex);
        return;
    }
    cone()->setLimit(limitIndex, limitValue);
}
// setMaxMotorImpulse and setMaxMotorImpulseNormalized write the same Bullet value and differ in
// how it is scaled, so the later call decides both. Neither starts the motor, which enableMotor
// does.
GET(Physics3DConeTwistConstraint, getAFrame(), Mat4, Mat4(), fromBt(cone()->getAFrame()))
GET(Physics3DConeTwistConstraint, getBFrame(), Mat4, Mat4(), fromBt(cone()->getBFrame()))
GET(Physics3DConeTwistConstraint, getSwingSpan1(), float, 0.0f, cone()->getSwingSpan1())
GET(Physics3DConeTwistConstraint, getSwingSpan2(), float, 0.0f, cone()->getSwingSpan2())
GET(Physics3DConeTwistConstraint, getTwistSpan(), float, 0.0f, cone()->getTwistSpan())
GET(Physics3DConeTwistConstraint, getTwistAngle(), float, 0.0f, cone()->getTwistAngle())
SET(Physics3DConeTwistConstraint, setDamping(float damping), "setDamping", cone()->setDamping(damping))
SET(Physics3DConeTwistConstraint, enableMotor(bool b), "enableMotor", cone()->enableMotor(b))
SET(Physics3DConeTwistConstraint, setMaxMotorImpulse(float maxMotorImpulse), "setMaxMotorImpulse",
    cone()->setMaxMotorImpulse(maxMotorImpulse))
SET(Physics3DConeTwistConstraint, setMaxMotorImpulseNormalized(float maxMotorImpulse), "setMaxMotorImpulseNormalized",
    cone()->setMaxMotorImpulseNormalized(maxMotorImpulse))
GET(Physics3DConeTwistConstraint, getFixThresh(), float, 0.0f, cone()->getFixThresh())
SET(Physics3DConeTwistConstraint, setFixThresh(float fixThresh), "setFixThresh", cone()->setFixThresh(fixThresh))
Vec3 Physics3DConeTwistConstraint::GetPointForAngle(float fAngleInRadians, float fLength) const {
    // The angle runs round the rim of the swing cone, from 0 to 2 pi, and the length is the
    // distance from the cone's tip. The result therefore depends on the current swing spans.
    return _constraint ? fromBt(cone()->GetPointForAngle(fAngleInRadians, fLength)) : Vec3::ZERO;
}
SET(Physics3DConeTwistConstraint, setFrames(const Mat4& frameA, const Mat4& frameB), "setFrames",
    cone()->setFrames(toBt(frameA), toBt(frameB)))
GET(Physics3DConeTwistConstraint, getFrameOffsetA(), Mat4, Mat4(), fromBt(cone()->getFrameOffsetA()))
GET(Physics3DConeTwistConstraint, getFrameOffsetB(), Mat4, Mat4(), fromBt(cone()->getFrameOffsetB()))

// ---- six degrees of freedom ----

btGeneric6DofConstraint* Physics3D6DofConstraint::dof() const {
    // Unchecked, and valid because both create functions of this class adopt only a
    // btGeneric6DofConstraint.
    return static_cast<btGeneric6DofConstraint*>(_constraint);
}

// The flag chooses whose frame the linear limits are measured in: A's when true, B's when false.
Physics3D6DofConstraint* Physics3D6DofConstraint::create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                         const Mat4& frameInA, const Mat4& frameInB,
                                                         bool useLinearReferenceFrameA) {
    return build<Physics3D6DofConstraint>(rbA, rbB, true, "Physics3D6DofConstraint::create", [&] {
        return new btGeneric6DofConstraint(*rbA->getRigidBody(), *rbB->getRigidBody(), toBt(frameInA), toBt(frameInB),
                                           useLinearReferenceFrameA);
    });
}

Physics3D6DofConstraint* Physics3D6DofConstraint::create(Physics3DRigidBody* rbB, const Mat4& frameInB,
                                                         bool useLinearReferenceFrameB) {
    // Bullet's one-body form ties the body to the world: the body is the constraint's B.
    if (!usable(rbB, "Physics3D6DofConstraint::create")) return nullptr;
    // The steps of build are repeated here because build passes its checked body to adopt as A,
    // while this form needs it in the second slot.
    auto* c = new Physics3D6DofConstraint();
    // _bodyA stays null although Bullet's own A is its fixed body, so the stored slots agree with
    // Bullet's on which side the real body is.
    c->adopt(new btGeneric6DofConstraint(*rbB->getRigidBody(), toBt(frameInB), useLinearReferenceFrameB), nullptr, rbB);
    c->autorelease();
    return c;
}

// Limits work per axis: equal values lock it, a lower value above the upper frees it, and
// otherwise they bound it. With lower (0, -1, 1) and upper (0, 1, -1), x is locked, y moves one
// unit either way and z is free. The angular limits follow the same rule, in radians.
SET(Physics3D6DofConstraint, setLinearLowerLimit(const Vec3& linearLower), "setLinearLowerLimit",
    dof()->setLinearLowerLimit(toBt(linearLower)))
SET(Physics3D6DofConstraint, setLinearUpperLimit(const Vec3& linearUpper), "setLinearUpperLimit",
    dof()->setLinearUpperLimit(toBt(linearUpper)))
SET(Physics3D6DofConstraint, setAngularLowerLimit(const Vec3& angularLower), "setAngularLowerLimit",
    dof()->setAngularLowerLimit(toBt(angularLower)))
SET(Physics3D6DofConstraint, setAngularUpperLimit(const Vec3& angularUpper), "setAngularUpperLimit",
    dof()->setAngularUpperLimit(toBt(angularUpper)))
Vec3 Physics3D6DofConstraint::getLinearLowerLimit() const {
    if (!_constraint) return Vec3::ZERO;
    // Bullet returns the limits through an output reference, so the vector is left unset until the
    // next call fills it.
    btVector3 v;
    dof()->getLinearLowerLimit(v);
    return fromBt(v);
}
Vec3 Physics3D6DofConstraint::getLinearUpperLimit() const {
    if (!_constraint) return Vec3::ZERO;
    btVector3 v;
    dof()->getLinearUpperLimit(v);
    return fromBt(v);
}
// Bullet wraps angular limits into -pi to pi when they are set, so the value read back can differ
// from the one given: 1.5 pi comes back as -0.5 pi.
Vec3 Physics3D6DofConstraint::getAngularLowerLimit() const {
    if (!_constraint) return Vec3::ZERO;
    btVector3 v;
    dof()->getAngularLowerLimit(v);
    return fromBt(v);
}
Vec3 Physics3D6DofConstraint::getAngularUpperLimit() const {
    if (!_constraint) return Vec3::ZERO;
    btVector3 v;
    dof()->getAngularUpperLimit(v);
    return fromBt(v);
}
// Indices 0 to 2 are the linear axes and 3 to 5 the angular ones. A locked axis counts as limited;
// only one whose lower limit is above its upper does not. A bad index gives false without a log
// line, so it looks like a free axis.
bool Physics3D6DofConstraint::isLimited(int limitIndex) const {
    // Bullet indexes its limit motors without a check.
    if (!_constraint || limitIndex < 0 || limitIndex > 5) return false;
    return dof()->isLimited(limitIndex);
}
GET(Physics3D6DofConstraint, getUseFrameOffset(), bool, false, dof()->getUseFrameOffset())
SET(Physics3D6DofConstraint, setUseFrameOffset(bool frameOffsetOnOff), "setUseFrameOffset",
    dof()->setUseFrameOffset(frameOffsetOnOff))

#undef GET
#undef SET

}  // namespace engine
