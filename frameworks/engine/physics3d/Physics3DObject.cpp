/*
 * Builds Bullet rigid bodies from a description and forwards forces, velocities and material
 * settings to them. Init checks the whole description before it drops an earlier body, then ties
 * together the shape, the motion state and the Bullet body, whose user pointer leads back to the
 * wrapper. Calls that push a body or set its velocity also wake it, because Bullet does not move a
 * sleeping body. The constraint list is only a lookup table: entering or leaving it changes
 * nothing in Bullet.
 */
#include "physics3d/Physics3DObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "physics3d/Physics3DBullet.h"
#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"

namespace engine {

Physics3DObject::~Physics3DObject() = default;

void Physics3DObject::setMask(unsigned int mask) {
    _mask = mask;
    btCollisionObject* obj = getCollisionObject();
    // A broadphase handle exists only while the object is in a Bullet world; before that the mask
    // is just stored. The cast keeps the bits: 0xFFFFFFFF becomes -1, still every group.
    if (obj && obj->getBroadphaseHandle()) obj->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(mask);
}

// ---- rigid body ----

Physics3DRigidBody* Physics3DRigidBody::create(Physics3DRigidBodyDes* info) {
    auto* body = new Physics3DRigidBody();
    if (body->init(info)) {
        // The caller gets an autoreleased body and must retain it to keep it.
        body->autorelease();
        return body;
    }
    delete body;
    return nullptr;
}

Physics3DRigidBody::Physics3DRigidBody() = default;

Physics3DRigidBody::~Physics3DRigidBody() {
    // A constraint retains its bodies, so none is left here; the list is only weak.
    _constraintList.clear();
    releaseBody();
}

// The Bullet body points at both the motion state and the shape, so it goes first. The user count
// drops before release(), since that call may destroy the shape; at a count of 0 the shape can
// take a new form again.
void Physics3DRigidBody::releaseBody() {
    delete _btRigidBody;
    _btRigidBody = nullptr;
    delete _motionState;
    _motionState = nullptr;
    if (_shape) {
        --_shape->_users;
        _shape->release();
        _shape = nullptr;
    }
}

// Every refusal comes before anything is changed, so a failed init leaves an earlier body as it
// was.
bool Physics3DRigidBody::init(Physics3DRigidBodyDes* info) {
    if (!info || !info->shape || !info->shape->getbtShape()) {
        log("Physics3DRigidBody::init: %s", info && info->shape ? "the shape has no form" : "no shape");
        return false;
    }
    if (!std::isfinite(info->mass) || info->mass < 0.0f) {
        log("Physics3DRigidBody::init: the mass must be a finite number not below 0");
        return false;
    }
    // Bullet gives concave shapes no usable inertia and does not support them on moving bodies.
    if (info->mass > 0.0f && info->shape->isConcave()) {
        log("Physics3DRigidBody::init: a mesh or heightfield shape only serves a static body (mass 0)");
        return false;
    }
    if (!finite3(info->localInertia)) {
        log("Physics3DRigidBody::init: the local inertia must be finite");
        return false;
    }
    // The world or the constraint still points at the current Bullet body, which a rebuild would
    // delete.
    if (_physicsWorld || _constraintUsers > 0) {
        log("Physics3DRigidBody::init: the body is %s", _physicsWorld ? "in a world" : "held by a constraint");
        return false;
    }
    releaseBody();
    _shape = info->shape;
    _shape->retain();
    ++_shape->_users;
    btVector3 inertia = toBt(info->localInertia);
    // A zero inertia on a dynamic body would mean no rotation at all, so it is worked out from the
    // shape: mass 12 on a box of full extent 2 x 2 x 2 gives 12 / 12 * (4 + 4) = 8 per axis. A
    // static body skips this.
    if (info->mass > 0.0f && inertia.isZero()) _shape->getbtShape()->calculateLocalInertia(info->mass, inertia);
    // Bullet reads the starting transform from the motion state, so originalTransform enters here
    // and is not set on the body again.
    _motionState = new btDefaultMotionState(toBt(info->originalTransform));
    btRigidBody::btRigidBodyConstructionInfo ci(info->mass, _motionState, _shape->getbtShape(), inertia);
    _btRigidBody = new btRigidBody(ci);
    // Leads from a Bullet object, as found in a contact, back to this wrapper.
    _btRigidBody->setUserPointer(this);
    if (info->disableSleep) _btRigidBody->setActivationState(DISABLE_DEACTIVATION);
    return true;
}

// Gives the simulated transform, not the one in the motion state, which Bullet may have
// interpolated between steps.
Mat4 Physics3DRigidBody::getWorldTransform() const {
    return _btRigidBody ? fromBt(_btRigidBody->getWorldTransform()) : Mat4();
}

btCollisionObject* Physics3DRigidBody::getCollisionObject() const { return _btRigidBody; }

// Every member below does nothing (or gives zero) on a body made without a description.
#define BODY_OR(value)   \
    if (!_btRigidBody) { \
        return value;    \
    }                    \
    btRigidBody* b = _btRigidBody

// An empty BODY_OR() expands to a plain return, so b is valid in all that follows. The force acts
// over the next step at relPos, an offset from the centre of mass in world directions, and so adds
// torque. activate() leaves static and kinematic bodies alone.
void Physics3DRigidBody::applyForce(const Vec3& force, const Vec3& relPos) {
    BODY_OR();
    b->applyForce(toBt(force), toBt(relPos));
    b->activate();
}
void Physics3DRigidBody::setLinearVelocity(const Vec3& lin) {
    BODY_OR();
    b->setLinearVelocity(toBt(lin));
    b->activate();
}
void Physics3DRigidBody::applyCentralForce(const Vec3& force) {
    BODY_OR();
    b->applyCentralForce(toBt(force));
    b->activate();
}
// Changes the velocity at once, where a force waits for the step: an impulse of 10 on mass 2 adds
// 5. A static body has inverse mass 0 and stays put.
void Physics3DRigidBody::applyCentralImpulse(const Vec3& impulse) {
    BODY_OR();
    b->applyCentralImpulse(toBt(impulse));
    b->activate();
}
void Physics3DRigidBody::applyTorque(const Vec3& torque) {
    BODY_OR();
    b->applyTorque(toBt(torque));
    b->activate();
}
void Physics3DRigidBody::applyTorqueImpulse(const Vec3& torque) {
    BODY_OR();
    b->applyTorqueImpulse(toBt(torque));
    b->activate();
}
void Physics3DRigidBody::applyImpulse(const Vec3& impulse, const Vec3& relPos) {
    BODY_OR();
    b->applyImpulse(toBt(impulse), toBt(relPos));
    b->activate();
}
void Physics3DRigidBody::applyDamping(float timeStep) {
    BODY_OR();
    // Bullet scales each velocity by (1 - damping) ^ timeStep, so damping 0.5 over 1 second halves
    // it. Its own step does this too; a call here comes on top. A non-finite time would spoil the
    // velocities for good.
    if (std::isfinite(timeStep)) b->applyDamping(timeStep);
}
void Physics3DRigidBody::setAngularVelocity(const Vec3& angVel) {
    BODY_OR();
    b->setAngularVelocity(toBt(angVel));
    b->activate();
}
Vec3 Physics3DRigidBody::getLinearVelocity() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getLinearVelocity());
}
void Physics3DRigidBody::setLinearFactor(const Vec3& linearFactor) {
    BODY_OR();
    b->setLinearFactor(toBt(linearFactor));
}
Vec3 Physics3DRigidBody::getLinearFactor() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getLinearFactor());
}
void Physics3DRigidBody::setAngularFactor(const Vec3& angFac) {
    BODY_OR();
    b->setAngularFactor(toBt(angFac));
}
void Physics3DRigidBody::setAngularFactor(float angFac) {
    BODY_OR();
    b->setAngularFactor(angFac);
}
Vec3 Physics3DRigidBody::getAngularFactor() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getAngularFactor());
}
Vec3 Physics3DRigidBody::getAngularVelocity() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getAngularVelocity());
}
void Physics3DRigidBody::setCenterOfMassTransform(const Mat4& xform) {
    BODY_OR();
    b->setCenterOfMassTransform(toBt(xform));
    // Bullet reads a kinematic body's transform back from the motion state on each step, so
    // without this the body would jump back to its old place.
    if (_motionState) _motionState->setWorldTransform(b->getWorldTransform());
}
Mat4 Physics3DRigidBody::getCenterOfMassTransform() const {
    BODY_OR(Mat4());
    return fromBt(b->getCenterOfMassTransform());
}
void Physics3DRigidBody::setDamping(float linDamping, float angDamping) {
    BODY_OR();
    b->setDamping(linDamping, angDamping);
}
float Physics3DRigidBody::getLinearDamping() const {
    BODY_OR(0.0f);
    return b->getLinearDamping();
}
float Physics3DRigidBody::getAngularDamping() const {
    BODY_OR(0.0f);
    return b->getAngularDamping();
}
void Physics3DRigidBody::setGravity(const Vec3& acceleration) {
    BODY_OR();
    b->setGravity(toBt(acceleration));
}
Vec3 Physics3DRigidBody::getGravity() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getGravity());
}
void Physics3DRigidBody::setInvInertiaDiagLocal(const Vec3& diagInvInertia) {
    BODY_OR();
    b->setInvInertiaDiagLocal(toBt(diagInvInertia));
}
Vec3 Physics3DRigidBody::getInvInertiaDiagLocal() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getInvInertiaDiagLocal());
}
// Unlike init, a zero inertia is taken as it is: Bullet turns a zero component into an inverse of
// 0, and the body no longer spins about that axis.
void Physics3DRigidBody::setMassProps(float mass, const Vec3& inertia) {
    BODY_OR();
    if (!std::isfinite(mass) || mass < 0.0f || !finite3(inertia)) {
        log("Physics3DRigidBody::setMassProps: the mass must be finite and not below 0");
        return;
    }
    if (mass > 0.0f && _shape && _shape->isConcave()) {
        log("Physics3DRigidBody::setMassProps: a mesh or heightfield body stays static");
        return;
    }
    b->setMassProps(mass, toBt(inertia));
    // Bullet keeps the inverse inertia in world space as well; this renews it from the new local
    // values so that torques applied before the next step use them.
    b->updateInertiaTensor();
}
float Physics3DRigidBody::getInvMass() const {
    BODY_OR(0.0f);
    return b->getInvMass();
}
Vec3 Physics3DRigidBody::getTotalForce() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getTotalForce());
}
Vec3 Physics3DRigidBody::getTotalTorque() const {
    BODY_OR(Vec3::ZERO);
    return fromBt(b->getTotalTorque());
}
void Physics3DRigidBody::setRestitution(float rest) {
    BODY_OR();
    b->setRestitution(rest);
}
float Physics3DRigidBody::getRestitution() const {
    BODY_OR(0.0f);
    return b->getRestitution();
}
void Physics3DRigidBody::setFriction(float frict) {
    BODY_OR();
    b->setFriction(frict);
}
float Physics3DRigidBody::getFriction() const {
    BODY_OR(0.0f);
    return b->getFriction();
}
void Physics3DRigidBody::setRollingFriction(float frict) {
    BODY_OR();
    b->setRollingFriction(frict);
}
float Physics3DRigidBody::getRollingFriction() const {
    BODY_OR(0.0f);
    return b->getRollingFriction();
}
void Physics3DRigidBody::setHitFraction(float hitFraction) {
    BODY_OR();
    b->setHitFraction(hitFraction);
}
float Physics3DRigidBody::getHitFraction() const {
    BODY_OR(0.0f);
    return b->getHitFraction();
}
// Bullet runs its continuous test only for a step's motion beyond this length, and 0 turns the
// test off. The swept sphere radius below sets the size of the sphere it casts along the path.
void Physics3DRigidBody::setCcdMotionThreshold(float ccdMotionThreshold) {
    BODY_OR();
    b->setCcdMotionThreshold(ccdMotionThreshold);
}
float Physics3DRigidBody::getCcdMotionThreshold() const {
    BODY_OR(0.0f);
    return b->getCcdMotionThreshold();
}
void Physics3DRigidBody::setCcdSweptSphereRadius(float radius) {
    BODY_OR();
    b->setCcdSweptSphereRadius(radius);
}
float Physics3DRigidBody::getCcdSweptSphereRadius() const {
    BODY_OR(0.0f);
    return b->getCcdSweptSphereRadius();
}
void Physics3DRigidBody::setKinematic(bool kinematic) {
    BODY_OR();
    if (kinematic) {
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved from outside, and Bullet would miss those moves if the body
        // fell asleep.
        b->setActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The plain setter cannot leave DISABLE_DEACTIVATION, so the state has to be forced.
        b->forceActivationState(ACTIVE_TAG);
    }
}
bool Physics3DRigidBody::isKinematic() const {
    BODY_OR(false);
    return b->isKinematicObject();
}
void Physics3DRigidBody::setActive(bool active) {
    BODY_OR();
    // WANTS_DEACTIVATION is a request: Bullet puts bodies to sleep by whole islands of touching or
    // joined ones. It ignores either state on a body set to DISABLE_DEACTIVATION, such as a
    // kinematic one.
    b->setActivationState(active ? ACTIVE_TAG : WANTS_DEACTIVATION);
}
#undef BODY_OR

void Physics3DRigidBody::addConstraint(Physics3DConstraint* constraint) {
    if (!constraint) {
        log("Physics3DRigidBody::addConstraint: no constraint");
        return;
    }
    if (constraint->getBodyA() != this && constraint->getBodyB() != this) {
        log("Physics3DRigidBody::addConstraint: the constraint does not use this body");
        return;
    }
    // A second entry would count the constraint twice in getConstraintCount.
    if (std::find(_constraintList.begin(), _constraintList.end(), constraint) == _constraintList.end())
        _constraintList.push_back(constraint);
}

void Physics3DRigidBody::removeConstraint(Physics3DConstraint* constraint) {
    if (!constraint) {
        log("Physics3DRigidBody::removeConstraint: no constraint");
        return;
    }
    forgetConstraint(constraint);
}

void Physics3DRigidBody::removeConstraint(unsigned int idx) {
    if (idx >= _constraintList.size()) {
        log("Physics3DRigidBody::removeConstraint: index %u of %zu", idx, _constraintList.size());
        return;
    }
    // Later entries move down by one: after removing index 0 of three, the old index 1 is at 0.
    // Loops that remove should run from the end.
    _constraintList.erase(_constraintList.begin() + idx);
}

Physics3DConstraint* Physics3DRigidBody::getConstraint(unsigned int idx) const {
    return idx < _constraintList.size() ? _constraintList[idx] : nullptr;
}

// Does nothing when the constraint is not in the list, so a repeated removal is harmless.
void Physics3DRigidBody::forgetConstraint(Physics3DConstraint* constraint) {
    _constraintList.erase(std::remove(_constraintList.begin(), _constraintList.end(), constraint),
                          _constraintList.end());
}

}  // namespace engine
