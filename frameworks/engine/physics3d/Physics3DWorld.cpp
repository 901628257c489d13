/*
 * Runs a Bullet dynamics world for the engine and keeps lists of the bodies and constraints in it.
 * Adding puts a thing in both Bullet and the list; removing undoes both, constraints before the
 * bodies they join. A step syncs the components into Bullet, advances it, syncs them back, then
 * copies the contacts out and runs the callbacks, which may change the world. Ray and sweep
 * queries map Bullet's hit back to an engine object through the same list. Debug drawing gathers
 * line vertices and queues them on the renderer, and a static object at the end hooks the world
 * into scenes.
 */
#include "physics3d/Physics3DWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "2d/Camera.h"
#include "2d/Scene.h"
#include "3d/Draw3D.h"
#include "base/Log.h"
#include "physics3d/Physics3DBullet.h"
#include "physics3d/Physics3DComponent.h"
#include "renderer/Renderer.h"

namespace engine {
namespace {

// Collects the world's wire frame as line vertices (x y z per vertex; one colour for all).
class LineCollector : public btIDebugDraw {
public:
    // Appends six floats per line, start then end, so two lines give 12 floats, or four vertices.
    // The line count in debugDraw relies on this layout.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        for (const btVector3* p : {&from, &to}) {
            lines.insert(lines.end(), {p->x(), p->y(), p->z()});
        }
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int,
                          const btVector3& color) override {
        // Reached only when the debug mode includes contact points, which the starting mode below
        // does not.
        drawLine(point, point + normal * distance, color);
    }
    void reportErrorWarning(const char* text) override { log("Physics3DWorld: %s", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { _mode = mode; }
    int getDebugMode() const override { return _mode; }

    std::vector<float> lines;

private:
    int _mode = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

}  // namespace

// Declaration order matters: the world takes pointers to the four members above it, so they must
// be built before it and destroyed after it.
struct Physics3DWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btGhostPairCallback ghostPairCallback;
    LineCollector lines;
    // Counts line segments, not vertices. It keeps its value when debugDraw returns early because
    // drawing is off.
    size_t lastLineCount = 0;
};

// The result is autoreleased, so a caller that keeps it must retain it. Null comes back when init
// refuses the description.
Physics3DWorld* Physics3DWorld::create(Physics3DWorldDes* info) {
    auto* world = new Physics3DWorld();
    if (world->init(info)) {
        world->autorelease();
        return world;
    }
    delete world;
    return nullptr;
}

Physics3DWorld::Physics3DWorld() : _bt(std::make_unique<Bullet>()) {
    _bt->world.setGravity(btVector3(0.0f, -9.8f, 0.0f));
    _bt->world.setDebugDrawer(&_bt->lines);
}

// Both lists are emptied while Bullet's world still exists, since _bt is destroyed only after this
// body. Removal also clears each object's world pointer, so an object held elsewhere does not keep
// pointing here.
Physics3DWorld::~Physics3DWorld() {
    removeAllPhysics3DConstraints();
    removeAllPhysics3DObjects();
}

// Checks everything before changing anything: a failed init leaves gravity and the debug flag as
// they were.
bool Physics3DWorld::init(Physics3DWorldDes* info) {
    if (!info) {
        log("Physics3DWorld::init: no description");
        return false;
    }
    if (!finite3(info->gravity)) {
        log("Physics3DWorld::init: the gravity must be finite");
        return false;
    }
    setGravity(info->gravity);
    _debugDrawEnabled = info->isDebugDrawEnabled;
    return true;
}

btDiscreteDynamicsWorld* Physics3DWorld::getbtWorld() const { return &_bt->world; }

void Physics3DWorld::setGravity(const Vec3& gravity) {
    if (!finite3(gravity)) {
        log("Physics3DWorld::setGravity: the gravity must be finite");
        return;
    }
    _bt->world.setGravity(toBt(gravity));
}

Vec3 Physics3DWorld::getGravity() const { return fromBt(_bt->world.getGravity()); }

// An object belongs to at most one world. Adding it again to the same one returns silently, so the
// list holds it once; its world pointer, set last, is what this test reads.
void Physics3DWorld::addPhysics3DObject(Physics3DObject* physicsObj) {
    if (!physicsObj) {
        log("Physics3DWorld::addPhysics3DObject: no object");
        return;
    }
    if (physicsObj->getPhysicsWorld() == this) return;
    if (physicsObj->getPhysicsWorld()) {
        log("Physics3DWorld::addPhysics3DObject: the object is in another world");
        return;
    }
    // The type must be checked before the static_cast below, which does no check of its own.
    if (physicsObj->getObjType() != Physics3DObject::PhysicsObjType::RIGID_BODY) {
        log("Physics3DWorld::addPhysics3DObject: only rigid bodies can be added");
        return;
    }
    auto* body = static_cast<Physics3DRigidBody*>(physicsObj);
    if (!body->getRigidBody()) {
        log("Physics3DWorld::addPhysics3DObject: the body was made without a description");
        return;
    }
    // Every body joins the same group, DefaultFilter (bit value 1), and Bullet pairs two bodies
    // only if each one's mask contains the other's group. Mask 3 therefore lets a body collide,
    // while mask 2 (2 & 1 = 0) keeps it from meeting any body added here.
    _bt->world.addRigidBody(body->getRigidBody(), btBroadphaseProxy::DefaultFilter, static_cast<int>(body->getMask()));
    _objects.pushBack(physicsObj);
    physicsObj->setPhysicsWorld(this);
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* physicsObj) {
    if (!physicsObj || physicsObj->getPhysicsWorld() != this) {
        log("Physics3DWorld::removePhysics3DObject: %s", physicsObj ? "the object is not in this world" : "no object");
        return;
    }
    // The constraints over the body leave with it: the solver must not meet a body the world
    // no longer keeps.
    for (size_t i = _constraints.size(); i-- > 0;) {
        // Walking from the back makes erasing within the loop harmless: with three constraints,
        // removing index 1 moves the old index 2 into its place, which was already checked, and
        // the walk goes on to index 0.
        Physics3DConstraint* c = _constraints.at(i);
        if (c->getBodyA() == physicsObj || c->getBodyB() == physicsObj) removePhysics3DConstraint(c);
    }
    if (auto* body = dynamic_cast<Physics3DRigidBody*>(physicsObj)) _bt->world.removeRigidBody(body->getRigidBody());
    // Must come before the erase, after which the object may no longer exist.
    physicsObj->setPhysicsWorld(nullptr);
    _objects.eraseObject(physicsObj);  // may release the last hold
}

void Physics3DWorld::removeAllPhysics3DObjects() {
    while (!_objects.empty()) removePhysics3DObject(_objects.back());
}

// A constraint may have one body or two; whichever exist are told of it. The flag set to true
// stops the linked bodies from colliding with each other.
void Physics3DWorld::addPhysics3DConstraint(Physics3DConstraint* constraint, bool disableCollisionsBetweenLinkedObjs) {
    if (!constraint || !constraint->getbtContraint()) {
        log("Physics3DWorld::addPhysics3DConstraint: %s",
            constraint ? "the constraint has no bodies" : "no constraint");
        return;
    }
    if (_constraints.contains(constraint)) return;
    // It is not in this world's list by now, so the mark can only come from another world.
    if (constraint->isInWorld()) {
        log("Physics3DWorld::addPhysics3DConstraint: the constraint is in another world");
        return;
    }
    constraint->setInWorld(true);
    _bt->world.addConstraint(constraint->getbtContraint(), disableCollisionsBetweenLinkedObjs);
    _constraints.pushBack(constraint);
    if (constraint->getBodyA()) constraint->getBodyA()->addConstraint(constraint);
    if (constraint->getBodyB()) constraint->getBodyB()->addConstraint(constraint);
}

void Physics3DWorld::removePhysics3DConstraint(Physics3DConstraint* constraint) {
    if (!constraint || !_constraints.contains(constraint)) {
        log("Physics3DWorld::removePhysics3DConstraint: %s",
            constraint ? "the constraint is not in this world" : "no constraint");
        return;
    }
    _bt->world.removeConstraint(constraint->getbtContraint());
    constraint->setInWorld(false);
    // Comes last because the list's hold may be the final one, and the lines above still use the
    // constraint.
    _constraints.eraseObject(constraint);
}

void Physics3DWorld::removeAllPhysics3DConstraints() {
    while (!_constraints.empty()) removePhysics3DConstraint(_constraints.back());
}

// A dt of 0 is accepted: the components still sync and the callbacks still run, but the bodies do
// not advance. Whatever contacts Bullet holds at that point are then reported again.
void Physics3DWorld::stepSimulate(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        log("Physics3DWorld::stepSimulate: the time step must be a finite number not below 0");
        return;
    }
    // Copies: a sync may add or remove components.
    retain();
    // All components are retained before the first sync runs, so one that a sync removes is still
    // a valid pointer in the later loops.
    std::vector<Physics3DComponent*> components = Physics3DComponent::following(this);
    for (Physics3DComponent* c : components) c->retain();
    for (Physics3DComponent* c : components) c->preSimulate(this);
    // Exactly one Bullet step of dt (no sub-steps, no interpolation).
    if (dt > 0.0f) _bt->world.stepSimulation(dt, 0);
    for (Physics3DComponent* c : components) c->postSimulate(this);
    for (Physics3DComponent* c : components) c->release();
    if (needCollisionChecking()) collisionChecking();
    // May destroy the world if a sync or callback dropped the other holds, so no member may be
    // touched after it.
    release();
}

bool Physics3DWorld::needCollisionChecking() {
    for (size_t i = 0; i < _objects.size(); ++i)
        if (_objects.at(i)->needCollisionCallback()) return true;
    return false;
}

void Physics3DWorld::collisionChecking() {
    retain();  // a callback may drop the last hold on the world
    dispatchCollisions();
    release();
}

// Works in three passes: copy and retain, call back, release. The retains are per entry, so an
// object in three reported manifolds is retained three times and released three times.
void Physics3DWorld::dispatchCollisions() {
    // First copy every contact out of Bullet, then run the callbacks: a callback may remove or
    // release objects, which Bullet's manifolds point at. The copies go into the buffer of the last
    // dispatch; a dispatch inside a callback (one that steps this world) finds it taken and makes
    // its own.
    std::vector<Physics3DCollisionInfo> infos;
    infos.swap(_contactBuffer);
    // Counts the entries filled this time; the vector may be longer. With five entries left from
    // the last dispatch and two manifolds to report, used ends at 2 and the other three stay idle,
    // keeping their point lists' memory. Later loops must stop at used, not at size().
    size_t used = 0;
    btDispatcher* dispatcher = _bt->world.getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // Bullet can keep a manifold for a pair whose bounds overlap though the shapes do not
        // touch.
        if (n <= 0) continue;
        auto* a = static_cast<Physics3DObject*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<Physics3DObject*>(m->getBody1()->getUserPointer());
        // One side wanting callbacks is enough for the pair to be copied.
        if (!a || !b || (!a->needCollisionCallback() && !b->needCollisionCallback())) continue;
        if (used == infos.size()) infos.emplace_back();
        Physics3DCollisionInfo& info = infos[used++];
        info.objA = a;
        info.objB = b;
        info.collisionPointList.resize(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Physics3DCollisionPoint& cp = info.collisionPointList[static_cast<size_t>(j)];
            cp.localPositionOnA = fromBt(pt.m_localPointA);
            cp.worldPositionOnA = fromBt(pt.m_positionWorldOnA);
            cp.localPositionOnB = fromBt(pt.m_localPointB);
            cp.worldPositionOnB = fromBt(pt.m_positionWorldOnB);
            cp.worldNormalOnB = fromBt(pt.m_normalWorldOnB);
        }
        a->retain();
        b->retain();
    }
    for (size_t i = 0; i < used; ++i) {
        // Each object's callback as it is now (an earlier callback may have replaced it); the share
        // keeps it alive while it runs even if it replaces itself.
        const Physics3DCollisionInfo& info = infos[i];
        // Both objects get the same info in the same A and B order, so a callback must compare the
        // pointers to learn which side it is on; the normal is the one on B.
        for (Physics3DObject* obj : {info.objA, info.objB}) {
            std::shared_ptr<const Physics3DObject::CollisionCallbackFunc> callback = obj->shareCollisionCallback();
            if (callback && *callback) (*callback)(info);
        }
    }
    for (size_t i = 0; i < used; ++i) {
        infos[i].objA->release();
        infos[i].objB->release();
        // The entries go back into the kept buffer, so they must not hold pointers to objects that
        // may be gone by the next dispatch.
        infos[i].objA = infos[i].objB = nullptr;
    }
    // A nested dispatch may have left its own buffer here. The roomier one is kept: 16 entries of
    // room replace 4, but not the other way round.
    if (infos.capacity() >= _contactBuffer.capacity()) _contactBuffer.swap(infos);
}

void Physics3DWorld::setGhostPairCallback() {
    if (!_needGhostPairCallback) return;
    _needGhostPairCallback = false;
    _bt->world.getPairCache()->setInternalGhostPairCallback(&_bt->ghostPairCallback);
}

// Compares addresses along the whole list, so the cost grows with the number of objects. A
// collision object put straight into the Bullet world gives null.
Physics3DObject* Physics3DWorld::getPhysicsObject(const btCollisionObject* btObj) const {
    if (!btObj) return nullptr;
    for (size_t i = 0; i < _objects.size(); ++i)
        if (_objects.at(i)->getCollisionObject() == btObj) return _objects.at(i);
    return nullptr;
}

// On a miss or a refused ray the result is left untouched. It may be null when only the yes or no
// matters, and hitObj can be null even on a hit.
bool Physics3DWorld::rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result) {
    if (!finite3(startPos) || !finite3(endPos)) {
        log("Physics3DWorld::rayCast: the ray's ends must be finite");
        return false;
    }
    btCollisionWorld::ClosestRayResultCallback callback(toBt(startPos), toBt(endPos));
    _bt->world.rayTest(toBt(startPos), toBt(endPos), callback);
    if (!callback.hasHit()) return false;
    if (result) {
        result->hitPosition = fromBt(callback.m_hitPointWorld);
        result->hitNormal = fromBt(callback.m_hitNormalWorld);
        result->hitObj = getPhysicsObject(callback.m_collisionObject);
    }
    return true;
}

bool Physics3DWorld::sweepShape(Physics3DShape* shape, const Mat4& startTransform, const Mat4& endTransform,
                                HitResult* result) {
    // The convexity test also guards the cast to btConvexShape below; meshes, heightfields and
    // compounds stop here.
    if (!shape || !shape->getbtShape() || !shape->getbtShape()->isConvex()) {
        log("Physics3DWorld::sweepShape: %s", shape ? "only a convex shape can be swept" : "no shape");
        return false;
    }
    const btTransform from = toBt(startTransform), to = toBt(endTransform);
    btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
    _bt->world.convexSweepTest(static_cast<btConvexShape*>(shape->getbtShape()), from, to, callback);
    if (!callback.hasHit()) return false;
    if (result) {
        result->hitPosition = fromBt(callback.m_hitPointWorld);
        result->hitNormal = fromBt(callback.m_hitNormalWorld);
        result->hitObj = getPhysicsObject(callback.m_hitCollisionObject);
    }
    return true;
}

size_t Physics3DWorld::getDebugLineCount() const { return _bt->lastLineCount; }

void Physics3DWorld::debugDraw(Renderer* renderer) {
    if (!renderer) {
        log("Physics3DWorld::debugDraw: no renderer");
        return;
    }
    if (!_debugDrawEnabled) return;
    _bt->lines.lines.clear();
    _bt->world.debugDrawWorld();
    // Six floats make a line: 18 floats are 3 lines, drawn as 6 vertices. It must be taken before
    // the move below empties the vector.
    _bt->lastLineCount = _bt->lines.lines.size() / 6;
    if (_bt->lines.lines.empty()) return;
    // The lines are copied into the command: the world may step or go before the frame is drawn.
    auto vertices = std::make_shared<std::vector<float>>(std::move(_bt->lines.lines));
    // Seen by the camera that visits (a scene's debug camera), else with what the renderer projects.
    Camera* camera = Camera::getVisitingCamera();
    // The camera's matrix is copied now, as another camera may be visiting when the command runs.
    // Without a camera the renderer is asked at drawing time instead, so it must outlive the
    // command.
    const bool byCamera = camera != nullptr;
    const Mat4 projection = camera ? camera->getViewProjectionMatrix() : Mat4();
    Renderer* r = renderer;
    renderer->addCustom([vertices, r, byCamera, projection]() {
        draw3d::MeshDraw d;
        d.vertices = vertices->data();
        d.vertexCount = vertices->size() / 3;
        d.primitive = 0x0001;  // GL_LINES
        d.projection = byCamera ? projection : r->getDrawingProjection();
        d.lit = false;
        d.color = Vec4(0.2f, 1.0f, 0.2f, 1.0f);
        draw3d::drawMesh(d);
    });
}

}  // namespace engine

namespace engine {
namespace {
// A scene made with initWithPhysics holds, steps and draws its world through these.
struct InstallScenePhysicsHooks {
    InstallScenePhysicsHooks() {
        Scene::PhysicsHooks hooks;
        hooks.create = []() -> Physics3DWorld* {
            Physics3DWorldDes des;
            Physics3DWorld* world = Physics3DWorld::create(&des);
            // The scene gets a hold of its own, which outlasts the autorelease and must be given
            // back through the release hook.
            if (world) world->retain();
            return world;
        };
        hooks.retain = [](Physics3DWorld* w) { w->retain(); };
        hooks.release = [](Physics3DWorld* w) { w->release(); };
        hooks.step = [](Physics3DWorld* w, float dt) { w->stepSimulate(dt); };
        hooks.debugDraw = [](Physics3DWorld* w, Renderer* renderer) { w->debugDraw(renderer); };
        Scene::setPhysicsHooks(hooks);
    }
} installScenePhysicsHooks;
}  // namespace
}  // namespace engine
