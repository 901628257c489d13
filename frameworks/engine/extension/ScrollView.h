#pragma once
// A view onto a larger container node: the container moves under the view with touches (dragging,
// then gliding on and bouncing back inside its bounds), zooms between a minimum and a maximum scale
// (two touches, or by code), and is drawn clipped to the view's rectangle.
#include <memory>
#include <string>
#include <vector>

#include "2d/ActionCamera.h"
#include "2d/Layer.h"
#include "extension/ExtensionTypes.h"
#include "extension/LifeToken.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace extension {

class ScrollView;

// Told when the view scrolls or zooms.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

class ScrollView : public Layer, public ActionTweenDelegate {
public:
    using Direction = ScrollDirection;

    // How far (in points of the view) a touch moves before it counts as a drag.
    static constexpr float kMoveThreshold = 7.0f;
    // Each frame of gliding keeps this part of the last step.
    static constexpr float kDeaccelerateRate = 0.95f;
    // Gliding stops below this step (points).
    static constexpr float kDeaccelerateStop = 1.0f;
    // How far past its bounds the container may be dragged, as a part of the view's size.
    static constexpr float kBounceInset = 0.2f;
    // Duration of an animated offset or zoom.
    static constexpr float kAnimationDuration = 0.15f;

    static ScrollView* create();
    static ScrollView* create(Size size, Node* container = nullptr);

    ScrollView();
    ~ScrollView() override;
    bool init() override;
    // A null container makes an empty layer of the view's size.
    virtual bool initWithViewSize(Size size, Node* container = nullptr);

    // The container's position. Without bouncing the offset is kept inside the bounds.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset();
    void setContentOffsetInDuration(Vec2 offset, float dt);
    void stopAnimatedContentOffset();

    // Zoom about the view's centre (or the touches' centre while zooming with two touches),
    // clamped to the minimum and maximum scale.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float scale, float dt);
    void setMinScale(float minScale);
    void setMaxScale(float maxScale);
    float getMinScale() const { return _minScale; }
    float getMaxScale() const { return _maxScale; }

    // The offsets between which the container fills the view.
    Vec2 minContainerOffset();
    Vec2 maxContainerOffset();
    // Whether the node (a child of the container) shows in the view.
    bool isNodeVisible(Node* node);

    // Pauses and resumes the container and its children (the sender is not used).
    void pause(Ref* sender);
    void resume(Ref* sender);

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }

    Size getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    Node* getContainer() { return _container; }
    // A null container is refused.
    void setContainer(Node* container);
    Direction getDirection() const { return _direction; }
    // Values outside the directions are refused.
    virtual void setDirection(Direction direction);
    ScrollViewDelegate* getDelegate() { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    // The bounds of dragging, after the container's size changed.
    void updateInset();
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    // The view's rectangle in world space (what is drawn when clipping).
    Rect getViewRect();
    // Whether every ancestor is visible.
    bool hasVisibleParents() const;
    // Whether the view glides on after a drag now.
    bool isDeaccelerating() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The content size is the container's.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    // Children go into the container.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    // "zoomScale" tweens the zoom.
    void updateTweenAction(float value, const std::string& key) override;

    // Observers of the view's life (delegates that must not outlive their view's pointer to them).
    std::weak_ptr<char> watchLife() const { return _life.watch(); }

protected:
    void relocateContainer(bool animated);
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* node);
    void clampOffset(Vec2* offset);
    void notifyScroll();

    Node* _container = nullptr;
    ScrollViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::BOTH;
    Size _viewSize;
    Vec2 _touchPoint;
    Vec2 _scrollDistance;
    Vec2 _minInset;
    Vec2 _maxInset;
    float _touchLength = 0.0f;
    float _minScale = 1.0f;
    float _maxScale = 1.0f;
    std::vector<Touch*> _touches;  // the touches this view claimed, retained
    EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _dragging = false;
    bool _touchMoved = false;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _swallowTouches = true;
    bool _animating = false;
    LifeToken _life;
};

}  // namespace extension
}  // namespace engine
