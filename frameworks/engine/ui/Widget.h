#pragma once
// Base of the UI widgets: a protected node with size and position rules (absolute or a percentage
// of the parent, applied again when the parent's size changes), its own one-by-one touch listener
// (hit test in world space through a camera, clipping parents, swallowing, propagation to the
// parent widgets, which may intercept), click, touch and editor event callbacks, enabled, bright,
// highlighted and flipped states, focus with navigation by direction, and layout parameters.
#include <functional>
#include <string>

#include "2d/ProtectedNode.h"
#include "base/FontDefinition.h"
#include "ui/UITypes.h"

namespace engine {
class Camera;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Event;
class Touch;

namespace ui {
class LayoutParameter;
class LayoutComponent;

class Widget : public ProtectedNode {
public:
    using TouchEventType = WidgetTouchEventType;
    using SizeType = WidgetSizeType;
    using PositionType = WidgetPositionType;
    using BrightStyle = WidgetBrightStyle;
    using TextureResType = WidgetTextureResType;
    using FocusDirection = WidgetFocusDirection;
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetEventCallback = std::function<void(Ref*, int)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // A new widget of the same class with this one's properties and cloned children.
    Widget* clone();

    // Size and position rules. The parent size is the parent's content size.
    virtual void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() { return _sizePercent; }
    virtual void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent();
    virtual void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    virtual void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    // Applies the rules against the parent's size (or the given one).
    virtual void updateSizeAndPosition();
    virtual void updateSizeAndPosition(const Size& parentSize);
    const Size& getCustomSize() const { return _customSize; }
    // The size the widget takes in a layout: its content size.
    virtual const Size& getLayoutSize() { return _contentSize; }
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    virtual Node* getVirtualRenderer() { return this; }
    // true: the widget takes its renderer's natural size; false: the custom size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    void setPosition(const Vec2& position) override;
    using Node::setPosition;

    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;
    Vec2 getWorldPosition() const;

    // Layout parameter (retained), read by the parent layout.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const { return _layoutParameter; }

    // Touch.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }
    void addCCSEventListener(const ccWidgetEventCallback& callback) { _ccEventCallback = callback; }
    // Whether a world point (a touch location) falls in the widget's box, seen through the camera
    // (null: the plain 2D transform); the hit point in the widget's space goes to `hitPoint`.
    virtual bool hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const;
    // Whether every clipping layout above the widget contains the point.
    bool isClippingParentContainsPoint(const Vec2& point);
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    virtual void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

    // States.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlight; }
    virtual void setFlippedX(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flipped);
    bool isFlippedY() const { return _flippedY; }
    void setUnifySizeEnabled(bool enabled) { _unifySize = enabled; }
    bool isUnifySizeEnabled() const { return _unifySize; }
    void setLayoutComponentEnabled(bool enabled) { _usingLayoutComponent = enabled; }
    bool isLayoutComponentEnabled() const { return _usingLayoutComponent; }

    // Focus.
    bool isFocused() const { return _focused; }
    void setFocused(bool focused);
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enabled) { _focusEnabled = enabled; }
    // The widget that focus moves to from `current` in the direction (null: none).
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    void requestFocus();
    // Moves focus from one widget to the other and tells the dispatcher's focus listeners.
    void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
    virtual void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus);
    static Widget* getCurrentFocusedWidget();
    // Arrow keys move the focus (a keyboard listener at a fixed priority).
    static void enableDpadNavigation(bool enable);
    std::function<Widget*(FocusDirection, Widget*)> onNextFocusedWidget;

    // Editor data.
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }

    // The nearest widget above (null when the parent is no widget).
    Widget* getWidgetParent() const;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override;

protected:
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model) {}
    virtual void copyClonedWidgetChildren(Widget* model);
    void copyProperties(Widget* model);
    virtual void onSizeChanged();
    virtual void adaptRenderers() {}
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void updateFlippedX() {}
    virtual void updateFlippedY() {}
    // What the touch does; subclasses add to them.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    // Hit by any camera of the running scene that sees the widget.
    bool hitByCameras(const Vec2& point) const;
    bool isAncestorsEnabled() const;
    bool isAncestorsVisible() const;
    Size parentSize() const;
    void applyPercentPosition(const Size& parentSize);

    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _highlight = false;
    bool _affectByClipping = false;
    bool _ignoreSize = false;
    bool _propagateTouchEvents = true;
    bool _swallowTouches = true;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _unifySize = false;
    bool _usingLayoutComponent = false;
    bool _focused = false;
    bool _focusEnabled = true;
    bool _hitted = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    SizeType _sizeType = SizeType::ABSOLUTE;
    PositionType _positionType = PositionType::ABSOLUTE;
    Size _customSize;
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    int _actionTag = 0;
    std::string _callbackName;
    std::string _callbackType;
    LayoutParameter* _layoutParameter = nullptr;           // retained
    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventCallback;
    ccWidgetEventCallback _ccEventCallback;

    static Widget* s_focusedWidget;
    static EventListenerKeyboard* s_dpadListener;
};

}  // namespace ui
}  // namespace engine
