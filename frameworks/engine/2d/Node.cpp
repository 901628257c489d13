#include "2d/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "2d/ActionManager.h"
#include "2d/Component.h"
#include "2d/ComponentContainer.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/PhysicsBody.h"
#include "2d/Scene.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"
#include "base/Touch.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"

namespace engine {
namespace {

// True when a script handler took the event; a handler that calls back into the native method
// sets the in-script-call flag, which lets the native part run.
bool sendNodeEventToScript(Node* node, int action) {
    ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!se) return false;
    if (se->isInScriptCall()) {
        se->setInScriptCall(false);
        return false;
    }
    BasicScriptData data(node, &action);
    ScriptEvent event(kNodeEvent, &data);
    return se->deliverEvent(&event) != 0;
}

constexpr float kDegToRad = 0.01745329252f;

template <class T>
void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace

unsigned int Node::s_globalOrderOfArrival = 0;
int Node::s_attachedNodeCount = 0;

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

int Node::getAttachedNodeCount() { return s_attachedNodeCount; }

Node::Node() {
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _scheduler->retain();
    _actionManager = director->getActionManager();
    if (_actionManager) _actionManager->retain();
    _eventDispatcher = director->getEventDispatcher();
    if (_eventDispatcher) _eventDispatcher->retain();
}

Node::~Node() {
    GLProgramState::forgetNode(this);  // program states bound to this node no longer point at it
    for (Node* child : _children) child->_parent = nullptr;
    _children.clear();
    if (_scheduler) {
        _scheduler->unscheduleAllForTarget(this);
        _scheduler->release();
    }
    if (_actionManager) {
        _actionManager->removeAllActionsFromTarget(this);
        _actionManager->release();
    }
    if (_eventDispatcher) {
        _eventDispatcher->removeEventListenersForTarget(this, false);
        _eventDispatcher->release();
    }
    delete _componentContainer;
    _componentContainer = nullptr;
    if (_userObject) _userObject->release();
    if (_glProgram) _glProgram->release();
    if (_glProgramState) _glProgramState->release();
    if (_physicsBody) _physicsBody->release();
}

// ---- children ----

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    for (Node* p = _parent; p; p = p->_parent) {
        if (p == child) {
            log("Node::addChild: the child is an ancestor of this node");
            return;
        }
    }
    if (setTag)
        child->_tag = tag;
    else
        child->_name = name;
    insertChild(child, localZOrder);
    child->_parent = this;
    child->updateOrderOfArrival();
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    size_t i = 0;
    while (i < _children.size() && _children.at(i)->_localZOrder <= z) ++i;
    _children.insert(i, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const {
    if (name.empty() || !callback) {
        log("Node::enumerateChildren: a name and a callback are needed");
        return;
    }
    bool recursive = name.size() > 2 && name[0] == '/' && name[1] == '/';
    std::string target = recursive ? name.substr(2) : name;
    // Depth first; the walk stops as soon as the callback answers true.
    std::function<bool(const Node*)> walk = [&](const Node* node) -> bool {
        for (Node* child : Vector<Node*>(node->_children)) {
            if (child->_name == target && callback(child)) return true;
            if (recursive && walk(child)) return true;
        }
        return false;
    };
    walk(this);
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    ssize_t index = _children.getIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (tag == INVALID_TAG) {
        log("Node::removeChildByTag: invalid tag");
        return;
    }
    Node* child = getChildByTag(tag);
    if (!child)
        log("Node::removeChildByTag: child with tag %d not found", tag);
    else
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (!child)
        log("Node::removeChildByName: child with name %s not found", name.c_str());
    else
        removeChild(child, cleanup);
}

void Node::detachChild(Node* child, ssize_t index, bool doCleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->_parent = nullptr;
    _children.erase(static_cast<size_t>(index));
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), static_cast<ssize_t>(_children.size() - 1), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::reorderChild: the child is null");
        return;
    }
    ssize_t index = _children.getIndex(child);
    if (index < 0) {
        log("Node::reorderChild: not a child of this node");
        return;
    }
    child->retain();
    _children.erase(static_cast<size_t>(index));
    child->updateOrderOfArrival();
    insertChild(child, localZOrder);
    child->release();
}

void Node::sortAllChildren() {
    // Children are kept in z order as they are inserted; a stable sort keeps arrival order.
    std::stable_sort(_children.begin(), _children.end(),
                     [](Node* a, Node* b) { return a->_localZOrder < b->_localZOrder; });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

std::string Node::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<Node | Tag = %d", _tag);
    return std::string(buf) + (_name.empty() ? "" : " | Name = " + _name) + ">";
}

// ---- transform state ----

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(Vec2(position.x, position.y));
}

void Node::setNormalizedPosition(const Vec2& position) {
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    if (_parent) {
        const Size& s = _parent->getContentSize();
        _position = Vec2(s.width * position.x, s.height * position.y);
    }
}

void Node::setRotation(float degrees) {
    _rotationZ_X = _rotationZ_Y = degrees;
    _rotationQuat = Quaternion::createFromAxisAngle(Vec3(0.0f, 0.0f, 1.0f), -degrees * kDegToRad);
}

void Node::setRotation3D(const Vec3& rotation) {
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZ_X = _rotationZ_Y = rotation.z;
}

float Node::getScale() const {
    if (_scaleX != _scaleY) log("Node::getScale: scaleX and scaleY differ; returning scaleX");
    return _scaleX;
}

void Node::setScale(float scale) { _scaleX = _scaleY = _scaleZ = scale; }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
}

Rect Node::getBoundingBox() const {
    return RectApplyAffineTransform(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height),
                                    getNodeToParentAffineTransform());
}

AffineTransform Node::computeNodeToParent() const {
    float x = _position.x;
    float y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    const float radX = -_rotationZ_X * kDegToRad;
    const float radY = -_rotationZ_Y * kDegToRad;
    const float cx = std::cos(radX), sx = std::sin(radX);
    const float cy = std::cos(radY), sy = std::sin(radY);
    const bool needsSkew = _skewX != 0.0f || _skewY != 0.0f;
    const Vec2& ap = _anchorPointInPoints;
    if (!ap.isZero() && !needsSkew) {
        x += cy * -ap.x * _scaleX + -sx * -ap.y * _scaleY;
        y += sy * -ap.x * _scaleX + cx * -ap.y * _scaleY;
    }
    AffineTransform t = AffineTransformMake(cy * _scaleX, sy * _scaleX, -sx * _scaleY, cx * _scaleY, x, y);
    if (needsSkew) {
        AffineTransform skew =
            AffineTransformMake(1.0f, std::tan(_skewY * kDegToRad), std::tan(_skewX * kDegToRad), 1.0f, 0.0f, 0.0f);
        t = AffineTransformConcat(skew, t);
        if (!ap.isZero()) t = AffineTransformTranslate(t, -ap.x, -ap.y);
    }
    return t;
}

namespace {
Mat4 affineToMat4(const AffineTransform& t, float z) {
    Mat4 m;
    m.m[0] = t.a;
    m.m[1] = t.b;
    m.m[4] = t.c;
    m.m[5] = t.d;
    m.m[12] = t.tx;
    m.m[13] = t.ty;
    m.m[14] = z;
    return m;
}

AffineTransform mat4ToAffine(const Mat4& m) {
    return AffineTransformMake(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}
}  // namespace

const Mat4& Node::getNodeToParentTransform() const {
    if (!_useCustomTransform) {
        _transform = affineToMat4(computeNodeToParent(), _positionZ);
        if (_useAdditionalTransform) _transform = _transform * _additionalTransform;
    }
    return _transform;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 t = getNodeToParentTransform();
    for (Node* p = _parent; p && p != ancestor; p = p->getParent()) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return mat4ToAffine(getNodeToParentTransform()); }

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    return mat4ToAffine(getNodeToParentTransform(ancestor));
}

void Node::setNodeToParentTransform(const Mat4& transform) {
    _transform = transform;
    _useCustomTransform = true;
}

AffineTransform Node::getNodeToWorldAffineTransform() const { return getNodeToParentAffineTransform(nullptr); }

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getParentToNodeAffineTransform() const {
    return AffineTransformInvert(getNodeToParentAffineTransform());
}

const Mat4& Node::getParentToNodeTransform() const {
    _inverse = getNodeToParentTransform().getInversed();
    return _inverse;
}

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

void Node::setAdditionalTransform(const Mat4* additional) {
    if (!additional) {
        _useAdditionalTransform = false;
        _additionalTransform.setIdentity();
        return;
    }
    _additionalTransform = *additional;
    _useAdditionalTransform = true;
}

void Node::setAdditionalTransform(const AffineTransform& additional) {
    Mat4 m = affineToMat4(additional, 0.0f);
    setAdditionalTransform(&m);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Vec3 p = getWorldToNodeTransform().transformPoint(Vec3(worldPoint.x, worldPoint.y, 0.0f));
    return Vec2(p.x, p.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Vec3 p = getNodeToWorldTransform().transformPoint(Vec3(nodePoint.x, nodePoint.y, 0.0f));
    return Vec2(p.x, p.y);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// ---- colour and opacity ----

void Node::setOpacity(uint8_t opacity) {
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(static_cast<GLubyte>(_realColor.r * parentColor.r / 255),
                              static_cast<GLubyte>(_realColor.g * parentColor.g / 255),
                              static_cast<GLubyte>(_realColor.b * parentColor.b / 255));
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

void Node::disableCascadeColor() {
    _displayedColor = _realColor;
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren)
        for (Node* child : _children) child->setCameraMask(mask, true);
}

void Node::setUserObject(Ref* object) { assignRetained(_userObject, object); }

void Node::setGLProgram(GLProgram* program) { assignRetained(_glProgram, program); }

void Node::setGLProgramState(GLProgramState* state) { assignRetained(_glProgramState, state); }

void Node::setPhysicsBody(PhysicsBody* body) { assignRetained(_physicsBody, body); }

// ---- drawing ----

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// Outside a frame (a script drawing into a render texture): the director's renderer and matrix.
void Node::draw() {
    Director* director = Director::getInstance();
    draw(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    if (_reorderChildDirty) sortAllChildren();
    size_t i = 0;
    Vector<Node*> children(_children);
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
        children.at(i)->visit(renderer, transform, parentFlags);
    draw(renderer, transform, parentFlags);
    for (; i < children.size(); ++i) children.at(i)->visit(renderer, transform, parentFlags);
}

void Node::visit() {
    Director* director = Director::getInstance();
    visit(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0);
}

// ---- life cycle ----

void Node::onEnter() {
    if (_onEnterCallback) _onEnterCallback();
    if (sendNodeEventToScript(this, kNodeOnEnter)) return;
    if (!_running) ++s_attachedNodeCount;
    _running = true;
    for (Node* child : Vector<Node*>(_children)) child->onEnter();
    if (_componentContainer) _componentContainer->onEnter();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    if (_onEnterTransitionDidFinishCallback) _onEnterTransitionDidFinishCallback();
    if (sendNodeEventToScript(this, kNodeOnEnterTransitionDidFinish)) return;
    for (Node* child : Vector<Node*>(_children)) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    if (_onExitTransitionDidStartCallback) _onExitTransitionDidStartCallback();
    if (sendNodeEventToScript(this, kNodeOnExitTransitionDidStart)) return;
    for (Node* child : Vector<Node*>(_children)) child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (_onExitCallback) _onExitCallback();
    if (sendNodeEventToScript(this, kNodeOnExit)) return;
    pause();
    if (_running) --s_attachedNodeCount;
    _running = false;
    if (_componentContainer) _componentContainer->onExit();
    for (Node* child : Vector<Node*>(_children)) child->onExit();
}

void Node::cleanup() {
    if (sendNodeEventToScript(this, kNodeOnCleanup)) return;
    stopAllActions();
    _scheduler->unscheduleAllForTarget(this);
    for (Node* child : Vector<Node*>(_children)) child->cleanup();
}

// ---- schedules ----

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    _scheduler->unscheduleAllForTarget(this);
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::scheduleUpdate() {
    _scheduler->schedule([this](float dt) { update(dt); }, this, 0.0f, !_running, "__update");
}

void Node::scheduleUpdateWithPriority(int) { scheduleUpdate(); }

void Node::unscheduleUpdate() { _scheduler->unschedule("__update", this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

void Node::pause() {
    _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this, false);
}

// ---- actions ----

void Node::setActionManager(ActionManager* actionManager) {
    if (!actionManager || actionManager == _actionManager) return;
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    assignRetained(_actionManager, actionManager);
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: the action is null");
        return nullptr;
    }
    if (!_actionManager) return nullptr;
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (_actionManager) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (_actionManager) _actionManager->removeAllActionsByTag(tag, this);
}

void Node::stopActionsByFlags(unsigned int flags) {
    if (_actionManager && flags > 0) _actionManager->removeActionsByFlags(flags, this);
}

Action* Node::getActionByTag(int tag) { return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr; }

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

ssize_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTargetByTag(this, tag) : 0;
}

// ---- events ----

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher || dispatcher == _eventDispatcher) return;
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this, false);
    assignRetained(_eventDispatcher, dispatcher);
}

// ---- components ----

void Node::update(float delta) {
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->visit(delta);
}

bool Node::addComponent(Component* component) {
    if (!_componentContainer) _componentContainer = new ComponentContainer(this);
    // Components receive the node's frame updates.
    if (!isScheduled("__update")) scheduleUpdate();
    return _componentContainer->add(component);
}

Component* Node::getComponent(const std::string& name) {
    return _componentContainer ? _componentContainer->get(name) : nullptr;
}

bool Node::removeComponent(const std::string& name) { return _componentContainer && _componentContainer->remove(name); }

bool Node::removeComponent(Component* component) {
    return _componentContainer && _componentContainer->remove(component);
}

void Node::removeAllComponents() {
    if (_componentContainer) _componentContainer->removeAll();
}

// ---- touches ----

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) {
        log("Node::convertTouchToNodeSpace: the touch is null");
        return Vec2();
    }
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    if (!touch) {
        log("Node::convertTouchToNodeSpaceAR: the touch is null");
        return Vec2();
    }
    return convertToNodeSpaceAR(touch->getLocation());
}

}  // namespace engine
