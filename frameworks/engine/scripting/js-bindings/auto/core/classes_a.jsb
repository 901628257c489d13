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

class CallFuncN
    script CallFunc
    parent CallFunc
    constructor new
    ctor
    extend

class Camera
    parent Node
    constructor new

class CameraBackgroundBrush
    constructor new

class CameraBackgroundColorBrush
    parent CameraBackgroundDepthBrush
    constructor new

class CameraBackgroundDepthBrush
    parent CameraBackgroundBrush
    constructor new

class CameraBackgroundSkyBoxBrush
    parent CameraBackgroundBrush
    constructor new

class CardinalSplineBy
    parent CardinalSplineTo
    constructor new

class CardinalSplineTo
    parent ActionInterval
    constructor new

class CatmullRomBy
    parent CardinalSplineBy
    constructor unavailable

class CatmullRomTo
    parent CardinalSplineTo
    constructor unavailable

class ClippingNode
    parent Node
    constructor new

class Component
    constructor new
    ctor
    extend

class ComponentContainer
    constructor silent
    notref

class ComponentJS
    parent Component
    constructor silent

class Configuration
    constructor silent

class DelayTime
    parent ActionInterval
    constructor new
    ctor
    extend

class Device
    constructor unavailable
    notref

class DirectionLight
    parent BaseLight
    constructor new

class Director
    constructor silent

class DrawNode
    parent Node
    constructor new
    ctor
    extend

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

class EventAcceleration
    parent Event
    constructor args : EventAcceleration(const Acceleration&)

class EventController
    parent Event
    constructor overloaded : EventController(EventController::ControllerEventType, Controller*, bool)

class EventCustom
    parent Event
    constructor args : EventCustom(const std::string&)

class EventDispatcher
    constructor new

class EventFocus
    parent Event
    constructor args : EventFocus(ui::Widget*, ui::Widget*)

class EventListener
    constructor silent

class EventListenerAcceleration
    parent EventListener
    constructor new

class EventListenerController
    parent EventListener
    constructor unavailable

class EventListenerCustom
    parent EventListener
    constructor new

class EventListenerFocus
    parent EventListener
    constructor new

class EventListenerKeyboard
    parent EventListener
    constructor new

class EventListenerMouse
    parent EventListener
    constructor new

class EventListenerTouchAllAtOnce
    parent EventListener
    constructor new

class EventListenerTouchOneByOne
    parent EventListener
    constructor new

class EventMouse
    parent Event
    constructor args : EventMouse(EventMouse::MouseEventType)

class EventTouch
    parent Event
    constructor new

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
