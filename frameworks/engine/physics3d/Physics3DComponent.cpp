/*
 * Ties a scene node to a physics object and copies transforms between them around a world's step.
 * A list of live components lets following pick out those whose object is in a given world;
 * preSimulate then copies node to body and postSimulate body to node, each only when its sync flag
 * is set. A fixed offset and its inverse relate the two frames. PhysicsSprite3D packs a model, a
 * rigid body and one such component together, and passes its sync calls on to the component.
 */
#include "physics3d/Physics3DComponent.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "2d/Node.h"
#include "base/Log.h"
#include "physics3d/Physics3DBullet.h"
#include "physics3d/Physics3DWorld.h"

namespace engine {

Physics3DComponent* Physics3DComponent::create() {
    auto* c = new Physics3DComponent();
    c->autorelease();
    return c;
}

Physics3DComponent* Physics3DComponent::create(Physics3DObject* physicsObj, const Vec3& translateInPhysics,
                                               const Quaternion& rotInPhsyics) {
    auto* c = new Physics3DComponent();
    c->setPhysics3DObject(physicsObj);
    c->setTransformInPhysics(translateInPhysics, rotInPhsyics);
    c->autorelease();
    return c;
}

const std::string& Physics3DComponent::getPhysics3DComponentName() {
    static const std::string name = "___Physics3DComponent___";
    return name;
}

namespace {
// Every live component (not retained): a world finds those that follow its steps here.
std::vector<Physics3DComponent*>& allComponents() {
    // Built on first use, so a component created during static initialisation already finds the
    // list ready.
    static std::vector<Physics3DComponent*> components;
    return components;
}
}  // namespace

// The result is a separate list, so components may come and go while a caller walks it, but its
// pointers are not retained and one to a destroyed component dangles. A null world matches
// components whose object is in no world.
std::vector<Physics3DComponent*> Physics3DComponent::following(Physics3DWorld* world) {
    std::vector<Physics3DComponent*> out;
    for (Physics3DComponent* c : allComponents())
        if (c->_physics3DObj && c->_physics3DObj->getPhysicsWorld() == world) out.push_back(c);
    return out;
}

Physics3DComponent::Physics3DComponent() {
    setName(getPhysics3DComponentName());
    allComponents().push_back(this);
}

Physics3DComponent::~Physics3DComponent() {
    auto& all = allComponents();
    // Leaves the list before the object is released, so following can no longer return a component
    // that is being destroyed.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (_physics3DObj) _physics3DObj->release();
}

// Retains the new object before releasing the old one. Only the reference changes: neither object
// is added to a world or removed from one here.
void Physics3DComponent::setPhysics3DObject(Physics3DObject* physicsObj) {
    if (physicsObj == _physics3DObj) return;
    if (physicsObj) physicsObj->retain();
    if (_physics3DObj) _physics3DObj->release();
    _physics3DObj = physicsObj;
}

void Physics3DComponent::addToPhysicsWorld(Physics3DWorld* world) {
    if (!world || !_physics3DObj) {
        log("Physics3DComponent::addToPhysicsWorld: %s", world ? "no physics object" : "no world");
        return;
    }
    world->addPhysics3DObject(_physics3DObj);
}

void Physics3DComponent::setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    if (!finite3(translateInPhysics)) {
        log("Physics3DComponent::setTransformInPhysics: the translation must be finite");
        return;
    }
    const btQuaternion q = toBt(rotInPhsyics);  // a zero quaternion is no rotation
    const btTransform t(q, toBt(translateInPhysics));
    // The offset gives the body's pose as seen from the node. With a translation of (0, 1, 0) and
    // no rotation the body sits one unit above the node, and the inverse, (0, -1, 0), leads from
    // the body back to the node.
    _transformInPhysics = fromBt(t);
    _invTransformInPhysics = fromBt(t.inverse());
}

void Physics3DComponent::setSyncFlag(PhysicsSyncFlag syncFlag) {
    // The flags are tested as bits elsewhere, and a value outside the range leaves the current one
    // in force.
    if (syncFlag < NONE || syncFlag > NODE_AND_NODE) {
        log("Physics3DComponent::setSyncFlag: %d is no sync flag", static_cast<int>(syncFlag));
        return;
    }
    _syncFlag = syncFlag;
}

void Physics3DComponent::syncNodeToPhysics() {
    if (!_physics3DObj || !_owner) return;
    // The cast below is valid only for rigid bodies, so objects of other types are left alone.
    if (_physics3DObj->getObjType() != Physics3DObject::PhysicsObjType::RIGID_BODY) return;
    auto* body = static_cast<Physics3DRigidBody*>(_physics3DObj);
    btRigidBody* bt = body->getRigidBody();
    if (!bt) return;
    // The node's world transform without its scale, then the object's offset from the node.
    const btTransform t = toBt(_owner->getNodeToWorldTransform()) * toBt(_transformInPhysics);
    // All three copies of the pose must agree. Bullet reads a kinematic body's pose from its
    // motion state and fills motion states from the interpolation transform, so a stale copy could
    // bring the old pose back.
    bt->setWorldTransform(t);
    if (bt->getMotionState()) bt->getMotionState()->setWorldTransform(t);
    bt->setInterpolationWorldTransform(t);
}

void Physics3DComponent::syncPhysicsToNode() {
    if (!_physics3DObj || !_owner) return;
    if (_physics3DObj->getObjType() != Physics3DObject::PhysicsObjType::RIGID_BODY) return;
    auto* body = static_cast<Physics3DRigidBody*>(_physics3DObj);
    if (!body->getRigidBody()) return;
    // Undoes the product in syncNodeToPhysics: body = node * offset, so node = body * inverse
    // offset. The parent's inverse then turns the world pose into a local one: with an unrotated,
    // unscaled parent at x = 10 and a body at x = 15 without offset, the node gets x = 5.
    btTransform nodeWorld = body->getRigidBody()->getWorldTransform() * toBt(_invTransformInPhysics);
    if (Node* parent = _owner->getParent()) nodeWorld = toBt(parent->getNodeToWorldTransform()).inverse() * nodeWorld;
    const btVector3& o = nodeWorld.getOrigin();
    const btQuaternion r = nodeWorld.getRotation();
    // Only position and rotation are written, so the node keeps its own scale.
    _owner->setPosition3D(Vec3(o.x(), o.y(), o.z()));
    _owner->setRotationQuat(Quaternion(r.x(), r.y(), r.z(), r.w()));
}

void Physics3DComponent::preSimulate(Physics3DWorld* world) {
    // The world is compared as well as the flag, so a step of one world does not move bodies that
    // belong to another.
    if ((_syncFlag & NODE_TO_PHYSICS) && _physics3DObj && _physics3DObj->getPhysicsWorld() == world)
        syncNodeToPhysics();
}

void Physics3DComponent::postSimulate(Physics3DWorld* world) {
    if ((_syncFlag & PHYSICS_TO_NODE) && _physics3DObj && _physics3DObj->getPhysicsWorld() == world)
        syncPhysicsToNode();
}

// ---- physics sprite ----

PhysicsSprite3D* PhysicsSprite3D::create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                         const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    // The body is made first, so a refused description returns null before any sprite exists.
    Physics3DRigidBody* body = Physics3DRigidBody::create(rigidDes);
    if (!body) return nullptr;
    auto* sprite = new PhysicsSprite3D();
    if (!sprite->initWithFile(modelPath)) {
        // The sprite is not in the autorelease pool yet, so it is deleted directly.
        delete sprite;
        return nullptr;
    }
    sprite->_physicsComponent = Physics3DComponent::create(body, translateInPhysics, rotInPhsyics);
    // This is the sprite's own reference, given back in its destructor; it keeps the pointer valid
    // even if the component is removed from the node.
    sprite->_physicsComponent->retain();
    sprite->addComponent(sprite->_physicsComponent);
    // The body starts where the description put it; the sprite follows it.
    sprite->_physicsComponent->syncPhysicsToNode();
    sprite->autorelease();
    return sprite;
}

PhysicsSprite3D::PhysicsSprite3D() = default;

PhysicsSprite3D::~PhysicsSprite3D() {
    if (_physicsComponent) _physicsComponent->release();
}

// A sprite constructed without create has no component; this then gives null and the forwarding
// calls below do nothing.
Physics3DObject* PhysicsSprite3D::getPhysicsObj() const {
    return _physicsComponent ? _physicsComponent->getPhysics3DObject() : nullptr;
}

void PhysicsSprite3D::setSyncFlag(Physics3DComponent::PhysicsSyncFlag syncFlag) {
    if (_physicsComponent) _physicsComponent->setSyncFlag(syncFlag);
}

void PhysicsSprite3D::syncNodeToPhysics() {
    if (_physicsComponent) _physicsComponent->syncNodeToPhysics();
}

void PhysicsSprite3D::syncPhysicsToNode() {
    if (_physicsComponent) _physicsComponent->syncPhysicsToNode();
}

}  // namespace engine
