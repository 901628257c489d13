/*
 * Scrolls content by moving one inner container under a clipped view; added children go into that
 * container. Its anchor is the lower left corner, so y runs from minContainerY, showing the top of
 * the content, up to 0, showing the bottom, and x from 0 at the left down to minContainerX.
 * Touches on the view or its children share the press, move and release logic, and a release may
 * start a bounce or inertia, which update advances frame by frame. These moves pass through
 * moveInnerContainer, which limits them when bounce is off, places the scroll bars and reports
 * events.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace ui {

namespace {
// Share of a drag that takes effect past the edge: a finger moving 10 points moves the content 5.
constexpr float kOutOfBoundaryBreakingFactor = 0.5f;
constexpr float kBounceBackDuration = 0.5f;
constexpr float kInertiaFriction = 4.0f;   // per second: the velocity falls by e^-4 each second
constexpr float kInertiaMinSpeed = 10.0f;  // points per second; below it the view is at rest
// Five times the normal friction, so that a throw past the edge dies quickly and the bounce can
// bring the view back.
constexpr float kInertiaOutOfBoundaryFriction = 20.0f;
constexpr size_t kTouchMovesKept = 5;
// Indices into _edgeReached.
enum Edge { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

// Maps 0 to 0 and 1 to exactly 1, so an attenuated scroll ends on its destination. It starts fast
// and slows down: at half the time, 1 - 0.5^3 = 0.875 of the way is done.
float easeOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
}  // namespace

ScrollView* ScrollView::create() {
    auto* s = new ScrollView();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

std::string ScrollView::getDescription() const { return "<ScrollView | tag = " + std::to_string(_tag) + ">"; }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    // A second init would otherwise replace the container and lose the children in it.
    if (_innerContainer) return true;  // made by an earlier init
    _innerContainer = Layout::create();
    _innerContainer->setAnchorPoint(Vec2::ZERO);
    _innerContainer->setPropagateTouchEvents(true);
    // A protected child stays apart from the ordinary children, which the overrides below redirect
    // into it. It lies at depth 1, below the scroll bars at depth 2.
    addProtectedChild(_innerContainer, 1, -1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    initScrollBar();
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // The frame update drives timed scrolls, inertia, the fading of the bars and the clock that
    // touches are timed with.
    scheduleUpdate();
}

void ScrollView::onExit() {
    // Leaving the scene ends any scrolling quietly: listeners hear nothing from a view on its way out.
    _autoScrolling = false;
    _inertiaScrolling = false;
    Layout::onExit();
}

void ScrollView::setLayoutType(Type type) {
    if (!isValidEnum(type, 0, 3)) {
        log("ScrollView::setLayoutType: unknown type %d refused", static_cast<int>(type));
        return;
    }
    // The inner container is what gets laid out.
    if (_innerContainer) _innerContainer->setLayoutType(type);
    Layout::setLayoutType(type);
}

// This and the next method point the layout code at the container, so children are arranged over
// the whole scrollable area instead of the visible part.
Size ScrollView::getLayoutContentSize() const { return _innerContainer->getContentSize(); }

Vector<Node*>& ScrollView::getLayoutElements() { return _innerContainer->getChildren(); }

Vector<Node*>& ScrollView::getScrollChildren() { return _innerContainer->getChildren(); }

// ---- children ------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    // The qualified call stays in this class even when a subclass overrides the longer form. A
    // null child gets depth 0 and tag -1, so it is not dereferenced here.
    ScrollView::addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1);
}
void ScrollView::addChild(Node* child, int z) { ScrollView::addChild(child, z, child ? child->getTag() : -1); }
void ScrollView::addChild(Node* child, int z, int tag) {
    _innerContainer->addChild(child, z, tag);
    // The child went to the container, so this view has to be told that its layout is out of date.
    _doLayoutDirty = true;
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    _innerContainer->addChild(child, z, name);
    _doLayoutDirty = true;
}
void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    _innerContainer->removeChild(child, cleanup);
    _doLayoutDirty = true;
}
Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }

// ---- geometry ------------------------------------------------------------------------------

void ScrollView::setDirection(Direction dir) {
    if (!isValidEnum(dir, 0, 3)) {
        log("ScrollView::setDirection: unknown direction %d refused", static_cast<int>(dir));
        return;
    }
    _direction = dir;
    // The bars are made anew for the direction, with default width, colour and opacity, so the
    // direction is to be set before the bars are styled.
    if (_innerContainer) initScrollBar();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!_innerContainer) return;  // still initialising
    const Size inner = _innerContainer->getContentSize();
    // Passing the current size again makes the container at least as large as the new view and
    // brings its position back into the range, which depends on both sizes.
    setInnerContainerSize(inner);
    if (_verticalScrollBar) _verticalScrollBar->onScrolled(getHowMuchOutOfBoundary());
    if (_horizontalScrollBar) _horizontalScrollBar->onScrolled(getHowMuchOutOfBoundary());
}

// Makes the container at least as large as the view, so that the range of positions is not empty.
// With a view height of 100 and a container of 300 at y = -200, the top edge is at 100; growing to
// 500 moves y to -400, and the same top part stays visible.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size old = _innerContainer->getContentSize();
    const Size fit(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    // The content keeps its top edge where it was.
    const float top = _innerContainer->getPositionY() + old.height;
    _innerContainer->setContentSize(fit);
    Vec2 pos = _innerContainer->getPosition();
    // A container that had no height has no top edge to keep, so its top is put at the top of the
    // view. The new size is set before this, because clampToRange reads it.
    pos.y = (old.height > 0 ? top : _contentSize.height) - fit.height;
    setInnerContainerPosition(clampToRange(pos));
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

// Takes the position as it is, without limiting it, because a bouncing view must be able to leave
// the range. An unchanged position returns early, so listeners hear of real moves only.
void ScrollView::setInnerContainerPosition(const Vec2& pos) {
    if (pos == _innerContainer->getPosition()) return;
    _innerContainer->setPosition(pos);
    _outOfBoundaryAmountDirty = true;
    dispatchEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

// Smallest x, at which the right edge of the content meets that of the view: 100 - 300 = -200 for
// a view of 100 and content of 300. Content that fits gives 0, so there is nowhere to scroll.
float ScrollView::minContainerX() const {
    return std::min(0.0f, _contentSize.width - _innerContainer->getContentSize().width);
}
// Smallest y, at which the top of the content is shown.
float ScrollView::minContainerY() const {
    return std::min(0.0f, _contentSize.height - _innerContainer->getContentSize().height);
}

Vec2 ScrollView::clampToRange(const Vec2& pos) const {
    return Vec2(std::min(0.0f, std::max(minContainerX(), pos.x)), std::min(0.0f, std::max(minContainerY(), pos.y)));
}

// Returns the correction that leads back into the range, not the overshoot itself: at y = -230
// with a minimum of -200 it is +30. Positive y means past the top, negative y past the bottom;
// negative x means past the left, positive x past the right. addition lets a move be tested before
// it is made.
Vec2 ScrollView::getHowMuchOutOfBoundary(const Vec2& addition) const {
    const Vec2 pos = _innerContainer->getPosition() + addition;
    return clampToRange(pos) - pos;
}

bool ScrollView::isOutOfBoundary() const {
    // Comparing with exact zero works because clampToRange returns a position inside the range
    // unchanged, and subtracting it from itself leaves no rounding error.
    const Vec2 out = getHowMuchOutOfBoundary();
    return out.x != 0.0f || out.y != 0.0f;
}

// Drops the axis the view does not scroll along. Direction NONE gives zero, so drags and timed
// scrolls then move nothing.
Vec2 ScrollView::flattenVectorByDirection(const Vec2& v) const {
    switch (_direction) {
    case Direction::VERTICAL:
        return Vec2(0.0f, v.y);
    case Direction::HORIZONTAL:
        return Vec2(v.x, 0.0f);
    case Direction::BOTH:
        return v;
    default:
        return Vec2::ZERO;
    }
}

void ScrollView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
    Vec2 target = _innerContainer->getPosition() + deltaMove;
    if (!_bounceEnabled) target = clampToRange(target);
    // Measured after the limit and before the position is set. A push against an edge without
    // bounce therefore counts as no movement and sends no scrolling event.
    const Vec2 moved = target - _innerContainer->getPosition();
    setInnerContainerPosition(target);
    updateScrollBar(getHowMuchOutOfBoundary());
    processScrollEvents(moved);
    if (canStartBounceBack) startBounceBackIfNeeded();
}

void ScrollView::scrollChildren(const Vec2& deltaMove) {
    Vec2 real = flattenVectorByDirection(deltaMove);
    // Past the range a drag moves the content less.
    if (_bounceEnabled) {
        // Tested per axis on the position before the move, so the step that crosses the edge still
        // counts in full and the next one is halved.
        const Vec2 out = getHowMuchOutOfBoundary();
        if (out.x != 0.0f) real.x *= kOutOfBoundaryBreakingFactor;
        if (out.y != 0.0f) real.y *= kOutOfBoundaryBreakingFactor;
    }
    moveInnerContainer(real, false);
}

void ScrollView::processScrollEvents(const Vec2& delta) {
    // Without movement the edge flags stay as they are too.
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    dispatchEvent(EventType::SCROLLING);
    const Vec2 pos = _innerContainer->getPosition();
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    // Each edge reached says so once, until the view leaves it again.
    auto edge = [this](int which, bool reached, EventType event) {
        if (reached && !_edgeReached[which]) dispatchEvent(event);
        _edgeReached[which] = reached;
    };
    if (vertical) {
        // Using <= and >= counts a view pulled past an edge as having reached it. When the content
        // fits, the minimum is 0 and both edges of the axis are reached together.
        edge(kTop, pos.y <= minContainerY(), EventType::SCROLL_TO_TOP);
        edge(kBottom, pos.y >= 0.0f, EventType::SCROLL_TO_BOTTOM);
    }
    if (horizontal) {
        edge(kLeft, pos.x >= 0.0f, EventType::SCROLL_TO_LEFT);
        edge(kRight, pos.x <= minContainerX(), EventType::SCROLL_TO_RIGHT);
    }
}

void ScrollView::dispatchEvent(EventType event) {
    if (!_eventCallback && !_ccEventCallback) return;
    // Holds a reference over both calls, because the first listener may drop the last outside one,
    // for example by removing the view from its parent.
    retain();
    if (_eventCallback) _eventCallback(this, event);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(event));
    release();
}

// ---- automatic scrolls ---------------------------------------------------------------------

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated) {
    startAutoScroll(destination - _innerContainer->getPosition(), timeInSec, attenuated);
}

// Starts a timed scroll by deltaMove, replacing inertia or an earlier timed scroll. The movement
// itself happens in processAutoScrolling, one step per update.
void ScrollView::startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated) {
    _inertiaScrolling = false;
    const Vec2 adjusted = flattenVectorByDirection(deltaMove);
    // Written as a negation so that a NaN time also lands here. It keeps zero out of the division
    // in processAutoScrolling, and the jump methods rely on it by passing 0.
    if (!(timeInSec > 0.0f)) {
        // No time: there at once.
        _autoScrolling = false;
        moveInnerContainer(adjusted, false);
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
        return;
    }
    _autoScrolling = true;
    _autoScrollTargetDelta = adjusted;
    _autoScrollAttenuate = attenuated;
    // Each step is computed from this fixed start and the elapsed time, so rounding errors do not
    // add up over the frames.
    _autoScrollStartPosition = _innerContainer->getPosition();
    _autoScrollTotalTime = timeInSec;
    _autoScrollAccumulatedTime = 0.0f;
    _autoScrollCurrentlyOutOfBoundary = isOutOfBoundary();
    for (bool& f : _bounceBackFired) f = false;
}

// Starts the way back to the edge and returns true if one was needed. Callers treat false as the
// view being at rest, or go on to inertia.
bool ScrollView::startBounceBackIfNeeded() {
    if (!_bounceEnabled) return false;
    const Vec2 out = getHowMuchOutOfBoundary();
    if (out.x == 0.0f && out.y == 0.0f) return false;
    // The correction is itself the distance to travel, so the scroll ends exactly on the edge.
    // Outside on both axes, the view returns diagonally and two bounce events follow.
    startAutoScroll(out, kBounceBackDuration, true);
    // Tell which edge it comes back from.
    if (out.y > 0.0f) dispatchEvent(EventType::BOUNCE_TOP);
    if (out.y < 0.0f) dispatchEvent(EventType::BOUNCE_BOTTOM);
    if (out.x < 0.0f) dispatchEvent(EventType::BOUNCE_LEFT);
    if (out.x > 0.0f) dispatchEvent(EventType::BOUNCE_RIGHT);
    return true;
}

void ScrollView::processAutoScrolling(float dt) {
    _autoScrollAccumulatedTime += dt;
    float t = std::min(1.0f, _autoScrollAccumulatedTime / _autoScrollTotalTime);
    if (_autoScrollAttenuate) t = easeOutCubic(t);
    const Vec2 target = _autoScrollStartPosition + _autoScrollTargetDelta * t;
    // Taken from the present position, so a move made by other code since the last frame is
    // absorbed and the scroll still arrives at its target.
    const Vec2 delta = target - _innerContainer->getPosition();
    const bool done = _autoScrollAccumulatedTime >= _autoScrollTotalTime;
    moveInnerContainer(delta, false);
    if (done) {
        // Cleared before the listeners and the hook run, so that either can start the next scroll.
        // The test below then sees the flag set again and neither bounces nor reports a stop.
        _autoScrolling = false;
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
        if (!_autoScrolling && !startBounceBackIfNeeded()) onScrollStopped();
    }
}

void ScrollView::processInertiaScrolling(float dt) {
    const bool out = isOutOfBoundary();
    const float friction = out ? kInertiaOutOfBoundaryFriction : kInertiaFriction;
    // The exponential makes the slowdown independent of the frame rate: two steps of 0.05 s and
    // one of 0.1 s both leave e^-0.4, about 67 percent, of the speed inside the range.
    _inertiaVelocity = _inertiaVelocity * std::exp(-friction * dt);
    const Vec2 delta = _inertiaVelocity * dt;
    if (!_bounceEnabled) {
        // Without bounce the view stops at the edge it runs into.
        const Vec2 before = _innerContainer->getPosition();
        moveInnerContainer(delta, false);
        const Vec2 moved = _innerContainer->getPosition() - before;
        // A move shorter than asked for means that clampToRange cut it, so the speed on that axis
        // is dropped while the other axis glides on. The tolerance allows for rounding.
        if (std::fabs(moved.x - delta.x) > 1e-3f) _inertiaVelocity.x = 0.0f;
        if (std::fabs(moved.y - delta.y) > 1e-3f) _inertiaVelocity.y = 0.0f;
    } else {
        moveInnerContainer(delta, false);
    }
    // The exponential would approach zero without reaching it, so a minimum speed ends the glide.
    // From 1000 points per second that takes about 1.15 s inside the range.
    if (_inertiaVelocity.length() < kInertiaMinSpeed) {
        _inertiaScrolling = false;
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        if (!startBounceBackIfNeeded()) onScrollStopped();
    }
}

void ScrollView::update(float dt) {
    Layout::update(dt);
    // Time for touches is counted in frame steps, so two moves between the same two updates are
    // zero seconds apart.
    _clock += dt;
    if (_autoScrolling)
        processAutoScrolling(dt);
    else if (_inertiaScrolling)
        processInertiaScrolling(dt);
    // The bars are updated from here because a bar with an owner does not schedule itself.
    if (_verticalScrollBar) _verticalScrollBar->update(dt);
    if (_horizontalScrollBar) _horizontalScrollBar->update(dt);
}

// Ends a drag in progress as if the finger had been lifted, but without inertia. Without a drag it
// does nothing.
void ScrollView::stopScroll() {
    if (_scrolling) {
        _scrolling = false;
        _bePressed = false;
        startBounceBackIfNeeded();
        dispatchEvent(EventType::SCROLLING_ENDED);
    }
}

// Halts a timed scroll or inertia where it stands, without a bounce and without calling
// onScrollStopped.
void ScrollView::stopAutoScroll() {
    if (_autoScrolling || _inertiaScrolling) {
        _autoScrolling = false;
        _inertiaScrolling = false;
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
    }
}

void ScrollView::stopOverallScroll() {
    stopScroll();
    stopAutoScroll();
}

// ---- edges and percentages -----------------------------------------------------------------

void ScrollView::scrollToBottom(float t, bool a) {
    // The other axis is given its present position, so its distance is zero and it stays where it
    // is.
    startAutoScrollToDestination(Vec2(_innerContainer->getPositionX(), 0.0f), t, a);
}
void ScrollView::scrollToTop(float t, bool a) {
    startAutoScrollToDestination(Vec2(_innerContainer->getPositionX(), minContainerY()), t, a);
}
void ScrollView::scrollToLeft(float t, bool a) {
    startAutoScrollToDestination(Vec2(0.0f, _innerContainer->getPositionY()), t, a);
}
void ScrollView::scrollToRight(float t, bool a) {
    startAutoScrollToDestination(Vec2(minContainerX(), _innerContainer->getPositionY()), t, a);
}
void ScrollView::scrollToTopLeft(float t, bool a) { startAutoScrollToDestination(Vec2(0.0f, minContainerY()), t, a); }
void ScrollView::scrollToTopRight(float t, bool a) {
    startAutoScrollToDestination(Vec2(minContainerX(), minContainerY()), t, a);
}
void ScrollView::scrollToBottomLeft(float t, bool a) { startAutoScrollToDestination(Vec2(0.0f, 0.0f), t, a); }
void ScrollView::scrollToBottomRight(float t, bool a) {
    startAutoScrollToDestination(Vec2(minContainerX(), 0.0f), t, a);
}

// Counts 0 as the top and 100 as the bottom, hence the reversal: with a minimum of -200, 25
// percent gives y = -150. Values outside 0 to 100 are limited.
void ScrollView::scrollToPercentVertical(float percent, float t, bool a) {
    const float p = std::min(100.0f, std::max(0.0f, percent)) / 100.0f;
    startAutoScrollToDestination(Vec2(_innerContainer->getPositionX(), minContainerY() * (1.0f - p)), t, a);
}
void ScrollView::scrollToPercentHorizontal(float percent, float t, bool a) {
    const float p = std::min(100.0f, std::max(0.0f, percent)) / 100.0f;
    // No reversal here, since x = 0 is already the start: with a minimum of -200, 25 percent gives
    // x = -50.
    startAutoScrollToDestination(Vec2(minContainerX() * p, _innerContainer->getPositionY()), t, a);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float t, bool a) {
    const float px = std::min(100.0f, std::max(0.0f, percent.x)) / 100.0f;
    const float py = std::min(100.0f, std::max(0.0f, percent.y)) / 100.0f;
    startAutoScrollToDestination(Vec2(minContainerX() * px, minContainerY() * (1.0f - py)), t, a);
}

void ScrollView::jumpToBottom() { scrollToBottom(0.0f, false); }
void ScrollView::jumpToTop() { scrollToTop(0.0f, false); }
void ScrollView::jumpToLeft() { scrollToLeft(0.0f, false); }
void ScrollView::jumpToRight() { scrollToRight(0.0f, false); }
void ScrollView::jumpToTopLeft() { scrollToTopLeft(0.0f, false); }
void ScrollView::jumpToTopRight() { scrollToTopRight(0.0f, false); }
void ScrollView::jumpToBottomLeft() { scrollToBottomLeft(0.0f, false); }
void ScrollView::jumpToBottomRight() { scrollToBottomRight(0.0f, false); }
void ScrollView::jumpToPercentVertical(float p) { scrollToPercentVertical(p, 0.0f, false); }
void ScrollView::jumpToPercentHorizontal(float p) { scrollToPercentHorizontal(p, 0.0f, false); }
void ScrollView::jumpToPercentBothDirection(const Vec2& p) { scrollToPercentBothDirection(p, 0.0f, false); }

// Inverse of scrollToPercentVertical: y = -150 with a minimum of -200 gives 25. The result is not
// limited, so a view pulled to -230 reports -15.
float ScrollView::getScrolledPercentVertical() const {
    const float minY = minContainerY();
    // Content that fits has no range to divide by and counts as being at the start.
    if (minY == 0.0f) return 0.0f;
    return (1.0f - _innerContainer->getPositionY() / minY) * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float minX = minContainerX();
    if (minX == 0.0f) return 0.0f;
    return _innerContainer->getPositionX() / minX * 100.0f;
}

Vec2 ScrollView::getScrolledPercentBothDirection() const {
    return Vec2(getScrolledPercentHorizontal(), getScrolledPercentVertical());
}

// ---- touch ---------------------------------------------------------------------------------

void ScrollView::handlePressLogic(Touch* touch) {
    // A finger put down catches a moving view at once; no AUTOSCROLL_ENDED is sent for the scroll
    // it stops.
    _bePressed = true;
    _autoScrolling = false;
    _inertiaScrolling = false;
    _lastTouchPoint = convertToNodeSpace(touch->getLocation());
    _lastMoveTime = _clock;
    _touchTravelled = 0.0f;
    // Moves of an earlier touch must not add to the speed of this one.
    _touchMoves.clear();
    if (_verticalScrollBar) _verticalScrollBar->onTouchBegan();
    if (_horizontalScrollBar) _horizontalScrollBar->onTouchBegan();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const Vec2 delta = point - _lastTouchPoint;
    _lastTouchPoint = point;
    // A touch event without movement is not recorded, and _lastMoveTime stays as it was, so the
    // time the finger rests counts towards the next move or the release.
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    if (!_scrolling) {
        _scrolling = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    scrollChildren(delta);
    // Stores the finger's own movement, before any halving past the edge, with the time since the
    // previous move. The velocity is worked out from these pairs.
    _touchMoves.emplace_back(flattenVectorByDirection(delta), static_cast<float>(_clock - _lastMoveTime));
    if (_touchMoves.size() > kTouchMovesKept) _touchMoves.pop_front();
    _lastMoveTime = _clock;
}

Vec2 ScrollView::calculateTouchMoveVelocity() const {
    // The moves within the time threshold before the release; a touch that rested longer than
    // the threshold throws nothing.
    if (_touchMoves.empty() || _clock - _lastMoveTime > _touchTotalTimeThreshold) return Vec2::ZERO;
    Vec2 distance;
    float time = 0.0f;
    // Goes from the newest move back to the oldest, so that the last part of the drag decides the
    // throw, and stops before the threshold would be exceeded.
    for (auto it = _touchMoves.rbegin(); it != _touchMoves.rend(); ++it) {
        if (time + it->second > _touchTotalTimeThreshold) break;
        distance += it->first;
        time += it->second;
    }
    // The pause before the release lowers the speed: moves of 10 and 20 points taking 0.02 s each,
    // released 0.01 s later, give 30 / 0.05 = 600 points per second.
    time += static_cast<float>(_clock - _lastMoveTime);
    // Moves and release within a single frame leave no time to divide by, so they give no throw.
    if (time <= 0.0f) return Vec2::ZERO;
    return distance / time;
}

// Decides what follows a touch, in a fixed order: a scroll started by the onTouchReleased hook,
// then a bounce, then inertia, and otherwise rest. A cancelled touch takes the same way.
void ScrollView::handleReleaseLogic(Touch* touch) {
    _bePressed = false;
    const Vec2 velocity = calculateTouchMoveVelocity();
    if (_verticalScrollBar) _verticalScrollBar->onTouchEnded();
    if (_horizontalScrollBar) _horizontalScrollBar->onTouchEnded();
    const bool wasScrolling = _scrolling;
    // Cleared before the event, so a listener that calls stopScroll does not end the same drag a
    // second time.
    _scrolling = false;
    if (wasScrolling) dispatchEvent(EventType::SCROLLING_ENDED);
    onTouchReleased(velocity);
    if (_autoScrolling) return;  // the release started a scroll of its own (a page turn)
    if (startBounceBackIfNeeded()) return;
    if (_inertiaScrollEnabled && velocity.length() >= kInertiaMinSpeed) {
        _inertiaVelocity = velocity;
        _inertiaScrolling = true;
        return;
    }
    // A tap that moved nothing does not report a stop.
    if (wasScrolling) onScrollStopped();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    const bool pass = Layout::onTouchBegan(touch, event);
    // Layout's handler has just set the hit flag. A touch outside the view must not stop a running
    // scroll, so it ends here.
    if (!_hitted) return false;
    handlePressLogic(touch);
    return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch);
}

// Receives the touches of child widgets, so that a drag which starts on a child still scrolls the
// view. With touch disabled they are handed on to Layout instead; with direction NONE they end
// here.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!sender || !touch || !isValidEnum(event, 0, 3)) {
        log("ScrollView::interceptTouchEvent: a touch event needs a sender, a touch and a known type; refused");
        return;
    }
    if (!_touchEnabled) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    if (_direction == Direction::NONE) return;
    switch (event) {
    case TouchEventType::BEGAN:
        _touchBeganPosition = touch->getLocation();
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED: {
        _touchMovePosition = touch->getLocation();
        // Copied because handleMoveLogic overwrites the last point, and the difference is the
        // length of this step.
        const Vec2 before = _lastTouchPoint;
        handleMoveLogic(touch);
        // Adds up the path length and not the distance from the start, so moving 3 points right
        // and 3 back counts as 6.
        _touchTravelled += (_lastTouchPoint - before).length();
        // A child whose touch turned into a drag is no longer pressed: it will not click.
        if (_touchTravelled > _childFocusCancelOffset && sender != this) sender->setHighlighted(false);
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        _touchEndPosition = touch->getLocation();
        handleReleaseLogic(touch);
        break;
    }
}

// ---- scroll bars ---------------------------------------------------------------------------

void ScrollView::initScrollBar() {
    // Removing the old bars first lets this be called again after a change of direction or setting
    // without leaving two bars on one axis. With bars disabled, the removal is all that happens.
    removeScrollBar();
    if (!_scrollBarEnabled) return;
    if (_direction == Direction::VERTICAL || _direction == Direction::BOTH) {
        _verticalScrollBar = ScrollViewBar::create(this, Direction::VERTICAL);
        addProtectedChild(_verticalScrollBar, 2, -1);
    }
    if (_direction == Direction::HORIZONTAL || _direction == Direction::BOTH) {
        _horizontalScrollBar = ScrollViewBar::create(this, Direction::HORIZONTAL);
        addProtectedChild(_horizontalScrollBar, 2, -1);
    }
}

void ScrollView::removeScrollBar() {
    if (_verticalScrollBar) {
        removeProtectedChild(_verticalScrollBar, true);
        // Cleared because the rest of the class takes a null pointer to mean that there is no such
        // bar.
        _verticalScrollBar = nullptr;
    }
    if (_horizontalScrollBar) {
        removeProtectedChild(_horizontalScrollBar, true);
        _horizontalScrollBar = nullptr;
    }
}

void ScrollView::updateScrollBar(const Vec2& outOfBoundary) {
    if (_verticalScrollBar) _verticalScrollBar->onScrolled(outOfBoundary);
    if (_horizontalScrollBar) _horizontalScrollBar->onScrolled(outOfBoundary);
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    // Returning early keeps existing bars and their styling; making them anew would reset both.
    if (_scrollBarEnabled == enabled) return;
    _scrollBarEnabled = enabled;
    initScrollBar();
}

// Like the other bar setters below, this reaches the bars that exist now and stores nothing in the
// view, so it has no effect while there are none.
void ScrollView::setScrollBarPositionFromCorner(const Vec2& p) {
    if (_verticalScrollBar) _verticalScrollBar->setPositionFromCorner(p);
    if (_horizontalScrollBar) _horizontalScrollBar->setPositionFromCorner(p);
}
void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& p) {
    if (_verticalScrollBar) _verticalScrollBar->setPositionFromCorner(p);
}
Vec2 ScrollView::getScrollBarPositionFromCornerForVertical() const {
    return _verticalScrollBar ? _verticalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}
void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& p) {
    if (_horizontalScrollBar) _horizontalScrollBar->setPositionFromCorner(p);
}
Vec2 ScrollView::getScrollBarPositionFromCornerForHorizontal() const {
    return _horizontalScrollBar ? _horizontalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}

namespace {
// The setters below give both bars the same value, so either can answer for the pair; the vertical
// one is asked first.
ScrollViewBar* anyBar(ScrollViewBar* a, ScrollViewBar* b) { return a ? a : b; }
}  // namespace

void ScrollView::setScrollBarWidth(float width) {
    if (_verticalScrollBar) _verticalScrollBar->setWidth(width);
    if (_horizontalScrollBar) _horizontalScrollBar->setWidth(width);
}
float ScrollView::getScrollBarWidth() const {
    ScrollViewBar* bar = anyBar(_verticalScrollBar, _horizontalScrollBar);
    return bar ? bar->getWidth() : 0.0f;
}
void ScrollView::setScrollBarColor(const Color3B& color) {
    if (_verticalScrollBar) _verticalScrollBar->setColor(color);
    if (_horizontalScrollBar) _horizontalScrollBar->setColor(color);
}
const Color3B& ScrollView::getScrollBarColor() const {
    ScrollViewBar* bar = anyBar(_verticalScrollBar, _horizontalScrollBar);
    // The result is a reference, so the fallback has to be a lasting constant and not a temporary.
    return bar ? bar->getColor() : Color3B::WHITE;
}
void ScrollView::setScrollBarOpacity(uint8_t opacity) {
    if (_verticalScrollBar) _verticalScrollBar->setOpacity(opacity);
    if (_horizontalScrollBar) _horizontalScrollBar->setOpacity(opacity);
}
uint8_t ScrollView::getScrollBarOpacity() const {
    ScrollViewBar* bar = anyBar(_verticalScrollBar, _horizontalScrollBar);
    return bar ? bar->getOpacity() : 255;
}
void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
    if (_verticalScrollBar) _verticalScrollBar->setAutoHideEnabled(enabled);
    if (_horizontalScrollBar) _horizontalScrollBar->setAutoHideEnabled(enabled);
}
bool ScrollView::isScrollBarAutoHideEnabled() const {
    ScrollViewBar* bar = anyBar(_verticalScrollBar, _horizontalScrollBar);
    return bar && bar->isAutoHideEnabled();
}
void ScrollView::setScrollBarAutoHideTime(float time) {
    if (_verticalScrollBar) _verticalScrollBar->setAutoHideTime(time);
    if (_horizontalScrollBar) _horizontalScrollBar->setAutoHideTime(time);
}
float ScrollView::getScrollBarAutoHideTime() const {
    ScrollViewBar* bar = anyBar(_verticalScrollBar, _horizontalScrollBar);
    return bar ? bar->getAutoHideTime() : 0.0f;
}

// Copies from the given widget into this one. A widget that is no ScrollView contributes just what
// Layout copies.
void ScrollView::copySpecialProperties(Widget* widget) {
    Layout::copySpecialProperties(widget);
    auto* sv = dynamic_cast<ScrollView*>(widget);
    if (!sv) return;
    setInnerContainerSize(sv->getInnerContainerSize());
    // Comes after the size, because setInnerContainerSize moves the container as well and would
    // undo it.
    setInnerContainerPosition(sv->getInnerContainerPosition());
    setDirection(sv->_direction);
    _bounceEnabled = sv->_bounceEnabled;
    _inertiaScrollEnabled = sv->_inertiaScrollEnabled;
    _eventCallback = sv->_eventCallback;
    setScrollBarEnabled(sv->_scrollBarEnabled);
    _touchTotalTimeThreshold = sv->_touchTotalTimeThreshold;
}

// ---- the bar -------------------------------------------------------------------------------

ScrollViewBar* ScrollViewBar::create(ScrollView* parent, ScrollView::Direction direction) {
    auto* bar = new ScrollViewBar(parent, direction);
    if (bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

ScrollViewBar::ScrollViewBar(ScrollView* parent, ScrollView::Direction direction)
    : _parentScroll(parent), _direction(direction) {
    // A bar can lie along one axis only, so BOTH and NONE are turned into vertical and the later
    // tests need to tell just two cases apart.
    if (!isValidEnum(direction, 1, 2)) {
        log("ScrollViewBar: a bar is vertical or horizontal; direction %d taken as vertical",
            static_cast<int>(direction));
        _direction = ScrollView::Direction::VERTICAL;
    }
}

bool ScrollViewBar::init() {
    if (!ProtectedNode::init()) return false;
    if (_body) return true;  // made by an earlier init
    _body = Sprite::create();
    // Anchored at the middle of its lower end, so a change of length moves the far end and leaves
    // the bar's position alone.
    _body->setAnchorPoint(Vec2(0.5f, 0.0f));
    _body->setColor(_color);
    addProtectedChild(_body);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // A horizontal bar is the same upright body turned by a quarter, so width and length keep
    // their meaning for both.
    if (_direction == ScrollView::Direction::HORIZONTAL) setRotation(90.0f);
    _autoHideRemainingTime = 0.0f;
    // With auto-hide on, the bar starts invisible and shows at the first touch or scroll.
    _body->setOpacity(_autoHideEnabled ? 0 : _opacity);
    setWidth(_width);
    return true;
}

// With an owner, ScrollView::update already calls the bar's update; scheduling it as well would
// make it fade twice as fast.
void ScrollViewBar::onEnter() {
    ProtectedNode::onEnter();
    // Without an owner the bar fades by itself.
    if (!_parentScroll) scheduleUpdate();
}

void ScrollViewBar::onExit() {
    unscheduleUpdate();
    ProtectedNode::onExit();
}

void ScrollViewBar::setPositionFromCorner(const Vec2& positionFromCorner) {
    if (_direction == ScrollView::Direction::VERTICAL)
        _marginFromBoundary = positionFromCorner;
    else
        _marginFromBoundary = Vec2(positionFromCorner.y, positionFromCorner.x);
}

// Undoes the swap made by setPositionFromCorner, so a caller reads back the values it set.
Vec2 ScrollViewBar::getPositionFromCorner() const {
    if (_direction == ScrollView::Direction::VERTICAL) return _marginFromBoundary;
    return Vec2(_marginFromBoundary.y, _marginFromBoundary.x);
}

void ScrollViewBar::setWidth(float width) {
    _width = std::max(0.0f, width);
    // The body's size holds width and length together, so the present length is applied again.
    updateLength(_length);
}

void ScrollViewBar::setAutoHideEnabled(bool enabled) {
    _autoHideEnabled = enabled;
    _body->setOpacity(enabled ? 0 : _opacity);
}

void ScrollViewBar::setColor(const Color3B& color) {
    _color = color;
    if (_body) _body->setColor(color);
}

// What is visible at the moment, including the fading, as opposed to the full opacity that was
// configured.
uint8_t ScrollViewBar::getShownOpacity() const { return _body ? _body->getOpacity() : 0; }

// Keeps the length even before the body exists, so that init can apply it through setWidth.
void ScrollViewBar::updateLength(float length) {
    _length = std::max(0.0f, length);
    if (_body) _body->setContentSize(Size(_width, _length));
}

void ScrollViewBar::onTouchBegan() {
    _touching = true;
    if (_autoHideEnabled && _body) _body->setOpacity(_opacity);
}

void ScrollViewBar::onTouchEnded() {
    _touching = false;
    // Restarts the full fading time when the finger leaves; update does not fade during the touch.
    if (_autoHideEnabled) _autoHideRemainingTime = _autoHideTime;
}

void ScrollViewBar::update(float dt) {
    // Remaining time of zero means the fade is finished, so an idle bar costs nothing further per
    // frame.
    if (!_body || !_autoHideEnabled || _touching || _autoHideRemainingTime <= 0.0f) return;
    _autoHideRemainingTime = std::max(0.0f, _autoHideRemainingTime - dt);
    // The fade is linear over the whole hide time: with half the time left, an opacity of 255
    // becomes 127. The last step has a ratio of 0 and hides the bar completely.
    const float ratio = _autoHideTime > 0.0f ? _autoHideRemainingTime / _autoHideTime : 0.0f;
    _body->setOpacity(static_cast<uint8_t>(static_cast<float>(_opacity) * ratio));
}

// Gives the place of the bar's lower or left end along its track, from how far the content is
// scrolled.
Vec2 ScrollViewBar::calculatePosition(float innerMeasure, float viewMeasure, float outOfBoundary, float length) const {
    const float denominator = innerMeasure - viewMeasure;
    float ratio = 0.0f;
    // Past an edge the bar is held at that end of the track: a positive correction means the top
    // or right end, a negative one the bottom or left.
    if (outOfBoundary != 0.0f) ratio = outOfBoundary > 0 ? 1.0f : 0.0f;
    const float usable = viewMeasure - length - _marginForLength * 2.0f;
    const Vec2 pos = _parentScroll ? _parentScroll->getInnerContainerPosition() : Vec2::ZERO;
    const float p = _direction == ScrollView::Direction::VERTICAL ? pos.y : pos.x;
    // With a view of 100 and content of 300 at y = -50, the ratio is 50 / 200 = 0.25. Taking
    // margins as 0 and a bar of 20, its lower end lies at 80 * 0.25 = 20. Content that fits leaves
    // the ratio at 0.
    if (denominator > 0.0f && outOfBoundary == 0.0f) ratio = std::min(1.0f, std::max(0.0f, -p / denominator));
    const float along = _marginForLength + usable * ratio;
    return _direction == ScrollView::Direction::VERTICAL ? Vec2(viewMeasure * 0 + 0.0f, along) : Vec2(along, 0.0f);
}

void ScrollViewBar::onScrolled(const Vec2& outOfBoundary) {
    if (!_body) return;  // not initialised
    // Scrolling shows the bar at full strength and restarts its fading time, so it stays visible
    // while the content keeps moving.
    if (_autoHideEnabled) {
        _autoHideRemainingTime = _autoHideTime;
        _body->setOpacity(_opacity);
    }
    if (!_parentScroll) return;
    const Size view = _parentScroll->getContentSize();
    const Size inner = _parentScroll->getInnerContainerSize();
    const bool vertical = _direction == ScrollView::Direction::VERTICAL;
    const float viewMeasure = vertical ? view.height : view.width;
    const float innerMeasure = vertical ? inner.height : inner.width;
    const float out = vertical ? outOfBoundary.y : outOfBoundary.x;
    // The bar takes the same share of the track as the view does of the content: a view of 100
    // over content of 400 gives 25, less the margins at both ends.
    float length = innerMeasure > 0.0f ? viewMeasure * viewMeasure / innerMeasure - _marginForLength * 2.0f : 0.0f;
    // Past an edge the bar is squeezed by the distance pulled. The minimum of twice its width then
    // keeps it visible on very long content or a far pull.
    length -= std::fabs(out);
    length = std::max(_width * 2.0f, length);
    updateLength(length);
    const Vec2 p = calculatePosition(innerMeasure, viewMeasure, out, length);
    if (vertical)
        setPosition(Vec2(view.width - _marginFromBoundary.x, p.y));
    else
        setPosition(Vec2(p.x + length, _marginFromBoundary.y));
}

}  // namespace ui
}  // namespace engine
