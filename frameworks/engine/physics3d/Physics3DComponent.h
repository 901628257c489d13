#pragma once
// Ties a physics object to a node: before each step of the object's world the node's transform can
// go to the object, after it the object's transform to the node, as the sync flag says.
#include <string>
#include <vector>

#include "2d/Component.h"
#include "3d/Sprite3D.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"
#include "physics3d/Physics3DObject.h"

namespace engine {
class Physics3DWorld;

class Physics3DComponent : public Component {
public:
    enum PhysicsSyncFlag : int { NONE = 0, NODE_TO_PHYSICS = 1, PHYSICS_TO_NODE = 2, NODE_AND_NODE = 3 };

    static Physics3DComponent* create();
    // The object's transform relative to the node is the translation and rotation given (a zero
    // quaternion is no rotation).
    static Physics3DComponent* create(Physics3DObject* physicsObj, const Vec3& translateInPhysics = Vec3::ZERO,
                                      const Quaternion& rotInPhsyics = Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    static const std::string& getPhysics3DComponentName();

    Physics3DComponent();
    ~Physics3DComponent() override;

    void setPhysics3DObject(Physics3DObject* physicsObj);
    Physics3DObject* getPhysics3DObject() const { return _physics3DObj; }
    // Adds the object to the world (the component follows its steps).
    void addToPhysicsWorld(Physics3DWorld* world);
    void setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics);
    // Values outside NONE..NODE_AND_NODE are refused (log line).
    void setSyncFlag(PhysicsSyncFlag syncFlag);
    PhysicsSyncFlag getSyncFlag() const { return _syncFlag; }
    void syncNodeToPhysics();
    void syncPhysicsToNode();

    // The components whose object is in the world (for its steps).
    static std::vector<Physics3DComponent*> following(Physics3DWorld* world);

private:
    friend class Physics3DWorld;
    // Each checks that the object is still in the world (an earlier sync may have moved it).
    void preSimulate(Physics3DWorld* world);
    void postSimulate(Physics3DWorld* world);

    Physics3DObject* _physics3DObj = nullptr;  // retained
    Mat4 _transformInPhysics;
    Mat4 _invTransformInPhysics;
    PhysicsSyncFlag _syncFlag = NODE_AND_NODE;
};

// A 3D sprite that carries a physics object through its component.
class PhysicsSprite3D : public Sprite3D {
public:
    // Null when the model does not load or the body cannot be made from the description.
    static PhysicsSprite3D* create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                   const Vec3& translateInPhysics = Vec3::ZERO,
                                   const Quaternion& rotInPhsyics = Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    PhysicsSprite3D();
    ~PhysicsSprite3D() override;

    Physics3DObject* getPhysicsObj() const;
    Physics3DComponent* getPhysicsComponent() const { return _physicsComponent; }
    void setSyncFlag(Physics3DComponent::PhysicsSyncFlag syncFlag);
    void syncNodeToPhysics();
    void syncPhysicsToNode();

private:
    Physics3DComponent* _physicsComponent = nullptr;  // retained (and owned by the node as well)
};

}  // namespace engine
