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
    fn getNeedDepthTestForBlit : bool getNeedDepthTestForBlit() const
    fn setNeedDepthTestForBlit : void setNeedDepthTestForBlit(bool)
    static create : Grid3D* create(const Size&) | Grid3D* create(const Size&, const Rect&) |
        Grid3D* create(const Size&, Texture2D*, bool) | Grid3D* create(const Size&, Texture2D*, bool, const Rect&)

class Grid3DAction
    parent GridAction
    constructor silent
    fn getGridRect : Rect getGridRect() const

class GridAction
    parent ActionInterval
    constructor silent
    fn getGrid : GridBase* getGrid()
    fn initWithDuration : bool initWithDuration(float, const Size&)

class GridBase
    constructor unavailable
    extend
    fn setGridSize : void setGridSize(const Size&)
    fn setGridRect : void setGridRect(const Rect&)
    fn afterBlit : void afterBlit()
    fn getGridRect : const Rect& getGridRect() const
    fn afterDraw : void afterDraw(Node*)
    fn beforeDraw : void beforeDraw()
    fn calculateVertexPoints : void calculateVertexPoints()
    fn isTextureFlipped : bool isTextureFlipped() const
    fn getGridSize : const Size& getGridSize() const
    fn getStep : const Vec2& getStep() const
    fn set2DProjection : void set2DProjection()
    fn setStep : void setStep(const Vec2&)
    fn setTextureFlipped : void setTextureFlipped(bool)
    fn blit : void blit()
    fn setActive : void setActive(bool)
    fn getReuseGrid : int getReuseGrid() const
    fn initWithSize : bool initWithSize(const Size&) | bool initWithSize(const Size&, const Rect&) |
        bool initWithSize(const Size&, Texture2D*, bool) | bool initWithSize(const Size&, Texture2D*, bool, const Rect&)
    fn beforeBlit : void beforeBlit()
    fn setReuseGrid : void setReuseGrid(int)
    fn isActive : bool isActive() const
    fn reuse : void reuse()
    static create : GridBase* create(const Size&) | GridBase* create(const Size&, Texture2D*, bool)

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
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn initWithDuration : bool initWithDuration(float, const Size&, unsigned int, float)
    fn getAmplitude : float getAmplitude() const
    fn getAmplitudeRate : float getAmplitudeRate()
    fn setAmplitude : void setAmplitude(float)
    static create : JumpTiles3D* create(float, const Size&, unsigned int, float)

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
    fn setConcave : void setConcave(bool)
    fn initWithDuration : bool initWithDuration(float, const Size&, const Vec2&, float)
    fn setLensEffect : void setLensEffect(float)
    fn getLensEffect : float getLensEffect() const
    fn setPosition : void setPosition(const Vec2&)
    fn getPosition : const Vec2& getPosition() const
    static create : Lens3D* create(float, const Size&, const Vec2&, float)

class Liquid
    parent Grid3DAction
    constructor new
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn initWithDuration : bool initWithDuration(float, const Size&, unsigned int, float)
    fn getAmplitude : float getAmplitude() const
    fn getAmplitudeRate : float getAmplitudeRate()
    fn setAmplitude : void setAmplitude(float)
    static create : Liquid* create(float, const Size&, unsigned int, float)

class Material
    parent RenderState
    constructor unavailable
    static createWithFilename : Material* createWithFilename(const std::string&)
    static createWithGLStateProgram : Material* createWithGLStateProgram(GLProgramState*)
    static createWithProperties : Material* createWithProperties(Properties*)
    fn getName : std::string getName() const
    fn setName : void setName(const std::string&)
    fn clone : Material* clone() const
    fn getTechnique : Technique* getTechnique() const
    fn setTechnique : void setTechnique(const std::string&)
    fn getTechniqueByIndex : Technique* getTechniqueByIndex(ssize_t) const
    fn getTechniqueByName : Technique* getTechniqueByName(const std::string&) const
    fn getTechniqueCount : ssize_t getTechniqueCount() const
    fn getTechniques : const Vector<Technique*>& getTechniques() const
    fn addTechnique : void addTechnique(Technique*)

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
    static create : NodeGrid* create(const Rect&) | NodeGrid* create()
    fn getGrid overloaded : GridBase* getGrid()
    fn getGridRect : const Rect& getGridRect() const
    fn setTarget : void setTarget(Node*)

class OrbitCamera
    parent ActionCamera
    constructor new
    ctor
    extend
    # Three float pointers: no script value reaches them.
    fn sphericalRadius fail : void sphericalRadius(JSBNoScriptForm, JSBNoScriptForm, JSBNoScriptForm)
    fn initWithDuration : bool initWithDuration(float, float, float, float, float, float, float)
    static create : OrbitCamera* create(float, float, float, float, float, float, float)

class PageTurn3D
    parent Grid3DAction
    constructor unavailable
    static create : PageTurn3D* create(float, const Size&)

class ParallaxNode
    parent Node
    constructor new
    ctor
    extend
    static create : ParallaxNode* create()
    fn addChild : void addChild(Node*, int, const Vec2&, const Vec2&)
    fn removeAllChildrenWithCleanup : void removeAllChildrenWithCleanup(bool)
    # The engine's array of parallax records has no script form.
    fn getParallaxArray overloaded returns=null : void getParallaxArray()
    fn setParallaxArray fail : void setParallaxArray(JSBNoScriptForm)

class ParticleBatchNode
    parent Node
    constructor new
    ctor
    extend
    fn initWithFile : bool initWithFile(const std::string&, int)
    fn initWithTexture : bool initWithTexture(Texture2D*, int)
    fn insertChild : void insertChild(ParticleSystem*, int)
    fn removeChildAtIndex : void removeChildAtIndex(int, bool)
    fn removeAllChildrenWithCleanup : void removeAllChildrenWithCleanup(bool)
    fn disableParticle : void disableParticle(int)
    fn getTexture : Texture2D* getTexture() const
    fn setTexture : void setTexture(Texture2D*)
    fn getTextureAtlas : TextureAtlas* getTextureAtlas() const
    fn setTextureAtlas : void setTextureAtlas(TextureAtlas*)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    static create : ParticleBatchNode* create(const std::string&, int = default)
    static createWithTexture : ParticleBatchNode* createWithTexture(Texture2D*, int = default)

class ParticleData
    constructor new
    notref
    finalizer
    fn release : void release()
    fn getMaxCount : unsigned int getMaxCount() const
    fn init : bool init(int)
    fn copyParticle : void copyParticle(int, int)

class ParticleExplosion
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleExplosion* create()
    static createWithTotalParticles : ParticleExplosion* createWithTotalParticles(int)

class ParticleFire
    parent ParticleSystemQuad
    constructor new
    # init and initWithTotalParticles come from cc.Node and the first cc.ParticleSystem.
    static create : ParticleFire* create()
    static createWithTotalParticles : ParticleFire* createWithTotalParticles(int)

class ParticleFireworks
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleFireworks* create()
    static createWithTotalParticles : ParticleFireworks* createWithTotalParticles(int)

class ParticleFlower
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleFlower* create()
    static createWithTotalParticles : ParticleFlower* createWithTotalParticles(int)

class ParticleGalaxy
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleGalaxy* create()
    static createWithTotalParticles : ParticleGalaxy* createWithTotalParticles(int)

class ParticleMeteor
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleMeteor* create()
    static createWithTotalParticles : ParticleMeteor* createWithTotalParticles(int)

class ParticleRain
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleRain* create()
    static createWithTotalParticles : ParticleRain* createWithTotalParticles(int)

class ParticleSmoke
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleSmoke* create()
    static createWithTotalParticles : ParticleSmoke* createWithTotalParticles(int)

class ParticleSnow
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleSnow* create()
    static createWithTotalParticles : ParticleSnow* createWithTotalParticles(int)

class ParticleSpiral
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleSpiral* create()
    static createWithTotalParticles : ParticleSpiral* createWithTotalParticles(int)

class ParticleSun
    parent ParticleSystemQuad
    constructor new
    fn init : bool init()
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    static create : ParticleSun* create()
    static createWithTotalParticles : ParticleSun* createWithTotalParticles(int)

class ParticleSystem
    parent Node
    constructor new
    ctor
    extend
    fn getAngle : float getAngle() const
    fn setAngle : void setAngle(float)
    fn getAngleVar : float getAngleVar() const
    fn setAngleVar : void setAngleVar(float)
    fn getDuration : float getDuration() const
    fn setDuration : void setDuration(float)
    fn getEmissionRate : float getEmissionRate() const
    fn setEmissionRate : void setEmissionRate(float)
    fn getEndRadius : float getEndRadius() const
    fn setEndRadius : void setEndRadius(float)
    fn getEndRadiusVar : float getEndRadiusVar() const
    fn setEndRadiusVar : void setEndRadiusVar(float)
    fn getEndSize : float getEndSize() const
    fn setEndSize : void setEndSize(float)
    fn getEndSizeVar : float getEndSizeVar() const
    fn setEndSizeVar : void setEndSizeVar(float)
    fn getEndSpin : float getEndSpin() const
    fn setEndSpin : void setEndSpin(float)
    fn getEndSpinVar : float getEndSpinVar() const
    fn setEndSpinVar : void setEndSpinVar(float)
    fn getLife : float getLife() const
    fn setLife : void setLife(float)
    fn getLifeVar : float getLifeVar() const
    fn setLifeVar : void setLifeVar(float)
    fn getRadialAccel : float getRadialAccel() const
    fn setRadialAccel : void setRadialAccel(float)
    fn getRadialAccelVar : float getRadialAccelVar() const
    fn setRadialAccelVar : void setRadialAccelVar(float)
    fn getRotatePerSecond : float getRotatePerSecond() const
    fn setRotatePerSecond : void setRotatePerSecond(float)
    fn getRotatePerSecondVar : float getRotatePerSecondVar() const
    fn setRotatePerSecondVar : void setRotatePerSecondVar(float)
    fn getSpeed : float getSpeed() const
    fn setSpeed : void setSpeed(float)
    fn getSpeedVar : float getSpeedVar() const
    fn setSpeedVar : void setSpeedVar(float)
    fn getStartRadius : float getStartRadius() const
    fn setStartRadius : void setStartRadius(float)
    fn getStartRadiusVar : float getStartRadiusVar() const
    fn setStartRadiusVar : void setStartRadiusVar(float)
    fn getStartSize : float getStartSize() const
    fn setStartSize : void setStartSize(float)
    fn getStartSizeVar : float getStartSizeVar() const
    fn setStartSizeVar : void setStartSizeVar(float)
    fn getStartSpin : float getStartSpin() const
    fn setStartSpin : void setStartSpin(float)
    fn getStartSpinVar : float getStartSpinVar() const
    fn setStartSpinVar : void setStartSpinVar(float)
    fn getTangentialAccel : float getTangentialAccel() const
    fn setTangentialAccel : void setTangentialAccel(float)
    fn getTangentialAccelVar : float getTangentialAccelVar() const
    fn setTangentialAccelVar : void setTangentialAccelVar(float)
    fn getAtlasIndex : int getAtlasIndex() const
    fn setAtlasIndex : void setAtlasIndex(int)
    fn getEmitterMode : ParticleSystem::Mode getEmitterMode() const
    fn setEmitterMode : void setEmitterMode(ParticleSystem::Mode)
    fn getPositionType : ParticleSystem::PositionType getPositionType() const
    fn setPositionType : void setPositionType(ParticleSystem::PositionType)
    fn getTotalParticles : int getTotalParticles() const
    fn setTotalParticles : void setTotalParticles(int)
    fn getParticleCount : unsigned int getParticleCount() const
    fn addParticles : void addParticles(int)
    fn initWithTotalParticles : bool initWithTotalParticles(int)
    fn isActive : bool isActive() const
    fn isAutoRemoveOnFinish : bool isAutoRemoveOnFinish() const
    fn setAutoRemoveOnFinish : void setAutoRemoveOnFinish(bool)
    fn isBlendAdditive : bool isBlendAdditive() const
    fn setBlendAdditive : void setBlendAdditive(bool)
    fn isFull : bool isFull() const
    fn isPaused : bool isPaused() const
    fn isSourcePositionCompatible : bool isSourcePositionCompatible() const
    fn setSourcePositionCompatible : void setSourcePositionCompatible(bool)
    fn getRotationIsDir : bool getRotationIsDir() const
    fn setRotationIsDir : void setRotationIsDir(bool)
    fn getStartColor : const Color4F& getStartColor() const
    fn setStartColor : void setStartColor(const Color4F&)
    fn getStartColorVar : const Color4F& getStartColorVar() const
    fn setStartColorVar : void setStartColorVar(const Color4F&)
    fn getEndColor : const Color4F& getEndColor() const
    fn setEndColor : void setEndColor(const Color4F&)
    fn getEndColorVar : const Color4F& getEndColorVar() const
    fn setEndColorVar : void setEndColorVar(const Color4F&)
    fn getGravity : const Vec2& getGravity() const
    fn setGravity : void setGravity(const Vec2&)
    fn getPosVar : const Vec2& getPosVar() const
    fn setPosVar : void setPosVar(const Vec2&)
    fn getSourcePosition : const Vec2& getSourcePosition() const
    fn setSourcePosition : void setSourcePosition(const Vec2&)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn getResourceFile : const std::string& getResourceFile() const
    fn pauseEmissions : void pauseEmissions()
    fn resumeEmissions : void resumeEmissions()
    fn start : void start()
    fn stop : void stop()
    fn stopSystem : void stopSystem()
    fn resetSystem : void resetSystem()
    fn postStep : void postStep()
    fn updateParticleQuads : void updateParticleQuads()
    fn updateWithNoTime : void updateWithNoTime()
    fn getTexture : Texture2D* getTexture() const
    fn setTexture : void setTexture(Texture2D*)
    fn getBatchNode : ParticleBatchNode* getBatchNode() const
    fn setBatchNode : void setBatchNode(ParticleBatchNode*)
    fn initWithFile : bool initWithFile(const std::string&)
    fn initWithDictionary : bool initWithDictionary(const ValueMap&, const std::string&) | bool initWithDictionary(const ValueMap&)
    static create : ParticleSystem* create(const std::string&)
    static createWithTotalParticles : ParticleSystem* createWithTotalParticles(int)
    static getAllParticleSystems : Vector<ParticleSystem*>& getAllParticleSystems()

class ParticleSystemQuad
    script ParticleSystem
    parent ParticleSystem
    constructor new
    fn setDisplayFrame : void setDisplayFrame(SpriteFrame*)
    fn setTextureWithRect : void setTextureWithRect(Texture2D*, const Rect&)
    fn listenRendererRecreated : void listenRendererRecreated(EventCustom*)
    # One argument: a file name first (any value but an object), then a dictionary.
    static create : ParticleSystemQuad* create(const std::string&) | ParticleSystemQuad* create(const ValueMap&) |
        ParticleSystemQuad* create()
    static createWithTotalParticles : ParticleSystemQuad* createWithTotalParticles(int)
