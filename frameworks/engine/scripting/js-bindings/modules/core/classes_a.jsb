# Core classes Action to Follow: actions and eases, animation, application objects, call-func
# actions, cameras and brushes, splines, clipping node, components, configuration, director,
# device, draw node, events and listeners, fades, flips, follow, file utilities.
# Class records; each class's functions are added to its block.

class Action
    constructor silent
    fn startWithTarget : void startWithTarget(Node*)
    fn setOriginalTarget : void setOriginalTarget(Node*)
    fn clone : Action* clone() const
    fn getOriginalTarget : Node* getOriginalTarget() const
    fn stop : void stop()
    # Hand-written: the script runtime recognises an update that scripts did not override by this native.
    fn update external native=js_engine_Action_update : void update(float)
    fn getTarget : Node* getTarget() const
    fn getFlags : unsigned int getFlags() const
    fn step : void step(float)
    fn setTag : void setTag(int)
    fn setFlags : void setFlags(unsigned int)
    fn getTag : int getTag() const
    fn setTarget : void setTarget(Node*)
    fn isDone : bool isDone() const
    fn reverse : Action* reverse() const

class ActionCamera
    parent ActionInterval
    constructor new
    ctor
    extend
    fn setEye : void setEye(float, float, float) | void setEye(const Vec3&)
    fn getEye : const Vec3& getEye() const
    fn setUp : void setUp(const Vec3&)
    fn getCenter : const Vec3& getCenter() const
    fn setCenter : void setCenter(const Vec3&)
    fn getUp : const Vec3& getUp() const

class ActionEase
    parent ActionInterval
    constructor silent
    fn initWithAction : bool initWithAction(ActionInterval*)
    fn getInnerAction : ActionInterval* getInnerAction()

class ActionFloat
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, float, float, std::function<void(float)>)
    static create : ActionFloat* create(float, float, float, std::function<void(float)>)

class ActionInstant
    parent FiniteTimeAction
    constructor silent

class ActionInterval
    parent FiniteTimeAction
    constructor silent
    fn getAmplitudeRate : float getAmplitudeRate()
    fn initWithDuration : bool initWithDuration(float)
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn getElapsed : float getElapsed()

class ActionManager
    constructor new
    ctor
    extend
    fn getActionByTag : Action* getActionByTag(int, const Node*) const
    fn removeActionByTag : void removeActionByTag(int, Node*)
    fn removeActionsByFlags : void removeActionsByFlags(unsigned int, Node*)
    fn removeAllActions : void removeAllActions()
    fn addAction : void addAction(Action*, Node*, bool)
    fn resumeTarget : void resumeTarget(Node*)
    fn getNumberOfRunningActions : ssize_t getNumberOfRunningActions() const
    fn pauseTarget : void pauseTarget(Node*)
    fn getNumberOfRunningActionsInTarget : ssize_t getNumberOfRunningActionsInTarget(const Node*) const
    fn removeAllActionsFromTarget : void removeAllActionsFromTarget(Node*)
    fn resumeTargets : void resumeTargets(const Vector<Node*>&)
    fn removeAction : void removeAction(Action*)
    fn pauseAllRunningActions : Vector<Node*> pauseAllRunningActions()
    fn update : void update(float)
    fn removeAllActionsByTag : void removeAllActionsByTag(int, Node*)
    fn getNumberOfRunningActionsInTargetByTag : size_t getNumberOfRunningActionsInTargetByTag(const Node*, int)

class ActionTween
    parent ActionInterval
    constructor unavailable
    extend
    fn initWithDuration : bool initWithDuration(float, const std::string&, float, float)
    static create : ActionTween* create(float, const std::string&, float, float)

class AmbientLight
    parent BaseLight
    constructor new
    static create : AmbientLight* create(const Color3B&)

class Animate
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithAnimation : bool initWithAnimation(Animation*)
    # The engine has a const and a non-const form: one block, the overloaded messages.
    fn getAnimation overloaded : Animation* getAnimation()
    fn getCurrentFrameIndex : int getCurrentFrameIndex()
    fn setAnimation : void setAnimation(Animation*)
    static create : Animate* create(Animation*)

class Animation
    constructor new
    ctor
    extend
    fn getLoops : unsigned int getLoops() const
    fn addSpriteFrame : void addSpriteFrame(SpriteFrame*)
    fn setRestoreOriginalFrame : void setRestoreOriginalFrame(bool)
    fn clone : Animation* clone() const
    fn getDuration : float getDuration() const
    fn initWithAnimationFrames : bool initWithAnimationFrames(const Vector<AnimationFrame*>&, float, unsigned int)
    fn init : bool init()
    fn setFrames : void setFrames(const Vector<AnimationFrame*>&)
    fn getFrames : const Vector<AnimationFrame*>& getFrames() const
    fn setLoops : void setLoops(unsigned int)
    fn setDelayPerUnit : void setDelayPerUnit(float)
    fn addSpriteFrameWithFile : void addSpriteFrameWithFile(const std::string&)
    fn getTotalDelayUnits : float getTotalDelayUnits() const
    fn getDelayPerUnit : float getDelayPerUnit() const
    fn initWithSpriteFrames : bool initWithSpriteFrames(const Vector<SpriteFrame*>&, float = 0.0f, unsigned int = 1)
    fn getRestoreOriginalFrame : bool getRestoreOriginalFrame() const
    fn addSpriteFrameWithTexture : void addSpriteFrameWithTexture(Texture2D*, const Rect&)
    # Blocks of 2 and 3 arguments (loop count 1 when omitted), then the block without arguments.
    static createWithAnimationFrames : Animation* create(const Vector<AnimationFrame*>&, float, unsigned int = 1) |
        Animation* create()
    static createWithSpriteFrames : Animation* createWithSpriteFrames(const Vector<SpriteFrame*>&, float = 0.0f, unsigned int = 1)

class AnimationCache
    constructor new
    ctor
    extend
    fn getAnimation : Animation* getAnimation(const std::string&)
    fn addAnimation : void addAnimation(Animation*, const std::string&)
    fn init : bool init()
    fn addAnimationsWithDictionary : void addAnimationsWithDictionary(const ValueMap&, const std::string&)
    fn removeAnimation : void removeAnimation(const std::string&)
    fn addAnimations : void addAnimationsWithFile(const std::string&)
    static destroyInstance : void destroyInstance()
    static getInstance : AnimationCache* getInstance()

class AnimationFrame
    constructor new
    ctor
    extend
    fn setSpriteFrame : void setSpriteFrame(SpriteFrame*)
    # The engine has a const and a non-const form: one block, the overloaded messages.
    fn getUserInfo overloaded : ValueMap& getUserInfo()
    fn setDelayUnits : void setDelayUnits(float)
    fn clone : AnimationFrame* clone() const
    fn getSpriteFrame : SpriteFrame* getSpriteFrame() const
    fn getDelayUnits : float getDelayUnits() const
    fn setUserInfo : void setUserInfo(const ValueMap&)
    fn initWithSpriteFrame : bool initWithSpriteFrame(SpriteFrame*, float, const ValueMap&)
    static create : AnimationFrame* create(SpriteFrame*, float, const ValueMap&)

class Application
    constructor silent
    notref
    fn getTargetPlatform : TargetPlatform getTargetPlatform()
    fn getCurrentLanguage : LanguageType getCurrentLanguage()
    fn openURL : bool openURL(const std::string&)
    fn getVersion : std::string getVersion()
    # Not reference-counted: the object of the native, not rooted.
    static getInstance result=object : Application* getInstance()

class AsyncTaskPool
    constructor silent
    notref
    fn stopTasks : void stopTasks(AsyncTaskPool::TaskType)
    static destroyInstance : void destroyInstance()
    # Not reference-counted: the object of the native, not rooted.
    static getInstance result=object : AsyncTaskPool* getInstance()

class AtlasNode
    parent Node
    constructor new
    fn updateAtlasValues : void updateAtlasValues()
    fn initWithTileFile : bool initWithTileFile(const std::string&, int, int, int)
    fn getTexture : Texture2D* getTexture() const
    fn setTextureAtlas : void setTextureAtlas(TextureAtlas*)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn getTextureAtlas : TextureAtlas* getTextureAtlas() const
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getQuadsToDraw : ssize_t getQuadsToDraw() const
    fn setTexture : void setTexture(Texture2D*)
    fn initWithTexture : bool initWithTexture(Texture2D*, int, int, int)
    fn setQuadsToDraw : void setQuadsToDraw(long)
    static create : AtlasNode* create(const std::string&, int, int, int)

class BaseLight
    parent Node
    constructor silent
    fn setEnabled : void setEnabled(bool)
    fn getIntensity : float getIntensity() const
    fn isEnabled : bool isEnabled() const
    fn getLightType : LightType getLightType() const
    fn setLightFlag : void setLightFlag(LightFlag)
    fn setIntensity : void setIntensity(float)
    fn getLightFlag : LightFlag getLightFlag() const

class BezierBy
    parent ActionInterval
    constructor new
    ctor
    extend

class BezierTo
    parent BezierBy
    constructor new
    ctor
    extend

class Blink
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, int)
    static create : Blink* create(float, int)

class CallFunc
    script _CallFunc
    parent ActionInstant
    constructor new
    ctor
    extend
    fn execute : void execute()

class CallFuncN
    script CallFunc
    parent CallFunc
    constructor new
    ctor
    extend

class Camera
    parent Node
    constructor new
    fn restore : void restore()
    fn getDepth : int8_t getDepth() const
    fn getViewProjectionMatrix : const Mat4& getViewProjectionMatrix() const
    fn applyViewport : void applyViewport()
    fn setBackgroundBrush : void setBackgroundBrush(CameraBackgroundBrush*)
    fn lookAt : void lookAt(const Vec3&, const Vec3& = Vec3::UNIT_Y)
    fn apply : void apply()
    fn getBackgroundBrush : CameraBackgroundBrush* getBackgroundBrush() const
    fn getProjectionMatrix : const Mat4& getProjectionMatrix() const
    fn isBrushValid : bool isBrushValid() const
    fn getDepthInView : float getDepthInView(const Mat4&) const
    fn restoreViewport : void restoreViewport()
    fn clearBackground : void clearBackground()
    fn setAdditionalProjection : void setAdditionalProjection(const Mat4&)
    # A viewport is written {left, bottom, width, height}.
    fn setViewport : void setViewport(const experimental::Viewport&)
    fn initDefault : bool initDefault()
    fn getCameraFlag : CameraFlag getCameraFlag() const
    fn getType : Camera::Type getType() const
    fn initOrthographic : bool initOrthographic(float, float, float, float)
    fn getRenderOrder : int getRenderOrder() const
    # The engine receives the low 8 bits of the 32-bit integer.
    fn setDepth : void setDepth(int8_t)
    fn setScene : void setScene(Scene*)
    fn projectGL : Vec2 projectGL(const Vec3&) const
    fn restoreFrameBufferObject : void restoreFrameBufferObject()
    fn getViewMatrix : const Mat4& getViewMatrix() const
    fn getNearPlane : float getNearPlane() const
    fn project : Vec2 project(const Vec3&) const
    fn setCameraFlag : void setCameraFlag(int)
    fn getFarPlane : float getFarPlane() const
    fn applyFrameBufferObject : void applyFrameBufferObject()
    fn setFrameBufferObject : void setFrameBufferObject(experimental::FrameBuffer*)
    fn isViewProjectionUpdated : bool isViewProjectionUpdated() const
    fn initPerspective : bool initPerspective(float, float, float, float)
    static createOrthographic : Camera* createOrthographic(float, float, float, float)
    static getVisitingCamera : Camera* getVisitingCamera()
    static create : Camera* create()
    static createPerspective : Camera* createPerspective(float, float, float, float)
    static getDefaultViewport : const experimental::Viewport& getDefaultViewport()
    static setDefaultViewport : void setDefaultViewport(const experimental::Viewport&)
    static getDefaultCamera : Camera* getDefaultCamera()

class CameraBackgroundBrush
    constructor new
    fn getBrushType : CameraBackgroundBrush::BrushType getBrushType() const
    fn drawBackground : void drawBackground(Camera*)
    fn init : bool init()
    fn isValid : bool isValid()
    static createSkyboxBrush : CameraBackgroundSkyBoxBrush* createSkyboxBrush(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&)
    static createColorBrush : CameraBackgroundColorBrush* createColorBrush(const Color4F&, float)
    static createNoneBrush : CameraBackgroundBrush* createNoneBrush()
    static createDepthBrush : CameraBackgroundDepthBrush* createDepthBrush(float = 1.0f)

class CameraBackgroundColorBrush
    parent CameraBackgroundDepthBrush
    constructor new
    fn setColor : void setColor(const Color4F&)
    static create : CameraBackgroundColorBrush* create(const Color4F&, float)

class CameraBackgroundDepthBrush
    parent CameraBackgroundBrush
    constructor new
    fn setDepth : void setDepth(float)
    static create : CameraBackgroundDepthBrush* create(float)

class CameraBackgroundSkyBoxBrush
    parent CameraBackgroundBrush
    constructor new
    fn setTextureValid : void setTextureValid(bool)
    fn setTexture : void setTexture(TextureCube*)
    fn setActived : void setActived(bool)
    fn isActived : bool isActived() const
    static create : CameraBackgroundSkyBoxBrush* create(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) |
        CameraBackgroundSkyBoxBrush* create()

class CardinalSplineBy
    parent CardinalSplineTo
    constructor new

class CardinalSplineTo
    parent ActionInterval
    constructor new
    fn getPoints : PointArray* getPoints()
    fn updatePosition : void updatePosition(const Vec2&)

class CatmullRomBy
    parent CardinalSplineBy
    constructor unavailable

class CatmullRomTo
    parent CardinalSplineTo
    constructor unavailable

class ClippingNode
    parent Node
    constructor new
    fn hasContent : bool hasContent() const
    fn setInverted : void setInverted(bool)
    fn setStencil : void setStencil(Node*)
    fn getAlphaThreshold : float getAlphaThreshold() const
    fn getStencil : Node* getStencil() const
    fn setAlphaThreshold : void setAlphaThreshold(float)
    fn isInverted : bool isInverted() const
    static create : ClippingNode* create(Node*) | ClippingNode* create()

class Component
    constructor new
    ctor
    extend
    fn setEnabled : void setEnabled(bool)
    fn setName : void setName(const std::string&)
    fn isEnabled : bool isEnabled() const
    fn getOwner : Node* getOwner() const
    fn init : bool init()
    fn setOwner : void setOwner(Node*)
    fn getName : const std::string& getName() const
    static create : Component* create()

class ComponentContainer
    constructor silent
    notref
    fn visit : void visit(float)
    fn remove : bool remove(Component*) | bool remove(const std::string&)
    fn removeAll : void removeAll()
    fn add : bool add(Component*)
    fn isEmpty : bool isEmpty() const
    fn getComponent : Component* get(const std::string&) const

class ComponentJS
    parent Component
    constructor silent

class Configuration
    constructor silent
    fn supportsPVRTC : bool supportsPVRTC() const
    fn supportsOESDepth24 : bool supportsOESDepth24() const
    fn getMaxModelviewStackDepth : int getMaxModelviewStackDepth() const
    fn supportsShareableVAO : bool supportsShareableVAO() const
    fn supportsBGRA8888 : bool supportsBGRA8888() const
    fn checkForGLExtension : bool checkForGLExtension(const std::string&) const
    fn supportsATITC : bool supportsATITC() const
    fn supportsNPOT : bool supportsNPOT() const
    fn init : bool init()
    fn getAnimate3DQuality : int getAnimate3DQuality() const
    fn getMaxSupportPointLightInShader : int getMaxSupportPointLightInShader() const
    fn getMaxTextureSize : int getMaxTextureSize() const
    fn setValue : void setValue(const std::string&, const Value&)
    fn getMaxSupportSpotLightInShader : int getMaxSupportSpotLightInShader() const
    fn supportsETC : bool supportsETC() const
    fn getMaxSupportDirLightInShader : int getMaxSupportDirLightInShader() const
    fn loadConfigFile : void loadConfigFile(const std::string&)
    fn supportsDiscardFramebuffer : bool supportsDiscardFramebuffer() const
    fn supportsOESPackedDepthStencil : bool supportsOESPackedDepthStencil() const
    fn supportsS3TC : bool supportsS3TC() const
    fn dumpInfo : std::string getInfo() const
    fn getMaxTextureUnits : int getMaxTextureUnits() const
    fn getValue : const Value& getValue(const std::string&, const Value& = Value::Null) const
    fn gatherGPUInfo : void gatherGPUInfo()
    fn supportsMapBuffer : bool supportsMapBuffer() const
    fn getInfoAsMap : const ValueMap& getInfoAsMap() const
    static destroyInstance : void destroyInstance()
    static getInstance : Configuration* getInstance()

class DelayTime
    parent ActionInterval
    constructor new
    ctor
    extend
    static create : DelayTime* create(float)

class Device
    constructor unavailable
    notref
    static setAccelerometerEnabled : void setAccelerometerEnabled(bool)
    static setAccelerometerInterval : void setAccelerometerInterval(float)
    static setKeepScreenOn : void setKeepScreenOn(bool)
    static vibrate : void vibrate(float)
    static getDPI : int getDPI()

class DirectionLight
    parent BaseLight
    constructor new
    fn getDirection : Vec3 getDirection() const
    fn getDirectionInWorld : Vec3 getDirectionInWorld() const
    fn setDirection : void setDirection(const Vec3&)
    static create : DirectionLight* create(const Vec3&, const Color3B&)

class Director
    constructor silent
    fn pause : void pause()
    fn pushProjectionMatrix : void pushProjectionMatrix(size_t)
    fn popProjectionMatrix : void popProjectionMatrix(size_t)
    fn setEventDispatcher : void setEventDispatcher(EventDispatcher*)
    fn loadProjectionIdentityMatrix : void loadProjectionIdentityMatrix(size_t)
    fn setContentScaleFactor : void setContentScaleFactor(float)
    fn getDeltaTime : float getDeltaTime() const
    fn getContentScaleFactor : float getContentScaleFactor() const
    fn getWinSizeInPixels : Size getWinSizeInPixels() const
    fn getSafeAreaRect : Rect getSafeAreaRect() const
    fn setGLDefaultValues : void setGLDefaultValues()
    fn setActionManager : void setActionManager(ActionManager*)
    fn setAlphaBlending : void setAlphaBlending(bool)
    fn popToRootScene : void popToRootScene()
    fn loadMatrix : void loadMatrix(MATRIX_STACK_TYPE, const Mat4&)
    fn getNotificationNode : Node* getNotificationNode() const
    fn getWinSize : const Size& getWinSize() const
    fn end : void end()
    fn getTextureCache : TextureCache* getTextureCache()
    fn isSendCleanupToScene : bool isSendCleanupToScene() const
    fn getVisibleOrigin : Vec2 getVisibleOrigin() const
    fn mainLoop : void mainLoop(float) | void mainLoop()
    fn setDepthTest : void setDepthTest(bool)
    fn getFrameRate : float getFrameRate() const
    fn getSecondsPerFrame : float getSecondsPerFrame() const
    fn resetMatrixStack : void resetMatrixStack()
    fn convertToUI : Vec2 convertToUI(const Vec2&) const
    fn pushMatrix : void pushMatrix(MATRIX_STACK_TYPE)
    fn setDefaultValues : void setDefaultValues()
    fn init : bool init()
    fn setScheduler : void setScheduler(Scheduler*)
    fn multiplyProjectionMatrix : void multiplyProjectionMatrix(const Mat4&, size_t)
    fn getMatrix : const Mat4& getMatrix(MATRIX_STACK_TYPE) const
    fn isValid : bool isValid() const
    fn startAnimation : void startAnimation()
    fn getOpenGLView : GLView* getOpenGLView() const
    fn getRunningScene : Scene* getRunningScene() const
    fn setViewport : void setViewport()
    fn stopAnimation : void stopAnimation()
    fn popToSceneStackLevel : void popToSceneStackLevel(int)
    fn resume : void resume()
    fn isNextDeltaTimeZero : bool isNextDeltaTimeZero() const
    fn setClearColor : void setClearColor(const Color4F&)
    fn setOpenGLView : void setOpenGLView(GLView*)
    fn convertToGL : Vec2 convertToGL(const Vec2&) const
    fn purgeCachedData : void purgeCachedData()
    fn getTotalFrames : unsigned int getTotalFrames() const
    fn runWithScene : void runWithScene(Scene*)
    fn setNotificationNode : void setNotificationNode(Node*)
    fn drawScene : void drawScene()
    fn restart : void restart()
    fn popScene : void popScene()
    fn loadIdentityMatrix : void loadIdentityMatrix(MATRIX_STACK_TYPE)
    fn isDisplayStats : bool isDisplayStats() const
    fn setProjection : void setProjection(Director::Projection)
    fn multiplyMatrix : void multiplyMatrix(MATRIX_STACK_TYPE, const Mat4&)
    fn getZEye : float getZEye() const
    fn setNextDeltaTimeZero : void setNextDeltaTimeZero(bool)
    fn popMatrix : void popMatrix(MATRIX_STACK_TYPE)
    fn getVisibleSize : Size getVisibleSize() const
    fn loadProjectionMatrix : void loadProjectionMatrix(const Mat4&, size_t)
    fn initProjectionMatrixStack : void initProjectionMatrixStack(size_t)
    fn getScheduler : Scheduler* getScheduler() const
    fn pushScene : void pushScene(Scene*)
    fn getAnimationInterval : float getAnimationInterval() const
    fn getClearColor : const Color4F& getClearColor() const
    fn isPaused : bool isPaused() const
    fn setDisplayStats : void setDisplayStats(bool)
    fn getEventDispatcher : EventDispatcher* getEventDispatcher() const
    fn replaceScene : void replaceScene(Scene*)
    fn setAnimationInterval : void setAnimationInterval(float)
    fn getActionManager : ActionManager* getActionManager() const
    static getInstance : Director* getInstance()

class DrawNode
    parent Node
    constructor new
    ctor
    extend
    fn drawLine : void drawLine(const Vec2&, const Vec2&, const Color4F&)
    # Hand-written: the count must not exceed the points given.
    fn drawPoints external native=js_engine_DrawNode_drawPoints : void drawPoints(const Vec2*, unsigned int, float, const Color4F&) |
        void drawPoints(const Vec2*, unsigned int, const Color4F&)
    fn setIsolated : void setIsolated(bool)
    fn drawRect : void drawRect(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4F&) |
        void drawRect(const Vec2&, const Vec2&, const Color4F&)
    fn drawSolidCircle : void drawSolidCircle(const Vec2&, float, float, unsigned int, const Color4F&) |
        void drawSolidCircle(const Vec2&, float, float, unsigned int, float, float, const Color4F&)
    fn setLineWidth : void setLineWidth(float)
    fn onDrawGLPoint : void onDrawGLPoint(const Mat4&, unsigned int)
    fn drawPolygon external native=js_engine_DrawNode_drawPolygon : void drawPolygon(const Vec2*, int, const Color4F&, float, const Color4F&)
    fn drawDot : void drawDot(const Vec2&, float, const Color4F&)
    fn drawCatmullRom : void drawCatmullRom(PointArray*, unsigned int, const Color4F&)
    fn drawSegment : void drawSegment(const Vec2&, const Vec2&, float, const Color4F&)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn onDraw : void onDraw(const Mat4&, unsigned int)
    fn drawCircle : void drawCircle(const Vec2&, float, float, unsigned int, bool, const Color4F&) |
        void drawCircle(const Vec2&, float, float, unsigned int, bool, float, float, const Color4F&)
    fn drawQuadBezier : void drawQuadBezier(const Vec2&, const Vec2&, const Vec2&, unsigned int, const Color4F&)
    fn onDrawGLLine : void onDrawGLLine(const Mat4&, unsigned int)
    fn drawSolidPoly external native=js_engine_DrawNode_drawSolidPoly : void drawSolidPoly(const Vec2*, unsigned int, const Color4F&)
    fn drawTriangle : void drawTriangle(const Vec2&, const Vec2&, const Vec2&, const Color4F&)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn clear : void clear()
    fn drawCardinalSpline : void drawCardinalSpline(PointArray*, float, unsigned int, const Color4F&)
    fn drawSolidRect : void drawSolidRect(const Vec2&, const Vec2&, const Color4F&)
    fn getLineWidth : float getLineWidth()
    fn drawPoint : void drawPoint(const Vec2&, float, const Color4F&)
    fn isIsolated : bool isIsolated() const
    fn drawCubicBezier : void drawCubicBezier(const Vec2&, const Vec2&, const Vec2&, const Vec2&, unsigned int, const Color4F&)
    static create : DrawNode* create(float = 2.0f)

class EaseBackIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseBackIn* create(ActionInterval*)

class EaseBackInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseBackInOut* create(ActionInterval*)

class EaseBackOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseBackOut* create(ActionInterval*)

class EaseBezierAction
    parent ActionEase
    constructor new
    ctor
    extend
    fn setBezierParamer : void setBezierParamer(float, float, float, float)
    static create : EaseBezierAction* create(ActionInterval*)

class EaseBounce
    parent ActionEase
    constructor silent

class EaseBounceIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseBounceIn* create(ActionInterval*)

class EaseBounceInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseBounceInOut* create(ActionInterval*)

class EaseBounceOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseBounceOut* create(ActionInterval*)

class EaseCircleActionIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseCircleActionIn* create(ActionInterval*)

class EaseCircleActionInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseCircleActionInOut* create(ActionInterval*)

class EaseCircleActionOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseCircleActionOut* create(ActionInterval*)

class EaseCubicActionIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseCubicActionIn* create(ActionInterval*)

class EaseCubicActionInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseCubicActionInOut* create(ActionInterval*)

class EaseCubicActionOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseCubicActionOut* create(ActionInterval*)

class EaseElastic
    parent ActionEase
    constructor silent
    fn setPeriod : void setPeriod(float)
    # The period is 0.3 when left out.
    fn initWithAction : bool initWithAction(ActionInterval*, float = 0.3f)
    fn getPeriod : float getPeriod() const

class EaseElasticIn
    parent EaseElastic
    constructor new
    ctor
    extend
    static create : EaseElasticIn* create(ActionInterval*, float = 0.3f)

class EaseElasticInOut
    parent EaseElastic
    constructor new
    ctor
    extend
    static create : EaseElasticInOut* create(ActionInterval*, float = 0.3f)

class EaseElasticOut
    parent EaseElastic
    constructor new
    ctor
    extend
    static create : EaseElasticOut* create(ActionInterval*, float = 0.3f)

class EaseExponentialIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseExponentialIn* create(ActionInterval*)

class EaseExponentialInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseExponentialInOut* create(ActionInterval*)

class EaseExponentialOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseExponentialOut* create(ActionInterval*)

class EaseIn
    parent EaseRateAction
    constructor new
    ctor
    extend
    static create : EaseIn* create(ActionInterval*, float)

class EaseInOut
    parent EaseRateAction
    constructor new
    ctor
    extend
    static create : EaseInOut* create(ActionInterval*, float)

class EaseOut
    parent EaseRateAction
    constructor new
    ctor
    extend
    static create : EaseOut* create(ActionInterval*, float)

class EaseQuadraticActionIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuadraticActionIn* create(ActionInterval*)

class EaseQuadraticActionInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuadraticActionInOut* create(ActionInterval*)

class EaseQuadraticActionOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuadraticActionOut* create(ActionInterval*)

class EaseQuarticActionIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuarticActionIn* create(ActionInterval*)

class EaseQuarticActionInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuarticActionInOut* create(ActionInterval*)

class EaseQuarticActionOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuarticActionOut* create(ActionInterval*)

class EaseQuinticActionIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuinticActionIn* create(ActionInterval*)

class EaseQuinticActionInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuinticActionInOut* create(ActionInterval*)

class EaseQuinticActionOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseQuinticActionOut* create(ActionInterval*)

class EaseRateAction
    parent ActionEase
    constructor silent
    fn setRate : void setRate(float)
    fn initWithAction : bool initWithAction(ActionInterval*, float)
    fn getRate : float getRate() const
    static create : EaseRateAction* create(ActionInterval*, float)

class EaseSineIn
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseSineIn* create(ActionInterval*)

class EaseSineInOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseSineInOut* create(ActionInterval*)

class EaseSineOut
    parent ActionEase
    constructor new
    ctor
    extend
    static create : EaseSineOut* create(ActionInterval*)

class Event
    constructor args : Event(Event::Type)
    fn isStopped : bool isStopped() const
    fn getType : Event::Type getType() const
    fn getCurrentTarget : Node* getCurrentTarget() const
    fn stopPropagation : void stopPropagation()

class EventAcceleration
    parent Event
    constructor args : EventAcceleration(const Acceleration&)

class EventController
    parent Event
    constructor overloaded : EventController(EventController::ControllerEventType, Controller*, bool)
    fn getControllerEventType : EventController::ControllerEventType getControllerEventType() const
    fn setConnectStatus : void setConnectStatus(bool)
    fn isConnected : bool isConnected() const
    fn setKeyCode : void setKeyCode(int)
    fn getController : Controller* getController() const
    fn getKeyCode : int getKeyCode() const

class EventCustom
    parent Event
    constructor args : EventCustom(const std::string&)
    fn getEventName : const std::string& getEventName() const

class EventDispatcher
    constructor new
    fn setEnabled : void setEnabled(bool)
    fn removeAllListeners : void removeAllEventListeners()
    fn addEventListenerWithSceneGraphPriority : void addEventListenerWithSceneGraphPriority(EventListener*, Node*)
    fn addEventListenerWithFixedPriority : void addEventListenerWithFixedPriority(EventListener*, int)
    # One argument: a target (null or an object) first, else a listener type; two: target and flag.
    fn removeListeners : void removeEventListenersForTarget(Node*, bool = false) |
        void removeEventListenersForType(EventListener::Type)
    fn resumeTarget : void resumeEventListenersForTarget(Node*, bool = false)
    fn setPriority : void setPriority(EventListener*, int)
    fn dispatchEvent : void dispatchEvent(Event*)
    fn hasEventListener : bool hasEventListener(const std::string&) const
    fn pauseTarget : void pauseEventListenersForTarget(Node*, bool = false)
    fn removeCustomListeners : void removeCustomEventListeners(const std::string&)
    fn removeListener : void removeEventListener(EventListener*)
    fn isEnabled : bool isEnabled() const

class EventFocus
    parent Event
    constructor args : EventFocus(ui::Widget*, ui::Widget*)

class EventListener
    constructor silent
    fn setEnabled : void setEnabled(bool)
    fn isEnabled : bool isEnabled() const
    fn clone : EventListener* clone()
    fn checkAvailable : bool checkAvailable()

class EventListenerAcceleration
    parent EventListener
    constructor new
    fn init : bool init(const std::function<void(Acceleration*, Event*)>&)

class EventListenerController
    parent EventListener
    constructor unavailable
    static create : EventListenerController* create()

class EventListenerCustom
    parent EventListener
    constructor new

class EventListenerFocus
    parent EventListener
    constructor new
    fn init : bool init()

class EventListenerKeyboard
    parent EventListener
    constructor new
    fn init : bool init()

class EventListenerMouse
    parent EventListener
    constructor new
    fn init : bool init()

class EventListenerTouchAllAtOnce
    parent EventListener
    constructor new
    fn init : bool init()

class EventListenerTouchOneByOne
    parent EventListener
    constructor new
    fn isSwallowTouches : bool isSwallowTouches() const
    fn setSwallowTouches : void setSwallowTouches(bool)
    fn init : bool init()

class EventMouse
    parent Event
    constructor args : EventMouse(EventMouse::MouseEventType)
    fn getButton : EventMouse::MouseButton getMouseButton() const
    fn getLocation : Vec2 getLocation() const
    fn setButton : void setMouseButton(EventMouse::MouseButton)
    fn setScrollData : void setScrollData(float, float)
    fn getPreviousLocationInView : Vec2 getPreviousLocationInView() const
    fn getDelta : Vec2 getDelta() const
    fn getStartLocation : Vec2 getStartLocation() const
    fn getLocationY : float getCursorY() const
    fn getLocationX : float getCursorX() const
    fn getLocationInView : Vec2 getLocationInView() const
    fn getScrollY : float getScrollY() const
    fn setLocation : void setCursorPosition(float, float)
    fn getScrollX : float getScrollX() const
    fn getPreviousLocation : Vec2 getPreviousLocation() const
    fn getStartLocationInView : Vec2 getStartLocationInView() const

class EventTouch
    parent Event
    constructor new
    fn getEventCode : EventTouch::EventCode getEventCode() const
    fn setEventCode : void setEventCode(EventTouch::EventCode)

class FadeIn
    parent FadeTo
    constructor new
    ctor
    extend
    fn setReverseAction : void setReverseAction(FadeTo*)
    static create : FadeIn* create(float)

class FadeOut
    parent FadeTo
    constructor new
    ctor
    extend
    fn setReverseAction : void setReverseAction(FadeTo*)
    static create : FadeOut* create(float)

class FadeOutBLTiles
    parent FadeOutTRTiles
    constructor new
    ctor
    extend
    static create : FadeOutBLTiles* create(float, const Size&)

class FadeOutDownTiles
    parent FadeOutUpTiles
    constructor new
    ctor
    extend
    static create : FadeOutDownTiles* create(float, const Size&)

class FadeOutTRTiles
    parent TiledGrid3DAction
    constructor new
    ctor
    extend
    fn turnOnTile : void turnOnTile(const Vec2&)
    fn turnOffTile : void turnOffTile(const Vec2&)
    fn transformTile : void transformTile(const Vec2&, float)
    fn testFunc : float testFunc(const Size&, float)
    static create : FadeOutTRTiles* create(float, const Size&)

class FadeOutUpTiles
    parent FadeOutTRTiles
    constructor new
    ctor
    extend
    static create : FadeOutUpTiles* create(float, const Size&)

class FadeTo
    parent ActionInterval
    constructor new
    ctor
    extend
    # The opacity: a 16-bit conversion whose low 8 bits the engine gets.
    fn initWithDuration : bool initWithDuration(float, unsigned char)
    static create : FadeTo* create(float, unsigned char)

class FileUtils
    constructor silent
    notref
    fn fullPathForFilename : std::string fullPathForFilename(const std::string&) const
    fn getStringFromFile : void getStringFromFile(const std::string&, std::function<void(std::string)>) |
        std::string getStringFromFile(const std::string&)
    fn removeFile : void removeFile(const std::string&, std::function<void(bool)>) | bool removeFile(const std::string&)
    fn isAbsolutePath : bool isAbsolutePath(const std::string&) const
    fn renameFile : void renameFile(const std::string&, const std::string&, const std::string&, std::function<void(bool)>) |
        bool renameFile(const std::string&, const std::string&, const std::string&) |
        void renameFile(const std::string&, const std::string&, std::function<void(bool)>) |
        bool renameFile(const std::string&, const std::string&)
    fn getDefaultResourceRootPath : const std::string& getDefaultResourceRootPath() const
    fn loadFilenameLookup : void loadFilenameLookupDictionaryFromFile(const std::string&)
    fn isPopupNotify : bool isPopupNotify() const
    fn getValueVectorFromFile : ValueVector getValueVectorFromFile(const std::string&) const
    # The four search lists are defined again by the hand-written registration (not enumerable).
    fn getSearchPaths replaced : const std::vector<std::string>& getSearchPaths() const
    fn writeToFile : bool writeToFile(const ValueMap&, const std::string&) const
    fn getOriginalSearchPaths : const std::vector<std::string>& getOriginalSearchPaths() const
    fn getNewFilename : std::string getNewFilename(const std::string&) const
    fn listFiles : std::vector<std::string> listFiles(const std::string&) const
    fn getValueMapFromFile : ValueMap getValueMapFromFile(const std::string&) const
    fn getFileSize : void getFileSize(const std::string&, std::function<void(long)>) | long getFileSize(const std::string&)
    # Hand-written: the count must not exceed the text's length in bytes.
    fn getValueMapFromData external native=js_engine_FileUtils_getValueMapFromData : ValueMap getValueMapFromData(const char*, int) const
    fn removeDirectory : void removeDirectory(const std::string&, std::function<void(bool)>) |
        bool removeDirectory(const std::string&)
    fn setSearchPaths replaced : void setSearchPaths(const std::vector<std::string>&)
    fn writeStringToFile : void writeStringToFile(std::string, const std::string&, std::function<void(bool)>) |
        bool writeStringToFile(const std::string&, const std::string&)
    fn setSearchResolutionsOrder replaced : void setSearchResolutionsOrder(const std::vector<std::string>&)
    fn addSearchResolutionsOrder : void addSearchResolutionsOrder(const std::string&, bool = false)
    fn addSearchPath : void addSearchPath(const std::string&, bool = false)
    fn writeValueVectorToFile : void writeValueVectorToFile(ValueVector, const std::string&, std::function<void(bool)>) |
        bool writeValueVectorToFile(const ValueVector&, const std::string&)
    fn isFileExist : void isFileExist(const std::string&, std::function<void(bool)>) | bool isFileExist(const std::string&)
    fn purgeCachedEntries : void purgeCachedEntries()
    fn fullPathFromRelativeFile : std::string fullPathFromRelativeFile(const std::string&, const std::string&) const
    fn getSuitableFOpen : std::string getSuitableFOpen(const std::string&) const
    fn writeValueMapToFile : void writeValueMapToFile(ValueMap, const std::string&, std::function<void(bool)>) |
        bool writeValueMapToFile(const ValueMap&, const std::string&)
    fn getFileExtension : std::string getFileExtension(const std::string&) const
    fn setWritablePath : void setWritablePath(const std::string&)
    fn setPopupNotify : void setPopupNotify(bool)
    fn isDirectoryExist : void isDirectoryExist(const std::string&, std::function<void(bool)>) |
        bool isDirectoryExist(const std::string&)
    fn setDefaultResourceRootPath : void setDefaultResourceRootPath(const std::string&)
    fn getSearchResolutionsOrder replaced : const std::vector<std::string>& getSearchResolutionsOrder() const
    fn createDirectory : void createDirectory(const std::string&, std::function<void(bool)>) | bool createDirectory(const std::string&)
    fn getWritablePath : std::string getWritablePath() const
    fn listFilesRecursively : void listFilesRecursively(const std::string&, std::vector<std::string>*) const
    static setDelegate : void setDelegate(FileUtils*)
    # Not reference counted: the instance's object is the bound one, else a new one without a root.
    static getInstance result=object : FileUtils* getInstance()

class FiniteTimeAction
    parent Action
    constructor silent
    fn setDuration : void setDuration(float)
    fn getDuration : float getDuration() const

class FlipX
    parent ActionInstant
    constructor new
    ctor
    extend
    fn initWithFlipX : bool initWithFlipX(bool)
    static create : FlipX* create(bool)

class FlipX3D
    parent Grid3DAction
    constructor new
    ctor
    extend
    fn initWithSize : bool initWithSize(const Size&, float)
    fn initWithDuration : bool initWithDuration(float)
    static create : FlipX3D* create(float)

class FlipY
    parent ActionInstant
    constructor new
    ctor
    extend
    fn initWithFlipY : bool initWithFlipY(bool)
    static create : FlipY* create(bool)

class FlipY3D
    parent FlipX3D
    constructor new
    ctor
    extend
    static create : FlipY3D* create(float)

class Follow
    parent Action
    constructor new
    ctor
    extend
    # The boundary-set flag is read and written directly, as the engine's inline accessors do.
    fn setBoundarySet field : void _boundarySet(bool)
    fn initWithTarget : bool initWithTarget(Node*, const Rect& = Rect::ZERO)
    fn initWithTargetAndOffset : bool initWithTargetAndOffset(Node*, float, float, const Rect& = Rect::ZERO)
    fn isBoundarySet field : bool _boundarySet
    static create : Follow* create(Node*, const Rect& = Rect::ZERO)
    static createWithOffset : Follow* createWithOffset(Node*, float, float, const Rect& = Rect::ZERO)
