# Core classes Pass to Waves: render states, passes and techniques, lights, progress, properties
# and the property-list parser, protected node, render texture, composite, rotate, scale, skew and
# tint actions, instant actions, grid effects, scene, scheduler, simple audio, sprites and frames,
# textures, tile maps, text field, touch, transitions, RGBA compatibility classes.
# Class records; each class's functions are added to its block.

class Pass
    parent RenderState
    constructor unavailable

class Place
    parent ActionInstant
    constructor new
    ctor
    extend
    fn initWithPosition : bool initWithPosition(const Vec2&)
    static create : Place* create(const Vec2&)

class PointLight
    parent BaseLight
    constructor new

class ProgressFromTo
    parent ActionInterval
    constructor new
    ctor
    extend

class ProgressTimer
    parent Node
    constructor new
    ctor
    extend

class ProgressTo
    parent ActionInterval
    constructor new
    ctor
    extend

class Properties
    constructor unavailable
    notref

class ProtectedNode
    parent Node
    constructor new
    fn addProtectedChild : void addProtectedChild(Node*) | void addProtectedChild(Node*, int) |
        void addProtectedChild(Node*, int, int)
    fn disableCascadeColor : void disableCascadeColor()
    fn removeProtectedChildByTag : void removeProtectedChildByTag(int, bool = true)
    fn reorderProtectedChild : void reorderProtectedChild(Node*, int)
    fn removeAllProtectedChildrenWithCleanup : void removeAllProtectedChildrenWithCleanup(bool)
    fn disableCascadeOpacity : void disableCascadeOpacity()
    fn sortAllProtectedChildren : void sortAllProtectedChildren()
    fn getProtectedChildByTag : Node* getProtectedChildByTag(int)
    fn removeProtectedChild : void removeProtectedChild(Node*, bool = true)
    fn removeAllProtectedChildren : void removeAllProtectedChildren()
    static create : ProtectedNode* create()

class RemoveSelf
    parent ActionInstant
    constructor new
    fn init : bool init(bool)
    static create : RemoveSelf* create(bool = true)

class RenderState
    constructor unavailable

class RenderTexture
    parent Node
    constructor new
    ctor
    extend

class Repeat
    parent ActionInterval
    constructor new
    ctor
    extend
    fn setInnerAction : void setInnerAction(FiniteTimeAction*)
    fn initWithAction : bool initWithAction(FiniteTimeAction*, unsigned int)
    fn getInnerAction : FiniteTimeAction* getInnerAction() const
    static create : Repeat* create(FiniteTimeAction*, unsigned int)

class RepeatForever
    parent ActionInterval
    constructor new
    ctor
    extend
    fn setInnerAction : void setInnerAction(ActionInterval*)
    fn initWithAction : bool initWithAction(ActionInterval*)
    fn getInnerAction : ActionInterval* getInnerAction() const
    static create : RepeatForever* create(ActionInterval*)

class ReuseGrid
    parent ActionInstant
    constructor new
    fn initWithTimes : bool initWithTimes(int)
    static create : ReuseGrid* create(int)

class ReverseTime
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithAction : bool initWithAction(FiniteTimeAction*)
    static create : ReverseTime* create(FiniteTimeAction*)

class Ripple3D
    parent Grid3DAction
    constructor new

class RotateBy
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, float, float) | bool initWithDuration(float, float) |
        bool initWithDuration(float, const Vec3&)
    static create : RotateBy* create(float, float, float) | RotateBy* create(float, float) |
        RotateBy* create(float, const Vec3&)

class RotateTo
    parent ActionInterval
    constructor new
    ctor
    extend
    # Unlike create, the two-argument init takes only the vector.
    fn initWithDuration : bool initWithDuration(float, const Vec3&) | bool initWithDuration(float, float, float)
    static create : RotateTo* create(float, float) | RotateTo* create(float, const Vec3&) |
        RotateTo* create(float, float, float)

class SAXParser
    script PlistParser
    constructor silent
    notref

class ScaleBy
    parent ScaleTo
    constructor new
    ctor
    extend
    # initWithDuration is cc.ScaleTo's.
    static create : ScaleBy* create(float, float) | ScaleBy* create(float, float, float) |
        ScaleBy* create(float, float, float, float)

class ScaleTo
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, float) | bool initWithDuration(float, float, float) |
        bool initWithDuration(float, float, float, float)
    static create : ScaleTo* create(float, float) | ScaleTo* create(float, float, float) |
        ScaleTo* create(float, float, float, float)

class Scene
    parent Node
    constructor new
    ctor
    extend
    fn setCameraOrderDirty : void setCameraOrderDirty()
    # Four arguments: eye transforms and projections by pointer (only null reaches them from script).
    fn render length=2 : void render(Renderer*, const Mat4*, const Mat4*, unsigned int) |
        void render(Renderer*, const Mat4&, const Mat4* = default)
    fn stepPhysicsAndNavigation : void stepPhysicsAndNavigation(float)
    fn onProjectionChanged : void onProjectionChanged(EventCustom*)
    fn initWithSize : bool initWithSize(const Size&)
    fn getDefaultCamera : Camera* getDefaultCamera() const
    static createWithSize : Scene* createWithSize(const Size&)
    static create : Scene* create()

class Scheduler
    constructor new
    fn setTimeScale : void setTimeScale(float)
    fn unscheduleAllWithMinPriority : void unscheduleAllWithMinPriority(int)
    fn update : void update(float)
    fn unscheduleScriptEntry : void unscheduleScriptEntry(unsigned int)
    fn performFunctionInEngineThread : void performFunctionInEngineThread(std::function<void()>)
    fn removeAllFunctionsToBePerformedInEngineThread : void removeAllFunctionsToBePerformedInEngineThread()
    fn unscheduleAll : void unscheduleAll()
    fn getTimeScale : float getTimeScale() const

class Sequence
    parent ActionInterval
    constructor new
    ctor
    extend
    fn init : bool init(const Vector<FiniteTimeAction*>&)
    fn initWithTwoActions : bool initWithTwoActions(FiniteTimeAction*, FiniteTimeAction*)

class Shaky3D
    parent Grid3DAction
    constructor new

class ShakyTiles3D
    parent TiledGrid3DAction
    constructor new

class ShatteredTiles3D
    parent TiledGrid3DAction
    constructor new

class Show
    parent ActionInstant
    constructor new
    ctor
    extend
    static create : Show* create()

class ShuffleTiles
    parent TiledGrid3DAction
    constructor new

class SimpleAudioEngine
    engine simpleaudio::SimpleAudioEngine
    script AudioEngine
    constructor silent
    notref

class SkewBy
    parent SkewTo
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, float, float)
    static create : SkewBy* create(float, float, float)

class SkewTo
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, float, float)
    static create : SkewTo* create(float, float, float)

class Spawn
    parent ActionInterval
    constructor new
    ctor
    extend
    fn init : bool init(const Vector<FiniteTimeAction*>&)
    fn initWithTwoActions : bool initWithTwoActions(FiniteTimeAction*, FiniteTimeAction*)

class Speed
    parent Action
    constructor new
    fn setInnerAction : void setInnerAction(ActionInterval*)
    fn _getSpeed : float getSpeed() const
    fn _setSpeed : void setSpeed(float)
    fn initWithAction : bool initWithAction(ActionInterval*, float)
    fn getInnerAction : ActionInterval* getInnerAction() const
    static create : Speed* create(ActionInterval*, float)

class SplitCols
    parent TiledGrid3DAction
    constructor new

class SplitRows
    parent TiledGrid3DAction
    constructor new

class SpotLight
    parent BaseLight
    constructor new

class Sprite
    parent Node
    constructor new
    ctor
    extend

class SpriteBatchNode
    parent Node
    constructor new
    ctor
    extend

class SpriteFrame
    constructor new
    ctor
    extend

class SpriteFrameCache
    constructor silent

class StopGrid
    parent ActionInstant
    constructor new
    static create : StopGrid* create()

class TargetedAction
    parent ActionInterval
    constructor new
    ctor
    extend
    fn getForcedTarget overloaded : Node* getForcedTarget()
    fn initWithTarget : bool initWithTarget(Node*, FiniteTimeAction*)
    fn setForcedTarget : void setForcedTarget(Node*)
    static create : TargetedAction* create(Node*, FiniteTimeAction*)

class Technique
    parent RenderState
    constructor unavailable

class TextFieldTTF
    parent Label
    constructor new
    ctor
    extend

class Texture2D
    constructor new

class TextureCache
    constructor new

class TiledGrid3D
    parent GridBase
    constructor new
    ctor
    extend

class TiledGrid3DAction
    parent GridAction
    constructor silent

class TileMapAtlas
    parent AtlasNode
    constructor new
    ctor
    extend

class TintBy
    parent ActionInterval
    constructor new
    ctor
    extend
    # Components narrowed to 16 bits.
    fn initWithDuration : bool initWithDuration(float, short, short, short)
    static create : TintBy* create(float, short, short, short)

class TintTo
    parent ActionInterval
    constructor new
    ctor
    extend
    # Components narrowed to 8 bits.
    fn initWithDuration : bool initWithDuration(float, uint8_t, uint8_t, uint8_t)
    static create : TintTo* create(float, const Color3B&) | TintTo* create(float, uint8_t, uint8_t, uint8_t)

class TMXLayer
    parent SpriteBatchNode
    constructor new
    ctor
    extend

class TMXLayerInfo
    constructor new

class TMXMapInfo
    constructor new
    ctor
    extend

class TMXObjectGroup
    constructor new

class TMXTiledMap
    parent Node
    constructor new
    ctor
    extend

class TMXTilesetInfo
    constructor new

class ToggleVisibility
    parent ActionInstant
    constructor new
    static create : ToggleVisibility* create()

class Touch
    constructor new
    fn getPreviousLocationInView : Vec2 getPreviousLocationInView() const
    fn getLocation : Vec2 getLocation() const
    fn getDelta : Vec2 getDelta() const
    fn getStartLocationInView : Vec2 getStartLocationInView() const
    fn getCurrentForce : float getCurrentForce() const
    fn getStartLocation : Vec2 getStartLocation() const
    fn getID : int getID() const
    # Five numbers (id, x, y, force, maxForce) or three; the table announces 3.
    fn setTouchInfo length=3 : void setTouchInfo(int, float, float, float, float) | void setTouchInfo(int, float, float)
    fn getMaxForce : float getMaxForce() const
    fn getLocationInView : Vec2 getLocationInView() const
    fn getPreviousLocation : Vec2 getPreviousLocation() const

class TransitionCrossFade
    parent TransitionScene
    constructor new
    ctor
    extend
    static create : TransitionCrossFade* create(float, Scene*)

class TransitionEaseScene
    constructor silent
    notref
    # Reached through the transition's easing part (a checked cross-cast from the bound object).
    fn easeActionWithAction : ActionInterval* easeActionWithAction(ActionInterval*)

class TransitionFade
    parent TransitionScene
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, Scene*) | bool initWithDuration(float, Scene*, const Color3B&)
    static create : TransitionFade* create(float, Scene*) | TransitionFade* create(float, Scene*, const Color3B&)

class TransitionFadeBL
    parent TransitionFadeTR
    constructor new
    ctor
    extend
    static create : TransitionFadeBL* create(float, Scene*)

class TransitionFadeDown
    parent TransitionFadeTR
    constructor new
    ctor
    extend
    static create : TransitionFadeDown* create(float, Scene*)

class TransitionFadeTR
    parent TransitionScene
    constructor new
    ctor
    extend
    fn easeActionWithAction : ActionInterval* easeActionWithAction(ActionInterval*)
    fn actionWithSize : ActionInterval* actionWithSize(const Size&)
    static create : TransitionFadeTR* create(float, Scene*)

class TransitionFadeUp
    parent TransitionFadeTR
    constructor new
    ctor
    extend
    static create : TransitionFadeUp* create(float, Scene*)

class TransitionFlipAngular
    parent TransitionSceneOriented
    constructor new
    ctor
    extend
    # Without an orientation the engine's own.
    static create : TransitionFlipAngular* create(float, Scene*) | TransitionFlipAngular* create(float, Scene*, TransitionScene::Orientation)

class TransitionFlipX
    parent TransitionSceneOriented
    constructor new
    ctor
    extend
    # Without an orientation the engine's own.
    static create : TransitionFlipX* create(float, Scene*) | TransitionFlipX* create(float, Scene*, TransitionScene::Orientation)

class TransitionFlipY
    parent TransitionSceneOriented
    constructor new
    ctor
    extend
    # Without an orientation the engine's own.
    static create : TransitionFlipY* create(float, Scene*) | TransitionFlipY* create(float, Scene*, TransitionScene::Orientation)

class TransitionJumpZoom
    parent TransitionScene
    constructor new
    ctor
    extend
    static create : TransitionJumpZoom* create(float, Scene*)

class TransitionMoveInB
    parent TransitionMoveInL
    constructor new
    ctor
    extend
    static create : TransitionMoveInB* create(float, Scene*)

class TransitionMoveInL
    parent TransitionScene
    constructor new
    ctor
    extend
    fn action : ActionInterval* action()
    fn easeActionWithAction : ActionInterval* easeActionWithAction(ActionInterval*)
    static create : TransitionMoveInL* create(float, Scene*)

class TransitionMoveInR
    parent TransitionMoveInL
    constructor new
    ctor
    extend
    static create : TransitionMoveInR* create(float, Scene*)

class TransitionMoveInT
    parent TransitionMoveInL
    constructor new
    ctor
    extend
    static create : TransitionMoveInT* create(float, Scene*)

class TransitionPageTurn
    parent TransitionScene
    constructor new
    ctor
    extend
    fn actionWithSize : ActionInterval* actionWithSize(const Size&)
    fn initWithDuration : bool initWithDuration(float, Scene*, bool)
    static create : TransitionPageTurn* create(float, Scene*, bool)

class TransitionProgress
    parent TransitionScene
    constructor new
    ctor
    extend
    static create : TransitionProgress* create(float, Scene*)

class TransitionProgressHorizontal
    parent TransitionProgress
    constructor new
    ctor
    extend
    static create : TransitionProgressHorizontal* create(float, Scene*)

class TransitionProgressInOut
    parent TransitionProgress
    constructor new
    ctor
    extend
    static create : TransitionProgressInOut* create(float, Scene*)

class TransitionProgressOutIn
    parent TransitionProgress
    constructor new
    ctor
    extend
    static create : TransitionProgressOutIn* create(float, Scene*)

class TransitionProgressRadialCCW
    parent TransitionProgress
    constructor new
    ctor
    extend
    static create : TransitionProgressRadialCCW* create(float, Scene*)

class TransitionProgressRadialCW
    parent TransitionProgress
    constructor new
    ctor
    extend
    static create : TransitionProgressRadialCW* create(float, Scene*)

class TransitionProgressVertical
    parent TransitionProgress
    constructor new
    ctor
    extend
    static create : TransitionProgressVertical* create(float, Scene*)

class TransitionRotoZoom
    parent TransitionScene
    constructor new
    ctor
    extend
    static create : TransitionRotoZoom* create(float, Scene*)

class TransitionScene
    parent Scene
    constructor new
    ctor
    extend
    fn getInScene : Scene* getInScene() const
    fn finish : void finish()
    fn initWithDuration : bool initWithDuration(float, Scene*)
    fn getDuration : float getDuration() const
    fn hideOutShowIn : void hideOutShowIn()
    static create : TransitionScene* create(float, Scene*)

class TransitionSceneOriented
    parent TransitionScene
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, Scene*, TransitionScene::Orientation)
    static create : TransitionSceneOriented* create(float, Scene*, TransitionScene::Orientation)

class TransitionShrinkGrow
    parent TransitionScene
    constructor new
    ctor
    extend
    fn easeActionWithAction : ActionInterval* easeActionWithAction(ActionInterval*)
    static create : TransitionShrinkGrow* create(float, Scene*)

class TransitionSlideInB
    parent TransitionSlideInL
    constructor new
    ctor
    extend
    static create : TransitionSlideInB* create(float, Scene*)

class TransitionSlideInL
    parent TransitionScene
    constructor new
    ctor
    extend
    fn action : ActionInterval* action()
    fn easeActionWithAction : ActionInterval* easeActionWithAction(ActionInterval*)
    static create : TransitionSlideInL* create(float, Scene*)

class TransitionSlideInR
    parent TransitionSlideInL
    constructor new
    ctor
    extend
    static create : TransitionSlideInR* create(float, Scene*)

class TransitionSlideInT
    parent TransitionSlideInL
    constructor new
    ctor
    extend
    static create : TransitionSlideInT* create(float, Scene*)

class TransitionSplitCols
    parent TransitionScene
    constructor new
    ctor
    extend
    fn action : ActionInterval* action()
    fn easeActionWithAction : ActionInterval* easeActionWithAction(ActionInterval*)
    static create : TransitionSplitCols* create(float, Scene*)

class TransitionSplitRows
    parent TransitionSplitCols
    constructor new
    ctor
    extend
    static create : TransitionSplitRows* create(float, Scene*)

class TransitionTurnOffTiles
    parent TransitionScene
    constructor new
    ctor
    extend
    fn easeActionWithAction : ActionInterval* easeActionWithAction(ActionInterval*)
    static create : TransitionTurnOffTiles* create(float, Scene*)

class TransitionZoomFlipAngular
    parent TransitionSceneOriented
    constructor new
    ctor
    extend
    # Without an orientation the engine's own.
    static create : TransitionZoomFlipAngular* create(float, Scene*) | TransitionZoomFlipAngular* create(float, Scene*, TransitionScene::Orientation)

class TransitionZoomFlipX
    parent TransitionSceneOriented
    constructor new
    ctor
    extend
    # Without an orientation the engine's own.
    static create : TransitionZoomFlipX* create(float, Scene*) | TransitionZoomFlipX* create(float, Scene*, TransitionScene::Orientation)

class TransitionZoomFlipY
    parent TransitionSceneOriented
    constructor new
    ctor
    extend
    # Without an orientation the engine's own.
    static create : TransitionZoomFlipY* create(float, Scene*) | TransitionZoomFlipY* create(float, Scene*, TransitionScene::Orientation)

class TurnOffTiles
    parent TiledGrid3DAction
    constructor new
    fn turnOnTile : void turnOnTile(const Vec2&)
    fn turnOffTile : void turnOffTile(const Vec2&)
    # The array has no script form: always "Error processing arguments".
    fn shuffle fail : void shuffle(unsigned int*, unsigned int)
    fn initWithDuration : bool initWithDuration(float, const Size&, unsigned int)
    static create : TurnOffTiles* create(float, const Size&, unsigned int) | TurnOffTiles* create(float, const Size&)

class Twirl
    parent Grid3DAction
    constructor new
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn initWithDuration : bool initWithDuration(float, const Size&, const Vec2&, unsigned int, float)
    fn getAmplitudeRate : float getAmplitudeRate()
    fn setAmplitude : void setAmplitude(float)
    fn getAmplitude : float getAmplitude() const
    fn setPosition : void setPosition(const Vec2&)
    fn getPosition : const Vec2& getPosition() const
    static create : Twirl* create(float, const Size&, const Vec2&, unsigned int, float)

class Waves
    parent Grid3DAction
    constructor new
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn initWithDuration : bool initWithDuration(float, const Size&, unsigned int, float, bool, bool)
    fn getAmplitude : float getAmplitude() const
    fn getAmplitudeRate : float getAmplitudeRate()
    fn setAmplitude : void setAmplitude(float)
    static create : Waves* create(float, const Size&, unsigned int, float, bool, bool)

class Waves3D
    parent Grid3DAction
    constructor new
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn initWithDuration : bool initWithDuration(float, const Size&, unsigned int, float)
    fn getAmplitude : float getAmplitude() const
    fn getAmplitudeRate : float getAmplitudeRate()
    fn setAmplitude : void setAmplitude(float)
    static create : Waves3D* create(float, const Size&, unsigned int, float)

class WavesTiles3D
    parent TiledGrid3DAction
    constructor new
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn initWithDuration : bool initWithDuration(float, const Size&, unsigned int, float)
    fn getAmplitude : float getAmplitude() const
    fn getAmplitudeRate : float getAmplitudeRate()
    fn setAmplitude : void setAmplitude(float)
    static create : WavesTiles3D* create(float, const Size&, unsigned int, float)

class __LayerRGBA
    parent Layer
    constructor new
    static create : __LayerRGBA* create()

class __NodeRGBA
    parent Node
    constructor new
