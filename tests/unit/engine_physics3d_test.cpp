// The 3D physics layer without a window, each result set beside plain Bullet doing the same in the
// same run: a falling box, rays onto a box and a heightfield, a hinge held in its limits,
// point-to-point pivots; collision callbacks run after the step from copied contacts; what the
// layer refuses; components and physics sprites syncing node and body; debug drawing.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "2d/Node.h"
#include "base/AutoreleasePool.h"
#include "physics3d/Physics3D.h"
#include "renderer/Renderer.h"

namespace {
using namespace engine;

// Objects from the create functions wait in the autorelease pool. Clearing it drops the pool's
// hold, so whatever nobody else retained is destroyed here and not in a later test.
void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

constexpr float kStep = 1.0f / 60.0f;

// A plain Bullet world as the layer builds one.
struct PlainWorld {
    // The world takes pointers to the four members above it, so they must be declared first: they
    // are then built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    PlainWorld() { world.setGravity(btVector3(0, -9.8f, 0)); }
    // The vectors below the world are destroyed before it, so constraints and bodies are taken out
    // here first, or the world would still point at freed objects. Constraints leave before the
    // bodies they join.
    ~PlainWorld() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    // Takes ownership of the shape. With mass 0 the inertia stays zero and Bullet treats the body
    // as static.
    btRigidBody* add(btCollisionShape* shape, float mass, const btVector3& at) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        // There is no motion state, so the body starts from the transform set in the construction
        // info.
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        ci.m_startWorldTransform = t;
        bodies.emplace_back(new btRigidBody(ci));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
};

// A body of the layer, retained by the test.
Physics3DRigidBody* body(Physics3DShape* shape, float mass, const Vec3& at) {
    // Returns null when the layer refuses the description. Otherwise the caller owns one reference
    // and must release it; without the retain, the next drain could destroy the body.
    Physics3DRigidBodyDes des;
    des.shape = shape;
    des.mass = mass;
    des.originalTransform = Mat4::createTranslation(at);
    Physics3DRigidBody* b = Physics3DRigidBody::create(&des);
    if (b) b->retain();
    return b;
}

// The translation of a column-major matrix sits in elements 12 to 14.
Vec3 origin(const Mat4& m) { return Vec3(m.m[12], m.m[13], m.m[14]); }

TEST(Physics3D, ANewWorldHasEarthsGravity) {
    auto* world = new Physics3DWorld();
    EXPECT_EQ(world->getGravity(), Vec3(0.0f, -9.8f, 0.0f));
    // A gravity with one component that is not a number is dropped whole, leaving the previous
    // value.
    world->setGravity(Vec3(0, NAN, 0));  // refused
    EXPECT_EQ(world->getGravity(), Vec3(0.0f, -9.8f, 0.0f));
    world->release();
}

TEST(Physics3D, ABoxFallsAsInPlainBullet) {
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* box = body(Physics3DShape::createBox(Vec3(1, 1, 1)), 1.0f, Vec3(0, 10, 0));
    ASSERT_TRUE(box);
    world->addPhysics3DObject(box);

    PlainWorld plain;
    // The layer's createBox takes full sizes and Bullet takes half extents, so a box of 1 is 0.5
    // here.
    btRigidBody* ref = plain.add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 1.0f, btVector3(0, 10, 0));
    for (int i = 0; i < 60; ++i) {
        world->stepSimulate(kStep);
        plain.world.stepSimulation(kStep);
    }
    const Vec3 at = origin(box->getWorldTransform());
    EXPECT_FLOAT_EQ(at.y, ref->getWorldTransform().getOrigin().y());
    EXPECT_FLOAT_EQ(box->getLinearVelocity().y, ref->getLinearVelocity().y());
    // The exact fall is 4.9, to y = 5.1. Bullet updates the velocity before the position, so 60
    // steps fall about 4.98, to y = 5.02, which the tolerance of 0.1 allows.
    EXPECT_NEAR(at.y, 10.0f - 0.5f * 9.8f, 0.1f);  // about one second of free fall
    EXPECT_EQ(box->getPhysicsWorld(), world);
    world->release();
    // The box outlives the world through the test's own reference, so the world must clear the
    // box's pointer to it when it goes.
    EXPECT_EQ(box->getPhysicsWorld(), nullptr);
    box->release();
    drain();
}

TEST(Physics3D, ARayHitsAStaticBoxAsInPlainBulletAndAMissIsFalse) {
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* box = body(Physics3DShape::createBox(Vec3(2, 2, 2)), 0.0f, Vec3(0, 1, 0));
    world->addPhysics3DObject(box);
    PlainWorld plain;
    plain.add(new btBoxShape(btVector3(1, 1, 1)), 0.0f, btVector3(0, 1, 0));

    Physics3DWorld::HitResult hit;
    // The box is 2 high and centred at y = 1, so it spans 0 to 2 and a ray coming down from 10
    // enters at y = 2.
    ASSERT_TRUE(world->rayCast(Vec3(0.3f, 10, 0.2f), Vec3(0.3f, -10, 0.2f), &hit));
    btCollisionWorld::ClosestRayResultCallback cb(btVector3(0.3f, 10, 0.2f), btVector3(0.3f, -10, 0.2f));
    plain.world.rayTest(btVector3(0.3f, 10, 0.2f), btVector3(0.3f, -10, 0.2f), cb);
    ASSERT_TRUE(cb.hasHit());
    EXPECT_FLOAT_EQ(hit.hitPosition.y, cb.m_hitPointWorld.y());
    EXPECT_NEAR(hit.hitPosition.y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hit.hitNormal.y, cb.m_hitNormalWorld.y());
    EXPECT_EQ(hit.hitObj, box);

    // At x = 5 the ray passes well outside the box, whose side is at x = 1. The result must then
    // hold no object, and a start point that is not a number counts as a miss too.
    Physics3DWorld::HitResult miss;
    EXPECT_FALSE(world->rayCast(Vec3(5, 10, 0), Vec3(5, -10, 0), &miss));
    EXPECT_EQ(miss.hitObj, nullptr);
    EXPECT_FALSE(world->rayCast(Vec3(0, NAN, 0), Vec3(0, -10, 0), &miss));
    world->release();
    box->release();
    drain();
}

TEST(Physics3D, AHeightfieldKeepsItsOwnHeightsAcrossMemoryChurn) {
    const int w = 17, l = 17;
    // The heights stay between 0.55 and 1.45, inside the range of 0 to 2 given to both shapes.
    auto heightAt = [](int x, int z) { return 0.25f * std::sin(x * 0.7f) + 0.2f * std::cos(z * 0.4f) + 1.0f; };
    std::vector<float> reference;
    for (int z = 0; z < l; ++z)
        for (int x = 0; x < w; ++x) reference.push_back(heightAt(x, z));

    Physics3DShape* field;
    {
        // This buffer is overwritten and then freed at the end of the block, so a shape still
        // reading it would not match the reference heights.
        auto temporary = std::make_unique<std::vector<float>>(reference);
        field = Physics3DShape::createHeightfield(w, l, temporary->data(), 1.0f, 0.0f, 2.0f, true, false);
        ASSERT_TRUE(field);
        field->retain();
        std::fill(temporary->begin(), temporary->end(), 99.0f);  // the shape holds a copy
    }
    // Memory churn: whatever reused the freed buffer must not be what Bullet reads.
    for (int i = 0; i < 200; ++i) {
        // Each vector has as many floats as the freed buffer, 17 * 17 = 289, which makes it likely
        // that the allocator hands out the same block again.
        std::vector<float> junk(w * l, -50.0f);
        (void)junk;
    }
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* ground = body(field, 0.0f, Vec3(0, 0, 0));
    ASSERT_TRUE(ground);
    world->addPhysics3DObject(ground);

    PlainWorld plain;
    // Bullet's own shape keeps the pointer to the heights and does not copy them, so reference
    // must outlive plain; it is declared earlier for that reason to hold.
    plain.add(new btHeightfieldTerrainShape(w, l, reference.data(), 1.0f, 0.0f, 2.0f, 1, PHY_FLOAT, false), 0.0f,
              btVector3(0, 0, 0));
    // The 17 samples one unit apart are centred on the body and reach from -8 to 8, so these rays
    // all land on the field, between samples.
    for (float x : {-3.3f, 0.1f, 2.7f}) {
        Physics3DWorld::HitResult hit;
        ASSERT_TRUE(world->rayCast(Vec3(x, 10, 1.5f), Vec3(x, -10, 1.5f), &hit));
        btCollisionWorld::ClosestRayResultCallback cb(btVector3(x, 10, 1.5f), btVector3(x, -10, 1.5f));
        plain.world.rayTest(btVector3(x, 10, 1.5f), btVector3(x, -10, 1.5f), cb);
        ASSERT_TRUE(cb.hasHit());
        EXPECT_FLOAT_EQ(hit.hitPosition.y, cb.m_hitPointWorld.y());
        EXPECT_EQ(hit.hitObj, ground);
    }
    world->release();
    ground->release();
    field->release();
    drain();
}

TEST(Physics3D, AHingeAngleStaysInItsLimits) {
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* door = body(Physics3DShape::createBox(Vec3(2, 0.2f, 0.2f)), 1.0f, Vec3(1, 5, 0));
    // The pivot is in the door's own space: the door is 2 long and centred at (1, 5, 0), so (-1,
    // 0, 0) is its end at (0, 5, 0). Turning about z lets gravity swing it down.
    Physics3DHingeConstraint* hinge = Physics3DHingeConstraint::create(door, Vec3(-1, 0, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(hinge);
    hinge->setLimit(-0.5f, 0.5f);
    world->addPhysics3DObject(door);
    world->addPhysics3DConstraint(hinge);
    EXPECT_EQ(door->getConstraintCount(), 1u);
    EXPECT_EQ(door->getConstraint(0), hinge);
    EXPECT_EQ(door->getConstraint(1), nullptr);
    EXPECT_EQ(hinge->getConstraintType(), Physics3DConstraint::ConstraintType::HINGE);

    PlainWorld plain;
    btRigidBody* ref = plain.add(new btBoxShape(btVector3(1, 0.1f, 0.1f)), 1.0f, btVector3(1, 5, 0));
    auto* refHinge = new btHingeConstraint(*ref, btVector3(-1, 0, 0), btVector3(0, 0, 1));
    refHinge->setLimit(-0.5f, 0.5f);
    // The vector owns the constraint; the world below only refers to it and has it removed in the
    // destructor of PlainWorld.
    plain.constraints.emplace_back(refHinge);
    plain.world.addConstraint(refHinge, true);
    // Two seconds give gravity time to bring the door to its limit of half a radian. The checks
    // allow 0.05 beyond it, since Bullet's solver corrects an overshoot over several steps.
    for (int i = 0; i < 120; ++i) {
        world->stepSimulate(kStep);
        plain.world.stepSimulation(kStep);
    }
    const float angle = hinge->getHingeAngle();
    EXPECT_FLOAT_EQ(angle, refHinge->getHingeAngle());
    EXPECT_GE(angle, -0.5f - 0.05f);
    EXPECT_LE(angle, 0.5f + 0.05f);
    EXPECT_FLOAT_EQ(hinge->getLowerLimit(), -0.5f);
    world->release();
    // The pool may hold the hinge as well as the world, so both must let go before the door can be
    // expected to have no constraint.
    drain();
    EXPECT_EQ(door->getConstraintCount(), 0u);  // the constraint went with the world
    door->release();
    drain();
}

TEST(Physics3D, PointToPointPivotsStayTogether) {
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* a = body(Physics3DShape::createSphere(0.5f), 0.0f, Vec3(0, 5, 0));
    Physics3DRigidBody* b = body(Physics3DShape::createSphere(0.5f), 1.0f, Vec3(1, 5, 0));
    // Both pivots start at the same point, (0.5, 5, 0): 0 + 0.5 from a and 1 - 0.5 from b. The
    // constraint is satisfied from the start and has no gap to pull shut.
    auto* p2p = Physics3DPointToPointConstraint::create(a, b, Vec3(0.5f, 0, 0), Vec3(-0.5f, 0, 0));
    ASSERT_TRUE(p2p);
    world->addPhysics3DObject(a);
    world->addPhysics3DObject(b);
    world->addPhysics3DConstraint(p2p);
    // On a mass of 1 this gives 3 units per second along z, so the swing leaves the x-y plane and
    // all three coordinates are worth comparing. The plain body gets the same push below.
    b->applyCentralImpulse(Vec3(0, 0, 3));

    PlainWorld plain;
    btRigidBody* refA = plain.add(new btSphereShape(0.5f), 0.0f, btVector3(0, 5, 0));
    btRigidBody* refB = plain.add(new btSphereShape(0.5f), 1.0f, btVector3(1, 5, 0));
    auto* refP2p = new btPoint2PointConstraint(*refA, *refB, btVector3(0.5f, 0, 0), btVector3(-0.5f, 0, 0));
    plain.constraints.emplace_back(refP2p);
    plain.world.addConstraint(refP2p, true);
    refB->applyCentralImpulse(btVector3(0, 0, 3));

    for (int i = 0; i < 120; ++i) {
        world->stepSimulate(kStep);
        plain.world.stepSimulation(kStep);
    }
    // Each pivot is taken from its body's space to the world; the two points may drift apart by
    // less than 0.02.
    const Vec3 pa = a->getWorldTransform().transformPoint(p2p->getPivotPointInA());
    const Vec3 pb = b->getWorldTransform().transformPoint(p2p->getPivotPointInB());
    EXPECT_LT((pa - pb).length(), 0.02f);
    EXPECT_LT(origin(b->getWorldTransform()).y, 5.0f);  // it swings down
    // Where plain Bullet puts the same swing.
    const btVector3 ref = refB->getWorldTransform().getOrigin();
    const Vec3 at = origin(b->getWorldTransform());
    EXPECT_FLOAT_EQ(at.x, ref.x());
    EXPECT_FLOAT_EQ(at.y, ref.y());
    EXPECT_FLOAT_EQ(at.z, ref.z());
    world->release();
    a->release();
    b->release();
    drain();
}

// A box resting on a ground box: the callbacks' view of the contacts.
struct Pile {
    // The members are built in this order and then added by the constructor. The ground's top is
    // at y = 0 and the box's bottom at 0.1, so the box drops a little and lands in roughly nine
    // steps.
    Physics3DWorld* world = new Physics3DWorld();
    Physics3DRigidBody* ground = body(Physics3DShape::createBox(Vec3(10, 1, 10)), 0.0f, Vec3(0, -0.5f, 0));
    Physics3DRigidBody* box = body(Physics3DShape::createBox(Vec3(1, 1, 1)), 1.0f, Vec3(0, 0.6f, 0));
    Pile() {
        world->addPhysics3DObject(ground);
        world->addPhysics3DObject(box);
    }
    // Releases whatever the pointers hold at that moment, so a test that gives up one of the
    // bodies itself must put another retained one in its place.
    ~Pile() {
        world->release();
        ground->release();
        box->release();
        drain();
    }
};

TEST(Physics3D, CollisionCallbacksRunAfterTheStepWithCopiedContacts) {
    Pile pile;
    int calls = 0;
    bool unitNormals = true;
    bool sameObjects = true;
    size_t points = 0;
    pile.box->setCollisionCallback([&](const Physics3DCollisionInfo& info) {
        ++calls;
        // Which body comes as A is left open, so both orders are accepted.
        sameObjects = sameObjects && ((info.objA == pile.box && info.objB == pile.ground) ||
                                      (info.objA == pile.ground && info.objB == pile.box));
        points = info.collisionPointList.size();
        for (const auto& p : info.collisionPointList)
            unitNormals = unitNormals && std::fabs(p.worldNormalOnB.length() - 1.0f) < 1e-3f;
    });
    // Setting a callback on one object also turns on the contact checking of its world; clearing
    // it at the end of the test turns that off again, as no other object has one.
    EXPECT_TRUE(pile.box->needCollisionCallback());
    EXPECT_TRUE(pile.world->needCollisionChecking());
    for (int i = 0; i < 30; ++i) pile.world->stepSimulate(kStep);
    EXPECT_GT(calls, 0);
    EXPECT_GT(points, 0u);
    EXPECT_TRUE(unitNormals);
    EXPECT_TRUE(sameObjects);
    pile.box->setCollisionCallback(nullptr);
    EXPECT_FALSE(pile.world->needCollisionChecking());
}

// Contacts are copied into storage kept from step to step: a callback that steps the same world
// gets its own copies, and the contact it was given stays as it was; a callback that replaces
// itself runs to its end.
TEST(Physics3D, ACallbackMayStepItsWorldOrReplaceItself) {
    Pile pile;
    for (int i = 0; i < 30; ++i) pile.world->stepSimulate(kStep);  // resting on the ground
    int outer = 0, inner = 0, depth = 0;
    bool keptIntact = true;
    Physics3DWorld* world = pile.world;
    pile.box->setCollisionCallback([&](const Physics3DCollisionInfo& info) {
        // A depth above zero means the call comes from the step made inside the callback. It only
        // counts and returns, or each nested step would start another without end.
        if (depth > 0) {
            ++inner;
            return;
        }
        ++outer;
        const Physics3DObject* a = info.objA;
        const Physics3DObject* b = info.objB;
        // A copy by value, not a reference, so that it still shows the contact as it was before
        // the nested step.
        const std::vector<Physics3DCollisionPoint> before = info.collisionPointList;
        ++depth;
        world->stepSimulate(kStep);
        --depth;
        // The sizes are compared first, and the loop below stops once anything differs, so it does
        // not index past the end of a list that changed.
        keptIntact = keptIntact && info.objA == a && info.objB == b && info.collisionPointList.size() == before.size();
        for (size_t i = 0; keptIntact && i < before.size(); ++i)
            keptIntact = info.collisionPointList[i].worldPositionOnA == before[i].worldPositionOnA &&
                         info.collisionPointList[i].worldNormalOnB == before[i].worldNormalOnB;
    });
    for (int i = 0; i < 3; ++i) pile.world->stepSimulate(kStep);
    EXPECT_GT(outer, 0);
    EXPECT_GT(inner, 0);
    EXPECT_TRUE(keptIntact);

    int replaced = 0, replacement = 0;
    Physics3DRigidBody* box = pile.box;
    // Replacing the callback could destroy the function now running along with its captures.
    // Counting through a captured reference after the replacement shows that it is kept alive
    // until it returns.
    box->setCollisionCallback([&replaced, &replacement, box](const Physics3DCollisionInfo& info) {
        box->setCollisionCallback([&replacement](const Physics3DCollisionInfo&) { ++replacement; });
        ++replaced;  // this function's captures are still there
        EXPECT_FALSE(info.collisionPointList.empty());
    });
    pile.world->stepSimulate(kStep);
    EXPECT_EQ(replaced, 1);
    // The second step must reach only the new function: replaced stays at 1 while replacement goes
    // up.
    pile.world->stepSimulate(kStep);
    EXPECT_EQ(replaced, 1);
    EXPECT_GT(replacement, 0);
    box->setCollisionCallback(nullptr);
    EXPECT_FALSE(box->needCollisionCallback());
    EXPECT_FALSE(box->getCollisionCallback());
}

TEST(Physics3D, ACallbackMayRemoveAndReleaseItsOwnBody) {
    Pile pile;
    Physics3DRigidBody* box = pile.box;
    // The callback gives up the test's reference to the first box, so the pile gets another body
    // to release in its destructor. It is not added to the world and takes no part in the steps.
    pile.box = body(Physics3DShape::createSphere(1.0f), 0.0f, Vec3(50, 0, 0));  // the pile's own to release
    int calls = 0;
    Physics3DWorld* world = pile.world;
    box->setCollisionCallback([&calls, world, box](const Physics3DCollisionInfo&) {
        ++calls;
        world->removePhysics3DObject(box);
        box->release();  // the test's hold: the body now lives only while the dispatch holds it
    });
    // Stops at the first call. The limit of 30 steps keeps the test from hanging if no contact is
    // reported.
    for (int i = 0; i < 30 && calls == 0; ++i) world->stepSimulate(kStep);
    EXPECT_EQ(calls, 1);
    // Only the ground is left, and the further steps below must not call the removed box's
    // callback again.
    EXPECT_EQ(world->getPhysicsObjects().size(), 1u);
    for (int i = 0; i < 5; ++i) world->stepSimulate(kStep);
    EXPECT_EQ(calls, 1);
}

TEST(Physics3D, WhatTheLayerRefuses) {
    Physics3DRigidBodyDes des;
    EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);  // no shape
    EXPECT_EQ(Physics3DRigidBody::create(nullptr), nullptr);
    des.shape = Physics3DShape::createSphere(1);
    // A negative mass, one that is not a number and an infinite one are each refused; the ordinary
    // mass of 1 below is accepted with the same shape.
    for (float mass : {-1.0f, NAN, INFINITY}) {
        des.mass = mass;
        EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr) << mass;
    }
    des.mass = 1;
    EXPECT_NE(Physics3DRigidBody::create(&des), nullptr);
    des.shape = new Physics3DShape();  // no form yet
    EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);
    des.shape->release();

    EXPECT_EQ(Physics3DShape::createBox(Vec3(1, 0, 1)), nullptr);
    EXPECT_EQ(Physics3DShape::createSphere(NAN), nullptr);
    EXPECT_EQ(Physics3DShape::createCylinder(1, -1), nullptr);
    EXPECT_EQ(Physics3DShape::createConvexHull(nullptr, 3), nullptr);
    EXPECT_EQ(Physics3DShape::createConvexHull(nullptr, 0), nullptr);
    EXPECT_EQ(Physics3DShape::createMesh(nullptr, 1), nullptr);
    const Vec3 tri[3] = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    // The count is in triangles, not points: the three corners above make one, and zero triangles
    // give no mesh.
    EXPECT_EQ(Physics3DShape::createMesh(tri, 0), nullptr);
    Physics3DShape* mesh = Physics3DShape::createMesh(tri, 1);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getShapeType(), Physics3DShape::ShapeType::MESH);
    des.shape = mesh;
    des.mass = 1;
    EXPECT_EQ(Physics3DRigidBody::create(&des), nullptr);  // a concave shape stays static
    des.mass = 0;
    EXPECT_NE(Physics3DRigidBody::create(&des), nullptr);
    // Four heights fill a 2 x 2 grid. Refused are a side of one sample, missing heights and a
    // lowest height above the highest; the last call, with the range 0 to 3 in order, succeeds.
    const float h[4] = {0, 1, 2, 3};
    EXPECT_EQ(Physics3DShape::createHeightfield(1, 4, h, 1, 0, 3, true, false), nullptr);
    EXPECT_EQ(Physics3DShape::createHeightfield(2, 2, nullptr, 1, 0, 3, true, false), nullptr);
    EXPECT_EQ(Physics3DShape::createHeightfield(2, 2, h, 1, 3, 0, true, false), nullptr);
    EXPECT_NE(Physics3DShape::createHeightfield(2, 2, h, 1, 0, 3, true, false), nullptr);

    // Full extent: a box of 2 x 4 x 6 reaches 3 along z.
    Physics3DShape* box = Physics3DShape::createBox(Vec3(2, 4, 6));
    auto* bt = static_cast<btBoxShape*>(box->getbtShape());
    EXPECT_FLOAT_EQ(bt->getHalfExtentsWithMargin().z(), 3.0f);

    // Bodies and constraints made without a description do nothing and give zeros.
    auto* empty = new Physics3DRigidBody();
    empty->applyCentralImpulse(Vec3(1, 1, 1));
    EXPECT_EQ(empty->getLinearVelocity(), Vec3::ZERO);
    empty->removeConstraint(5u);
    empty->addConstraint(nullptr);
    auto* world = new Physics3DWorld();
    world->addPhysics3DObject(empty);
    world->addPhysics3DObject(nullptr);
    world->removePhysics3DObject(empty);
    EXPECT_EQ(world->getPhysicsObjects().size(), 0u);
    auto* hinge = new Physics3DHingeConstraint();
    hinge->setLimit(0.1f, 0.2f);
    hinge->setAxis(Vec3(0, 0, 1));
    EXPECT_EQ(hinge->getHingeAngle(), 0.0f);
    EXPECT_EQ(hinge->getBodyA(), nullptr);
    // A constraint without a Bullet constraint is left out by the world, just as the empty body
    // was.
    world->addPhysics3DConstraint(hinge);
    EXPECT_EQ(world->getPhysicsConstraints().size(), 0u);
    auto* slider = new Physics3DSliderConstraint();
    slider->setSoftnessDirLin(0.5f);
    // The setter had nothing to store the value in, so reading it back gives zero and not 0.5.
    EXPECT_EQ(slider->getSoftnessDirLin(), 0.0f);
    EXPECT_EQ(Physics3D6DofConstraint::create(nullptr, Mat4(), true), nullptr);
    // The body exists but has no Bullet body, which a Bullet hinge needs, so no constraint is
    // made.
    EXPECT_EQ(Physics3DHingeConstraint::create(empty, Vec3(), Vec3(0, 1, 0)), nullptr);
    world->stepSimulate(NAN);
    world->release();
    hinge->release();
    slider->release();
    empty->release();
    drain();
}

TEST(Physics3D, NothingFreesWhatAConstraintOrAWorldStillUses) {
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* a = body(Physics3DShape::createSphere(0.5f), 1.0f, Vec3(0, 0, 0));
    Physics3DRigidBody* b = body(Physics3DShape::createSphere(0.5f), 1.0f, Vec3(2, 0, 0));
    auto* p2p = Physics3DPointToPointConstraint::create(a, b, Vec3(1, 0, 0), Vec3(-1, 0, 0));
    // The test needs its own reference: the constraint leaves the world further down and is used
    // again after that.
    p2p->retain();
    // A body held by a constraint keeps its Bullet body.
    Physics3DRigidBodyDes des;
    des.shape = Physics3DShape::createBox(Vec3(1, 1, 1));
    // Kept for the last init, which comes after a drain that would otherwise take the shape away.
    des.shape->retain();
    des.mass = 1;
    // A new init would replace the Bullet body while the Bullet constraint still refers to the old
    // one, so it is refused as long as the constraint exists.
    EXPECT_FALSE(a->init(&des));
    world->addPhysics3DObject(a);
    world->addPhysics3DObject(b);
    world->addPhysics3DConstraint(p2p);
    // A constraint in a world keeps its Bullet constraint.
    EXPECT_FALSE(p2p->init(a, Vec3(0, 0, 0)));
    // The refused init must leave the constraint as it was, still joining both bodies.
    EXPECT_EQ(p2p->getBodyB(), b);
    // A body leaving the world takes its constraints out with it.
    world->removePhysics3DObject(b);
    EXPECT_EQ(world->getPhysicsConstraints().size(), 0u);
    EXPECT_FALSE(p2p->isInWorld());
    // Stepping after the removal shows that the world no longer touches the body or the constraint
    // taken out.
    for (int i = 0; i < 10; ++i) world->stepSimulate(kStep);
    // This form joins a to a fixed point in the world, so there is no second body and b is no
    // longer tied to the constraint.
    EXPECT_TRUE(p2p->init(a, Vec3(0, 0, 0)));  // out of the world it may change
    EXPECT_EQ(p2p->getBodyB(), nullptr);
    p2p->release();
    drain();
    EXPECT_TRUE(b->init(&des));  // no constraint holds it now
    des.shape->release();
    world->release();
    a->release();
    b->release();
    drain();
}

TEST(Physics3D, ConstraintDefaultsAreBulletsOwn) {
    Physics3DRigidBody* a = body(Physics3DShape::createSphere(0.5f), 1.0f, Vec3(0, 0, 0));
    Physics3DRigidBody* b = body(Physics3DShape::createSphere(0.5f), 1.0f, Vec3(2, 0, 0));
    // Clears the pool's references first, so that the count further down starts from the test's
    // single one.
    drain();
    // Body b stands at x = 2, so a frame at -2 in its space falls on the centre of a, where the
    // identity frame of a is.
    auto* cone = Physics3DConeTwistConstraint::create(a, b, Mat4(), Mat4::createTranslation(-2, 0, 0));
    ASSERT_TRUE(cone);
    cone->setLimit(0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(cone->getSwingSpan1(), 0.1f);
    EXPECT_FLOAT_EQ(cone->getTwistSpan(), 0.3f);
    auto* slider = Physics3DSliderConstraint::create(a, b, Mat4(), Mat4(), true);
    ASSERT_TRUE(slider);
    slider->setLowerLinLimit(-1.0f);
    EXPECT_FLOAT_EQ(slider->getLowerLinLimit(), -1.0f);
    EXPECT_TRUE(slider->getUseLinearReferenceFrameA());
    auto* dof = Physics3D6DofConstraint::create(a, b, Mat4(), Mat4(), false);
    ASSERT_TRUE(dof);
    dof->setLinearLowerLimit(Vec3(-1, -2, -3));
    EXPECT_EQ(dof->getLinearLowerLimit(), Vec3(-1, -2, -3));
    // A six-degree constraint has axes 0 to 5; an index beyond them answers false instead of
    // reading past the limits.
    EXPECT_FALSE(dof->isLimited(9));
    EXPECT_EQ(a->getReferenceCount(), 4u);  // the test and three constraints
    // The constraints were not added to a world, so the pool alone kept them. Clearing it destroys
    // them, and each gives back its reference to a: 4 - 3 = 1.
    drain();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST(Physics3D, AComponentSyncsNodeAndBodyByItsFlags) {
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* box = body(Physics3DShape::createBox(Vec3(1, 1, 1)), 1.0f, Vec3(0, 0, 0));
    auto* node = Node::create();
    node->retain();
    // Set before the component joins the world, so that the body, created at the origin, has to
    // take its start position from the node.
    node->setPosition3D(Vec3(3, 10, 0));
    Physics3DComponent* component = Physics3DComponent::create(box);  // zero rotation: none
    node->addComponent(component);
    component->addToPhysicsWorld(world);
    ASSERT_EQ(box->getPhysicsWorld(), world);
    // Half a second of fall, about 1.27 units, so the body ends near y = 8.7 and the node with it.
    for (int i = 0; i < 30; ++i) world->stepSimulate(kStep);
    // The body started where the node was and the node followed its fall.
    const Vec3 at = origin(box->getWorldTransform());
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_LT(at.y, 10.0f);
    EXPECT_NEAR(node->getPosition3D().y, at.y, 1e-4f);

    component->setSyncFlag(Physics3DComponent::NONE);
    const float before = node->getPosition3D().y;
    // With no flag set the step still moves the body, but the node has to stay where it was.
    world->stepSimulate(kStep);
    EXPECT_EQ(node->getPosition3D().y, before);
    component->setSyncFlag(static_cast<Physics3DComponent::PhysicsSyncFlag>(7));  // refused
    EXPECT_EQ(component->getSyncFlag(), Physics3DComponent::NONE);

    // The offset puts the body one unit above the node. An explicit sync works although the flag
    // is still NONE, so the body moves from its fallen position to the node's height plus 1.
    component->setTransformInPhysics(Vec3(0, 1, 0), Quaternion(0, 0, 0, 0));
    component->syncNodeToPhysics();
    EXPECT_NEAR(origin(box->getWorldTransform()).y, before + 1.0f, 1e-4f);
    node->release();
    world->release();
    box->release();
    drain();
}

TEST(Physics3D, DebugDrawingQueuesTheWireFrameOnTheRenderer) {
    auto* world = new Physics3DWorld();
    Physics3DRigidBody* box = body(Physics3DShape::createBox(Vec3(1, 1, 1)), 0.0f, Vec3(0, 0, 0));
    world->addPhysics3DObject(box);
    auto* renderer = new Renderer();
    world->debugDraw(renderer);  // off: nothing
    EXPECT_EQ(renderer->getQueuedCommandCount(), 0u);
    world->setDebugDrawEnable(true);
    world->debugDraw(renderer);
    // The whole wire frame goes into a single command, however many lines it has; the line count
    // is asked of the world instead.
    EXPECT_EQ(renderer->getQueuedCommandCount(), 1u);
    EXPECT_GE(world->getDebugLineCount(), 12u);  // a box's edges at least
    world->debugDraw(nullptr);
    // The world goes before the renderer runs the queued command, so the command must not depend
    // on the world still being there.
    world->release();
    renderer->render();  // without GL: drawn as nothing, and the world may already be gone
    renderer->release();
    box->release();
    drain();
}

}  // namespace
