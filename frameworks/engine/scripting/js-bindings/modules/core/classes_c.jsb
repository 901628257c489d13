# Core classes Pass to Waves: render states, passes and techniques, lights, progress, properties
# and the property-list parser, protected node, render texture, composite, rotate, scale, skew and
# tint actions, instant actions, grid effects, scene, scheduler, simple audio, sprites and frames,
# textures, tile maps, text field, touch, transitions, RGBA compatibility classes.
# Class records; each class's functions are added to its block.

class Pass
    parent RenderState
    constructor unavailable
    fn unbind : void unbind()
    fn bind : void bind(const Mat4&, bool) | void bind(const Mat4&)
    fn clone : Pass* clone() const
    fn getGLProgramState : GLProgramState* getGLProgramState() const
    # No script class wraps a vertex-attribute binding: a binding without a script object gives null.
    fn getVertexAttributeBinding : VertexAttribBinding* getVertexAttributeBinding() const
    fn getHash : uint32_t getHash() const
    fn setVertexAttribBinding : void setVertexAttribBinding(VertexAttribBinding*)
    static create : Pass* create(Technique*)
    static createWithGLProgramState : Pass* createWithGLProgramState(Technique*, GLProgramState*)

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
    fn getRange : float getRange() const
    fn setRange : void setRange(float)
    static create : PointLight* create(const Vec3&, const Color3B&, float)

class ProgressFromTo
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, float, float)
    static create : ProgressFromTo* create(float, float, float)

class ProgressTimer
    parent Node
    constructor new
    ctor
    extend
    fn initWithSprite : bool initWithSprite(Sprite*)
    fn isReverseDirection : bool isReverseDirection() const
    fn setBarChangeRate : void setBarChangeRate(const Vec2&)
    fn getPercentage : float getPercentage() const
    fn setSprite : void setSprite(Sprite*)
    fn getType : ProgressTimer::Type getType() const
    fn getSprite : Sprite* getSprite() const
    fn setMidpoint : void setMidpoint(const Vec2&)
    fn getBarChangeRate : Vec2 getBarChangeRate() const
    fn setReverseDirection : void setReverseDirection(bool)
    fn getMidpoint : Vec2 getMidpoint() const
    fn setPercentage : void setPercentage(float)
    fn setType : void setType(ProgressTimer::Type)
    static create : ProgressTimer* create(Sprite*)

class ProgressTo
    parent ActionInterval
    constructor new
    ctor
    extend
    fn initWithDuration : bool initWithDuration(float, float)
    static create : ProgressTo* create(float, float)

class Properties
    constructor unavailable
    notref
    fn getVariable : const char* getVariable(const char*, const char* = default) const
    fn getString : const char* getString(const char* = default, const char* = default) const
    fn getLong : long getLong(const char* = default) const
    fn getNamespace : const char* getNamespace() const | Properties* getNamespace(const char*, bool = default, bool = default) const
    fn getPath fail : bool getPath(const char*, JSBNoScriptForm) const
    # Output parameters (getMat4, getColor, getVec2/3/4, getQuaternionFromAxisAngle, the parse
    # statics): only null reaches the engine (no script class wraps these values); the points of
    # getVec2 and parseVec2 are a local array of the native.
    fn getMat4 : bool getMat4(const char*, Mat4*) const
    fn exists : bool exists(const char*) const
    fn setString : bool setString(const char*, const char*)
    fn getId : const char* getId() const
    fn rewind : void rewind()
    fn setVariable : void setVariable(const char*, const char*)
    fn getBool : bool getBool(const char* = default, bool = default) const
    fn getColor : bool getColor(const char*, Vec4*) const | bool getColor(const char*, Vec3*) const
    fn getType : Properties::Type getType(const char* = default) const
    fn getNextNamespace : Properties* getNextNamespace()
    fn getInt : int getInt(const char* = default) const
    fn getVec3 : bool getVec3(const char*, Vec3*) const
    fn getVec2 : bool getVec2(const char*, JSBVec2Out) const
    fn getVec4 : bool getVec4(const char*, Vec4*) const
    fn getNextProperty : const char* getNextProperty()
    fn getFloat : float getFloat(const char* = default) const
    fn getQuaternionFromAxisAngle : bool getQuaternionFromAxisAngle(const char*, Quaternion*) const
    static parseColor : bool parseColor(const char*, Vec4*) | bool parseColor(const char*, Vec3*)
    static parseVec3 : bool parseVec3(const char*, Vec3*)
    static parseAxisAngle : bool parseAxisAngle(const char*, Quaternion*)
    static parseVec2 : bool parseVec2(const char*, JSBVec2Out)
    static createNonRefCounted external native=js_engine_Properties_createNonRefCounted : Properties* createNonRefCounted(const std::string&)
    static parseVec4 : bool parseVec4(const char*, Vec4*)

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
    fn setTexture : void setTexture(Texture2D*)
    fn getTopmost : RenderState* getTopmost(RenderState*)
    fn getTexture : Texture2D* getTexture() const
    fn bind : void bind(Pass*)
    fn getName : std::string getName() const
    # No script class wraps a state block: a block without a script object gives null.
    fn getStateBlock : RenderState::StateBlock* getStateBlock() const
    fn setParent : void setParent(RenderState*)
    static initialize : void initialize()
    static finalize : void finalize()

class RenderTexture
    parent Node
    constructor new
    ctor
    extend
    fn setVirtualViewport : void setVirtualViewport(const Vec2&, const Rect&, const Rect&)
    fn clearStencil : void clearStencil(int)
    fn getClearDepth : float getClearDepth() const
    fn getClearStencil : int getClearStencil() const
    fn end : void end()
    fn setClearStencil : void setClearStencil(int)
    fn setSprite : void setSprite(Sprite*)
    fn getSprite : Sprite* getSprite() const
    fn isAutoDraw : bool isAutoDraw() const
    fn setKeepMatrix : void setKeepMatrix(bool)
    fn setClearFlags : void setClearFlags(unsigned int)
    fn begin : void begin()
    fn setAutoDraw : void setAutoDraw(bool)
    fn setClearColor : void setClearColor(const Color4F&)
    fn beginWithClear : void beginWithClear(float, float, float, float) | void beginWithClear(float, float, float, float, float) |
        void beginWithClear(float, float, float, float, float, int)
    fn clearDepth : void clearDepth(float)
    fn getClearColor : const Color4F& getClearColor() const
    fn clear : void clear(float, float, float, float)
    fn getClearFlags : unsigned int getClearFlags() const
    # The image is autoreleased like a created object (hand-written).
    fn newImage external native=js_engine_RenderTexture_newImage : Image* newImage(bool = default)
    fn setClearDepth : void setClearDepth(float)
    fn initWithWidthAndHeight : bool initWithWidthAndHeight(int, int, Texture2D::PixelFormat) |
        bool initWithWidthAndHeight(int, int, Texture2D::PixelFormat, unsigned int)
    static create : RenderTexture* create(int, int) | RenderTexture* create(int, int, Texture2D::PixelFormat) |
        RenderTexture* create(int, int, Texture2D::PixelFormat, unsigned int)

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
    fn setAmplitudeRate : void setAmplitudeRate(float)
    fn initWithDuration : bool initWithDuration(float, const Size&, const Vec2&, float, unsigned int, float)
    fn getAmplitudeRate : float getAmplitudeRate()
    fn setAmplitude : void setAmplitude(float)
    fn getAmplitude : float getAmplitude() const
    fn setPosition : void setPosition(const Vec2&)
    fn getPosition : const Vec2& getPosition() const
    static create : Ripple3D* create(float, const Size&, const Vec2&, float, unsigned int, float)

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
    fn init : bool init(const char*)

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
    fn initWithDuration : bool initWithDuration(float, const Size&, int, bool)
    static create : Shaky3D* create(float, const Size&, int, bool)

class ShakyTiles3D
    parent TiledGrid3DAction
    constructor new
    fn initWithDuration : bool initWithDuration(float, const Size&, int, bool)
    static create : ShakyTiles3D* create(float, const Size&, int, bool)

class ShatteredTiles3D
    parent TiledGrid3DAction
    constructor new
    fn initWithDuration : bool initWithDuration(float, const Size&, int, bool)
    static create : ShatteredTiles3D* create(float, const Size&, int, bool)

class Show
    parent ActionInstant
    constructor new
    ctor
    extend
    static create : Show* create()

class ShuffleTiles
    parent TiledGrid3DAction
    constructor new
    # A tile record and an array of numbers have no script form: both always fail.
    fn placeTile fail : void placeTile(const Vec2&, JSBNoScriptForm)
    fn shuffle fail : void shuffle(JSBNoScriptForm, unsigned int)
    fn initWithDuration : bool initWithDuration(float, const Size&, unsigned int)
    fn getDelta : Size getDelta(const Size&) const
    static create : ShuffleTiles* create(float, const Size&, unsigned int)

class SimpleAudioEngine
    engine simpleaudio::SimpleAudioEngine
    script AudioEngine
    constructor silent
    notref
    fn preloadMusic : void preloadBackgroundMusic(const char*)
    fn stopMusic : void stopBackgroundMusic(bool = default)
    fn stopAllEffects : void stopAllEffects()
    fn getMusicVolume : float getBackgroundMusicVolume()
    fn resumeMusic : void resumeBackgroundMusic()
    fn setMusicVolume : void setBackgroundMusicVolume(float)
    fn preloadEffect : void preloadEffect(const char*)
    fn isMusicPlaying : bool isBackgroundMusicPlaying()
    fn getEffectsVolume : float getEffectsVolume()
    fn willPlayMusic : bool willPlayBackgroundMusic()
    fn pauseEffect : void pauseEffect(unsigned int)
    fn playEffect : unsigned int playEffect(const char*, bool = default, float = default, float = default, float = default)
    fn rewindMusic : void rewindBackgroundMusic()
    fn playMusic : void playBackgroundMusic(const char*, bool = default)
    fn resumeAllEffects : void resumeAllEffects()
    fn setEffectsVolume : void setEffectsVolume(float)
    fn stopEffect : void stopEffect(unsigned int)
    fn pauseMusic : void pauseBackgroundMusic()
    fn pauseAllEffects : void pauseAllEffects()
    fn unloadEffect : void unloadEffect(const char*)
    fn resumeEffect : void resumeEffect(unsigned int)
    static end : void end()
    # Not reference counted: the object of the native, not rooted.
    static getInstance result=object : SimpleAudioEngine* getInstance()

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
    fn initWithDuration : bool initWithDuration(float, unsigned int)
    static create : SplitCols* create(float, unsigned int)

class SplitRows
    parent TiledGrid3DAction
    constructor new
    fn initWithDuration : bool initWithDuration(float, unsigned int)
    static create : SplitRows* create(float, unsigned int)

class SpotLight
    parent BaseLight
    constructor new
    fn getRange : float getRange() const
    fn setDirection : void setDirection(const Vec3&)
    fn getCosInnerAngle : float getCosInnerAngle() const
    fn getOuterAngle : float getOuterAngle() const
    fn getInnerAngle : float getInnerAngle() const
    fn getDirection : Vec3 getDirection() const
    fn getCosOuterAngle : float getCosOuterAngle() const
    fn setOuterAngle : void setOuterAngle(float)
    fn setInnerAngle : void setInnerAngle(float)
    fn getDirectionInWorld : Vec3 getDirectionInWorld() const
    fn setRange : void setRange(float)
    static create : SpotLight* create(const Vec3&, const Vec3&, const Color3B&, float, float, float)

class Sprite
    parent Node
    constructor new
    ctor
    extend
    fn setSpriteFrame : void setSpriteFrame(SpriteFrame*) | void setSpriteFrame(const std::string&)
    fn setTexture : void setTexture(Texture2D*) | void setTexture(const std::string&)
    fn getTexture : Texture2D* getTexture() const
    fn setFlippedY : void setFlippedY(bool)
    fn setFlippedX : void setFlippedX(bool)
    fn setRotationSkewX : void setRotationSkewX(float)
    fn setRotationSkewY : void setRotationSkewY(float)
    fn getResourceType : int getResourceType() const
    fn setDisplayFrameWithAnimationName : void setDisplayFrameWithAnimationName(const std::string&, ssize_t)
    fn getBatchNode : SpriteBatchNode* getBatchNode() const
    fn getOffsetPosition : const Vec2& getOffsetPosition() const
    fn getCenterRect : Rect getCenterRect() const
    fn removeAllChildrenWithCleanup : void removeAllChildrenWithCleanup(bool)
    fn setCenterRectNormalized : void setCenterRectNormalized(const Rect&)
    fn isStretchEnabled : bool isStretchEnabled() const
    fn setTextureRect : void setTextureRect(const Rect&, bool, const Size&) | void setTextureRect(const Rect&)
    fn initWithSpriteFrameName : bool initWithSpriteFrameName(const std::string&)
    fn setStretchEnabled : void setStretchEnabled(bool)
    fn isFrameDisplayed : bool isFrameDisplayed(SpriteFrame*) const
    fn getAtlasIndex : ssize_t getAtlasIndex() const
    fn setBatchNode : void setBatchNode(SpriteBatchNode*)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setCenterRect : void setCenterRect(const Rect&)
    fn setTextureAtlas : void setTextureAtlas(TextureAtlas*)
    fn getSpriteFrame : SpriteFrame* getSpriteFrame() const
    fn getResourceName : const std::string& getResourceName() const
    fn isDirty : bool isDirty() const
    fn getCenterRectNormalized : Rect getCenterRectNormalized() const
    fn setAtlasIndex : void setAtlasIndex(ssize_t)
    fn initWithTexture : bool initWithTexture(Texture2D*, const Rect&) | bool initWithTexture(Texture2D*) |
        bool initWithTexture(Texture2D*, const Rect&, bool)
    fn setDirty : void setDirty(bool)
    fn isTextureRectRotated : bool isTextureRectRotated() const
    fn getTextureRect : const Rect& getTextureRect() const
    fn initWithFile : bool initWithFile(const std::string&, const Rect&) | bool initWithFile(const std::string&)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn getTextureAtlas : TextureAtlas* getTextureAtlas() const
    fn initWithSpriteFrame : bool initWithSpriteFrame(SpriteFrame*)
    fn isFlippedX : bool isFlippedX() const
    fn isFlippedY : bool isFlippedY() const
    fn setVertexRect : void setVertexRect(const Rect&)

class SpriteBatchNode
    parent Node
    constructor new
    ctor
    extend
    fn appendChild : void appendChild(Sprite*)
    fn reorderBatch : void reorderBatch(bool)
    fn getTexture : Texture2D* getTexture() const
    fn setTexture : void setTexture(Texture2D*)
    fn removeChildAtIndex : void removeChildAtIndex(ssize_t, bool)
    fn removeSpriteFromAtlas : void removeSpriteFromAtlas(Sprite*)
    fn addSpriteWithoutQuad : SpriteBatchNode* addSpriteWithoutQuad(Sprite*, int, int)
    fn atlasIndexForChild : ssize_t atlasIndexForChild(Sprite*, int)
    fn increaseAtlasCapacity : void increaseAtlasCapacity()
    fn lowestAtlasIndexInChild : ssize_t lowestAtlasIndexInChild(Sprite*)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn initWithTexture : bool initWithTexture(Texture2D*, ssize_t = default)
    fn setTextureAtlas : void setTextureAtlas(TextureAtlas*)
    fn reserveCapacity drop : bool reserveCapacity(ssize_t)
    fn insertQuadFromSprite : void insertQuadFromSprite(Sprite*, ssize_t)
    fn initWithFile : bool initWithFile(const std::string&, ssize_t = default)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn rebuildIndexInOrder : ssize_t rebuildIndexInOrder(Sprite*, ssize_t)
    fn getTextureAtlas : TextureAtlas* getTextureAtlas() const
    fn highestAtlasIndexInChild : ssize_t highestAtlasIndexInChild(Sprite*)
    static create : SpriteBatchNode* create(const std::string&, ssize_t = default)
    static createWithTexture : SpriteBatchNode* createWithTexture(Texture2D*, ssize_t = default)

class SpriteFrame
    constructor new
    ctor
    extend
    fn setAnchorPoint : void setAnchorPoint(const Vec2&)
    fn setTexture : void setTexture(Texture2D*)
    fn getTexture : Texture2D* getTexture()
    fn setOffsetInPixels : void setOffsetInPixels(const Vec2&)
    fn getOriginalSizeInPixels : const Size& getOriginalSizeInPixels() const
    fn setOriginalSize : void setOriginalSize(const Size&)
    fn getCenterRect : const Rect& getCenterRect() const
    fn setRectInPixels : void setRectInPixels(const Rect&)
    fn getRect : const Rect& getRect() const
    fn setCenterRectInPixels : void setCenterRectInPixels(const Rect&)
    fn setOffset : void setOffset(const Vec2&)
    fn initWithTextureFilename : bool initWithTextureFilename(const std::string&, const Rect&, bool, const Vec2&, const Size&) |
        bool initWithTextureFilename(const std::string&, const Rect&)
    fn setRect : void setRect(const Rect&)
    fn initWithTexture : bool initWithTexture(Texture2D*, const Rect&, bool, const Vec2&, const Size&) |
        bool initWithTexture(Texture2D*, const Rect&)
    fn getOriginalSize : const Size& getOriginalSize() const
    fn clone : SpriteFrame* clone() const
    fn getRectInPixels : const Rect& getRectInPixels() const
    fn isRotated : bool isRotated() const
    fn hasCenterRect : bool hasCenterRect() const
    fn setRotated : void setRotated(bool)
    fn getOffset : const Vec2& getOffset() const
    fn setOriginalSizeInPixels : void setOriginalSizeInPixels(const Size&)
    fn getAnchorPoint : const Vec2& getAnchorPoint() const
    fn hasAnchorPoint : bool hasAnchorPoint() const
    fn getOffsetInPixels : const Vec2& getOffsetInPixels() const
    static create : SpriteFrame* create(const std::string&, const Rect&, bool, const Vec2&, const Size&) |
        SpriteFrame* create(const std::string&, const Rect&)
    static createWithTexture : SpriteFrame* createWithTexture(Texture2D*, const Rect&, bool, const Vec2&, const Size&) |
        SpriteFrame* createWithTexture(Texture2D*, const Rect&)

class SpriteFrameCache
    constructor silent
    fn reloadTexture : bool reloadTexture(const std::string&)
    fn addSpriteFramesWithFileContent : void addSpriteFramesWithFileContent(const std::string&, Texture2D*)
    fn addSpriteFrame : void addSpriteFrame(SpriteFrame*, const std::string&)
    fn addSpriteFrames : void addSpriteFramesWithFile(const std::string&) |
        void addSpriteFramesWithFile(const std::string&, const std::string&) |
        void addSpriteFramesWithFile(const std::string&, Texture2D*)
    fn getSpriteFrame : SpriteFrame* getSpriteFrameByName(const std::string&)
    fn removeSpriteFramesFromFile : void removeSpriteFramesFromFile(const std::string&)
    fn init : bool init()
    fn removeSpriteFrames : void removeSpriteFrames()
    fn removeUnusedSpriteFrames : void removeUnusedSpriteFrames()
    fn removeSpriteFramesFromFileContent : void removeSpriteFramesFromFileContent(const std::string&)
    fn removeSpriteFrameByName : void removeSpriteFrameByName(const std::string&)
    fn isSpriteFramesWithFileLoaded : bool isSpriteFramesWithFileLoaded(const std::string&) const
    fn removeSpriteFramesFromTexture : void removeSpriteFramesFromTexture(Texture2D*)
    static destroyInstance : void destroyInstance()
    static getInstance : SpriteFrameCache* getInstance()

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
    fn getPassCount : ssize_t getPassCount() const
    fn clone : Technique* clone() const
    fn addPass : void addPass(Pass*)
    fn getPasses : const Vector<Pass*>& getPasses() const
    fn getName : std::string getName() const
    fn getPassByIndex : Pass* getPassByIndex(ssize_t) const
    static create : Technique* create(Material*)
    static createWithGLProgramState : Technique* createWithGLProgramState(Material*, GLProgramState*)

class TextFieldTTF
    parent Label
    constructor new
    ctor
    extend
    fn getCharCount : std::size_t getCharCount() const
    fn setCursorChar : void setCursorChar(char)
    fn setSecureTextEntry : void setSecureTextEntry(bool)
    fn setCursorEnabled : void setCursorEnabled(bool)
    fn getColorSpaceHolder : const Color4B& getColorSpaceHolder()
    fn initWithPlaceHolder : bool initWithPlaceHolder(const std::string&, const std::string&, float) |
        bool initWithPlaceHolder(const std::string&, const Size&, TextHAlignment, const std::string&, float)
    fn appendString : void appendString(const std::string&)
    fn getPasswordTextStyle : const std::string& getPasswordTextStyle() const
    fn setPasswordTextStyle : void setPasswordTextStyle(const std::string&)
    # The four-component colour first: it reads a missing alpha as 0, so every object takes it.
    fn setColorSpaceHolder : void setColorSpaceHolder(const Color4B&) | void setColorSpaceHolder(const Color3B&)
    fn detachWithIME : bool detachWithIME()
    fn setPlaceHolder : void setPlaceHolder(const std::string&)
    fn setCursorFromPoint : void setCursorFromPoint(const Vec2&, const Camera*)
    fn isSecureTextEntry : bool isSecureTextEntry() const
    fn getPlaceHolder : const std::string& getPlaceHolder() const
    fn setCursorPosition : void setCursorPosition(std::size_t)
    fn attachWithIME : bool attachWithIME()
    static create : TextFieldTTF* textFieldWithPlaceHolder(const std::string&, const std::string&, float) |
        TextFieldTTF* textFieldWithPlaceHolder(const std::string&, const Size&, TextHAlignment, const std::string&, float)

class Texture2D
    constructor new
    fn getShaderProgram : GLProgram* getGLProgram() const
    fn getMaxT : float getMaxT() const
    fn setAlphaTexture : void setAlphaTexture(Texture2D*)
    fn getStringForFormat : const char* getStringForFormat() const
    fn initWithImage : bool initWithImage(Image*, Texture2D::PixelFormat) | bool initWithImage(Image*)
    fn setShaderProgram : void setGLProgram(GLProgram*)
    fn getMaxS : float getMaxS() const
    fn hasPremultipliedAlpha : bool hasPremultipliedAlpha() const
    fn getPixelsHigh : int getPixelsHigh() const
    # The mipmap descriptions have no script form: the call always fails after its conversions.
    fn initWithMipmaps fail : bool initWithMipmaps(void*, int, Texture2D::PixelFormat, int, int)
    fn getAlphaTextureName : unsigned int getAlphaTextureName() const
    fn getBitsPerPixelForFormat : unsigned int getBitsPerPixelForFormat(Texture2D::PixelFormat) const |
        unsigned int getBitsPerPixelForFormat() const
    fn getName : unsigned int getName() const
    fn initWithString : bool initWithString(const char*, const FontDefinition&) |
        bool initWithString(const char*, const std::string&, float, const Size& = default, TextHAlignment = default, TextVAlignment = default, bool = default, int = default)
    fn setMaxT : void setMaxT(float)
    fn getPath : const std::string& getPath() const
    fn drawInRect : void drawInRect(const Rect&)
    fn getContentSize : Size getContentSize() const
    fn setAliasTexParameters : void setAliasTexParameters()
    fn setAntiAliasTexParameters : void setAntiAliasTexParameters()
    fn generateMipmap : void generateMipmap()
    fn getAlphaTexture : Texture2D* getAlphaTexture() const
    fn getDescription : std::string getDescription() const
    fn getPixelFormat : Texture2D::PixelFormat getPixelFormat() const
    fn getContentSizeInPixels : const Size& getContentSizeInPixels() const
    fn releaseTexture : void releaseGLTexture()
    fn getPixelsWide : int getPixelsWide() const
    fn drawAtPoint : void drawAtPoint(const Vec2&)
    fn hasMipmaps : bool hasMipmaps() const
    fn setMaxS : void setMaxS(float)
    static setDefaultAlphaPixelFormat : void setDefaultAlphaPixelFormat(Texture2D::PixelFormat)
    static getDefaultAlphaPixelFormat : Texture2D::PixelFormat getDefaultAlphaPixelFormat()

class TextureCache
    constructor new
    fn reloadTexture : bool reloadTexture(const std::string&)
    fn unbindAllImageAsync : void unbindAllImageAsync()
    fn removeTextureForKey : void removeTextureForKey(const std::string&)
    fn removeAllTextures : void removeAllTextures()
    fn addImageAsync : void addImageAsync(const std::string&, const std::function<void(Texture2D*)>&, const std::string&) |
        void addImageAsync(const std::string&, const std::function<void(Texture2D*)>&)
    fn getDescription : std::string getDescription() const
    fn getCachedTextureInfo : std::string getCachedTextureInfo() const
    fn addImage : Texture2D* addImage(Image*, const std::string&) | Texture2D* addImage(const std::string&)
    fn unbindImageAsync : void unbindImageAsync(const std::string&)
    fn getTextureForKey : Texture2D* getTextureForKey(const std::string&) const
    fn getTextureFilePath : std::string getTextureFilePath(Texture2D*) const
    fn renameTextureWithKey : void renameTextureWithKey(const std::string&, const std::string&)
    fn removeUnusedTextures : void removeUnusedTextures()
    fn removeTexture : void removeTexture(Texture2D*)
    fn waitForQuit : void waitForQuit()
    static setETC1AlphaFileSuffix : void setETC1AlphaFileSuffix(const std::string&)
    static getETC1AlphaFileSuffix : std::string getETC1AlphaFileSuffix()

class TiledGrid3D
    parent GridBase
    constructor new
    ctor
    extend
    static create : TiledGrid3D* create(const Size&) | TiledGrid3D* create(const Size&, const Rect&) |
        TiledGrid3D* create(const Size&, Texture2D*, bool) | TiledGrid3D* create(const Size&, Texture2D*, bool, const Rect&)

class TiledGrid3DAction
    parent GridAction
    constructor silent

class TileMapAtlas
    parent AtlasNode
    constructor new
    ctor
    extend
    fn initWithTileFile : bool initWithTileFile(const std::string&, const std::string&, int, int)
    fn releaseMap : void releaseMap()
    # The TGA record has no script form.
    fn getTGAInfo returns=undefined : void getTGAInfo()
    fn getTileAt : Color3B getTileAt(const Vec2&) const
    fn setTile : void setTile(const Color3B&, const Vec2&)
    fn setTGAInfo fail : void setTGAInfo(JSBNoScriptForm)
    static create : TileMapAtlas* create(const std::string&, const std::string&, int, int)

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
    # The flags are a local of the native: the engine writes them there, the script gets the GID.
    fn getTileGIDAt : uint32_t getTileGIDAt(const Vec2&, JSBTileFlagsOut = default)
    fn getPositionAt : Vec2 getPositionAt(const Vec2&)
    fn setLayerOrientation : void setLayerOrientation(int)
    fn releaseMap : void releaseMap()
    fn setTiles fail : void setTiles(JSBNoScriptForm)
    fn getLayerSize : const Size& getLayerSize() const
    fn setMapTileSize : void setMapTileSize(const Size&)
    fn getLayerOrientation : int getLayerOrientation() const
    fn setProperties : void setProperties(const ValueMap&)
    fn setLayerName : void setLayerName(const std::string&)
    fn removeTileAt : void removeTileAt(const Vec2&)
    fn initWithTilesetInfo : bool initWithTilesetInfo(TMXTilesetInfo*, TMXLayerInfo*, TMXMapInfo*)
    fn setupTiles : void setupTiles()
    fn setTileGID : void setTileGID(uint32_t, const Vec2&) | void setTileGID(uint32_t, const Vec2&, TMXTileFlags)
    fn getMapTileSize : const Size& getMapTileSize() const
    fn getProperty : Value getProperty(const std::string&) const
    fn setLayerSize : void setLayerSize(const Size&)
    fn getLayerName : const std::string& getLayerName() const
    fn setTileSet : void setTileSet(TMXTilesetInfo*)
    fn getTileSet : TMXTilesetInfo* getTileSet() const
    fn getProperties overloaded : ValueMap& getProperties()
    fn getTileAt : Sprite* getTileAt(const Vec2&)
    static create : TMXLayer* create(TMXTilesetInfo*, TMXLayerInfo*, TMXMapInfo*)

class TMXLayerInfo
    constructor new
    fn setProperties : void setProperties(ValueMap)
    fn getProperties : ValueMap& getProperties()

class TMXMapInfo
    constructor new
    ctor
    extend
    fn setCurrentString : void setCurrentString(const std::string&)
    fn getHexSideLength : int getHexSideLength() const
    fn setTileSize : void setTileSize(const Size&)
    fn initWithTMXFile : bool initWithTMXFile(const std::string&)
    fn getOrientation : int getOrientation() const
    fn setObjectGroups : void setObjectGroups(const Vector<TMXObjectGroup*>&)
    fn setLayers : void setLayers(const Vector<TMXLayerInfo*>&)
    fn parseXMLFile : bool parseXMLFile(const std::string&)
    fn getParentElement : int getParentElement() const
    fn setTMXFileName : void setTMXFileName(const std::string&)
    fn parseXMLString : bool parseXMLString(const std::string&)
    fn getLayers overloaded : Vector<TMXLayerInfo*>& getLayers()
    fn getStaggerAxis : int getStaggerAxis() const
    fn setHexSideLength : void setHexSideLength(int)
    fn getTilesets overloaded : Vector<TMXTilesetInfo*>& getTilesets()
    fn getParentGID : int getParentGID() const
    fn setParentElement : void setParentElement(int)
    fn initWithXML : bool initWithXML(const std::string&, const std::string&)
    fn setParentGID : void setParentGID(int)
    fn getLayerAttribs : int getLayerAttribs() const
    fn getTileSize : const Size& getTileSize() const
    fn getTileProperties : ValueMapIntKey& getTileProperties()
    fn isStoringCharacters : bool isStoringCharacters() const
    fn getExternalTilesetFileName : const std::string& getExternalTilesetFileName() const
    fn getObjectGroups overloaded : Vector<TMXObjectGroup*>& getObjectGroups()
    fn getTMXFileName : const std::string& getTMXFileName() const
    fn setStaggerIndex : void setStaggerIndex(int)
    fn setProperties : void setProperties(const ValueMap&)
    fn setOrientation : void setOrientation(int)
    fn setTileProperties : void setTileProperties(const ValueMapIntKey&)
    fn setMapSize : void setMapSize(const Size&)
    fn getCurrentString : const std::string& getCurrentString() const
    fn setStoringCharacters : void setStoringCharacters(bool)
    fn setStaggerAxis : void setStaggerAxis(int)
    fn getMapSize : const Size& getMapSize() const
    fn setTilesets : void setTilesets(const Vector<TMXTilesetInfo*>&)
    fn getProperties overloaded : ValueMap& getProperties()
    fn getStaggerIndex : int getStaggerIndex() const
    fn setLayerAttribs : void setLayerAttribs(int)
    static create : TMXMapInfo* create(const std::string&)
    static createWithXML : TMXMapInfo* createWithXML(const std::string&, const std::string&)

class TMXObjectGroup
    constructor new
    fn setPositionOffset : void setPositionOffset(const Vec2&)
    fn getProperty : Value getProperty(const std::string&) const
    fn getPositionOffset : const Vec2& getPositionOffset() const
    fn getObject : ValueMap getObject(const std::string&) const
    fn getObjects overloaded : ValueVector& getObjects()
    fn setGroupName : void setGroupName(const std::string&)
    fn getProperties overloaded : ValueMap& getProperties()
    fn getGroupName : const std::string& getGroupName() const
    fn setProperties : void setProperties(const ValueMap&)
    fn setObjects : void setObjects(const ValueVector&)

class TMXTiledMap
    parent Node
    constructor new
    ctor
    extend
    fn setObjectGroups : void setObjectGroups(const Vector<TMXObjectGroup*>&)
    fn getProperty : Value getProperty(const std::string&) const
    fn getLayerNum : int getLayerNum() const
    fn setMapSize : void setMapSize(const Size&)
    fn getObjectGroup : TMXObjectGroup* getObjectGroup(const std::string&) const
    fn getObjectGroups overloaded : Vector<TMXObjectGroup*>& getObjectGroups()
    fn getResourceFile : const std::string& getResourceFile() const
    fn initWithTMXFile : bool initWithTMXFile(const std::string&)
    fn getTileSize : const Size& getTileSize() const
    fn getMapSize : const Size& getMapSize() const
    fn initWithXML : bool initWithXML(const std::string&, const std::string&)
    fn getProperties : const ValueMap& getProperties() const
    # With a holder: the engine's out-parameter is a local of the native; the script gets the boolean.
    fn getPropertiesForGID : Value getPropertiesForGID(int) const | bool getPropertiesForGID(int, JSBPropertiesOut)
    fn setTileSize : void setTileSize(const Size&)
    fn setProperties : void setProperties(const ValueMap&)
    fn getLayer : TMXLayer* getLayer(const std::string&) const
    fn getMapOrientation : int getMapOrientation() const
    fn setMapOrientation : void setMapOrientation(int)
    static create : TMXTiledMap* create(const std::string&)
    static createWithXML : TMXTiledMap* createWithXML(const std::string&, const std::string&)

class TMXTilesetInfo
    constructor new
    fn getRectForGID : Rect getRectForGID(uint32_t)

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
