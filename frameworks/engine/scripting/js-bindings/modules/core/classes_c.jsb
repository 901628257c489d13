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
    # Not reference counted: the object of the native, not rooted.
    static getInstance result=object : SimpleAudioEngine* getInstance()
    static end : void end()
    fn preloadMusic : void preloadBackgroundMusic(const char*)
    fn playMusic : void playBackgroundMusic(const char*, bool = default)
    fn stopMusic : void stopBackgroundMusic(bool = default)
    fn pauseMusic : void pauseBackgroundMusic()
    fn resumeMusic : void resumeBackgroundMusic()
    fn rewindMusic : void rewindBackgroundMusic()
    fn willPlayMusic : bool willPlayBackgroundMusic()
    fn isMusicPlaying : bool isBackgroundMusicPlaying()
    fn getMusicVolume : float getBackgroundMusicVolume()
    fn setMusicVolume : void setBackgroundMusicVolume(float)
    fn getEffectsVolume : float getEffectsVolume()
    fn setEffectsVolume : void setEffectsVolume(float)
    fn playEffect : unsigned int playEffect(const char*, bool = default, float = default, float = default, float = default)
    fn pauseEffect : void pauseEffect(unsigned int)
    fn resumeEffect : void resumeEffect(unsigned int)
    fn stopEffect : void stopEffect(unsigned int)
    fn pauseAllEffects : void pauseAllEffects()
    fn resumeAllEffects : void resumeAllEffects()
    fn stopAllEffects : void stopAllEffects()
    fn preloadEffect : void preloadEffect(const char*)
    fn unloadEffect : void unloadEffect(const char*)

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
    fn appendString : void appendString(const std::string&)
    fn attachWithIME : bool attachWithIME()
    fn detachWithIME : bool detachWithIME()
    fn getCharCount : std::size_t getCharCount() const
    fn getColorSpaceHolder : const Color4B& getColorSpaceHolder()
    # The four-component colour first: it reads a missing alpha as 0, so every object takes it.
    fn setColorSpaceHolder : void setColorSpaceHolder(const Color4B&) | void setColorSpaceHolder(const Color3B&)
    fn getPlaceHolder : const std::string& getPlaceHolder() const
    fn setPlaceHolder : void setPlaceHolder(const std::string&)
    fn getPasswordTextStyle : const std::string& getPasswordTextStyle() const
    fn setPasswordTextStyle : void setPasswordTextStyle(const std::string&)
    fn isSecureTextEntry : bool isSecureTextEntry() const
    fn setSecureTextEntry : void setSecureTextEntry(bool)
    fn setCursorEnabled : void setCursorEnabled(bool)
    fn setCursorChar : void setCursorChar(char)
    fn setCursorPosition : void setCursorPosition(std::size_t)
    fn setCursorFromPoint : void setCursorFromPoint(const Vec2&, const Camera*)
    fn initWithPlaceHolder : bool initWithPlaceHolder(const std::string&, const std::string&, float) |
        bool initWithPlaceHolder(const std::string&, const Size&, TextHAlignment, const std::string&, float)
    static create : TextFieldTTF* textFieldWithPlaceHolder(const std::string&, const std::string&, float) |
        TextFieldTTF* textFieldWithPlaceHolder(const std::string&, const Size&, TextHAlignment, const std::string&, float)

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

class TransitionCrossFade
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionEaseScene
    constructor silent
    notref

class TransitionFade
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionFadeBL
    parent TransitionFadeTR
    constructor new
    ctor
    extend

class TransitionFadeDown
    parent TransitionFadeTR
    constructor new
    ctor
    extend

class TransitionFadeTR
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionFadeUp
    parent TransitionFadeTR
    constructor new
    ctor
    extend

class TransitionFlipAngular
    parent TransitionSceneOriented
    constructor new
    ctor
    extend

class TransitionFlipX
    parent TransitionSceneOriented
    constructor new
    ctor
    extend

class TransitionFlipY
    parent TransitionSceneOriented
    constructor new
    ctor
    extend

class TransitionJumpZoom
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionMoveInB
    parent TransitionMoveInL
    constructor new
    ctor
    extend

class TransitionMoveInL
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionMoveInR
    parent TransitionMoveInL
    constructor new
    ctor
    extend

class TransitionMoveInT
    parent TransitionMoveInL
    constructor new
    ctor
    extend

class TransitionPageTurn
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionProgress
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionProgressHorizontal
    parent TransitionProgress
    constructor new
    ctor
    extend

class TransitionProgressInOut
    parent TransitionProgress
    constructor new
    ctor
    extend

class TransitionProgressOutIn
    parent TransitionProgress
    constructor new
    ctor
    extend

class TransitionProgressRadialCCW
    parent TransitionProgress
    constructor new
    ctor
    extend

class TransitionProgressRadialCW
    parent TransitionProgress
    constructor new
    ctor
    extend

class TransitionProgressVertical
    parent TransitionProgress
    constructor new
    ctor
    extend

class TransitionRotoZoom
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionScene
    parent Scene
    constructor new
    ctor
    extend

class TransitionSceneOriented
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionShrinkGrow
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionSlideInB
    parent TransitionSlideInL
    constructor new
    ctor
    extend

class TransitionSlideInL
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionSlideInR
    parent TransitionSlideInL
    constructor new
    ctor
    extend

class TransitionSlideInT
    parent TransitionSlideInL
    constructor new
    ctor
    extend

class TransitionSplitCols
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionSplitRows
    parent TransitionSplitCols
    constructor new
    ctor
    extend

class TransitionTurnOffTiles
    parent TransitionScene
    constructor new
    ctor
    extend

class TransitionZoomFlipAngular
    parent TransitionSceneOriented
    constructor new
    ctor
    extend

class TransitionZoomFlipX
    parent TransitionSceneOriented
    constructor new
    ctor
    extend

class TransitionZoomFlipY
    parent TransitionSceneOriented
    constructor new
    ctor
    extend

class TurnOffTiles
    parent TiledGrid3DAction
    constructor new

class Twirl
    parent Grid3DAction
    constructor new

class Waves
    parent Grid3DAction
    constructor new

class Waves3D
    parent Grid3DAction
    constructor new

class WavesTiles3D
    parent TiledGrid3DAction
    constructor new

class __LayerRGBA
    parent Layer
    constructor new

class __NodeRGBA
    parent Node
    constructor new
