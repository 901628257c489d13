# Core classes GLProgram to ParticleSystem: shader programs and states, GL view, grids and grid
# actions, image, jump, move and hide actions, labels, layers, material, menus, motion streak,
# node, node grid, parallax node, orbit camera, particles.
# Class records; each class's functions are added to its block.

class GLProgram
    constructor new
    ctor
    extend

class GLProgramCache
    script ShaderCache
    constructor new

class GLProgramState
    constructor unavailable

class GLView
    constructor silent

class Grid3D
    parent GridBase
    constructor new
    ctor
    extend

class Grid3DAction
    parent GridAction
    constructor silent

class GridAction
    parent ActionInterval
    constructor silent

class GridBase
    constructor unavailable
    extend

class Hide
    parent ActionInstant
    constructor new
    ctor
    extend
    static create : Hide* create()

class Image
    constructor new

class JumpBy
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, const Vec2&, float, int)
    static create : JumpBy* create(float, const Vec2&, float, int)

class JumpTiles3D
    parent TiledGrid3DAction
    constructor new
    ctor
    extend

class JumpTo
    parent JumpBy
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, const Vec2&, float, int)
    static create : JumpTo* create(float, const Vec2&, float, int)

class Label
    parent Node
    constructor new
    ctor
    extend

class LabelAtlas
    parent AtlasNode
    constructor new
    ctor
    extend

class LabelBMFont
    parent Node
    constructor new
    ctor
    extend

class LabelTTF
    parent Node
    constructor new
    ctor
    extend

class Layer
    parent Node
    constructor new
    ctor
    extend

class LayerColor
    parent Layer
    constructor new
    ctor
    extend

class LayerGradient
    parent LayerColor
    constructor new
    ctor
    extend

class LayerMultiplex
    parent Layer
    constructor new
    ctor
    extend

class LayerRadialGradient
    parent Layer
    constructor new
    ctor
    extend

class Lens3D
    parent Grid3DAction
    constructor new

class Liquid
    parent Grid3DAction
    constructor new

class Material
    parent RenderState
    constructor unavailable

class Menu
    parent Layer
    constructor new
    ctor
    extend

class MenuItem
    parent Node
    constructor new
    ctor
    extend

class MenuItemAtlasFont
    parent MenuItemLabel
    constructor new
    ctor
    extend

class MenuItemFont
    parent MenuItemLabel
    constructor new
    ctor
    extend

class MenuItemImage
    parent MenuItemSprite
    constructor new
    ctor
    extend

class MenuItemLabel
    parent MenuItem
    constructor new
    ctor
    extend

class MenuItemSprite
    parent MenuItem
    constructor new
    ctor
    extend

class MenuItemToggle
    parent MenuItem
    constructor new
    ctor
    extend

class MotionStreak
    parent Node
    constructor new
    ctor
    extend

class MoveBy
    parent ActionInterval
    constructor new
    ctor
    extend
    # A position with x, y and z before a point with x and y.
    fn initWithDuration : bool initWithDuration(float, const Vec3&) | bool initWithDuration(float, const Vec2&)
    static create : MoveBy* create(float, const Vec3&) | MoveBy* create(float, const Vec2&)

class MoveTo
    parent MoveBy
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, const Vec3&) | bool initWithDuration(float, const Vec2&)
    static create : MoveTo* create(float, const Vec3&) | MoveTo* create(float, const Vec2&)

class Node
    constructor new
    ctor
    extend
    # Life cycle: the hand-written natives that the event forwarding recognises as not overridden.
    fn onEnter external native=js_engine_Node_onEnter : void onEnter()
    fn onExit external native=js_engine_Node_onExit : void onExit()
    fn onEnterTransitionDidFinish external native=js_engine_Node_onEnterTransitionDidFinish : void onEnterTransitionDidFinish()
    fn onExitTransitionDidStart external native=js_engine_Node_onExitTransitionDidStart : void onExitTransitionDidStart()
    fn cleanup external native=js_engine_Node_cleanup : void cleanup()
    # Children.
    fn addChild : void addChild(Node*) | void addChild(Node*, int) | void addChild(Node*, int, int) |
        void addChild(Node*, int, const std::string&)
    fn removeChild : void removeChild(Node*, bool = true)
    fn removeChildByTag : void removeChildByTag(int, bool = true)
    fn removeChildByName : void removeChildByName(const std::string&, bool = true)
    fn removeAllChildren : void removeAllChildrenWithCleanup(bool) | void removeAllChildren()
    fn removeFromParent : void removeFromParentAndCleanup(bool) | void removeFromParent()
    fn reorderChild : void reorderChild(Node*, int)
    fn sortAllChildren : void sortAllChildren()
    fn getChildren overloaded : const Vector<Node*>& getChildren() const
    fn getChildrenCount : ssize_t getChildrenCount() const
    fn getChildByTag : Node* getChildByTag(int) const
    fn getChildByName : Node* getChildByName(const std::string&) const
    fn enumerateChildren : void enumerateChildren(const std::string&, std::function<bool(Node*)>) const
    fn getParent overloaded : Node* getParent() const
    fn setParent : void setParent(Node*)
    fn getScene : Scene* getScene() const
    # Identity and order.
    fn getTag : int getTag() const
    fn setTag : void setTag(int)
    fn getName : const std::string& getName() const
    fn setName : void setName(const std::string&)
    fn getDescription : std::string getDescription() const
    fn getLocalZOrder : int getLocalZOrder() const
    fn setLocalZOrder : void setLocalZOrder(int)
    fn _setLocalZOrder : void _setLocalZOrder(int)
    fn updateOrderOfArrival : void updateOrderOfArrival()
    fn getGlobalZOrder : float getGlobalZOrder() const
    fn setGlobalZOrder : void setGlobalZOrder(float)
    # Position, rotation, scale, skew, anchor and size.
    fn getPosition overloaded : const Vec2& getPosition() const
    fn getPositionX : float getPositionX() const
    fn setPositionX : void setPositionX(float)
    fn getPositionY : float getPositionY() const
    fn setPositionY : void setPositionY(float)
    fn getVertexZ : float getPositionZ() const
    fn setVertexZ : void setPositionZ(float)
    fn getPosition3D : Vec3 getPosition3D() const
    fn setPosition3D : void setPosition3D(const Vec3&)
    fn getNormalizedPosition : const Vec2& getNormalizedPosition() const
    fn setNormalizedPosition : void setNormalizedPosition(const Vec2&)
    fn getPositionNormalized : const Vec2& getPositionNormalized() const
    fn setPositionNormalized : void setPositionNormalized(const Vec2&)
    fn getRotation : float getRotation() const
    fn setRotation : void setRotation(float)
    fn getRotationX : float getRotationSkewX() const
    fn setRotationX : void setRotationSkewX(float)
    fn getRotationY : float getRotationSkewY() const
    fn setRotationY : void setRotationSkewY(float)
    fn getRotation3D : Vec3 getRotation3D() const
    fn setRotation3D : void setRotation3D(const Vec3&)
    fn getRotationQuat : Quaternion getRotationQuat() const
    fn setRotationQuat : void setRotationQuat(const Quaternion&)
    fn getScale : float getScale() const
    fn setScale : void setScale(float, float) | void setScale(float)
    fn getScaleX : float getScaleX() const
    fn setScaleX : void setScaleX(float)
    fn getScaleY : float getScaleY() const
    fn setScaleY : void setScaleY(float)
    fn getScaleZ : float getScaleZ() const
    fn setScaleZ : void setScaleZ(float)
    fn getSkewX : float getSkewX() const
    fn setSkewX : void setSkewX(float)
    fn getSkewY : float getSkewY() const
    fn setSkewY : void setSkewY(float)
    fn getAnchorPoint : const Vec2& getAnchorPoint() const
    fn getAnchorPointInPoints : const Vec2& getAnchorPointInPoints() const
    fn getContentSize : const Size& getContentSize() const
    fn getBoundingBox : Rect getBoundingBox() const
    fn isIgnoreAnchorPointForPosition : bool isIgnoreAnchorPointForPosition() const
    fn setIgnoreAnchorPointForPosition : void setIgnoreAnchorPointForPosition(bool)
    fn isVisible : bool isVisible() const
    fn setVisible : void setVisible(bool)
    # Transforms: the plain names give the 2D affine transform, those ending in 3D the 4x4 matrix.
    fn getNodeToParentTransform : AffineTransform getNodeToParentAffineTransform(Node*) const |
        AffineTransform getNodeToParentAffineTransform() const
    fn getNodeToParentTransform3D : Mat4 getNodeToParentTransform(Node*) const | const Mat4& getNodeToParentTransform() const
    fn getNodeToWorldTransform : AffineTransform getNodeToWorldAffineTransform() const
    fn getNodeToWorldTransform3D : Mat4 getNodeToWorldTransform() const
    fn getParentToNodeTransform : AffineTransform getParentToNodeAffineTransform() const
    fn getParentToNodeTransform3D : const Mat4& getParentToNodeTransform() const
    fn getWorldToNodeTransform : AffineTransform getWorldToNodeAffineTransform() const
    fn getWorldToNodeTransform3D : Mat4 getWorldToNodeTransform() const
    fn setNodeToParentTransform : void setNodeToParentTransform(const Mat4&)
    fn updateTransform : void updateTransform()
    fn convertToNodeSpace : Vec2 convertToNodeSpace(const Vec2&) const
    fn convertToNodeSpaceAR : Vec2 convertToNodeSpaceAR(const Vec2&) const
    fn convertTouchToNodeSpace : Vec2 convertTouchToNodeSpace(Touch*) const
    fn convertTouchToNodeSpaceAR : Vec2 convertTouchToNodeSpaceAR(Touch*) const
    # Colour and opacity.
    fn getOpacity : uint8_t getOpacity() const
    fn setOpacity : void setOpacity(uint8_t)
    fn getDisplayedOpacity : uint8_t getDisplayedOpacity() const
    fn updateDisplayedOpacity : void updateDisplayedOpacity(uint8_t)
    fn getColor : const Color3B& getColor() const
    fn getDisplayedColor : const Color3B& getDisplayedColor() const
    fn updateDisplayedColor : void updateDisplayedColor(const Color3B&)
    fn isCascadeOpacityEnabled : bool isCascadeOpacityEnabled() const
    fn setCascadeOpacityEnabled : void setCascadeOpacityEnabled(bool)
    fn isCascadeColorEnabled : bool isCascadeColorEnabled() const
    fn setCascadeColorEnabled : void setCascadeColorEnabled(bool)
    fn isOpacityModifyRGB : bool isOpacityModifyRGB() const
    fn setOpacityModifyRGB : void setOpacityModifyRGB(bool)
    fn getCameraMask : unsigned short getCameraMask() const
    fn setCameraMask : void setCameraMask(unsigned short, bool = true)
    # Drawing.
    fn draw : void draw(Renderer*, const Mat4&, uint32_t) | void draw()
    fn visit : void visit(Renderer*, const Mat4&, uint32_t) | void visit()
    fn getShaderProgram : GLProgram* getGLProgram() const
    fn setShaderProgram : void setGLProgram(GLProgram*)
    fn getGLProgramState : GLProgramState* getGLProgramState() const
    fn setGLProgramState : void setGLProgramState(GLProgramState*)
    fn getPhysicsBody : PhysicsBody* getPhysicsBody() const
    fn setPhysicsBody : void setPhysicsBody(PhysicsBody*)
    fn setUserObject : void setUserObject(Ref*)
    # Life-cycle callbacks: installed from script functions; the getters give undefined.
    fn setOnEnterCallback : void setOnEnterCallback(const std::function<void()>&)
    fn getOnEnterCallback returns=undefined : const std::function<void()>& getOnEnterCallback() const
    fn setOnExitCallback : void setOnExitCallback(const std::function<void()>&)
    fn getOnExitCallback returns=undefined : const std::function<void()>& getOnExitCallback() const
    fn setonEnterTransitionDidFinishCallback : void setonEnterTransitionDidFinishCallback(const std::function<void()>&)
    fn getonEnterTransitionDidFinishCallback returns=undefined : const std::function<void()>& getonEnterTransitionDidFinishCallback() const
    fn setonExitTransitionDidStartCallback : void setonExitTransitionDidStartCallback(const std::function<void()>&)
    fn getonExitTransitionDidStartCallback returns=undefined : const std::function<void()>& getonExitTransitionDidStartCallback() const
    fn isRunning : bool isRunning() const
    fn init : bool init()
    # Schedules and actions.
    fn getScheduler overloaded : Scheduler* getScheduler() const
    fn setScheduler : void setScheduler(Scheduler*)
    fn isScheduled : bool isScheduled(const std::string&) const
    fn update : void update(float)
    fn getActionManager overloaded : ActionManager* getActionManager() const
    fn setActionManager : void setActionManager(ActionManager*)
    fn runAction : Action* runAction(Action*)
    fn stopAction : void stopAction(Action*)
    fn stopActionByTag : void stopActionByTag(int)
    fn stopAllActionsByTag : void stopAllActionsByTag(int)
    fn stopActionsByFlags : void stopActionsByFlags(unsigned int)
    fn stopAllActions : void stopAllActions()
    fn getActionByTag : Action* getActionByTag(int)
    fn getNumberOfRunningActions : ssize_t getNumberOfRunningActions() const
    fn getNumberOfRunningActionsByTag : ssize_t getNumberOfRunningActionsByTag(int) const
    # Events and components.
    fn getEventDispatcher : EventDispatcher* getEventDispatcher() const
    fn setEventDispatcher : void setEventDispatcher(EventDispatcher*)
    fn addComponent : bool addComponent(Component*)
    fn getComponent : Component* getComponent(const std::string&)
    fn removeComponent : bool removeComponent(Component*) | bool removeComponent(const std::string&)
    fn removeAllComponents : void removeAllComponents()
    static create : Node* create()
    static getAttachedNodeCount : int getAttachedNodeCount()

class NodeGrid
    parent Node
    constructor new

class OrbitCamera
    parent ActionCamera
    constructor new
    ctor
    extend

class PageTurn3D
    parent Grid3DAction
    constructor unavailable

class ParallaxNode
    parent Node
    constructor new
    ctor
    extend

class ParticleBatchNode
    parent Node
    constructor new
    ctor
    extend

class ParticleData
    constructor new
    notref
    finalizer

class ParticleExplosion
    parent ParticleSystemQuad
    constructor new

class ParticleFire
    parent ParticleSystemQuad
    constructor new

class ParticleFireworks
    parent ParticleSystemQuad
    constructor new

class ParticleFlower
    parent ParticleSystemQuad
    constructor new

class ParticleGalaxy
    parent ParticleSystemQuad
    constructor new

class ParticleMeteor
    parent ParticleSystemQuad
    constructor new

class ParticleRain
    parent ParticleSystemQuad
    constructor new

class ParticleSmoke
    parent ParticleSystemQuad
    constructor new

class ParticleSnow
    parent ParticleSystemQuad
    constructor new

class ParticleSpiral
    parent ParticleSystemQuad
    constructor new

class ParticleSun
    parent ParticleSystemQuad
    constructor new

class ParticleSystem
    parent Node
    constructor new
    ctor
    extend

class ParticleSystemQuad
    script ParticleSystem
    parent ParticleSystem
    constructor new
