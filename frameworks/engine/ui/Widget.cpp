/*
 * Implements the base of the widget library: sizing and placing against the parent, touch
 * handling, normal, pressed and disabled looks, cloning and focus movement. A size change runs
 * onSizeChanged, which sends the new size down to the child widgets and then lets the renderers
 * adapt. A touch is tested through the scene's cameras and the clipping layouts, can be passed to
 * the ancestors through interceptTouchEvent, and then becomes callbacks. The focused widget and
 * the arrow-key listener are static, so all widgets share them.
 */
#include "ui/Widget.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/Camera.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Scene.h"
#include "base/EventFocus.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerTouch.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "ui/Layout.h"
#include "ui/LayoutComponent.h"
#include "ui/LayoutParameter.h"

namespace engine {
namespace ui {

const Margin Margin::ZERO;
// A plain pointer that holds no reference, so the destructor has to clear it when the focused
// widget dies.
Widget* Widget::s_focusedWidget = nullptr;
EventListenerKeyboard* Widget::s_dpadListener = nullptr;

// A widget whose init fails is deleted directly, since nobody else holds it yet. On success the
// caller gets an autoreleased widget and must retain it or add it to a parent to keep it.
Widget* Widget::create() {
    auto* w = new Widget();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    delete w;
    return nullptr;
}

Widget::Widget() { _anchorPoint = Vec2(0.5f, 0.5f); }

Widget::~Widget() {
    if (s_focusedWidget == this) s_focusedWidget = nullptr;
    setTouchEnabled(false);
    if (_layoutParameter) _layoutParameter->release();
}

bool Widget::init() {
    if (!ProtectedNode::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setBright(true);
    ignoreContentAdaptWithSize(true);
    // A widget is drawn by the renderers it holds: its colour and opacity are theirs too.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

std::string Widget::getDescription() const { return "<Widget | tag = " + std::to_string(_tag) + ">"; }

// ---- clone ---------------------------------------------------------------------------------

Widget* Widget::clone() {
    // A subclass overrides createCloneInstance so that the copy has its own type, as TextField
    // does. Properties are copied before children, so the children join a parent that already has
    // its size.
    Widget* clonedWidget = createCloneInstance();
    if (!clonedWidget) return nullptr;
    clonedWidget->copyProperties(this);
    clonedWidget->copyClonedWidgetChildren(this);
    return clonedWidget;
}

Widget* Widget::createCloneInstance() { return Widget::create(); }

void Widget::copyClonedWidgetChildren(Widget* model) {
    // Walks a copy of the list. Children that are not widgets are left out of the clone, and a
    // child whose own clone fails is skipped.
    for (Node* child : Vector<Node*>(model->getChildren())) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* copy = widget->clone()) addChild(copy);
        }
    }
}

// The order matters here, because several setters touch more than one field. On a target without a
// parent, as in clone(), setContentSize and setPosition leave the stored percentages alone.
void Widget::copyProperties(Widget* widget) {
    setEnabled(widget->isEnabled());
    setVisible(widget->isVisible());
    // Has to follow setEnabled, which sets the brightness as well; a model that is enabled but not
    // bright would otherwise come out bright.
    setBright(widget->isBright());
    setTouchEnabled(widget->isTouchEnabled());
    setLocalZOrder(widget->getLocalZOrder());
    setTag(widget->getTag());
    setName(widget->getName());
    setActionTag(widget->getActionTag());
    // Written before the size, since setContentSize reads this flag to choose between the
    // renderer's size and the given one.
    _ignoreSize = widget->_ignoreSize;
    setContentSize(widget->_contentSize);
    // setContentSize has just stored the content size as the custom size, so the model's own
    // custom size is put back.
    _customSize = widget->_customSize;
    copySpecialProperties(widget);
    _sizeType = widget->getSizeType();
    _sizePercent = widget->_sizePercent;
    _positionType = widget->_positionType;
    _positionPercent = widget->_positionPercent;
    setPosition(widget->getPosition());
    setAnchorPoint(widget->getAnchorPoint());
    setScaleX(widget->getScaleX());
    setScaleY(widget->getScaleY());
    setRotation(widget->getRotation());
    setRotationSkewX(widget->getRotationSkewX());
    setRotationSkewY(widget->getRotationSkewY());
    setFlippedX(widget->isFlippedX());
    setFlippedY(widget->isFlippedY());
    setCascadeColorEnabled(widget->isCascadeColorEnabled());
    setCascadeOpacityEnabled(widget->isCascadeOpacityEnabled());
    setColor(widget->getColor());
    setOpacity(widget->getOpacity());
    _touchEventCallback = widget->_touchEventCallback;
    _clickEventCallback = widget->_clickEventCallback;
    _ccEventCallback = widget->_ccEventCallback;
    _propagateTouchEvents = widget->_propagateTouchEvents;
    setSwallowTouches(widget->isSwallowTouches());
    _callbackName = widget->_callbackName;
    _callbackType = widget->_callbackType;
    _focusEnabled = widget->_focusEnabled;
    _unifySize = widget->_unifySize;
    if (widget->_layoutParameter) {
        // The copy gets a parameter object of its own, so replacing or changing one widget's
        // parameter leaves the other's alone.
        if (LayoutParameter* p = widget->_layoutParameter->clone()) setLayoutParameter(p);
    }
}

// ---- size and position ---------------------------------------------------------------------

Size Widget::parentSize() const { return _parent ? _parent->getContentSize() : Size::ZERO; }

// The requested size becomes _customSize even while _ignoreSize makes the renderer's size the real
// one. onSizeChanged runs only when the resulting content size differs from the previous one.
void Widget::setContentSize(const Size& size) {
    const Size previous = _contentSize;
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    else
        ProtectedNode::setContentSize(size);
    _customSize = size;
    // Keep the percentage in step with an absolute size set while the parent is known.
    const Size ps = parentSize();
    // Percentages are fractions: a size of 50 by 25 in a parent of 200 by 100 gives 0.25 and 0.25.
    // Both sides of the parent must be above zero, or the division would fail.
    if (ps.width > 0.0f && ps.height > 0.0f && _sizeType == SizeType::ABSOLUTE)
        _sizePercent = Vec2(_customSize.width / ps.width, _customSize.height / ps.height);
    else if (_sizeType == SizeType::ABSOLUTE && _parent)
        _sizePercent = Vec2::ZERO;
    if (!(previous == _contentSize)) onSizeChanged();
}

// Works down the tree by recursion: updateSizeAndPosition on a child widget calls this method on
// that child, with the child's own new size passed on in turn.
void Widget::onSizeChanged() {
    // Children follow their rules against the new size; layout components refresh.
    for (Node* child : Vector<Node*>(_children)) {
        if (auto* w = dynamic_cast<Widget*>(child)) w->updateSizeAndPosition(_contentSize);
        if (auto* c = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::COMPONENT_NAME)))
            c->refreshLayout();
    }
    adaptRenderers();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // With _unifySize on, the argument is not stored; the custom size is only applied again.
    if (_unifySize) {
        setContentSize(_customSize);
        return;
    }
    if (_ignoreSize == ignore) return;
    _ignoreSize = ignore;
    // setContentSize overwrites _customSize with what it is given, here possibly the renderer's
    // size, so the custom size is saved and restored around the call.
    const Size custom = _customSize;
    setContentSize(ignore ? getVirtualRendererSize() : custom);
    _customSize = custom;
}

// The fraction is stored even when it cannot be applied yet; in percent mode without a parent it
// takes effect at a later updateSizeAndPosition, such as the one in onEnter. Fractions 0.5 and
// 0.25 in a parent of 400 by 200 give 200 by 50.
void Widget::setSizePercent(const Vec2& percent) {
    _sizePercent = percent;
    const Size ps = parentSize();
    if (_sizeType != SizeType::PERCENT || !_parent) return;
    Size cSize(ps.width * percent.x, ps.height * percent.y);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    else
        ProtectedNode::setContentSize(cSize);
    _customSize = cSize;
    onSizeChanged();
}

void Widget::setPositionPercent(const Vec2& percent) {
    _positionPercent = percent;
    if (_positionType == PositionType::PERCENT && _parent) applyPercentPosition(parentSize());
}

const Vec2& Widget::getPositionPercent() { return _positionPercent; }

void Widget::setSizeType(SizeType type) {
    if (!isValidEnum(type, 0, 1)) {
        log("Widget::setSizeType: unknown size type %d refused", static_cast<int>(type));
        return;
    }
    _sizeType = type;
    if (type == SizeType::PERCENT && _parent) setSizePercent(_sizePercent);
}

void Widget::setPositionType(PositionType type) {
    if (!isValidEnum(type, 0, 1)) {
        log("Widget::setPositionType: unknown position type %d refused", static_cast<int>(type));
        return;
    }
    _positionType = type;
    if (type == PositionType::PERCENT && _parent) applyPercentPosition(parentSize());
}

// Calls the base setter directly, as the fraction is the source here and must not be derived
// again. Fractions 0.5 and 0.1 in a parent of 300 by 200 give the point (150, 20).
void Widget::applyPercentPosition(const Size& ps) {
    ProtectedNode::setPosition(Vec2(ps.width * _positionPercent.x, ps.height * _positionPercent.y));
}

// In percent mode the node moves but the stored fraction stays, so the next updateSizeAndPosition
// places it by the fraction again.
void Widget::setPosition(const Vec2& position) {
    // An absolute position keeps its percentage of the parent in step.
    if (_positionType == PositionType::ABSOLUTE && _parent) {
        const Size ps = parentSize();
        if (ps.width > 0.0f && ps.height > 0.0f)
            _positionPercent = Vec2(position.x / ps.width, position.y / ps.height);
        else
            _positionPercent = Vec2::ZERO;
    }
    ProtectedNode::setPosition(position);
}

void Widget::updateSizeAndPosition() { updateSizeAndPosition(parentSize()); }

// Works out the size first and then the position. In absolute mode the size or position rules and
// its fraction follows; in percent mode it is the other way round. The base setContentSize is used
// so that _customSize is not overwritten and onSizeChanged is not triggered a second time.
void Widget::updateSizeAndPosition(const Size& ps) {
    switch (_sizeType) {
    case SizeType::ABSOLUTE: {
        const Size custom = _customSize;
        if (_ignoreSize)
            ProtectedNode::setContentSize(getVirtualRendererSize());
        else
            ProtectedNode::setContentSize(custom);
        if (ps.width > 0.0f && ps.height > 0.0f)
            _sizePercent = Vec2(custom.width / ps.width, custom.height / ps.height);
        break;
    }
    case SizeType::PERCENT: {
        Size cSize(ps.width * _sizePercent.x, ps.height * _sizePercent.y);
        if (_ignoreSize)
            ProtectedNode::setContentSize(getVirtualRendererSize());
        else
            ProtectedNode::setContentSize(cSize);
        _customSize = cSize;
        break;
    }
    }
    // Called even when the size came out the same, unlike in setContentSize, so children and
    // renderers are refreshed on each pass.
    onSizeChanged();
    switch (_positionType) {
    case PositionType::ABSOLUTE:
        if (ps.width > 0.0f && ps.height > 0.0f)
            _positionPercent = Vec2(_position.x / ps.width, _position.y / ps.height);
        break;
    case PositionType::PERCENT:
        applyPercentPosition(ps);
        break;
    }
}

float Widget::getLeftBoundary() const { return getBoundingBox().getMinX(); }
float Widget::getBottomBoundary() const { return getBoundingBox().getMinY(); }
float Widget::getRightBoundary() const { return getBoundingBox().getMaxX(); }
float Widget::getTopBoundary() const { return getBoundingBox().getMaxY(); }

Vec2 Widget::getWorldPosition() const {
    return convertToWorldSpace(Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height));
}

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (parameter == _layoutParameter) return;
    // The new parameter is retained before the old one is released, so one kept alive only through
    // the old parameter survives the swap.
    if (parameter) parameter->retain();
    if (_layoutParameter) _layoutParameter->release();
    _layoutParameter = parameter;
    if (auto* layout = dynamic_cast<Layout*>(_parent)) layout->requestDoLayout();
}

void Widget::onEnter() {
    // Percentages set before there was a parent are resolved here, before the base class enters.
    // This is skipped while _usingLayoutComponent is set.
    if (!_usingLayoutComponent) updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    // A widget that leaves the scene lets go of a touch in progress.
    if (_highlight) setHighlighted(false);
    ProtectedNode::onExit();
}

// ---- touch ---------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enable) {
    // Keeps a widget to one listener; a second enable would overwrite the pointer and lose the
    // reference held on the first.
    if (enable == _touchEnabled) return;
    _touchEnabled = enable;
    if (enable) {
        _touchListener = EventListenerTouchOneByOne::create();
        // create() hands out an autoreleased listener; this reference is given back in the
        // disabling branch.
        _touchListener->retain();
        _touchListener->setSwallowTouches(_swallowTouches);
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else if (_touchListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_touchListener);
        // The lambdas capture this. Emptying them keeps a listener that something else still holds
        // from calling into a destroyed widget, as the destructor also comes through here.
        _touchListener->onTouchBegan = nullptr;
        _touchListener->onTouchMoved = nullptr;
        _touchListener->onTouchEnded = nullptr;
        _touchListener->onTouchCancelled = nullptr;
        _touchListener->release();
        _touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const { return _touchListener ? _touchListener->isSwallowTouches() : _swallowTouches; }

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(_parent); }

bool Widget::isAncestorsEnabled() const {
    // Follows widget parents only, so the walk ends at the first parent that is not a Widget,
    // whereas isAncestorsVisible goes through nodes of any kind.
    for (Widget* p = getWidgetParent(); p; p = p->getWidgetParent())
        if (!p->isEnabled()) return false;
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

namespace {
// The point where the ray through a screen point meets the plane z = 0 of a node, in the node's
// space; false when the ray runs along the plane.
bool rayToNodePlane(const Vec2& point, const Camera* camera, const Mat4& worldToNode, Vec3* out) {
    const Size viewport = Director::getInstance()->getWinSize();
    // Two points at the same screen position, at depth 0 and depth 1, define the ray.
    Vec3 nearP(point.x, point.y, 0.0f), farP(point.x, point.y, 1.0f);
    Vec3 a, b;
    camera->unprojectGL(viewport, &nearP, &a);
    camera->unprojectGL(viewport, &farP, &b);
    Vec4 la = worldToNode.transformVector(Vec4(a.x, a.y, a.z, 1.0f));
    Vec4 lb = worldToNode.transformVector(Vec4(b.x, b.y, b.z, 1.0f));
    // Brings each point back to w = 1 so that their coordinates can be compared.
    if (la.w != 0.0f) la = la / la.w;
    if (lb.w != 0.0f) lb = lb / lb.w;
    const float dz = lb.z - la.z;
    if (std::fabs(dz) < 1e-7f) return false;
    // Solves z = 0 along the ray: with la.z 10 and lb.z -30, dz is -40 and t is 0.25, so an x
    // running from 0 to 8 meets the plane at 2.
    const float t = -la.z / dz;
    *out = Vec3(la.x + (lb.x - la.x) * t, la.y + (lb.y - la.y) * t, 0.0f);
    return true;
}
}  // namespace

// Without a camera the point is converted straight into node space. hitPoint receives the local
// point even when it lies outside the widget, but stays untouched when the ray runs along the
// plane. Points on the edges count as inside.
bool Widget::hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const {
    Vec3 local;
    if (camera) {
        if (!rayToNodePlane(point, camera, getWorldToNodeTransform(), &local)) return false;
    } else {
        const Vec2 p = convertToNodeSpace(point);
        local = Vec3(p.x, p.y, 0.0f);
    }
    if (hitPoint) *hitPoint = local;
    return local.x >= 0.0f && local.y >= 0.0f && local.x <= _contentSize.width && local.y <= _contentSize.height;
}

bool Widget::hitByCameras(const Vec2& point) const {
    Scene* scene = getScene();
    if (!scene) return hitTest(point, nullptr, nullptr);
    const auto& cameras = scene->getCameras();
    // Tries the cameras from the last in the list to the first, using only those whose flag is in
    // this widget's camera mask; one hit is enough.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera* camera = *it;
        if (!(static_cast<unsigned short>(camera->getCameraFlag()) & getCameraMask())) continue;
        if (hitTest(point, camera, nullptr)) return true;
    }
    return false;
}

bool Widget::isClippingParentContainsPoint(const Vec2& point) {
    // Also records in _affectByClipping whether a clipping layout was met. With nested clipping
    // layouts the point must lie inside each of them, and the first miss ends the walk.
    _affectByClipping = false;
    for (Node* p = _parent; p; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout && layout->isClippingEnabled()) {
            _affectByClipping = true;
            if (!layout->hitTest(point, nullptr, nullptr)) return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _hitted = false;
    if (!isVisible() || !isEnabled() || !isAncestorsEnabled() || !isAncestorsVisible()) return false;
    _touchBeganPosition = touch->getLocation();
    _hitted = hitByCameras(_touchBeganPosition) && isClippingParentContainsPoint(_touchBeganPosition);
    if (!_hitted) return false;
    // Callbacks may drop the last outside reference to this widget; the extra one keeps it alive
    // until the method is done. The other touch handlers do the same.
    retain();
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    retain();
    _touchMovePosition = touch->getLocation();
    // Sliding off the widget drops the pressed look and sliding back restores it; onTouchEnded
    // reads the same flag to decide on a click.
    setHighlighted(hitByCameras(_touchMovePosition) && isClippingParentContainsPoint(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    retain();
    _touchEndPosition = touch->getLocation();
    // The ancestors hear of the end first. _highlight is read only afterwards, so an ancestor that
    // clears it while intercepting turns the click into a cancel.
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // A click needs the touch to end inside as well as to have stayed highlighted.
    const bool inside =
        _highlight && hitByCameras(_touchEndPosition) && isClippingParentContainsPoint(_touchEndPosition);
    // Has to come after the click test above, because it clears _highlight.
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    setHighlighted(false);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    cancelUpEvent();
    release();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!sender || !touch || !isValidEnum(event, 0, 3)) {
        log("Widget::interceptTouchEvent: a touch event needs a sender, a touch and a known type; refused");
        return;
    }
    // This base version only hands the event further up, with the touched widget still as sender;
    // an override can act on it or stop it there.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!sender || !touch || !isValidEnum(event, 0, 3)) {
        log("Widget::propagateTouchEvent: a touch event needs a sender, a touch and a known type; refused");
        return;
    }
    // Starts at the parent, so a widget's own interceptTouchEvent is not called for its own
    // touches.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::pushDownEvent() {
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::BEGAN);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(TouchEventType::BEGAN));
    release();
}

void Widget::moveEvent() {
    retain();
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::MOVED);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(TouchEventType::MOVED));
    release();
}

void Widget::releaseUpEvent() {
    retain();
    // The touch callback runs before the click callback, so what it changes is already in place
    // when the click is reported.
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::ENDED);
    if (_clickEventCallback) _clickEventCallback(this);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(TouchEventType::ENDED));
    release();
}

void Widget::cancelUpEvent() {
    retain();
    // Reached from a cancelled touch and also from one that ended without a click, so listeners
    // see CANCELED in both cases.
    if (_touchEventCallback) _touchEventCallback(this, TouchEventType::CANCELED);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(TouchEventType::CANCELED));
    release();
}

// ---- states --------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    // Brightness follows the enabled state; a caller who wants the two to differ must call
    // setBright afterwards.
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // Makes the next call see a change. While the disabled look is shown _brightStyle can
        // still be NORMAL, and setBrightStyle would return early without restoring the normal
        // look.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (!isValidEnum(style, -1, 1)) {
        log("Widget::setBrightStyle: unknown style %d refused", static_cast<int>(style));
        return;
    }
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (style) {
    case BrightStyle::NORMAL:
        onPressStateChangedToNormal();
        break;
    case BrightStyle::HIGHLIGHT:
        onPressStateChangedToPressed();
        break;
    // NONE is stored but calls no look hook.
    default:
        break;
    }
}

void Widget::setHighlighted(bool highlighted) {
    // Each move inside the widget arrives with the same value; returning here avoids running the
    // look hooks again.
    if (highlighted == _highlight) return;
    _highlight = highlighted;
    if (_bright)
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    else
        onPressStateChangedToDisabled();
}

void Widget::setFlippedX(bool flipped) {
    _flippedX = flipped;
    updateFlippedX();
}

void Widget::setFlippedY(bool flipped) {
    _flippedY = flipped;
    updateFlippedY();
}

// ---- focus ---------------------------------------------------------------------------------

void Widget::setFocused(bool focused) {
    // Only the current holder clears the shared pointer, so a late setFocused(false) on another
    // widget does not take the focus away from its new owner.
    _focused = focused;
    if (focused)
        s_focusedWidget = this;
    else if (s_focusedWidget == this)
        s_focusedWidget = nullptr;
}

Widget* Widget::getCurrentFocusedWidget() { return s_focusedWidget; }

void Widget::requestFocus() {
    if (this == s_focusedWidget) return;
    dispatchFocusEvent(s_focusedWidget, this);
}

void Widget::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) {
    // Either side may be null: there may be no previous holder, or the focus may be given up
    // without a successor.
    if (widgetLostFocus) widgetLostFocus->setFocused(false);
    if (widgetGetFocus) widgetGetFocus->setFocused(true);
}

void Widget::dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus) {
    // A widget that cannot take focus keeps it where it is.
    if (widgetGetFocus && !widgetGetFocus->isFocusEnabled()) return;
    onFocusChange(widgetLoseFocus, widgetGetFocus);
    // The event starts with one reference, dropped after the dispatch. Listeners run after
    // onFocusChange, so they already see the new focus state.
    auto* event = new EventFocus(widgetLoseFocus, widgetGetFocus);
    if (_eventDispatcher) _eventDispatcher->dispatchEvent(event);
    event->release();
}

namespace {
// Searches depth first. An invisible child is cut off with its whole subtree, while a widget that
// is disabled or cannot take focus is passed over and its children are still searched.
void collectFocusable(Node* node, std::vector<Widget*>& out) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        auto* w = dynamic_cast<Widget*>(child);
        if (w && w->isFocusEnabled() && w->isEnabled()) out.push_back(w);
        collectFocusable(child, out);
    }
    if (auto* pn = dynamic_cast<ProtectedNode*>(node))
        for (Node* child : pn->getProtectedChildren())
            if (child->isVisible()) collectFocusable(child, out);
}
}  // namespace

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    if (!isValidEnum(direction, 0, 3)) {
        log("Widget::findNextFocusedWidget: unknown direction %d refused", static_cast<int>(direction));
        return current;
    }
    // The hook decides first and gets current as the caller passed it, possibly null. Its answer
    // is returned without a check; a null answer falls through to the search by position.
    if (onNextFocusedWidget) {
        if (Widget* next = onNextFocusedWidget(direction, current)) return next;
    }
    if (!current) current = this;
    // The nearest focusable widget whose centre lies in that direction, within the layout that
    // holds the current one (looping around when that layout says so), else under the scene.
    Layout* scope = nullptr;
    for (Node* p = current->getParent(); p; p = p->getParent())
        if ((scope = dynamic_cast<Layout*>(p))) break;
    Node* root = scope ? static_cast<Node*>(scope) : current->getScene();
    if (!root) return current;
    std::vector<Widget*> candidates;
    collectFocusable(root, candidates);
    // Centres are compared in world space, since candidates may sit under different parents.
    const Vec2 from =
        current->convertToWorldSpace(Vec2(current->_contentSize.width / 2, current->_contentSize.height / 2));
    Widget* best = nullptr;
    float bestScore = FLT_MAX;
    Widget* wrap = nullptr;
    float wrapScore = -FLT_MAX;
    for (Widget* w : candidates) {
        if (w == current) continue;
        const Vec2 to = w->convertToWorldSpace(Vec2(w->_contentSize.width / 2, w->_contentSize.height / 2));
        const float dx = to.x - from.x, dy = to.y - from.y;
        // along is the distance in the asked direction and across the sideways offset. World y
        // grows upwards, so UP takes dy and DOWN its negative.
        float along = 0.0f, across = 0.0f;
        switch (direction) {
        case FocusDirection::LEFT:
            along = -dx, across = dy;
            break;
        case FocusDirection::RIGHT:
            along = dx, across = dy;
            break;
        case FocusDirection::UP:
            along = dy, across = dx;
            break;
        case FocusDirection::DOWN:
            along = -dy, across = dx;
            break;
        }
        if (along > 0.0f) {
            // A sideways offset counts double: going RIGHT, a widget 100 ahead in line scores 100,
            // one 60 ahead and 40 to the side scores 140, so the first wins. On a tie the strict
            // comparison keeps the one found earlier.
            const float score = along + 2.0f * std::fabs(across);
            if (score < bestScore) bestScore = score, best = w;
        } else {
            // Prefers the widget farthest behind: of two in line at 300 and 100 behind, the scores
            // are 300 and 100 and the first wins, as when jumping from the end of a row to its
            // start.
            const float score = -along - 2.0f * std::fabs(across);
            if (score > wrapScore) wrapScore = score, wrap = w;
        }
    }
    if (best) return best;
    // Looping needs an enclosing layout that allows it; otherwise current comes back, which the
    // key handler takes as no move.
    if (scope && scope->isLoopFocus() && wrap) return wrap;
    return current;
}

void Widget::enableDpadNavigation(bool enable) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    // The pointer doubles as the on/off flag, so repeating a call with the same value does
    // nothing.
    if (enable && !s_dpadListener) {
        s_dpadListener = EventListenerKeyboard::create();
        s_dpadListener->retain();
        s_dpadListener->onKeyPressed = [](EventKeyboard::KeyCode key, Event*) {
            Widget* current = s_focusedWidget;
            // With no focused widget there is nothing to move from, so arrow keys have no effect
            // until a widget gets the focus.
            if (!current) return;
            FocusDirection dir;
            switch (key) {
            case EventKeyboard::KeyCode::KEY_LEFT_ARROW:
                dir = FocusDirection::LEFT;
                break;
            case EventKeyboard::KeyCode::KEY_RIGHT_ARROW:
                dir = FocusDirection::RIGHT;
                break;
            case EventKeyboard::KeyCode::KEY_UP_ARROW:
                dir = FocusDirection::UP;
                break;
            case EventKeyboard::KeyCode::KEY_DOWN_ARROW:
                dir = FocusDirection::DOWN;
                break;
            default:
                return;
            }
            Widget* next = current->findNextFocusedWidget(dir, current);
            // dispatchFocusEvent still refuses a target that cannot take focus, which matters when
            // the hook supplied it.
            if (next && next != current) current->dispatchFocusEvent(current, next);
        };
        if (d) d->addEventListenerWithFixedPriority(s_dpadListener, 1);
    } else if (!enable && s_dpadListener) {
        if (d) d->removeEventListener(s_dpadListener);
        s_dpadListener->release();
        s_dpadListener = nullptr;
    }
}

}  // namespace ui
}  // namespace engine
