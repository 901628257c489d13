#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace engine {
class Action;
class ActionManager;
struct ActionElement;
class Camera;
class Component;
class ComponentContainer;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class PhysicsBody;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// A scene-graph node: children, enter/exit life cycle forwarded to the script engine, schedules,
// actions, a 2D transform (position, anchor, rotation, skew, scale) and colour/opacity with
// cascading to children.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;
    // Flags a visit hands to the children: what changed above them since the last visit.
    enum {
        FLAGS_TRANSFORM_DIRTY = 1 << 0,
        FLAGS_CONTENT_SIZE_DIRTY = 1 << 1,
        FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY,
    };

    static Node* create();
    // Number of nodes currently attached to a running scene graph.
    static int getAttachedNodeCount();

    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    const Vector<Node*>& getChildren() const { return _children; }
    Vector<Node*>& getChildren() { return _children; }
    ssize_t getChildrenCount() const { return static_cast<ssize_t>(_children.size()); }
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls the callback for each child whose name matches `name` until it answers true. The name
    // is a regular expression over whole names; "a/b" matches b under a; "//name" searches the
    // whole subtree; a trailing "/.." searches from the parent.
    virtual void enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const;
    Node* getParent() const { return _parent; }
    // Sets the parent link alone (the parent does not take the node as a child). The node itself or
    // one of its descendants is refused; a parent set so is forgotten when it goes.
    virtual void setParent(Node* parent);
    // The scene this node belongs to, or null.
    Scene* getScene() const;

    int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setLocalZOrder(int z);
    void _setLocalZOrder(int z) { _localZOrder = z; }
    virtual void updateOrderOfArrival() { _orderOfArrival = ++s_globalOrderOfArrival; }
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    virtual std::string getDescription() const;

    // Position and transform state.
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    virtual float getPositionY() const { return _position.y; }
    virtual void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual float getPositionZ() const { return _positionZ; }
    virtual void setPositionZ(float z);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    virtual void setPosition3D(const Vec3& position);
    // Position as a fraction of the parent's content size.
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    virtual void setNormalizedPosition(const Vec2& position);
    const Vec2& getPositionNormalized() const { return getNormalizedPosition(); }
    void setPositionNormalized(const Vec2& position) { setNormalizedPosition(position); }

    virtual float getRotation() const { return _rotationZ_X; }
    virtual void setRotation(float degrees);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewX(float degrees);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    virtual void setRotationSkewY(float degrees);
    virtual Vec3 getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ_X); }
    virtual void setRotation3D(const Vec3& rotation);
    virtual Quaternion getRotationQuat() const { return _rotationQuat; }
    // Sets the rotation as a quaternion; the Euler angles follow from it.
    virtual void setRotationQuat(const Quaternion& quat);

    virtual float getScale() const;
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleX(float scaleX);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleZ() const { return _scaleZ; }
    virtual void setScaleZ(float scaleZ);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewX(float degrees);
    virtual float getSkewY() const { return _skewY; }
    virtual void setSkewY(float degrees);

    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setContentSize(const Size& size);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isVisible() const { return _visible; }
    virtual void setVisible(bool visible) { _visible = visible; }
    virtual Rect getBoundingBox() const;

    // Transforms (2D affine and 4x4): translation (with the vertex Z), rotation (the quaternion of
    // the X, Y and Z angles; differing Z angles for X and Y rotate the axes apart), scale, skew, then
    // the anchor point. The local one is kept until a property changes. The ancestor forms stop at
    // the given ancestor (null: the world).
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    virtual const Mat4& getNodeToParentTransform() const;
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    // Replaces the local transform until a transform property changes.
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    void setAdditionalTransform(const Mat4* additional);
    void setAdditionalTransform(const Mat4& additional) { setAdditionalTransform(&additional); }
    void setAdditionalTransform(const AffineTransform& additional);
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;
    virtual void updateTransform() {}

    // Colour and opacity, with cascading to children when enabled.
    virtual uint8_t getOpacity() const { return _realOpacity; }
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual bool isOpacityModifyRGB() const { return false; }
    virtual void setOpacityModifyRGB(bool) {}
    virtual void disableCascadeOpacity();
    virtual void disableCascadeColor();

    virtual unsigned short getCameraMask() const { return _cameraMask; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);

    // User data: the object is retained.
    Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* object);
    void* getUserData() const { return _userData; }
    virtual void setUserData(void* data) { _userData = data; }

    // Drawing: visit walks the tree in z order (children below zero, the node, the others) and queues
    // each node with the renderer, drawn with its model-view transform (the parent's times its own,
    // recomputed where a flag or the node says it changed) when the visiting camera's flag is in its
    // camera mask. A null renderer draws nothing. The forms without arguments take the director's
    // renderer and model-view matrix.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    void draw();
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void visit();
    // The transform the last visit drew the node with.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }
    // Whether the camera being visited (if any) sees this node.
    bool isVisitableByVisitingCamera() const;

    GLProgram* getGLProgram() const { return _glProgram; }
    virtual void setGLProgram(GLProgram* program);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    virtual void setGLProgramState(GLProgramState* state);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }
    virtual void setPhysicsBody(PhysicsBody* body);

    // Life cycle; each first offers the event to the script engine.
    virtual void onEnter();
    virtual void onExit();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    bool isRunning() const { return _running; }
    void setOnEnterCallback(const std::function<void()>& callback) { callbacks().onEnter = callback; }
    const std::function<void()>& getOnEnterCallback() const { return callback(&LifeCallbacks::onEnter); }
    void setOnExitCallback(const std::function<void()>& callback) { callbacks().onExit = callback; }
    const std::function<void()>& getOnExitCallback() const { return callback(&LifeCallbacks::onExit); }
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        callbacks().onEnterTransitionDidFinish = callback;
    }
    const std::function<void()>& getonEnterTransitionDidFinishCallback() const {
        return callback(&LifeCallbacks::onEnterTransitionDidFinish);
    }
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback) {
        callbacks().onExitTransitionDidStart = callback;
    }
    const std::function<void()>& getonExitTransitionDidStartCallback() const {
        return callback(&LifeCallbacks::onExitTransitionDidStart);
    }

    // Schedules.
    Scheduler* getScheduler() const { return _scheduler; }
    virtual void setScheduler(Scheduler* scheduler);
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Visits the components; subclasses that override it call it.
    virtual void update(float delta);
    virtual void pause();
    virtual void resume();

    // Actions.
    ActionManager* getActionManager() const { return _actionManager; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopActionsByFlags(unsigned int flags);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;
    ssize_t getNumberOfRunningActionsByTag(int tag) const;

    // Events.
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    virtual void setEventDispatcher(EventDispatcher* dispatcher);

    // Components, by name.
    virtual bool addComponent(Component* component);
    virtual Component* getComponent(const std::string& name);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();

protected:
    friend class ProtectedNode;
    friend class Action;
    friend class ActionManager;
    friend class FadeTo;

    void insertChild(Node* child, int z);
    // Index of child in _children, or -1.
    ssize_t childIndex(const Node* child) const;
    void detachChild(Node* child, ssize_t index, bool doCleanup);
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void updateCascadeOpacity();
    void updateCascadeColor();
    // setOpacity and updateDisplayedOpacity of Node itself, inline: for callers that know the
    // node's class overrides neither (see FadeTo).
    void setOpacityNotOverridden(uint8_t opacity) {
        storeOpacityNotOverridden(opacity);
        if (_cascadeOpacityEnabled) cascadeDisplayedOpacity();
    }
    // The same without the cascade to the children.
    void storeOpacityNotOverridden(uint8_t opacity) {
        _displayedOpacity = _realOpacity = opacity;
        if (_parent && _parent->_cascadeOpacityEnabled) {
            const uint8_t parentOpacity = _parent->_displayedOpacity;
            if (parentOpacity != 255) _displayedOpacity = static_cast<uint8_t>(opacity * parentOpacity / 255);
        }
    }
    void cascadeDisplayedOpacity();
    // The one place the parent link changes: a parent that held the node only as a link (a
    // `loose` child, set through setParent) lets go of it.
    void relinkParent(Node* parent, bool loose);
    void markTransformDirty() { _transformUpdated = _transformDirty = _inverseDirty = true; }
    // Position from the normalized one once the parent's size is known.
    void applyNormalizedPosition();
    void updateRotationQuat();
    void updateRotation3D();
    // The model-view transform for this visit, and the flags for the children.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);

    // First, in the tail of Ref: a fade step then touches only the node's first bytes.
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
    Node* _parent = nullptr;  // read by a fade step, beside the opacity
    Vector<Node*> _children;
    std::vector<Node*> _looseChildren;  // nodes whose parent was set to this one alone
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    ActionElement* _actionElement = nullptr;  // a record of an action manager, kept by it
    EventDispatcher* _eventDispatcher = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _actionHolds = 0;  // references held by actions naming this node their target
    std::string _name;
    int _localZOrder = 0;
    unsigned int _orderOfArrival = 0;
    float _globalZOrder = 0.0f;
    bool _running = false;
    bool _reorderChildDirty = false;

    Vec2 _position;
    float _positionZ = 0.0f;
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition = false;
    bool _normalizedPositionDirty = false;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _rotationZ_X = 0.0f;
    float _rotationZ_Y = 0.0f;
    Quaternion _rotationQuat;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    mutable Mat4 _transform;                 // local, from the properties (or as set)
    mutable std::unique_ptr<Mat4> _inverse;  // made when first asked for
    Mat4 _modelViewTransform;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    bool _transformUpdated = true;  // since the last visit
    bool _contentSizeDirty = true;
    // The additional transform and the local transform with it applied, when one is set.
    std::unique_ptr<Mat4[]> _additionalTransform;

    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;

    unsigned short _cameraMask = 1;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;
    GLProgram* _glProgram = nullptr;
    GLProgramState* _glProgramState = nullptr;
    PhysicsBody* _physicsBody = nullptr;
    ComponentContainer* _componentContainer = nullptr;

    // Few nodes have life-cycle callbacks: they live apart, made when the first is set, so that
    // every node is smaller (set-up and frames touch fewer lines).
    struct LifeCallbacks {
        std::function<void()> onEnter;
        std::function<void()> onExit;
        std::function<void()> onEnterTransitionDidFinish;
        std::function<void()> onExitTransitionDidStart;
    };
    LifeCallbacks& callbacks() {
        if (!_callbacks) _callbacks = std::make_unique<LifeCallbacks>();
        return *_callbacks;
    }
    const std::function<void()>& callback(std::function<void()> LifeCallbacks::*which) const;
    std::unique_ptr<LifeCallbacks> _callbacks;

    static unsigned int s_globalOrderOfArrival;
    static int s_attachedNodeCount;
};

}  // namespace engine
