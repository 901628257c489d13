// What the bindings refuse because Debian's Chipmunk (built with its checks on) would abort, and the
// calls that keep the registry in step with Chipmunk (membership, holds, freeing).
#include <chipmunk/chipmunk_structs.h>

#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "js_bindings_chipmunk_manual.h"

namespace {

constexpr int32_t kMostHashCells = 1 << 22;

// As cpBodyGetType decides, without a call: the step's checks run over every body.
inline bool isDynamic(const cpBody* body) { return body->sleeping.idleTime != INFINITY && body->m != INFINITY; }

const char* unlocked(cpSpace* space) {
    return space && cpSpaceIsLocked(space) ? "the space is in a step, query or iteration: use a post-step callback"
                                           : nullptr;
}

// What makes a joint unsolvable: two bodies that do not move (both of infinite mass), or, for
// the rotary joints, two bodies that do not turn.
const char* unsolvable(cpConstraint* c) {
    cpBody* a = cpConstraintGetBodyA(c);
    cpBody* b = cpConstraintGetBodyB(c);
    if (!a || !b) return "a joint without its two bodies cannot be solved";
    if (a->m_inv == 0 && b->m_inv == 0) return "a joint between two bodies that do not move cannot be solved";
    const bool rotary = cpConstraintIsDampedRotarySpring(c) || cpConstraintIsGearJoint(c) ||
                        cpConstraintIsRatchetJoint(c) || cpConstraintIsRotaryLimitJoint(c) ||
                        cpConstraintIsSimpleMotor(c);
    if (rotary && a->i_inv == 0 && b->i_inv == 0) return "a rotary joint between two bodies that do not turn";
    return nullptr;
}

// A dynamic body outside the space of its shapes or joints: Chipmunk takes that order (shapes
// added before their body, a body removed before its shapes), solving the shapes and joints with
// the body's mass while never moving the body itself.
bool outsider(cpSpace* space, cpBody* body) {
    return body && cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC && cpBodyGetSpace(body) != space;
}

// Whether a shape or joint of `body` is in a space other than `except` (null: in any space) and,
// with `lockedOnly`, locked.
bool partsElsewhere(cpBody* body, cpSpace* except, bool lockedOnly = false) {
    struct Search {
        cpSpace* except;
        bool lockedOnly;
        bool found = false;
        void see(cpSpace* in) { found = found || (in && in != except && (!lockedOnly || cpSpaceIsLocked(in))); }
    } search{except, lockedOnly};
    cpBodyEachShape(
        body, [](cpBody*, cpShape* shape, void* data) { static_cast<Search*>(data)->see(cpShapeGetSpace(shape)); },
        &search);
    cpBodyEachConstraint(
        body, [](cpBody*, cpConstraint* c, void* data) { static_cast<Search*>(data)->see(cpConstraintGetSpace(c)); },
        &search);
    return search.found;
}

// Chipmunk's step walks a sleeping group through its joints and aborts on a jointed dynamic body
// in another group (or awake): a body sleeps with the group of every dynamic body it is jointed to.
const char* jointedAwake(cpBody* body, cpBody* group) {
    struct Search {
        cpBody* body;
        cpBody* root;
        bool found = false;
    } search{body, group ? group->sleeping.root : nullptr};
    cpBodyEachConstraint(
        body,
        [](cpBody*, cpConstraint* c, void* data) {
            auto* s = static_cast<Search*>(data);
            cpBody* other = cpConstraintGetBodyA(c) == s->body ? cpConstraintGetBodyB(c) : cpConstraintGetBodyA(c);
            if (other == s->body || cpBodyGetType(other) != CP_BODY_TYPE_DYNAMIC) return;
            if (!s->root || !cpBodyIsSleeping(other) || other->sleeping.root != s->root) s->found = true;
        },
        &search);
    return search.found ? "a body sleeps with the group of the dynamic bodies it is jointed to" : nullptr;
}

const char* freeable(void* ptr) {
    CPNative* n = cpjs::find(ptr);
    return n ? cpjs::whyNotFreeable(n) : "the native is gone";
}

// Chipmunk's step stops the program on a dynamic body without a positive mass and moment. The step
// refuses to start with one; inside a step (callbacks) nothing may take them away: from a body in
// the stepping space, nor from one outside it whose shapes or joints are in it.
bool inLockedSpace(cpBody* body) {
    if (!body) return false;
    cpSpace* space = cpBodyGetSpace(body);
    return (space && cpSpaceIsLocked(space)) || partsElsewhere(body, space, true);
}

}  // namespace

CPNative* cpjs_add_body(cpBody* body) { return cpjs::add(body, CPKind::Body); }

// ---------------------------------------------------------------------------------------------
// Checks

const char* cpjs_check_free_body(cpBody* body) { return freeable(body); }
const char* cpjs_check_free_shape(cpShape* shape) { return freeable(shape); }
const char* cpjs_check_free_constraint(cpConstraint* c) { return freeable(c); }
const char* cpjs_check_free_space(cpSpace* space) { return freeable(space); }

const char* cpjs_wakes(cpBody* a, cpBody* b) {
    for (cpBody* body : {a, b})
        if (body && cpBodyIsSleeping(body) && inLockedSpace(body))
            return "a sleeping body cannot wake inside a step: use a post-step callback";
    return nullptr;
}

const char* cpjs_check_activateStatic(cpBody* body, cpShape*) {
    if (cpBodyGetType(body) != CP_BODY_TYPE_STATIC) return "only a static body activates what touches it";
    return inLockedSpace(body) ? "bodies cannot wake inside a step: use a post-step callback" : nullptr;
}

const char* cpjs_check_bodyInit(cpBody* body, float, float) {
    CPNative* n = cpjs::find(body);
    if (!n || n->chipmunkOwned) return "the static body of a space cannot be initialised";
    if (!isDynamic(body)) return "only a dynamic body can be initialised";
    if (cpBodyGetSpace(body) || body->shapeList || body->constraintList || body->arbiterList)
        return "a body in a space (or with shapes or joints in one) cannot be initialised";
    return nullptr;
}

const char* cpjs_check_setMass(cpBody* body, float mass) {
    if (!isDynamic(body)) return "only a dynamic body has a mass to set";
    if (!(mass > 0) && inLockedSpace(body)) return "a body in a step keeps a positive mass";
    return cpjs_wakes(body);
}

const char* cpjs_check_setMoment(cpBody* body, float moment) {
    if (!(moment > 0) && isDynamic(body) && inLockedSpace(body)) return "a body in a step keeps a positive moment";
    return cpjs_wakes(body);
}

const char* cpjs_check_setType(cpBody* body, int32_t) {
    CPNative* n = cpjs::find(body);
    if (n && n->chipmunkOwned) return "the static body of a space keeps its type";
    if (const char* reason = unlocked(cpBodyGetSpace(body))) return reason;
    // Chipmunk moves a body's shapes between the indexes of the body's own space: shapes in another
    // space (or in one while the body is in none) would stay in the wrong index, or land in an index
    // they are not in, and be left there on removal.
    if (partsElsewhere(body, cpBodyGetSpace(body)))
        return cpBodyGetSpace(body) ? "a body keeps its type while its shapes or joints are in another space"
                                    : "a body outside a space keeps its type while its shapes or joints are in one";
    return nullptr;
}

static const char* sleepable(cpBody* body) {
    if (!isDynamic(body)) return "only a dynamic body can sleep";
    cpSpace* space = cpBodyGetSpace(body);
    if (!space) return "a body sleeps only in a space";
    if (!(cpSpaceGetSleepTimeThreshold(space) < INFINITY)) return "sleeping is not enabled on the space";
    if (const char* reason = unlocked(space)) return reason;
    if (cpBodyIsSleeping(body)) return "the body is already sleeping";
    return nullptr;
}

const char* cpjs_check_sleep(cpBody* body) {
    if (const char* reason = sleepable(body)) return reason;
    return jointedAwake(body, nullptr);
}

const char* cpjs_check_sleepWithGroup(cpBody* body, cpBody* group) {
    if (const char* reason = sleepable(body)) return reason;
    if (group && (!cpBodyIsSleeping(group) || cpBodyGetSpace(group) != cpBodyGetSpace(body)))
        return "the group must be a sleeping body of the same space";
    return jointedAwake(body, group);
}

const char* cpjs_check_updateVelocity(cpBody* body, cpVect, float, float) {
    if (isDynamic(body) && !(cpBodyGetMass(body) > 0 && cpBodyGetMoment(body) > 0))
        return "a body needs a positive mass and moment to move";
    return nullptr;
}

const char* cpjs_check_box(cpBody*, cpBB box, float) {
    return box.l <= box.r && box.b <= box.t ? nullptr : "the box is turned inside out";
}

const char* cpjs_check_polyVert(cpShape* poly, int32_t index) {
    return index >= 0 && index < cpPolyShapeGetCount(poly) ? nullptr : "the vertex index is out of range";
}

const char* cpjs_check_shapeHasBody(cpShape* shape) {
    return cpShapeGetBody(shape) ? nullptr : "the shape has no body";
}

const char* cpjs_check_shapeMass(cpShape* shape, float) {
    if (const char* reason = cpjs_check_shapeHasBody(shape)) return reason;
    return inLockedSpace(cpShapeGetBody(shape)) ? "a shape's mass cannot change during a step: use a post-step callback"
                                                : nullptr;
}

const char* cpjs_check_setBody(cpShape* shape, cpBody*) {
    return cpShapeGetSpace(shape) ? "a shape in a space keeps its body: remove it first" : nullptr;
}

const char* cpjs_check_addBody(cpSpace* space, cpBody* body) {
    if (const char* reason = unlocked(space)) return reason;
    if (cpBodyGetSpace(body)) return "the body is in a space already";
    // Each space threads its contacts and joints through the bodies it steps: a dynamic body
    // stepped by one space with shapes or joints in another mixes the two graphs.
    if (cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC && partsElsewhere(body, space))
        return "the body's shapes or joints are in another space";
    return nullptr;
}

const char* cpjs_check_addShape(cpSpace* space, cpShape* shape) {
    if (const char* reason = unlocked(space)) return reason;
    if (cpShapeGetSpace(shape)) return "the shape is in a space already";
    cpBody* body = cpShapeGetBody(shape);
    if (!body) return "the shape has no body";
    if (cpBodyGetSpace(body) && cpBodyGetSpace(body) != space) return "the shape's body is in another space";
    return nullptr;
}

const char* cpjs_check_addConstraint(cpSpace* space, cpConstraint* c) {
    if (const char* reason = unlocked(space)) return reason;
    if (cpConstraintGetSpace(c)) return "the joint is in a space already";
    cpBody* a = cpConstraintGetBodyA(c);
    cpBody* b = cpConstraintGetBodyB(c);
    if (!a || !b) return "the joint has lost a body";
    if ((cpBodyGetSpace(a) && cpBodyGetSpace(a) != space) || (cpBodyGetSpace(b) && cpBodyGetSpace(b) != space))
        return "a body of the joint is in another space";
    return nullptr;
}

const char* cpjs_check_removeBody(cpSpace* space, cpBody* body) {
    if (const char* reason = unlocked(space)) return reason;
    if (body == cpSpaceGetStaticBody(space)) return "the static body of a space cannot be removed";
    if (!cpSpaceContainsBody(space, body)) return "the body is not in the space";
    return nullptr;
}

const char* cpjs_check_removeShape(cpSpace* space, cpShape* shape) {
    if (const char* reason = unlocked(space)) return reason;
    return cpSpaceContainsShape(space, shape) ? nullptr : "the shape is not in the space";
}

const char* cpjs_check_removeConstraint(cpSpace* space, cpConstraint* c) {
    if (const char* reason = unlocked(space)) return reason;
    return cpSpaceContainsConstraint(space, c) ? nullptr : "the joint is not in the space";
}

const char* cpjs_check_spaceInit(cpSpace* space) {
    if (const char* reason = unlocked(space)) return reason;
    CPNative* n = cpjs::find(space);
    if (n && n->holds > 0) return "the space is in use";
    if (space->dynamicBodies->num || space->staticBodies->num || space->constraints->num ||
        space->sleepingComponents->num || cpSpatialIndexCount(space->dynamicShapes) ||
        cpSpatialIndexCount(space->staticShapes))
        return "only an empty space can be initialised again";
    return nullptr;
}

const char* cpjs_check_reindexShape(cpSpace* space, cpShape* shape) {
    if (const char* reason = unlocked(space)) return reason;
    return cpjs_check_shapeHasBody(shape);
}

const char* cpjs_check_reindexBody(cpSpace* space, cpBody*) { return unlocked(space); }

const char* cpjs_check_unlocked(cpSpace* space) { return unlocked(space); }

// Dynamic bodies outside the space whose shapes or joints are in it. Their contacts and joints
// give them impulses through their masses (NaN without a positive mass and moment: Chipmunk
// aborts on the body's next setter), and where bodies sleep Chipmunk's contact graph takes them
// into components whose links only bodies of the space get cleared of: it aborts on those links
// once such a body touches or is jointed to a moving one.
static const char* outsiders(cpSpace* space) {
    struct Search {
        cpSpace* space;
        const char* reason = nullptr;
        void see(cpBody* body) {
            if (reason || !outsider(space, body)) return;
            if (cpSpaceGetSleepTimeThreshold(space) != INFINITY)
                reason =
                    "where bodies sleep, the space steps only with the dynamic bodies of its shapes and joints in it";
            else if (!(body->m > 0 && body->i > 0))
                reason = "a body outside the space, under its shapes or joints, has no positive mass and moment";
        }
    } search{space};
    // A body outside never sleeps, so its shapes are in the index of moving shapes.
    cpSpatialIndexEach(
        space->dynamicShapes,
        [](void* obj, void* data) { static_cast<Search*>(data)->see(cpShapeGetBody(static_cast<cpShape*>(obj))); },
        &search);
    cpArray* constraints = space->constraints;
    for (int i = 0; i < constraints->num && !search.reason; ++i) {
        auto* c = static_cast<cpConstraint*>(constraints->arr[i]);
        search.see(cpConstraintGetBodyA(c));
        search.see(cpConstraintGetBodyB(c));
    }
    return search.reason;
}

const char* cpjs_check_step(cpSpace* space, float) {
    if (const char* reason = unlocked(space)) return reason;
    constexpr const char* kMassless = "a body in the space has no positive mass and moment to move with";
    cpArray* bodies = space->dynamicBodies;
    for (int i = 0; i < bodies->num; ++i) {
        auto* body = static_cast<cpBody*>(bodies->arr[i]);
        if (!(body->m > 0 && body->i > 0) && isDynamic(body)) return kMassless;
    }
    // Sleeping bodies too: the step may wake them (a kinematic body jointed to one does).
    cpArray* sleeping = space->sleepingComponents;
    for (int i = 0; i < sleeping->num; ++i)
        for (auto* body = static_cast<cpBody*>(sleeping->arr[i]); body; body = body->sleeping.next)
            if (!(body->m > 0 && body->i > 0) && isDynamic(body)) return kMassless;
    cpArray* constraints = space->constraints;
    for (int i = 0; i < constraints->num; ++i)
        if (const char* reason = unsolvable(static_cast<cpConstraint*>(constraints->arr[i]))) return reason;
    return outsiders(space);
}

const char* cpjs_check_spatialHash(cpSpace* space, float dim, int32_t count) {
    if (const char* reason = unlocked(space)) return reason;
    if (!(dim > 0)) return "the cell size must be positive";
    if (count < 1 || count > kMostHashCells) return "the cell count is out of range";
    return nullptr;
}

const char* cpjs_check_contact(cpArbiter* arb, int32_t index) {
    return index >= 0 && index < cpArbiterGetCount(arb) ? nullptr : "the contact index is out of range";
}

// ---------------------------------------------------------------------------------------------
// Calls that keep the registry in step

void cpjs_free_body(cpBody* body) { cpjs::freeNative(cpjs::find(body)); }
void cpjs_free_shape(cpShape* shape) { cpjs::freeNative(cpjs::find(shape)); }
void cpjs_free_constraint(cpConstraint* c) { cpjs::freeNative(cpjs::find(c)); }
void cpjs_free_space(cpSpace* space) { cpjs::freeNative(cpjs::find(space)); }

cpBody* cpjs_bodyInit(cpBody* body, cpFloat mass, cpFloat moment) {
    cpBodyInit(body, mass, moment);
    if (CPNative* n = cpjs::find(body)) n->userData = nullptr;
    return body;
}

void cpjs_shapeSetBody(cpShape* shape, cpBody* body) {
    CPNative* n = cpjs::find(shape);
    cpBody* old = n ? n->heldA : nullptr;
    cpShapeSetBody(shape, body);
    cpjs::holdBody(body);
    cpjs::releaseBody(old);
    if (n) n->heldA = body;
}

cpShapeFilter cpjs_shapeFilterNew(cpShape* shape, uint32_t categories, uint32_t mask) {
    CPNative* n = cpjs::find(shape);
    return cpShapeFilterNew(static_cast<cpGroup>(static_cast<uint32_t>(n ? n->id : 0)), categories, mask);
}

cpBody* cpjs_spaceAddBody(cpSpace* space, cpBody* body) {
    cpSpaceAddBody(space, body);
    cpjs::memberAdded(cpjs::find(space), cpjs::find(body));
    return body;
}

cpShape* cpjs_spaceAddShape(cpSpace* space, cpShape* shape) {
    cpSpaceAddShape(space, shape);
    cpjs::memberAdded(cpjs::find(space), cpjs::find(shape));
    return shape;
}

cpConstraint* cpjs_spaceAddConstraint(cpSpace* space, cpConstraint* c) {
    cpSpaceAddConstraint(space, c);
    cpjs::memberAdded(cpjs::find(space), cpjs::find(c));
    return c;
}

// Removing a member calls separate callbacks (script) for its contacts: the space is held.
void cpjs_spaceRemoveBody(cpSpace* space, cpBody* body) {
    CPSpacePin pin(space);
    cpSpaceRemoveBody(space, body);
    cpjs::memberRemoved(cpjs::find(body));
}

void cpjs_spaceRemoveShape(cpSpace* space, cpShape* shape) {
    CPSpacePin pin(space);
    // Chipmunk runs pending post-step callbacks in the middle of a shape's removal (when it unlocks
    // after filtering the shape's contacts): one changing the space there finds the shape half
    // removed. They wait for the next step or query, as they would anyway.
    const cpBool skipping = space->skipPostStep;
    space->skipPostStep = cpTrue;
    cpSpaceRemoveShape(space, shape);
    space->skipPostStep = skipping;
    cpjs::memberRemoved(cpjs::find(shape));
}

void cpjs_spaceRemoveConstraint(cpSpace* space, cpConstraint* c) {
    CPSpacePin pin(space);
    cpSpaceRemoveConstraint(space, c);
    cpjs::memberRemoved(cpjs::find(c));
}

void cpjs_bodySetType(cpBody* body, cpBodyType type) {
    CPSpacePin pin(cpBodyGetSpace(body));
    // Chipmunk changes a sleeping body's type without waking it, leaving a static or kinematic
    // body at the root of a sleeping group (it aborts on that later): it wakes first.
    if (cpBodyIsSleeping(body)) cpBodyActivate(body);
    cpBodySetType(body, type);
}

cpSpace* cpjs_spaceInit(cpSpace* space) {
    // Chipmunk's initialiser expects fresh memory: the old space is destroyed and its static body
    // cleared first (the same handle then stands for an empty space).
    if (CPNative* n = cpjs::find(space)) cpjs::dropSpaceCallbacks(n);
    if (CPNative* sb = cpjs::find(cpSpaceGetStaticBody(space))) sb->userData = nullptr;
    cpSpaceDestroy(space);
    std::memset(static_cast<void*>(&space->_staticBody), 0, sizeof space->_staticBody);
    cpSpaceInit(space);
    cpjs::useWildcards(space);
    return space;
}

void cpjs_spaceStep(cpSpace* space, cpFloat dt) {
    CPSpacePin pin(space);
    cpSpaceStep(space, dt);
}

CPSpacePin::CPSpacePin(cpSpace* space) : _space(cpjs::find(space)) { cpjs::hold(_space); }
CPSpacePin::~CPSpacePin() { cpjs::release(_space); }
