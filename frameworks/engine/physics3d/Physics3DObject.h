#pragma once
// Physics objects of the 3D physics world: the common base (type, world, mask, transform,
// collision callback) and rigid bodies.
#include <functional>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "math/Mat4.h"
#include "math/Vec3.h"

class btCollisionObject;
class btRigidBody;
class btMotionState;

namespace engine {
class Physics3DWorld;
class Physics3DShape;
class Physics3DConstraint;
class Physics3DObject;

// One contact point, as Bullet reports it after a step (the normal is that on B, of unit length).
struct Physics3DCollisionPoint {
    Vec3 localPositionOnA;
    Vec3 worldPositionOnA;
    Vec3 localPositionOnB;
    Vec3 worldPositionOnB;
    Vec3 worldNormalOnB;
};

// A copy of one contact manifold, made after the step: the callbacks that receive it may remove or
// release objects without touching what Bullet iterates.
struct Physics3DCollisionInfo {
    using CollisionPoint = Physics3DCollisionPoint;
    Physics3DObject* objA = nullptr;
    Physics3DObject* objB = nullptr;
    std::vector<Physics3DCollisionPoint> collisionPointList;
};

class Physics3DObject : public Ref {
public:
    enum class PhysicsObjType { UNKNOWN = 0, RIGID_BODY, COLLIDER };
    using CollisionCallbackFunc = std::function<void(const Physics3DCollisionInfo&)>;

    virtual PhysicsObjType getObjType() const { return PhysicsObjType::UNKNOWN; }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    // Set by the world that holds the object (not retained: the world holds the object).
    void setPhysicsWorld(Physics3DWorld* world) { _physicsWorld = world; }
    Physics3DWorld* getPhysicsWorld() const { return _physicsWorld; }
    // The object's transform in the world (identity while it has no Bullet object).
    virtual Mat4 getWorldTransform() const { return Mat4(); }
    // Replaces (and so drops) the previous callback; an empty one turns callbacks off.
    void setCollisionCallback(const CollisionCallbackFunc& func) {
        _collisionCallback = func ? std::make_shared<const CollisionCallbackFunc>(func) : nullptr;
    }
    // An empty function when there is none.
    const CollisionCallbackFunc& getCollisionCallback() const {
        static const CollisionCallbackFunc none;
        return _collisionCallback ? *_collisionCallback : none;
    }
    // A share of the callback: the world runs it through one, so a callback that replaces itself
    // lives until it returns, without copying the function on every call.
    std::shared_ptr<const CollisionCallbackFunc> shareCollisionCallback() const { return _collisionCallback; }
    bool needCollisionCallback() const { return _collisionCallback != nullptr; }
    // The groups this object collides with (all by default).
    void setMask(unsigned int mask);
    unsigned int getMask() const { return _mask; }

    virtual btCollisionObject* getCollisionObject() const { return nullptr; }

protected:
    Physics3DObject() = default;
    ~Physics3DObject() override;

    void* _userData = nullptr;
    Physics3DWorld* _physicsWorld = nullptr;
    std::shared_ptr<const CollisionCallbackFunc> _collisionCallback;
    unsigned int _mask = 0xFFFFFFFFu;
};

struct Physics3DRigidBodyDes {
    float mass = 0.0f;  // 0: a static body
    Vec3 localInertia;  // zero: worked out from the shape for a dynamic body
    Physics3DShape* shape = nullptr;
    Mat4 originalTransform;
    bool disableSleep = false;
};

class Physics3DRigidBody : public Physics3DObject {
public:
    // Null (with a log line) without a shape, with a negative or non-finite mass, or a concave
    // shape for a dynamic body.
    static Physics3DRigidBody* create(Physics3DRigidBodyDes* info);

    Physics3DRigidBody();
    ~Physics3DRigidBody() override;
    bool init(Physics3DRigidBodyDes* info);

    PhysicsObjType getObjType() const override { return PhysicsObjType::RIGID_BODY; }
    Mat4 getWorldTransform() const override;
    btCollisionObject* getCollisionObject() const override;
    btRigidBody* getRigidBody() const { return _btRigidBody; }
    Physics3DShape* getShape() const { return _shape; }

    void applyForce(const Vec3& force, const Vec3& relPos);
    void setLinearVelocity(const Vec3& lin);
    void applyCentralForce(const Vec3& force);
    void applyCentralImpulse(const Vec3& impulse);
    void applyTorque(const Vec3& torque);
    void applyTorqueImpulse(const Vec3& torque);
    void applyImpulse(const Vec3& impulse, const Vec3& relPos);
    void applyDamping(float timeStep);
    void setAngularVelocity(const Vec3& angVel);
    Vec3 getLinearVelocity() const;
    void setLinearFactor(const Vec3& linearFactor);
    Vec3 getLinearFactor() const;
    void setAngularFactor(const Vec3& angFac);
    void setAngularFactor(float angFac);
    Vec3 getAngularFactor() const;
    Vec3 getAngularVelocity() const;
    void setCenterOfMassTransform(const Mat4& xform);
    Mat4 getCenterOfMassTransform() const;
    void setDamping(float linDamping, float angDamping);
    float getLinearDamping() const;
    float getAngularDamping() const;
    void setGravity(const Vec3& acceleration);
    Vec3 getGravity() const;
    void setInvInertiaDiagLocal(const Vec3& diagInvInertia);
    Vec3 getInvInertiaDiagLocal() const;
    void setMassProps(float mass, const Vec3& inertia);
    float getInvMass() const;
    Vec3 getTotalForce() const;
    Vec3 getTotalTorque() const;
    void setRestitution(float rest);
    float getRestitution() const;
    void setFriction(float frict);
    float getFriction() const;
    void setRollingFriction(float frict);
    float getRollingFriction() const;
    void setHitFraction(float hitFraction);
    float getHitFraction() const;
    void setCcdMotionThreshold(float ccdMotionThreshold);
    float getCcdMotionThreshold() const;
    void setCcdSweptSphereRadius(float radius);
    float getCcdSweptSphereRadius() const;
    void setKinematic(bool kinematic);
    bool isKinematic() const;
    // Wakes the body (true) or lets it sleep (false).
    void setActive(bool active);

    // The constraints that use this body (not retained: a constraint retains its bodies and
    // leaves this list when it goes).
    void addConstraint(Physics3DConstraint* constraint);
    void removeConstraint(Physics3DConstraint* constraint);
    void removeConstraint(unsigned int idx);
    Physics3DConstraint* getConstraint(unsigned int idx) const;
    unsigned int getConstraintCount() const { return static_cast<unsigned int>(_constraintList.size()); }

private:
    friend class Physics3DConstraint;
    void forgetConstraint(Physics3DConstraint* constraint);
    void releaseBody();

    btRigidBody* _btRigidBody = nullptr;
    btMotionState* _motionState = nullptr;
    int _constraintUsers = 0;          // constraints made over this body (they hold its Bullet body)
    Physics3DShape* _shape = nullptr;  // retained
    std::vector<Physics3DConstraint*> _constraintList;
};

}  // namespace engine
