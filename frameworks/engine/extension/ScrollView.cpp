/*
 * Shows a movable, zoomable container node through a fixed view rectangle. Children added to the
 * view go into the container, and scrolling is nothing but the container's position, which the
 * drag, the glide and the animated scroll all change. One finger drags and two fingers zoom;
 * releasing a drag starts a glide that slows frame by frame and then eases the container back
 * within its limits. Those limits follow from the view size and the container's size, scale and
 * anchor, so updateInset has to run again when either size changes.
 */
#include "extension/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "extension/ScissorStack.h"

namespace engine {
namespace extension {

namespace {

// Marks the scroll action on the container, so that it can be stopped without ending other actions
// there.
constexpr int kAnimatedScrollTag = 0x5c011;
constexpr const char* kDeaccelerateKey = "ScrollView::deaccelerate";
constexpr const char* kAnimatedScrollKey = "ScrollView::animatedScroll";

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

ScrollView* ScrollView::create() { ENGINE_CREATE_WITH(ScrollView, init()) }

ScrollView* ScrollView::create(Size size, Node* container) {
    ENGINE_CREATE_WITH(ScrollView, initWithViewSize(size, container))
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    // The container may outlive the view: its animation would call back into it.
    if (_container) _container->stopActionByTag(kAnimatedScrollTag);
    // The listener's callbacks hold a bare this, so it has to leave the dispatcher before the view
    // is gone.
    setTouchEnabled(false);
    for (Touch* t : _touches) t->release();
    _touches.clear();
}

bool ScrollView::init() { return initWithViewSize(Size(200.0f, 200.0f), nullptr); }

bool ScrollView::initWithViewSize(Size size, Node* container) {
    if (!Layer::init()) return false;
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0) {
        log("ScrollView::initWithViewSize: the view size must be finite and not negative");
        // Repairs the size part by part instead of failing: (-5, 100) becomes (0, 100), and NaN
        // becomes 0. setViewSize below would refuse the bad size and keep the old one.
        size = Size(std::isfinite(size.width) ? std::max(size.width, 0.0f) : 0.0f,
                    std::isfinite(size.height) ? std::max(size.height, 0.0f) : 0.0f);
    }
    if (_container) {
        // The layer's own method, because ScrollView::removeChild refuses to remove the container.
        Layer::removeChild(_container, true);
        _container = nullptr;
    }
    _container = container;
    // Only a container made here gets the lower-left anchor; one passed in keeps its own, which
    // the offset limits take into account.
    if (!_container) {
        _container = Layer::create();
        _container->setIgnoreAnchorPointForPosition(false);
        _container->setAnchorPoint(Vec2(0.0f, 0.0f));
    }
    setViewSize(size);
    setTouchEnabled(true);
    _delegate = nullptr;
    _bounceable = true;
    _clippingToBounds = true;
    _direction = Direction::BOTH;
    _container->setPosition(Vec2(0.0f, 0.0f));
    _touchLength = 0.0f;
    // With both limits at 1 every zoom is clamped to 1, so pinching has no effect until
    // setMinScale or setMaxScale widens the range.
    _minScale = _maxScale = 1.0f;
    if (_container->getParent() != this) Layer::addChild(_container, 0, _container->getTag());
    updateInset();
    return true;
}

// ---- offset ----

void ScrollView::clampOffset(Vec2* offset) {
    const Vec2 minOffset = minContainerOffset(), maxOffset = maxContainerOffset();
    // The lower limit is applied last and wins when content is smaller than the view: a view of
    // 200 and content of 100 at anchor 0 give limits 100 and 0, so x becomes 100 whatever was
    // asked.
    offset->x = std::max(minOffset.x, std::min(maxOffset.x, offset->x));
    offset->y = std::max(minOffset.y, std::min(maxOffset.y, offset->y));
}

void ScrollView::notifyScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!finite(offset)) {
        log("ScrollView::setContentOffset: the offset must be finite");
        return;
    }
    if (!_container) return;
    // The timed variant does its own clamping and reports the movement frame by frame.
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // A bouncing view takes any offset, so that content can be dragged past its edges; a caller
    // that needs a limit, such as the glide, clamps beforehand.
    if (!_bounceable) clampOffset(&offset);
    _container->setPosition(offset);
    notifyScroll();
}

Vec2 ScrollView::getContentOffset() { return _container ? _container->getPosition() : Vec2::ZERO; }

void ScrollView::setContentOffsetInDuration(Vec2 offset, float dt) {
    if (!finite(offset) || !std::isfinite(dt)) {
        log("ScrollView::setContentOffsetInDuration: the offset and duration must be finite");
        return;
    }
    if (!_container) return;
    if (!_bounceable) clampOffset(&offset);
    // Ends an earlier scroll first: two moves would fight over the position, and the old one's
    // final callback would end the new one's reporting.
    stopAnimatedContentOffset();
    // The sequence runs on the container, which may outlive the view. The callback captures this,
    // so it asks life first and does nothing once the view is gone.
    std::weak_ptr<char> life = _life.watch();
    auto* scroll = MoveTo::create(std::max(dt, 0.0f), offset);
    auto* done = CallFuncN::create([this, life](Node*) {
        if (!life.expired()) stoppedAnimatedScroll(_container);
    });
    auto* sequence = Sequence::createWithTwoActions(scroll, done);
    sequence->setTag(kAnimatedScrollTag);
    _container->runAction(sequence);
    _animating = true;
    // The move action sets the container's position without passing through setContentOffset, so
    // this task tells the delegate about the steps in between.
    schedule([this](float dt) { performedAnimatedScroll(dt); }, 0.0f, kAnimatedScrollKey);
}

// Leaves the container where the animation had brought it and sends no closing notice.
void ScrollView::stopAnimatedContentOffset() {
    if (_container) _container->stopActionByTag(kAnimatedScrollTag);
    unschedule(kAnimatedScrollKey);
    _animating = false;
}

void ScrollView::performedAnimatedScroll(float) {
    // A drag reports its own movement through setContentOffset, so the per-frame report ends here.
    if (_dragging) {
        unschedule(kAnimatedScrollKey);
        return;
    }
    notifyScroll();
}

void ScrollView::stoppedAnimatedScroll(Node*) {
    unschedule(kAnimatedScrollKey);
    _animating = false;
    // Comes last on purpose: a delegate that starts another animated scroll from this notice keeps
    // its new task and flag.
    notifyScroll();
}

// ---- zoom ----

void ScrollView::setZoomScale(float scale) {
    if (!std::isfinite(scale)) {
        log("ScrollView::setZoomScale: the scale must be finite");
        return;
    }
    if (!_container) return;
    scale = std::max(_minScale, std::min(_maxScale, scale));
    // An unchanged scale returns before any delegate call.
    if (_container->getScale() == scale) return;
    Vec2 center;
    if (_touchLength == 0.0f) {
        center = Vec2(_viewSize.width * 0.5f, _viewSize.height * 0.5f);
        center = convertToWorldSpace(center);
    } else {
        center = _touchPoint;
    }
    // Keeps the content under center in place: its container point is taken before scaling, its
    // new world position after, and the difference moves the container back. With view and
    // container at the world origin, going from scale 1 to 2 about x = 100 carries that point to
    // 200, so the offset is -100.
    const Vec2 oldCenter = _container->convertToNodeSpace(center);
    _container->setScale(scale);
    const Vec2 newCenter = _container->convertToWorldSpace(oldCenter);
    const Vec2 offset = center - newCenter;
    // Sent when the container is scaled but not yet shifted; the setContentOffset that follows
    // sends the scroll notice as well.
    if (_delegate) _delegate->scrollViewDidZoom(this);
    setContentOffset(_container->getPosition() + offset);
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, kAnimationDuration);
    else
        setZoomScale(scale);
}

float ScrollView::getZoomScale() { return _container ? _container->getScale() : 1.0f; }

void ScrollView::setZoomScaleInDuration(float scale, float dt) {
    if (!std::isfinite(scale) || !std::isfinite(dt)) {
        log("ScrollView::setZoomScaleInDuration: the scale and duration must be finite");
        return;
    }
    if (!_container) return;
    if (dt > 0.0f) {
        // The tween feeds its values to updateTweenAction under the same key, and from there to
        // setZoomScale, which clamps each one. The target itself is not clamped: with a maximum of
        // 2 and a target of 3, the zoom reaches 2 early and stays there for the rest of the time.
        if (_container->getScale() != scale) runAction(ActionTween::create(dt, "zoomScale", getZoomScale(), scale));
    } else {
        setZoomScale(scale);
    }
}

void ScrollView::setMinScale(float minScale) {
    if (!(minScale > 0.0f) || !std::isfinite(minScale)) {
        log("ScrollView::setMinScale: the scale must be above 0");
        return;
    }
    _minScale = minScale;
    // Keeps _minScale <= _maxScale, which the clamp in setZoomScale relies on. The container's
    // present scale is not adjusted until the next zoom.
    if (_maxScale < _minScale) _maxScale = _minScale;
}

void ScrollView::setMaxScale(float maxScale) {
    if (!(maxScale > 0.0f) || !std::isfinite(maxScale)) {
        log("ScrollView::setMaxScale: the scale must be above 0");
        return;
    }
    _maxScale = maxScale;
    // The same rule from the other side: the limit set last wins and takes the other with it.
    if (_minScale > _maxScale) _minScale = _maxScale;
}

void ScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == "zoomScale") setZoomScale(value);
}

// ---- bounds ----

Vec2 ScrollView::maxContainerOffset() {
    if (!_container) return Vec2::ZERO;
    // With the anchor ignored, the position places the lower-left corner, the same as an anchor of
    // (0, 0).
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const float w = _container->getContentSize().width * _container->getScaleX();
    const float h = _container->getContentSize().height * _container->getScaleY();
    // The position at which the container's left and bottom edges meet the view's; with anchor (0,
    // 0) that is (0, 0).
    return Vec2(anchor.x * w, anchor.y * h);
}

Vec2 ScrollView::minContainerOffset() {
    if (!_container) return Vec2::ZERO;
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const float w = _container->getContentSize().width * _container->getScaleX();
    const float h = _container->getContentSize().height * _container->getScaleY();
    // The position at which the right and top edges meet the view's. A view 200 wide over content
    // 500 wide at scale 1 and anchor 0 gives 200 - 500 = -300, so x runs from -300 to 0; at scale
    // 2 it runs from -800.
    return Vec2(_viewSize.width - (1.0f - anchor.x) * w, _viewSize.height - (1.0f - anchor.y) * h);
}

void ScrollView::updateInset() {
    if (!_container) return;
    const Vec2 maxOffset = maxContainerOffset(), minOffset = minContainerOffset();
    // The insets lie beyond the ordinary limits by a share of the view size and are how far a
    // glide may overshoot when the view bounces.
    _maxInset = Vec2(maxOffset.x + _viewSize.width * kBounceInset, maxOffset.y + _viewSize.height * kBounceInset);
    _minInset = Vec2(minOffset.x - _viewSize.width * kBounceInset, minOffset.y - _viewSize.height * kBounceInset);
}

void ScrollView::relocateContainer(bool animated) {
    if (!_container) return;
    const Vec2 oldPoint = _container->getPosition();
    const Vec2 minOffset = minContainerOffset(), maxOffset = maxContainerOffset();
    Vec2 newPoint = oldPoint;
    // An axis the direction does not scroll keeps its position, even outside the limits.
    if (_direction == Direction::BOTH || _direction == Direction::HORIZONTAL)
        newPoint.x = std::min(std::max(newPoint.x, minOffset.x), maxOffset.x);
    if (_direction == Direction::BOTH || _direction == Direction::VERTICAL)
        newPoint.y = std::min(std::max(newPoint.y, minOffset.y), maxOffset.y);
    // Without this test, content already in place would start an animation and send notices for
    // nothing.
    if (newPoint.x != oldPoint.x || newPoint.y != oldPoint.y) setContentOffset(newPoint, animated);
}

bool ScrollView::isNodeVisible(Node* node) {
    if (!node) {
        log("ScrollView::isNodeVisible: the node is null");
        return false;
    }
    const Vec2 offset = getContentOffset();
    const float scale = getZoomScale();
    if (!(scale > 0.0f)) return false;
    // The view rectangle in the container's coordinates: offset -300, scale 2 and view width 200
    // give x = 150 and width 100. This fits a container placed by its lower-left corner, and a
    // node that is its direct child, since a bounding box is in the parent's space.
    const Rect viewRect(-offset.x / scale, -offset.y / scale, _viewSize.width / scale, _viewSize.height / scale);
    return viewRect.intersectsRect(node->getBoundingBox());
}

// ---- gliding ----

bool ScrollView::isDeaccelerating() const { return isScheduled(kDeaccelerateKey); }

void ScrollView::deaccelerateScrolling(float) {
    // A new finger on the view ends the glide.
    if (_dragging || !_container) {
        unschedule(kDeaccelerateKey);
        return;
    }
    const Vec2 minOffset = minContainerOffset(), maxOffset = maxContainerOffset();
    Vec2 position = _container->getPosition() + _scrollDistance;
    // A bouncing view may glide past its limits up to the insets; another one stops at the limits.
    if (_bounceable) {
        position.x = std::max(_minInset.x, std::min(_maxInset.x, position.x));
        position.y = std::max(_minInset.y, std::min(_maxInset.y, position.y));
    } else {
        position.x = std::max(minOffset.x, std::min(maxOffset.x, position.x));
        position.y = std::max(minOffset.y, std::min(maxOffset.y, position.y));
    }
    // The step shrinks once per call whatever the elapsed time, so the glide's length depends on
    // the frame rate.
    _scrollDistance = _scrollDistance * kDeaccelerateRate;
    setContentOffset(position);
    // Ends when both steps have become small or a scrolling axis has reached its inset; an axis
    // the direction excludes cannot end it by its position.
    if ((std::fabs(_scrollDistance.x) <= kDeaccelerateStop && std::fabs(_scrollDistance.y) <= kDeaccelerateStop) ||
        ((_direction == Direction::BOTH || _direction == Direction::VERTICAL) &&
         (position.y >= _maxInset.y || position.y <= _minInset.y)) ||
        ((_direction == Direction::BOTH || _direction == Direction::HORIZONTAL) &&
         (position.x >= _maxInset.x || position.x <= _minInset.x))) {
        unschedule(kDeaccelerateKey);
        // Eases back whatever overshot; content within the limits stays where it is.
        relocateContainer(true);
    }
}

// ---- touches ----

void ScrollView::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = getEventDispatcher();
    // The old listener goes first in either case, so enabling twice does not leave two of them.
    if (_touchListener) {
        if (dispatcher) dispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
    if (enabled && dispatcher) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(_swallowTouches);
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        // Our own reference, which the release above gives back; it keeps _touchListener valid
        // however long the dispatcher holds the listener.
        listener->retain();
        _touchListener = listener;
    }
    // Touches still held would get no end event from a removed listener, so they are released and
    // the gesture starts afresh.
    _dragging = false;
    _touchMoved = false;
    for (Touch* t : _touches) t->release();
    _touches.clear();
}

void ScrollView::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

// A node's own flag says nothing about its ancestors, so the touch handler has to walk up the
// tree.
bool ScrollView::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

Rect ScrollView::getViewRect() {
    const Vec2 screenPos = convertToWorldSpace(Vec2::ZERO);
    float scaleX = getScaleX(), scaleY = getScaleY();
    // Multiplying the scales gives the world size only while neither the view nor an ancestor is
    // rotated or skewed. Both the touch test and the clipping depend on this rectangle.
    for (Node* p = getParent(); p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    Rect r(screenPos.x, screenPos.y, _viewSize.width * scaleX, _viewSize.height * scaleY);
    // A negative scale turns the rectangle over.
    if (r.size.width < 0) {
        // An origin of 100 with width -50 becomes origin 50 with width 50, the same area.
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !isVisible() || !hasVisibleParents() || !_container) return false;
    const Rect frame = getViewRect();
    // Refuses a third finger, and also a second one once a drag has moved, so a running drag
    // cannot turn into a pinch.
    if (_touches.size() >= 2 || _touchMoved || !frame.containsPoint(touch->getLocation())) return false;
    if (std::find(_touches.begin(), _touches.end(), touch) != _touches.end()) return false;
    // The reference is held until the touch ends, is cancelled or setTouchEnabled drops it.
    touch->retain();
    _touches.push_back(touch);
    // The first finger begins a drag and halts any glide by dropping its task and its speed.
    if (_touches.size() == 1) {
        _touchPoint = convertTouchToNodeSpace(touch);
        _touchMoved = false;
        _dragging = true;
        _scrollDistance = Vec2::ZERO;
        _touchLength = 0.0f;
        unschedule(kDeaccelerateKey);
    } else {
        _touchPoint = (convertTouchToNodeSpace(_touches[0]) + convertTouchToNodeSpace(_touches[1])) * 0.5f;
        // Measured in the container's space, which onTouchMoved must do as well. Two fingers on
        // the same point give 0, and the moves then do not zoom, which avoids a division by 0.
        _touchLength =
            _container->convertTouchToNodeSpace(_touches[0]).distance(_container->convertTouchToNodeSpace(_touches[1]));
        // Sends the following moves to the zoom branch of onTouchMoved.
        _dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!touch || !isVisible() || !_container) return;
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) return;
    if (_touches.size() == 1 && _dragging) {
        const Rect frame = getViewRect();
        const Vec2 newPoint = convertTouchToNodeSpace(_touches[0]);
        Vec2 moveDistance = newPoint - _touchPoint;
        float distance = 0.0f;
        // Only movement along the scrolling axis counts toward the threshold, so a sideways finger
        // does not start a vertical scroll.
        if (_direction == Direction::VERTICAL)
            distance = std::fabs(moveDistance.y);
        else if (_direction == Direction::HORIZONTAL)
            distance = std::fabs(moveDistance.x);
        else
            distance = moveDistance.length();
        if (!_touchMoved && distance < kMoveThreshold) return;
        // The first move past the threshold only starts the drag.
        if (!_touchMoved) moveDistance = Vec2::ZERO;
        // Updated even while the finger is outside the frame, where the container stays still;
        // otherwise the content would jump when the finger comes back.
        _touchPoint = newPoint;
        _touchMoved = true;
        if (frame.containsPoint(convertToWorldSpace(newPoint))) {
            if (_direction == Direction::VERTICAL)
                moveDistance.x = 0.0f;
            else if (_direction == Direction::HORIZONTAL)
                moveDistance.y = 0.0f;
            else if (_direction == Direction::NONE)
                moveDistance = Vec2::ZERO;
            const Vec2 position = _container->getPosition() + moveDistance;
            // The last step is kept as the glide's starting speed.
            _scrollDistance = moveDistance;
            setContentOffset(position);
        }
    } else if (_touches.size() == 2 && !_dragging && _touchLength > 0.0f) {
        // This distance shrinks as the container grows, which keeps repeated events stable.
        // Starting 100 apart at scale 1 and spreading to 200 gives 1 * 200 / 100 = 2; at scale 2
        // the same fingers measure 100, and 2 * 100 / 100 stays 2.
        const float length =
            _container->convertTouchToNodeSpace(_touches[0]).distance(_container->convertTouchToNodeSpace(_touches[1]));
        setZoomScale(getZoomScale() * length / _touchLength);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!touch) return;
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it == _touches.end()) return;
    // Has to come before the erase, since it asks whether this was the only finger. A tap that
    // never passed the threshold starts no glide.
    if (_touches.size() == 1 && _touchMoved && isVisible())
        schedule([this](float dt) { deaccelerateScrolling(dt); }, 0.0f, kDeaccelerateKey);
    (*it)->release();
    _touches.erase(it);
    // After a pinch the finger left behind finds _dragging false, so it moves nothing by itself.
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

// Like onTouchEnded but without the glide: a cancelled drag stops where it is.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!touch) return;
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it == _touches.end()) return;
    (*it)->release();
    _touches.erase(it);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

// ---- the node ----

void ScrollView::pause(Ref*) {
    if (!_container) return;
    _container->pause();
    // Reaches the container and its direct children, not nodes deeper down.
    for (Node* child : _container->getChildren()) child->pause();
}

void ScrollView::resume(Ref*) {
    if (!_container) return;
    for (Node* child : _container->getChildren()) child->resume();
    _container->resume();
}

void ScrollView::setViewSize(Size size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0) {
        log("ScrollView::setViewSize: the size must be finite and not negative");
        return;
    }
    _viewSize = size;
    // Named explicitly, because ScrollView::setContentSize would resize the container instead of
    // the view.
    Node::setContentSize(size);
    updateInset();
}

void ScrollView::setContainer(Node* container) {
    if (!container) {
        log("ScrollView::setContainer: the container is null");
        return;
    }
    if (container == this) {
        log("ScrollView::setContainer: a view cannot contain itself");
        return;
    }
    container->retain();  // it may be a child of ours now
    stopAnimatedContentOffset();
    // The layer's version, which takes out the old container itself; our override would only empty
    // it.
    Layer::removeAllChildrenWithCleanup(true);
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2(0.0f, 0.0f));
    // Without cleanup, so that actions running on a container taken from another parent are not
    // thrown away.
    if (_container->getParent()) _container->removeFromParentAndCleanup(false);
    Layer::addChild(_container, 0, _container->getTag());
    container->release();
    // The size is unchanged; the call is for the updateInset inside it, which measures the new
    // container.
    setViewSize(_viewSize);
}

void ScrollView::setDirection(Direction direction) {
    // An enum can carry a number cast to it that matches none of its values.
    if (!isKnownScrollDirection(static_cast<int>(direction))) {
        log("ScrollView::setDirection: %d is no direction", static_cast<int>(direction));
        return;
    }
    _direction = direction;
}

// Sets the size of what is scrolled; the visible part is setViewSize's. Before there is a
// container, the layer itself takes the size.
void ScrollView::setContentSize(const Size& size) {
    if (_container) {
        _container->setContentSize(size);
        updateInset();
    } else {
        Layer::setContentSize(size);
    }
}

// Matches setContentSize, so code that needs the visible size has to use _viewSize.
const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Layer::getContentSize();
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // Decided once, so push and pop stay paired even if the clipping flag changes while the
    // children are visited.
    const bool clip = _clippingToBounds && renderer;
    if (clip) ScissorStack::queuePush(renderer, getViewRect(), _globalZOrder);
    Layer::visit(renderer, parentTransform, parentFlags);
    if (clip) ScissorStack::queuePop(renderer, _globalZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("ScrollView::addChild: the child is null");
        return;
    }
    // The container itself is the exception, since otherwise it would be added to itself.
    if (_container && child != _container)
        _container->addChild(child, localZOrder, tag);
    else
        Layer::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        log("ScrollView::addChild: the child is null");
        return;
    }
    if (_container && child != _container)
        _container->addChild(child, localZOrder, name);
    else
        Layer::addChild(child, localZOrder, name);
}

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Empties the container but keeps it in place, so the view goes on working.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (_container)
        _container->removeAllChildrenWithCleanup(cleanup);
    else
        Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Removing it here would leave _container pointing at a node the view no longer holds.
    if (child == _container) {
        log("ScrollView::removeChild: the container stays (set another with setContainer)");
        return;
    }
    // Goes by the actual parent, so a child added before there was a container is still found on
    // the layer.
    if (_container && child->getParent() == _container)
        _container->removeChild(child, cleanup);
    else
        Layer::removeChild(child, cleanup);
}

}  // namespace extension
}  // namespace engine
