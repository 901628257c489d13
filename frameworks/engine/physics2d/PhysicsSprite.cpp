/*
 * Keeps a sprite and a Chipmunk body at the same position and angle, with the body as the source.
 * The getters and the parent transform first copy the body's state into the node through
 * syncPhysicsTransform and then answer from the base class. The setters work the other way, moving
 * the body before they store the value in the node. Without a body, both act on the node alone.
 */
#include "physics2d/PhysicsSprite.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "2d/ActionCreate.h"
#include "base/Log.h"
#include "physics2d/PhysicsHolds.h"

namespace engine {
namespace extension {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Moving a sleeping body wakes it; inside a step (a collision callback) that breaks Chipmunk's
// contact graph and stops the program, so the body is left as it is.
bool cannotWake(cpBody* body) {
    cpSpace* space = cpBodyGetSpace(body);
    return cpBodyIsSleeping(body) && space && cpSpaceIsLocked(space);
}
}  // namespace

PhysicsSprite* PhysicsSprite::create() { ENGINE_CREATE_WITH(PhysicsSprite, init()) }
PhysicsSprite* PhysicsSprite::create(const std::string& filename) {
    ENGINE_CREATE_WITH(PhysicsSprite, initWithFile(filename))
}
PhysicsSprite* PhysicsSprite::create(const std::string& filename, const Rect& rect) {
    ENGINE_CREATE_WITH(PhysicsSprite, initWithFile(filename, rect))
}
PhysicsSprite* PhysicsSprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    ENGINE_CREATE_WITH(PhysicsSprite, initWithSpriteFrame(spriteFrame))
}
PhysicsSprite* PhysicsSprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    ENGINE_CREATE_WITH(PhysicsSprite, initWithSpriteFrameName(spriteFrameName))
}

PhysicsSprite::PhysicsSprite() = default;

PhysicsSprite::~PhysicsSprite() { releasePhysicsBody(_body); }

bool PhysicsSprite::isDirty() const { return true; }

void PhysicsSprite::setCPBody(cpBody* body) {
    if (body == _body) return;
    // Holding the new body before releasing the old one leaves no moment without a hold. The sync
    // afterwards makes the node take the new body's place at once.
    holdPhysicsBody(body);
    releasePhysicsBody(_body);
    _body = body;
    syncPhysicsTransform();
}

void PhysicsSprite::syncPhysicsTransform() const {
    if (!_body) return;
    // The node's own fields mirror the body, so that everything the node computes follows it.
    auto* self = const_cast<PhysicsSprite*>(this);
    const cpVect p = cpBodyGetPosition(_body);
    // The calls name Node explicitly to bypass this class's own setters, which would write the
    // value back into the body.
    self->Node::setPosition(Vec2(static_cast<float>(p.x), static_cast<float>(p.y)));
    // Chipmunk angles are counterclockwise radians, node rotation is clockwise degrees: an angle
    // of pi/2 becomes -90.
    if (!_ignoreBodyRotation) self->Node::setRotation(static_cast<float>(-cpBodyGetAngle(_body) * 180.0 / kPi));
}

const Vec2& PhysicsSprite::getPosition() const {
    syncPhysicsTransform();
    return Node::getPosition();
}

void PhysicsSprite::getPosition(float* x, float* y) const {
    syncPhysicsTransform();
    Node::getPosition(x, y);
}

// Both go through the overridden getPosition, so a single coordinate is synced as well.
float PhysicsSprite::getPositionX() const { return getPosition().x; }
float PhysicsSprite::getPositionY() const { return getPosition().y; }

void PhysicsSprite::setPosition(const Vec2& position) {
    if (_body) {
        // A refused position returns before the node is touched, so node and body still agree.
        if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
            log("PhysicsSprite::setPosition: a body cannot take a position that is not finite");
            return;
        }
        if (cannotWake(_body)) {
            log("PhysicsSprite::setPosition: a sleeping body cannot move inside a step");
            return;
        }
        cpBodySetPosition(_body, cpv(position.x, position.y));
        // Shapes of a static body are indexed where they were: index them again.
        cpSpace* space = cpBodyGetSpace(_body);
        // Shapes of moving bodies are indexed again by the next step, so only static ones need it
        // here. A locked space is skipped because Chipmunk does not allow reindexing during a
        // step.
        if (space && !cpSpaceIsLocked(space) && cpBodyGetType(_body) == CP_BODY_TYPE_STATIC)
            cpSpaceReindexShapesForBody(space, _body);
    }
    Node::setPosition(position);
}

float PhysicsSprite::getRotation() const {
    syncPhysicsTransform();
    return Node::getRotation();
}

void PhysicsSprite::setRotation(float degrees) {
    // When body rotation is ignored the angle goes to the node alone, and later syncs leave it
    // there.
    if (_body && !_ignoreBodyRotation) {
        if (!std::isfinite(degrees)) {
            log("PhysicsSprite::setRotation: a body cannot take an angle that is not finite");
            return;
        }
        if (cannotWake(_body)) {
            log("PhysicsSprite::setRotation: a sleeping body cannot turn inside a step");
            return;
        }
        // Reverses the conversion in syncPhysicsTransform: 90 degrees becomes about -1.571
        // radians.
        cpBodySetAngle(_body, -degrees * kPi / 180.0);
    }
    Node::setRotation(degrees);
}

const Mat4& PhysicsSprite::getNodeToParentTransform() const {
    // The sync has to come first, since the base class builds the matrix from the node's fields.
    syncPhysicsTransform();
    return Sprite::getNodeToParentTransform();
}

}  // namespace extension
}  // namespace engine
