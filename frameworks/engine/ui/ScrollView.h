#pragma once
// A layout whose children sit in an inner container that is dragged (within its range, or past it
// when bounce is on, coming back with an ease-out), carried on by inertia after the touch (the
// velocity of the last moves, decelerating to rest), or moved by the script to edges and
// percentages at once or over a time. It intercepts the touches of its children: a drag that
// starts on a button scrolls and does not click. Scroll bars show where the view is and fade.
#include <deque>
#include <functional>

#include "ui/Layout.h"

namespace engine {
class Sprite;

namespace ui {
class ScrollViewBar;

class ScrollView : public Layout {
public:
    using Direction = ScrollDirection;
    using EventType = ScrollViewEventType;
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static ScrollView* create();
    ScrollView();
    ~ScrollView() override;
    bool init() override;

    virtual void setDirection(Direction dir);
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _innerContainer; }
    // At least the view's size on each axis; the content's top stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    const Vec2& getInnerContainerPosition() const;

    virtual void scrollToBottom(float timeInSec, bool attenuated);
    virtual void scrollToTop(float timeInSec, bool attenuated);
    virtual void scrollToLeft(float timeInSec, bool attenuated);
    virtual void scrollToRight(float timeInSec, bool attenuated);
    virtual void scrollToTopLeft(float timeInSec, bool attenuated);
    virtual void scrollToTopRight(float timeInSec, bool attenuated);
    virtual void scrollToBottomLeft(float timeInSec, bool attenuated);
    virtual void scrollToBottomRight(float timeInSec, bool attenuated);
    // 0 is the top (left), 100 the bottom (right).
    virtual void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    virtual void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    virtual void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();
    virtual void jumpToTopLeft();
    virtual void jumpToTopRight();
    virtual void jumpToBottomLeft();
    virtual void jumpToBottomRight();
    virtual void jumpToPercentVertical(float percent);
    virtual void jumpToPercentHorizontal(float percent);
    virtual void jumpToPercentBothDirection(const Vec2& percent);
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    Vec2 getScrolledPercentBothDirection() const;

    virtual void stopScroll();
    virtual void stopAutoScroll();
    virtual void stopOverallScroll();
    bool isScrolling() const { return _scrolling; }
    bool isAutoScrolling() const { return _autoScrolling || _inertiaScrolling; }

    virtual void addEventListener(const ccScrollViewCallback& callback) { _eventCallback = callback; }
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    // Moves older than this (seconds) before the release do not count for inertia.
    void setTouchTotalTimeThreshold(float seconds) { _touchTotalTimeThreshold = seconds; }
    float getTouchTotalTimeThreshold() const { return _touchTotalTimeThreshold; }

    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setScrollBarPositionFromCorner(const Vec2& position);
    void setScrollBarPositionFromCornerForVertical(const Vec2& position);
    Vec2 getScrollBarPositionFromCornerForVertical() const;
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& position);
    Vec2 getScrollBarPositionFromCornerForHorizontal() const;
    void setScrollBarWidth(float width);
    float getScrollBarWidth() const;
    void setScrollBarColor(const Color3B& color);
    const Color3B& getScrollBarColor() const;
    void setScrollBarOpacity(uint8_t opacity);
    uint8_t getScrollBarOpacity() const;
    void setScrollBarAutoHideEnabled(bool enabled);
    bool isScrollBarAutoHideEnabled() const;
    void setScrollBarAutoHideTime(float time);
    float getScrollBarAutoHideTime() const;
    ScrollViewBar* getVerticalScrollBar() const { return _verticalScrollBar; }
    ScrollViewBar* getHorizontalScrollBar() const { return _horizontalScrollBar; }

    // The children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    Vector<Node*>& getScrollChildren();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void setLayoutType(Type type) override;
    std::string getDescription() const override;

protected:
    Widget* createCloneInstance() override { return ScrollView::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    Size getLayoutContentSize() const override;
    Vector<Node*>& getLayoutElements() override;

    float minContainerX() const;
    float minContainerY() const;
    Vec2 clampToRange(const Vec2& pos) const;
    // How far the container is past its range (zero inside it).
    Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO) const;
    bool isOutOfBoundary() const;
    void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack);
    void scrollChildren(const Vec2& deltaMove);
    void startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated);
    void startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated);
    bool startBounceBackIfNeeded();
    void processAutoScrolling(float dt);
    void processInertiaScrolling(float dt);
    void handlePressLogic(Touch* touch);
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic(Touch* touch);
    Vec2 calculateTouchMoveVelocity() const;
    Vec2 flattenVectorByDirection(const Vec2& vector) const;
    void processScrollEvents(const Vec2& deltaMove);
    void dispatchEvent(EventType event);
    void updateScrollBar(const Vec2& outOfBoundary);
    void removeScrollBar();
    void initScrollBar();
    // A scroll that came to rest (after the touch, inertia or an automatic scroll).
    virtual void onScrollStopped() {}
    virtual void onAutoScrollEnded() {}
    virtual void onTouchReleased(const Vec2& velocity) {}

    Layout* _innerContainer = nullptr;  // protected child
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaScrollEnabled = true;
    float _touchTotalTimeThreshold = 0.5f;
    float _childFocusCancelOffset = 5.0f;
    bool _scrolling = false;
    bool _bePressed = false;
    double _clock = 0.0;
    Vec2 _lastTouchPoint;  // in the view's space
    double _lastMoveTime = 0.0;
    float _touchTravelled = 0.0f;
    std::deque<std::pair<Vec2, float>> _touchMoves;  // displacement and the time it took
    bool _autoScrolling = false;
    bool _autoScrollAttenuate = true;
    Vec2 _autoScrollStartPosition;
    Vec2 _autoScrollTargetDelta;
    float _autoScrollTotalTime = 0.0f;
    float _autoScrollAccumulatedTime = 0.0f;
    bool _autoScrollCurrentlyOutOfBoundary = false;
    bool _autoScrollBraking = false;
    bool _inertiaScrolling = false;
    Vec2 _inertiaVelocity;
    bool _bounceBackFired[4] = {false, false, false, false};
    bool _edgeReached[4] = {false, false, false, false};
    bool _scrollBarEnabled = true;
    bool _outOfBoundaryAmountDirty = true;
    ScrollViewBar* _verticalScrollBar = nullptr;  // protected children
    ScrollViewBar* _horizontalScrollBar = nullptr;
    ccScrollViewCallback _eventCallback;
};

class ScrollViewBar : public ProtectedNode {
public:
    static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction);
    ScrollViewBar(ScrollView* parent, ScrollView::Direction direction);
    bool init() override;

    void setPositionFromCorner(const Vec2& positionFromCorner);
    Vec2 getPositionFromCorner() const;
    void setWidth(float width);
    float getWidth() const { return _width; }
    void setAutoHideEnabled(bool enabled);
    bool isAutoHideEnabled() const { return _autoHideEnabled; }
    void setAutoHideTime(float time) { _autoHideTime = time; }
    float getAutoHideTime() const { return _autoHideTime; }
    // The view scrolled: the bar shows again, sized and placed for the container's position
    // (shorter by how far the container is out of its range).
    virtual void onScrolled(const Vec2& outOfBoundary);
    void onTouchBegan();
    void onTouchEnded();
    void setOpacity(uint8_t opacity) override { _opacity = opacity; }
    uint8_t getOpacity() const override { return _opacity; }
    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override { return _color; }
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    Sprite* getBar() const { return _body; }
    // Opacity the bar shows with now (fading).
    uint8_t getShownOpacity() const;

private:
    void updateLength(float length);
    Vec2 calculatePosition(float innerContainerMeasure, float scrollViewMeasure, float outOfBoundaryValue,
                           float length) const;

    ScrollView* _parentScroll;  // the owner (not retained: the bar is its protected child)
    ScrollView::Direction _direction;
    Sprite* _body = nullptr;  // child
    float _width = 4.0f;
    float _length = 0.0f;
    Vec2 _marginFromBoundary = Vec2(20.0f, 20.0f);
    float _marginForLength = 20.0f;
    Color3B _color = Color3B(52, 65, 87);
    uint8_t _opacity = 100;
    bool _autoHideEnabled = true;
    float _autoHideTime = 0.2f;
    float _autoHideRemainingTime = 0.0f;
    bool _touching = false;
};

}  // namespace ui
}  // namespace engine
