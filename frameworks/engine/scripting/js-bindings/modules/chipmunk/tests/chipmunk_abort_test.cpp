// Debian's Chipmunk is built with its checks on: each of these calls stops the program. The
// bindings refuse every one of them first with a catchable error (chipmunk_aborts.js).
#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs misuses of Chipmunk as death tests, one table row each, and ends with a test of unusual
// orders that Chipmunk accepts. Scene supplies the usual objects: body and circle are in the
// space, while free, segment, poly and pivot are outside it. Rows that need a certain moment use
// inBegin, besideASleeper or restingBoxes, which build a space and run the given action during a
// step or once bodies sleep. The rows free nothing because each is meant to end its process, and a
// row that returns normally fails the test.
struct Scene {
    cpSpace* space = cpSpaceNew();
    cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, 1));
    cpShape* circle = cpSpaceAddShape(space, cpCircleShapeNew(body, 5, cpvzero));
    cpBody* free = cpBodyNew(1, 1);
    cpShape* segment = cpSegmentShapeNew(free, cpvzero, cpv(1, 0), 0);
    cpShape* poly = cpBoxShapeNew(free, 1, 1, 0);
    cpConstraint* pivot = cpPivotJointNew(body, free, cpvzero);
};

// Contacts of a ball on the ground call `action` from a begin callback, inside the step.
void inBegin(void (*action)(cpArbiter*, cpSpace*)) {
    // The ball has radius 5 and starts at the origin, 5 above the ground at -10. Under gravity 100
    // it needs about 0.32 s to land, some 19 of the 60 steps below.
    Scene t;
    cpSpaceSetGravity(t.space, cpv(0, -100));
    cpSpaceAddShape(t.space, cpSegmentShapeNew(cpSpaceGetStaticBody(t.space), cpv(-50, -10), cpv(50, -10), 0));
    cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(t.space);
    // Chipmunk takes plain function pointers, so the lambda cannot capture action and gets it back
    // through userData.
    h->userData = reinterpret_cast<void*>(action);
    h->beginFunc = [](cpArbiter* arb, cpSpace* space, cpDataPointer data) -> cpBool {
        reinterpret_cast<void (*)(cpArbiter*, cpSpace*)>(data)(arb, space);
        return cpTrue;
    };
    for (int i = 0; i < 60; ++i) cpSpaceStep(t.space, 1.0 / 60);
}

// A body comes to rest on the ground and falls asleep (its contacts kept for waking); a ball
// then lands elsewhere, and its collision callback gives `action` the sleeper inside the step.
void besideASleeper(void (*action)(cpBody*)) {
    // These are static because the preSolve lambda below cannot capture and its handler's userData
    // is not used.
    static void (*pending)(cpBody*);
    static cpBody* sleeper;
    pending = action;
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -100));
    // Chipmunk's default threshold is infinite, which turns sleeping off. Here half a second at
    // rest is enough.
    cpSpaceSetSleepTimeThreshold(space, 0.5);
    cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-100, 0), cpv(100, 0), 0));
    sleeper = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, 5, cpvzero)));
    // With radius 5 and its centre at height 5 the circle starts just touching the ground, so it
    // settles without a fall.
    cpBodySetPosition(sleeper, cpv(0, 5));
    cpShapeSetFriction(cpSpaceAddShape(space, cpCircleShapeNew(sleeper, 5, cpvzero)), 1);
    for (int i = 0; i < 600 && !cpBodyIsSleeping(sleeper); ++i) cpSpaceStep(space, 1.0 / 60);
    // If the body has not slept within 600 steps, ten seconds, the function returns without an
    // abort, and the death test fails instead of testing some other state.
    if (!cpBodyIsSleeping(sleeper)) return;
    cpBody* ball = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, 5, cpvzero)));
    // The ball lands 50 to the side, where two circles of radius 5 leave a gap of 40, so its
    // contact does not wake the sleeper. It falls 35 in about 0.84 s, roughly 50 of the 300 steps.
    cpBodySetPosition(ball, cpv(50, 40));
    // Only the ball has type 7, so the wildcard handler below answers to its contacts and not to
    // the sleeper's.
    cpShapeSetCollisionType(cpSpaceAddShape(space, cpCircleShapeNew(ball, 5, cpvzero)), 7);
    cpSpaceAddWildcardHandler(space, 7)->preSolveFunc = [](cpArbiter*, cpSpace*, cpDataPointer) -> cpBool {
        // preSolve runs in each step while the ball touches the ground, so the test makes sure the
        // body is still asleep.
        if (cpBodyIsSleeping(sleeper)) pending(sleeper);
        return cpTrue;
    };
    for (int i = 0; i < 300; ++i) cpSpaceStep(space, 1.0 / 60);
}

// Boxes resting on the ground in a space where bodies sleep, the first two joined by a pin; `change`
// runs once they sleep, then the first box's neighbour is pushed and the space stepped on.
void restingBoxes(void (*change)(cpSpace*, cpBody* first, cpShape* firstBox)) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -100));
    cpSpaceSetSleepTimeThreshold(space, 0.3);
    cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-300, 0), cpv(300, 0), 0));
    cpBody* bodies[20];
    cpShape* boxes[20];
    for (int i = 0; i < 20; ++i) {
        bodies[i] = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForBox(1, 10, 10)));
        // Ten stacks of two, 40 apart: box 0 is at (-200, 5), box 9 at (160, 5), and box 10 at
        // (-200, 15.5), half a unit above box 0.
        cpBodySetPosition(bodies[i], cpv(-200 + (i % 10) * 40, 5 + (i / 10) * 10.5));
        boxes[i] = cpSpaceAddShape(space, cpBoxShapeNew(bodies[i], 10, 10, 0));
        cpShapeSetFriction(boxes[i], 1);
    }
    // The joint puts both bodies in one sleeping group, so a push on the second also concerns the
    // first.
    cpSpaceAddConstraint(space, cpPinJointNew(bodies[0], bodies[1], cpvzero, cpvzero));
    for (int i = 0; i < 400 && !cpBodyIsSleeping(bodies[0]); ++i) cpSpaceStep(space, 1.0 / 60);
    change(space, bodies[0], boxes[0]);
    // Setting a velocity wakes the body, and Chipmunk then goes through the group that change has
    // altered. A free body at speed 100 would rise 50 against this gravity.
    cpBodySetVelocity(bodies[1], cpv(0, 100));
    for (int i = 0; i < 300; ++i) cpSpaceStep(space, 1.0 / 60);
}

// call is a plain function pointer, so the row lambdas cannot capture and must build all they need
// themselves.
struct Row {
    const char* name;
    void (*call)();
};

// The plain setter rows come first, then membership and kinds, sleeping, steps that cannot be
// solved, and calls made during a step. A temporary Scene is enough in a single call: it has no
// destructor, so its Chipmunk objects outlive it.
const Row kRows[] = {
    {"infinite mass", [] { cpBodyNew(INFINITY, 1); }},
    {"negative mass", [] { cpBodyNew(-1, 1); }},
    {"NaN moment", [] { cpBodySetMoment(Scene().body, NAN); }},
    {"infinite position", [] { cpBodySetPosition(Scene().body, cpv(INFINITY, 0)); }},
    {"NaN velocity", [] { cpBodySetVelocity(Scene().body, cpv(0, NAN)); }},
    {"infinite angle", [] { cpBodySetAngle(Scene().body, INFINITY); }},
    {"NaN force", [] { cpBodySetForce(Scene().body, cpv(NAN, 0)); }},
    {"NaN torque", [] { cpBodySetTorque(Scene().body, NAN); }},
    {"mass of a static body", [] { cpBodySetMass(cpSpaceGetStaticBody(Scene().space), 1); }},
    {"step of NaN", [] { cpSpaceStep(Scene().space, NAN); }},
    {"NaN gravity",
     [] {
         Scene t;
         // The setter takes NaN. It reaches a body's velocity when the step applies gravity, which
         // is why the row needs a body in the space and a step.
         cpSpaceSetGravity(t.space, cpv(NAN, 0));
         cpSpaceStep(t.space, 0.01);
     }},
    {"negative damping", [] { cpSpaceSetDamping(Scene().space, -1); }},
    {"iterations below 1", [] { cpSpaceSetIterations(Scene().space, 0); }},
    {"adding twice",
     [] {
         Scene t;
         cpSpaceAddBody(t.space, t.body);
     }},
    {"adding to a second space", [] { cpSpaceAddShape(cpSpaceNew(), Scene().circle); }},
    {"removing a non-member",
     [] {
         Scene t;
         cpSpaceRemoveBody(t.space, t.free);
     }},
    {"removing a shape twice",
     [] {
         Scene t;
         // segment belongs to no space, the same state a shape is in after its first removal.
         cpSpaceRemoveShape(t.space, t.segment);
     }},
    {"removing the static body",
     [] {
         Scene t;
         cpSpaceRemoveBody(t.space, cpSpaceGetStaticBody(t.space));
     }},
    {"vertex index out of range", [] { cpPolyShapeGetVert(Scene().poly, 4); }},
    {"wrong shape kind", [] { cpCircleShapeGetRadius(Scene().segment); }},
    {"wrong joint kind", [] { cpPinJointGetDist(Scene().pivot); }},
    {"init of a static body", [] { cpBodyInit(cpSpaceGetStaticBody(Scene().space), 1, 1); }},
    {"init of a space in use", [] { cpSpaceInit(Scene().space); }},
    {"negative friction", [] { cpShapeSetFriction(Scene().circle, -1); }},
    {"negative maximum force", [] { cpConstraintSetMaxForce(Scene().pivot, -1); }},
    {"a body of a shape in a space",
     [] {
         Scene t;
         cpShapeSetBody(t.circle, t.free);
     }},
    {"sleeping without a threshold", [] { cpBodySleep(Scene().body); }},
    {"an awake group",
     [] {
         Scene t;
         // The threshold is set so that the row gets past the check for it and reaches the one
         // that the group body must be asleep.
         cpSpaceSetSleepTimeThreshold(t.space, 1);
         cpBodySleepWithGroup(t.body, t.body);
     }},
    {"activating from a dynamic body",
     [] {
         Scene t;
         cpBodyActivateStatic(t.body, t.circle);
     }},
    {"updating a body without mass", [] { cpBodyUpdateVelocity(cpBodyNew(0, 0), cpvzero, 1, 1); }},
    {"a step with a body without mass",
     [] {
         Scene t;
         // cpBodyNew accepts a mass of 0; it is the step that stops.
         cpSpaceAddBody(t.space, cpBodyNew(0, 1));
         cpSpaceStep(t.space, 0.01);
     }},
    {"a step with a joint between static bodies",
     [] {
         Scene t;
         // Two static bodies have no inverse mass, so the joint has nothing it can move and no
         // solution.
         cpSpaceAddConstraint(t.space,
                              cpPinJointNew(cpSpaceGetStaticBody(t.space), cpBodyNewStatic(), cpvzero, cpvzero));
         cpSpaceStep(t.space, 0.01);
     }},
    {"a step with a rotary spring between bodies that do not turn",
     [] {
         Scene t;
         // An infinite moment gives an inverse of 0, and so does the static body, so the spring's
         // sum of inverses is 0.
         cpBody* a = cpSpaceAddBody(t.space, cpBodyNew(1, INFINITY));
         cpSpaceAddConstraint(t.space, cpDampedRotarySpringNew(a, cpSpaceGetStaticBody(t.space), 0, 1, 1));
         cpSpaceStep(t.space, 0.01);
     }},
    {"a zero gear ratio",
     [] {
         Scene t;
         cpSpaceAddConstraint(t.space, cpGearJointNew(t.body, cpSpaceGetStaticBody(t.space), 0, 0));
         cpBodySetAngularVelocity(t.body, 1);
         // The inverse of a ratio of 0 is infinite and spoils the body's spin while the first step
         // solves the joint; the second step then works with that spin.
         cpSpaceStep(t.space, 0.01);
         cpSpaceStep(t.space, 0.01);
     }},
    {"adding inside a step",
     [] { inBegin([](cpArbiter*, cpSpace* space) { cpSpaceAddBody(space, cpBodyNew(1, 1)); }); }},
    {"changing a body's type inside a step",
     [] {
         inBegin([](cpArbiter* arb, cpSpace*) {
             // The macro declares both a and b, so the unused one is cast to void to avoid a
             // warning.
             CP_ARBITER_GET_BODIES(arb, a, b);
             cpBodySetType(a, CP_BODY_TYPE_KINEMATIC);
             (void)b;
         });
     }},
    {"a body losing its mass inside a step",
     [] {
         inBegin([](cpArbiter* arb, cpSpace*) {
             CP_ARBITER_GET_BODIES(arb, a, b);
             // Either body of the pair may be the static ground, so the dynamic one is picked by
             // its type.
             cpBodySetMass(cpBodyGetType(a) == CP_BODY_TYPE_DYNAMIC ? a : b, 0);
         });
     }},
    {"reindexing inside a step", [] { inBegin([](cpArbiter*, cpSpace* space) { cpSpaceReindexStatic(space); }); }},
    {"a contact index out of range",
     [] { inBegin([](cpArbiter* arb, cpSpace*) { cpArbiterGetDepth(arb, cpArbiterGetCount(arb)); }); }},
    {"a body leaving before its shape where bodies sleep",
     [] { restingBoxes([](cpSpace* space, cpBody* first, cpShape*) { cpSpaceRemoveBody(space, first); }); }},
    {"a body leaving before its joint where bodies sleep",
     [] {
         restingBoxes([](cpSpace* space, cpBody* first, cpShape* box) {
             // The shape goes first, so the joint is the one part still attached when the body
             // leaves.
             cpSpaceRemoveShape(space, box);
             cpSpaceRemoveBody(space, first);
         });
     }},
    {"a shape of a body outside where bodies sleep",
     [] {
         restingBoxes([](cpSpace* space, cpBody*, cpShape*) {
             cpBody* outside = cpBodyNew(1, 1);
             // A box centred at height 20 spans 15 to 25 and overlaps the upper box of the first
             // stack, which rests at about 10 to 20.
             cpBodySetPosition(outside, cpv(-200, 20));
             cpSpaceAddShape(space, cpBoxShapeNew(outside, 10, 10, 0));
         });
     }},
    {"a joint to a massless body outside the space",
     [] {
         cpSpace* space = cpSpaceNew();
         cpBody* inside = cpSpaceAddBody(space, cpBodyNew(1, 1));
         cpBody* outside = cpBodyNew(1, 1);
         cpBodySetPosition(outside, cpv(10, 0));
         cpBodySetMass(outside, 0);
         // The outside body is never added, so a step does not move it by itself, but the joint
         // still acts on it.
         cpSpaceAddConstraint(space, cpPinJointNew(inside, outside, cpvzero, cpvzero));
         cpBodySetVelocity(inside, cpv(5, 0));
         for (int i = 0; i < 10; ++i) cpSpaceStep(space, 1.0 / 60);
         // This call makes Chipmunk look at the outside body after the joint has worked on it.
         cpBodySetVelocity(outside, cpvzero);
     }},
    {"a shape of a body without moment outside the space",
     [] {
         cpSpace* space = cpSpaceNew();
         cpBody* inside = cpSpaceAddBody(space, cpBodyNew(1, 1));
         cpSpaceAddShape(space, cpCircleShapeNew(inside, 5, cpvzero));
         cpBody* outside = cpBodyNew(1, 0);
         // Both circles are centred at the origin, so they touch from the first step on.
         cpSpaceAddShape(space, cpCircleShapeNew(outside, 1, cpvzero));
         cpBodySetVelocity(inside, cpv(5, 0));
         for (int i = 0; i < 10; ++i) cpSpaceStep(space, 1.0 / 60);
         cpBodySetVelocity(outside, cpvzero);
     }},
    {"sleeping apart from a jointed body",
     [] {
         cpSpace* space = cpSpaceNew();
         // cpBodySleep refuses a space without a finite threshold, so this must come before it.
         cpSpaceSetSleepTimeThreshold(space, 1);
         cpBody* a = cpSpaceAddBody(space, cpBodyNew(1, 1));
         cpBody* b = cpSpaceAddBody(space, cpBodyNew(1, 1));
         cpSpaceAddConstraint(space, cpPinJointNew(a, b, cpvzero, cpvzero));
         // This puts a alone to sleep; b stays awake, and the step then meets a joint between the
         // two.
         cpBodySleep(a);
         cpSpaceStep(space, 1.0 / 60);
     }},
    {"a sleeping body made kinematic, then a group",
     [] {
         cpSpace* space = cpSpaceNew();
         cpSpaceSetSleepTimeThreshold(space, 1);
         cpBody* a = cpSpaceAddBody(space, cpBodyNew(1, 1));
         cpBody* b = cpSpaceAddBody(space, cpBodyNew(1, 1));
         cpBodySleep(a);
         // a was put to sleep on its own and heads its group, so its type changes while it still
         // stands for that group.
         cpBodySetType(a, CP_BODY_TYPE_KINEMATIC);
         cpBodySleepWithGroup(b, a);
         cpBodyActivate(b);
     }},
    {"a step waking a sleeping body without mass",
     [] {
         cpSpace* space = cpSpaceNew();
         cpSpaceSetSleepTimeThreshold(space, 1);
         cpBody* kinematic = cpBodyNewKinematic();
         cpBody* massless = cpSpaceAddBody(space, cpBodyNew(0, 0));
         // The joint to a kinematic body is what makes the step wake the sleeper, whose mass is 0.
         cpSpaceAddConstraint(space, cpPivotJointNew(kinematic, massless, cpvzero));
         cpBodySleep(massless);
         cpSpaceStep(space, 0.01);
     }},
    {"waking a sleeping body inside a step", [] { besideASleeper(cpBodyActivate); }},
    {"moving a sleeping body inside a step",
     [] { besideASleeper([](cpBody* sleeper) { cpBodySetPosition(sleeper, cpv(500, 400)); }); }},
};

}  // namespace

TEST(ChipmunkAborts, EveryRowStopsTheProgram) {
    // In this style each child process starts the test program anew and goes to its own row, so no
    // state, such as the statics of besideASleeper, passes between rows.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // The text must appear in the child's error output, so a crash from another cause does not
        // count as a pass.
        EXPECT_DEATH(row.call(), "Aborting due to Chipmunk error");
    }
}

// What the bindings take because Chipmunk does: a shape added before its body, and a body (with
// a joint) removed before its shape and joint; the space steps on with them outside.
TEST(ChipmunkTakes, PartsOfABodyOutsideTheSpace) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -100));
    cpShape* ground =
        cpSpaceAddShape(space, cpSegmentShapeNew(cpSpaceGetStaticBody(space), cpv(-100, 0), cpv(100, 0), 0));
    cpBody* ball = cpBodyNew(1, cpMomentForCircle(1, 0, 10, cpvzero));
    cpBodySetPosition(ball, cpv(0, 50));
    cpShape* circle = cpSpaceAddShape(space, cpCircleShapeNew(ball, 10, cpvzero));
    cpSpaceAddBody(space, ball);
    cpBody* partner = cpSpaceAddBody(space, cpBodyNew(2, 2));
    cpBodySetPosition(partner, cpv(30, 50));
    cpConstraint* pin = cpSpaceAddConstraint(space, cpPinJointNew(partner, ball, cpvzero, cpvzero));
    // Half a second of falling takes the ball from 50 to about 37.5, still clear of the ground
    // with its radius of 10.
    for (int i = 0; i < 30; ++i) cpSpaceStep(space, 1.0 / 60);
    const cpVect leftAt = cpBodyGetPosition(ball);
    cpSpaceRemoveBody(space, ball);
    cpSpaceRemoveBody(space, partner);
    // A further second would bring a member ball down to the ground, so an unchanged height shows
    // that it has really left. The joint may still act on its velocity, but a step advances the
    // positions of members alone.
    for (int i = 0; i < 60; ++i) cpSpaceStep(space, 1.0 / 60);
    EXPECT_EQ(cpBodyGetMass(ball), 1);
    // An exact comparison is right because nothing has written the position since it was read.
    EXPECT_EQ(cpBodyGetPosition(ball).y, leftAt.y);
    // Everything still in the space is removed before it is freed, and the joint and shapes are
    // freed before the bodies they refer to.
    cpSpaceRemoveConstraint(space, pin);
    cpSpaceRemoveShape(space, circle);
    cpSpaceRemoveShape(space, ground);
    cpConstraintFree(pin);
    cpShapeFree(circle);
    cpShapeFree(ground);
    cpBodyFree(ball);
    cpBodyFree(partner);
    cpSpaceFree(space);
}
