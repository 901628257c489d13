/*
 * Turns the shapes and joints of a Chipmunk space into draw node primitives right before each
 * draw. drawSpace empties the node, walks the two shape indexes and then the constraint array, and
 * the helpers convert body-local points to world points and add the primitives. The node keeps a
 * hold on its space from setSpace until another space replaces it or the node is destroyed.
 */
#include "physics2d/PhysicsDebugNode.h"

#include <chipmunk/chipmunk_structs.h>

#include <vector>

#include "physics2d/PhysicsHolds.h"

namespace engine {
namespace extension {

namespace {

const Color4F kStaticColor(0.5f, 0.5f, 0.5f, 0.75f);
const Color4F kSleepingColor(0.3f, 0.3f, 0.6f, 0.75f);
const Color4F kDynamicColor(1.0f, 0.3f, 0.3f, 0.75f);
const Color4F kBorderColor(1.0f, 1.0f, 1.0f, 1.0f);
const Color4F kJointColor(0.3f, 0.9f, 0.3f, 1.0f);

Vec2 toVec2(cpVect v) { return Vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

// Static is tested first; an awake kinematic body falls through to the dynamic colour.
Color4F colorOf(cpBody* body) {
    if (cpBodyGetType(body) == CP_BODY_TYPE_STATIC) return kStaticColor;
    if (cpBodyIsSleeping(body)) return kSleepingColor;
    return kDynamicColor;
}

// Has the callback form cpSpatialIndexEach expects, hence the void pointers: the indexed shape,
// then the node passed as user data.
void drawShape(void* shapePtr, void* nodePtr) {
    auto* shape = static_cast<cpShape*>(shapePtr);
    auto* node = static_cast<PhysicsDebugNode*>(nodePtr);
    cpBody* body = cpShapeGetBody(shape);
    if (!body) return;
    const Color4F color = colorOf(body);
    if (shape->klass->type == CP_CIRCLE_SHAPE) {
        node->drawDot(toVec2(cpBodyLocalToWorld(body, cpCircleShapeGetOffset(shape))),
                      static_cast<float>(cpCircleShapeGetRadius(shape)), color);
    } else if (shape->klass->type == CP_SEGMENT_SHAPE) {
        // One unit is added to the radius so that a segment of radius 0 is still drawn with a
        // visible width.
        node->drawSegment(toVec2(cpBodyLocalToWorld(body, cpSegmentShapeGetA(shape))),
                          toVec2(cpBodyLocalToWorld(body, cpSegmentShapeGetB(shape))),
                          static_cast<float>(cpSegmentShapeGetRadius(shape)) + 1.0f, color);
    } else if (shape->klass->type == CP_POLY_SHAPE) {
        const int count = cpPolyShapeGetCount(shape);
        std::vector<Vec2> verts;
        verts.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) verts.push_back(toVec2(cpBodyLocalToWorld(body, cpPolyShapeGetVert(shape, i))));
        node->drawPolygon(verts.data(), count, color, 1.0f, kBorderColor);
    }
}

// Anchors are stored relative to their own body, so each goes through the transform of the body it
// belongs to. A pivot is marked at body A's anchor alone, and both ends of a groove lie on body A.
// Other kinds, such as motors, match no branch and draw nothing.
void drawConstraint(PhysicsDebugNode* node, cpConstraint* c) {
    cpBody* a = cpConstraintGetBodyA(c);
    cpBody* b = cpConstraintGetBodyB(c);
    if (!a || !b) return;
    if (cpConstraintIsPinJoint(c)) {
        node->drawSegment(toVec2(cpBodyLocalToWorld(a, cpPinJointGetAnchorA(c))),
                          toVec2(cpBodyLocalToWorld(b, cpPinJointGetAnchorB(c))), 1.0f, kJointColor);
    } else if (cpConstraintIsSlideJoint(c)) {
        node->drawSegment(toVec2(cpBodyLocalToWorld(a, cpSlideJointGetAnchorA(c))),
                          toVec2(cpBodyLocalToWorld(b, cpSlideJointGetAnchorB(c))), 1.0f, kJointColor);
    } else if (cpConstraintIsPivotJoint(c)) {
        node->drawDot(toVec2(cpBodyLocalToWorld(a, cpPivotJointGetAnchorA(c))), 3.0f, kJointColor);
    } else if (cpConstraintIsGrooveJoint(c)) {
        node->drawSegment(toVec2(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveA(c))),
                          toVec2(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveB(c))), 1.0f, kJointColor);
    } else if (cpConstraintIsDampedSpring(c)) {
        node->drawSegment(toVec2(cpBodyLocalToWorld(a, cpDampedSpringGetAnchorA(c))),
                          toVec2(cpBodyLocalToWorld(b, cpDampedSpringGetAnchorB(c))), 1.0f, kJointColor);
    }
}

}  // namespace

PhysicsDebugNode* PhysicsDebugNode::create(cpSpace* space) {
    auto* node = new PhysicsDebugNode();
    node->setSpace(space);
    node->autorelease();
    return node;
}

PhysicsDebugNode::PhysicsDebugNode() = default;

PhysicsDebugNode::~PhysicsDebugNode() { releasePhysicsSpace(_space); }

// The new space is held before the old one is released. Setting the same space again returns
// early, so the node has one hold at most and the destructor's single release balances it.
void PhysicsDebugNode::setSpace(cpSpace* space) {
    if (space == _space) return;
    holdPhysicsSpace(space);
    releasePhysicsSpace(_space);
    _space = space;
}

void PhysicsDebugNode::drawSpace() {
    // Clearing comes before the lock test, so a null or locked space leaves the node empty instead
    // of showing old primitives.
    clear();
    // A space in the middle of a step or query is not read; no Chipmunk iteration is used, so no
    // pending post-step callback runs from a draw.
    if (!_space || cpSpaceIsLocked(_space)) return;
    // Chipmunk moves the shapes of sleeping bodies into the static index, which is why the colour
    // is taken from the body and not from the index.
    cpSpatialIndexEach(_space->staticShapes, drawShape, this);
    cpSpatialIndexEach(_space->dynamicShapes, drawShape, this);
    cpArray* constraints = _space->constraints;
    for (int i = 0; i < constraints->num; ++i) drawConstraint(this, static_cast<cpConstraint*>(constraints->arr[i]));
}

void PhysicsDebugNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The primitives must be rebuilt before the base class draws them, or the picture would lag
    // behind the space.
    drawSpace();
    DrawNode::draw(renderer, transform, flags);
}

}  // namespace extension
}  // namespace engine
