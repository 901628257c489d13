#pragma once
// The 3D physics world over Bullet's discrete dynamics world. It retains the objects and
// constraints it holds. Collision callbacks run after each step, from contact data copied out of
// Bullet, with both objects retained while they run.
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Mat4.h"
#include "math/Vec3.h"
#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {
class Renderer;
class Physics3DComponent;

struct Physics3DWorldDes {
    Vec3 gravity{0.0f, -9.8f, 0.0f};
    bool isDebugDrawEnabled = false;
};

class Physics3DWorld : public Ref {
public:
    struct HitResult {
        Vec3 hitPosition;
        Vec3 hitNormal;
        Physics3DObject* hitObj = nullptr;
    };

    static Physics3DWorld* create(Physics3DWorldDes* info);
    // A working world with gravity (0, -9.8, 0).
    Physics3DWorld();
    ~Physics3DWorld() override;
    bool init(Physics3DWorldDes* info);

    void addPhysics3DObject(Physics3DObject* physicsObj);
    void removePhysics3DObject(Physics3DObject* physicsObj);
    void removeAllPhysics3DObjects();
    void addPhysics3DConstraint(Physics3DConstraint* constraint, bool disableCollisionsBetweenLinkedObjs = true);
    void removePhysics3DConstraint(Physics3DConstraint* constraint);
    void removeAllPhysics3DConstraints();

    // One step of dt seconds.
    void stepSimulate(float dt);
    void setDebugDrawEnable(bool enableDebugDraw) { _debugDrawEnabled = enableDebugDraw; }
    bool isDebugDrawEnabled() const { return _debugDrawEnabled; }
    // Queues the world's wire frame on the renderer while debug drawing is on.
    void debugDraw(Renderer* renderer);
    // The nearest hit of the segment from start to end; false on a miss.
    bool rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result);
    // The nearest hit of a convex shape moved between two transforms; false on a miss.
    bool sweepShape(Physics3DShape* shape, const Mat4& startTransform, const Mat4& endTransform, HitResult* result);
    // The physics object of a collision object of this world; null when it has none here.
    Physics3DObject* getPhysicsObject(const btCollisionObject* btObj) const;
    void setGravity(const Vec3& gravity);
    Vec3 getGravity() const;
    bool needCollisionChecking();
    // Copies the contacts of the last step and runs the objects' callbacks.
    void collisionChecking();
    // Lets ghost objects track their overlaps (idempotent).
    void setGhostPairCallback();

    const Vector<Physics3DObject*>& getPhysicsObjects() const { return _objects; }
    const Vector<Physics3DConstraint*>& getPhysicsConstraints() const { return _constraints; }
    btDiscreteDynamicsWorld* getbtWorld() const;
    // Lines queued by the last debugDraw.
    size_t getDebugLineCount() const;

private:
    struct Bullet;
    void dispatchCollisions();

    std::unique_ptr<Bullet> _bt;
    Vector<Physics3DObject*> _objects;
    Vector<Physics3DConstraint*> _constraints;
    // The contact copies of the last dispatch, kept with their point lists' room for the next one.
    std::vector<Physics3DCollisionInfo> _contactBuffer;
    bool _debugDrawEnabled = false;
    bool _needGhostPairCallback = true;
};

}  // namespace engine
