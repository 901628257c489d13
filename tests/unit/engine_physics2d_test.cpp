// The physics sprite and debug node of the engine layer over plain Chipmunk objects: the sprite
// follows its body and moves it; the debug node draws one primitive per shape and drawn joint;
// both tell the hold listener what they use.
#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "2d/DrawNode.h"
#include "physics2d/PhysicsDebugNode.h"
#include "physics2d/PhysicsHolds.h"
#include "physics2d/PhysicsSprite.h"

using engine::DrawNode;
using engine::Vec2;
using engine::extension::PhysicsDebugNode;
using engine::extension::PhysicsSprite;

namespace {

// Counts holds per pointer: a hold adds one and a release takes one off, so balanced use ends at
// zero. Bodies and spaces share the map because their keys are plain pointers, and asking for a
// pointer not seen before gives 0.
struct CountingListener : engine::extension::PhysicsHoldListener {
    std::map<void*, int> held;
    void holdBody(cpBody* b) override { ++held[b]; }
    void releaseBody(cpBody* b) override { --held[b]; }
    void holdSpace(cpSpace* s) override { ++held[s]; }
    void releaseSpace(cpSpace* s) override { --held[s]; }
};

class Physics2d : public ::testing::Test {
protected:
    // The engine keeps this pointer outside the fixture, so TearDown clears it before the listener
    // is destroyed with the fixture. Each test gets a fresh fixture and starts with empty counts.
    void SetUp() override { engine::extension::setPhysicsHoldListener(&listener); }
    void TearDown() override { engine::extension::setPhysicsHoldListener(nullptr); }
    CountingListener listener;
};

}  // namespace

TEST_F(Physics2d, SpriteFollowsItsBodyAndMovesIt) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -10));
    cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, 1));
    // With gravity moving the body along y and this spin turning it, the loop below compares
    // values that change with each step instead of zeros.
    cpBodySetAngularVelocity(body, 2);
    auto* sprite = new PhysicsSprite();
    sprite->setCPBody(body);
    EXPECT_EQ(listener.held[body], 1);
    for (int i = 0; i < 20; ++i) {
        cpSpaceStep(space, 1.0 / 60);
        const cpVect p = cpBodyGetPosition(body);
        EXPECT_FLOAT_EQ(sprite->getPosition().x, static_cast<float>(p.x));
        EXPECT_FLOAT_EQ(sprite->getPositionY(), static_cast<float>(p.y));
        // Chipmunk's angle is in radians counter-clockwise and the sprite's in degrees clockwise,
        // hence the minus. After the first step the angle is 2/60 = 0.0333 radians, which the
        // sprite shows as about -1.91 degrees.
        EXPECT_FLOAT_EQ(sprite->getRotation(), static_cast<float>(-cpBodyGetAngle(body) * 180 / M_PI));
    }
    // The transform the node draws with is the body's.
    const engine::Mat4& m = sprite->getNodeToParentTransform();
    // Elements 12 and 13 are the x and y translation of the column-major matrix.
    EXPECT_FLOAT_EQ(m.m[12], static_cast<float>(cpBodyGetPosition(body).x));
    EXPECT_FLOAT_EQ(m.m[13], static_cast<float>(cpBodyGetPosition(body).y));

    sprite->setPosition(Vec2(3, 4));
    EXPECT_EQ(cpBodyGetPosition(body).x, 3);
    EXPECT_EQ(cpBodyGetPosition(body).y, 4);
    sprite->setRotation(90);
    // The setter applies the same conversion backwards: 90 degrees clockwise becomes -pi/2
    // radians.
    EXPECT_DOUBLE_EQ(cpBodyGetAngle(body), -M_PI / 2);
    sprite->setPosition(Vec2(NAN, 0));  // refused: Chipmunk would stop the program
    EXPECT_EQ(cpBodyGetPosition(body).x, 3);
    // From here a rotation stays with the sprite: it reports 10 while the body keeps the -pi/2 set
    // before.
    sprite->setIgnoreBodyRotation(true);
    sprite->setRotation(10);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 10);
    EXPECT_DOUBLE_EQ(cpBodyGetAngle(body), -M_PI / 2);
    EXPECT_TRUE(sprite->isDirty());

    // The sprite came from new and was not retained again, so this release destroys it. It has to
    // happen while the body still exists, because the sprite lets go of it on the way out.
    sprite->release();
    EXPECT_EQ(listener.held[body], 0) << "the sprite lets go of its body when it goes";
    cpSpaceRemoveBody(space, body);
    cpBodyFree(body);
    cpSpaceFree(space);
}

TEST_F(Physics2d, DebugNodeDrawsOnePrimitivePerShapeAndJoint) {
    cpSpace* space = cpSpaceNew();
    cpBody* a = cpSpaceAddBody(space, cpBodyNew(1, 1));
    cpBody* b = cpSpaceAddBody(space, cpBodyNew(1, 1));
    // The body is moved before the pivot joint is made, as Chipmunk turns the world pivot (10, 0)
    // into an anchor on each body from where they stand: (10, 0) on a and (-10, 0) on b.
    cpBodySetPosition(b, cpv(20, 0));
    cpShape* shapes[] = {
        cpSpaceAddShape(space, cpCircleShapeNew(a, 5, cpv(1, 2))),
        cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-50, -10), cpv(50, -10), 1)),
        cpSpaceAddShape(space, cpBoxShapeNew(b, 4, 4, 0)),
    };
    cpConstraint* joints[] = {
        cpSpaceAddConstraint(space, cpPinJointNew(a, b, cpvzero, cpvzero)),
        cpSpaceAddConstraint(space, cpPivotJointNew(a, b, cpv(10, 0))),
        cpSpaceAddConstraint(space, cpSimpleMotorNew(a, b, 1)),  // not drawn
    };
    PhysicsDebugNode* node = PhysicsDebugNode::create(space);
    node->retain();
    EXPECT_EQ(listener.held[space], 1);
    node->draw();
    using Kind = DrawNode::Primitive::Kind;
    std::map<Kind, int> kinds;
    for (const auto& p : node->getPrimitives()) ++kinds[p.kind];
    // Three shapes plus the pin and the pivot make five; the motor adds nothing.
    EXPECT_EQ(node->getPrimitives().size(), 5u);
    EXPECT_EQ(kinds[Kind::DOT], 2);      // the circle, the pivot
    EXPECT_EQ(kinds[Kind::SEGMENT], 2);  // the segment, the pin
    EXPECT_EQ(kinds[Kind::POLYGON], 1);  // the box
    const auto& circle = node->getPrimitives();
    bool found = false;
    // Radius 5 picks out the circle among the dots. Body a stays unrotated at the origin, since
    // the space is not stepped, so the offset (1, 2) is also the world position.
    for (const auto& p : circle)
        if (p.kind == Kind::DOT && p.size == 5) found = p.points[0] == Vec2(1, 2);
    EXPECT_TRUE(found) << "the circle where its body puts its offset";
    node->draw();
    EXPECT_EQ(node->getPrimitives().size(), 5u) << "each draw replaces the primitives";
    // Taking the space away ends the node's hold on it, and the next draw must also clear the five
    // primitives left from the last one.
    node->setSpace(nullptr);
    EXPECT_EQ(listener.held[space], 0);
    node->draw();
    EXPECT_TRUE(node->getPrimitives().empty());
    node->release();
    // Joints refer to bodies and shapes are attached to them, so joints go first, then shapes,
    // then bodies. The space goes last, because freeing it does not free what was added to it.
    for (cpConstraint* c : joints) {
        cpSpaceRemoveConstraint(space, c);
        cpConstraintFree(c);
    }
    for (cpShape* s : shapes) {
        cpSpaceRemoveShape(space, s);
        cpShapeFree(s);
    }
    cpSpaceRemoveBody(space, a);
    cpSpaceRemoveBody(space, b);
    cpBodyFree(a);
    cpBodyFree(b);
    cpSpaceFree(space);
}

// Moving a sleeping body inside a step stops the program in Chipmunk: the sprite leaves it there
// (with a log line) and moves it again once the step is over.
TEST_F(Physics2d, SpriteLeavesASleepingBodyInsideAStep) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -100));
    // Bodies do not fall asleep in Chipmunk until a threshold is set; here half a second of rest
    // is enough.
    cpSpaceSetSleepTimeThreshold(space, 0.5);
    cpShape* ground =
        cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-100, 0), cpv(100, 0), 0));
    cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, 5, cpvzero)));
    cpBodySetPosition(body, cpv(0, 5));
    cpShape* circle = cpSpaceAddShape(space, cpCircleShapeNew(body, 5, cpvzero));
    cpShapeSetFriction(circle, 1);
    // At most ten seconds of simulation. The loop stops as soon as the body sleeps, and the
    // assertion below reports the case where it does not.
    for (int i = 0; i < 600 && !cpBodyIsSleeping(body); ++i) cpSpaceStep(space, 1.0 / 60);
    ASSERT_TRUE(cpBodyIsSleeping(body));
    const cpVect asleepAt = cpBodyGetPosition(body);

    auto* sprite = new PhysicsSprite();
    sprite->setCPBody(body);
    cpBody* ball = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, 5, cpvzero)));
    // The ball lands 50 units away from the sleeping circle, well beyond the two radii of 5, so
    // its contact with the ground does not wake that body.
    cpBodySetPosition(ball, cpv(50, 40));
    cpShape* ballShape = cpSpaceAddShape(space, cpCircleShapeNew(ball, 5, cpvzero));
    cpShapeSetCollisionType(ballShape, 7);
    cpCollisionHandler* handler = cpSpaceAddCollisionHandler(space, 7, 0);
    handler->userData = sprite;
    // Runs inside cpSpaceStep while the ball touches the ground. The lambda captures nothing, as
    // it must to become a C function pointer, so the sprite comes in through userData.
    handler->preSolveFunc = [](cpArbiter*, cpSpace*, cpDataPointer data) -> cpBool {
        auto* s = static_cast<PhysicsSprite*>(data);
        s->setPosition(Vec2(0, 50));
        s->setRotation(45);
        return cpTrue;
    };
    // Two seconds. The ball falls 35 units at 100 units per second squared, which takes about 0.84
    // seconds, so the handler has run by the end.
    for (int i = 0; i < 120; ++i) cpSpaceStep(space, 1.0 / 60);
    EXPECT_TRUE(cpBodyIsSleeping(body));
    EXPECT_EQ(cpBodyGetPosition(body).y, asleepAt.y);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), static_cast<float>(asleepAt.y)) << "the sprite still shows its body";

    // The same call as in the handler, now between steps: it wakes the body and moves it.
    sprite->setPosition(Vec2(0, 50));
    EXPECT_FALSE(cpBodyIsSleeping(body));
    EXPECT_EQ(cpBodyGetPosition(body).y, 50);

    sprite->release();
    for (cpShape* s : {ballShape, circle, ground}) cpSpaceRemoveShape(space, s);
    for (cpShape* s : {ballShape, circle, ground}) cpShapeFree(s);
    for (cpBody* b : {body, ball}) {
        cpSpaceRemoveBody(space, b);
        cpBodyFree(b);
    }
    cpSpaceFree(space);
}
