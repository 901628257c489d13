/*
 * Implements two actions that lean on another object: Speed passes scaled time on to an inner
 * action, and Follow moves its target against the motion of a followed node. Both retain that
 * object when it is set and release it in the destructor. Speed asks the inner action whether it
 * is done and keeps no progress of its own. Follow works out its limits once at init, from the
 * window size and the world rectangle, and each step derives the position afresh.
 */
#include "2d/FiniteTimeAction.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/ActionInterval.h"
#include "2d/Director.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace engine {

// ---- Speed ----

Speed* Speed::create(ActionInterval* action, float speed) { ENGINE_CREATE_WITH(Speed, initWithAction(action, speed)) }

Speed::~Speed() {
    if (_innerAction) _innerAction->release();
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed::initWithAction: the action is null");
        return false;
    }
    // Checked here as well as in setInnerAction, which returns nothing: without it init would
    // report success with no inner action.
    if (action->contains(this)) {
        log("Speed::initWithAction: the action would contain itself");
        return false;
    }
    setInnerAction(action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    if (action == _innerAction) return;
    if (action && action->contains(this)) {
        log("Speed::setInnerAction: the action would contain itself; the inner action is kept");
        return;
    }
    // Retain comes before release because the old inner action may hold the last reference to the
    // new one. Null is accepted and leaves the Speed empty, which isDone reports as finished.
    if (action) action->retain();
    if (_innerAction) _innerAction->release();
    _innerAction = action;
}

Speed* Speed::clone() const {
    ActionInterval* inner = _innerAction ? _innerAction->clone() : nullptr;
    return inner ? create(inner, _speed) : nullptr;
}

Speed* Speed::reverse() const {
    ActionInterval* inner = _innerAction ? _innerAction->reverse() : nullptr;
    return inner ? create(inner, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    if (!target || !_innerAction) {
        log("Speed::startWithTarget: no target or no inner action");
        return;
    }
    Action::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Speed::stop() {
    if (_innerAction) _innerAction->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2 a dt of 0.1 reaches the inner action as 0.2; at speed 0 it gets no time at all.
    if (_innerAction) _innerAction->step(dt * _speed);
}

bool Speed::contains(const Action* action) const {
    return action == this || (_innerAction && _innerAction->contains(action));
}

bool Speed::isDone() const { return !_innerAction || _innerAction->isDone(); }

// ---- Follow ----

Follow* Follow::create(Node* followedNode, const Rect& rect) {
    ENGINE_CREATE_WITH(Follow, initWithTargetAndOffset(followedNode, 0.0f, 0.0f, rect))
}

Follow* Follow::createWithOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect) {
    ENGINE_CREATE_WITH(Follow, initWithTargetAndOffset(followedNode, xOffset, yOffset, rect))
}

Follow::~Follow() {
    if (_followedNode) _followedNode->release();
}

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    return initWithTargetAndOffset(followedNode, 0.0f, 0.0f, rect);
}

bool Follow::initWithTargetAndOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect) {
    // Without a followed node the action does nothing and is done at its first step.
    if (followedNode) followedNode->retain();
    // The new node is already retained, so initialising again with the same node cannot drop its
    // last reference.
    if (_followedNode) _followedNode->release();
    _followedNode = followedNode;
    _worldRect = rect;
    _boundarySet = !(rect.size.width == 0 && rect.size.height == 0 && rect.origin.x == 0 && rect.origin.y == 0);
    _boundaryFullyCovered = false;
    Size winSize = Director::getInstance()->getWinSize();
    _fullScreenSize = Vec2(winSize.width, winSize.height);
    _halfScreenSize = _fullScreenSize * 0.5f;
    _offsetX = xOffset;
    _offsetY = yOffset;
    _halfScreenSize.x += _offsetX;
    _halfScreenSize.y += _offsetY;
    if (_boundarySet) {
        // The limits are target positions, not world edges. In a 480 wide window a world from x 0
        // to 960 gives left -480 and right 0, so a followed x of 900 without offset wants 240 -
        // 900 = -660 and is held at -480.
        _leftBoundary = -((rect.origin.x + rect.size.width) - _fullScreenSize.x);
        _rightBoundary = -rect.origin.x;
        _topBoundary = -rect.origin.y;
        _bottomBoundary = -((rect.origin.y + rect.size.height) - _fullScreenSize.y);
        // A world smaller than the window turns the range inside out, so both ends become the
        // middle: width 400 at x 0 in a 480 window gives left 80 and right 0, hence 40.
        if (_rightBoundary < _leftBoundary) _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2;
        if (_topBoundary < _bottomBoundary) _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2;
        if (_topBoundary == _bottomBoundary && _leftBoundary == _rightBoundary) _boundaryFullyCovered = true;
    }
    return true;
}

// Passes the offsets rather than _halfScreenSize, since init adds them to the half size again.
Follow* Follow::clone() const { return createWithOffset(_followedNode, _offsetX, _offsetY, _worldRect); }

Follow* Follow::reverse() const { return clone(); }

void Follow::step(float) {
    if (!_target || !_followedNode) return;
    if (_boundarySet) {
        if (_boundaryFullyCovered) return;
        Vec2 temp = _halfScreenSize - _followedNode->getPosition();
        _target->setPosition(std::min(std::max(temp.x, _leftBoundary), _rightBoundary),
                             std::min(std::max(temp.y, _bottomBoundary), _topBoundary));
    } else {
        _target->setPosition(_halfScreenSize - _followedNode->getPosition());
    }
}

bool Follow::isDone() const { return !_followedNode || !_followedNode->isRunning(); }

void Follow::stop() { Action::stop(); }

}  // namespace engine
