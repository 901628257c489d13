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

class PointLight
    parent BaseLight
    constructor new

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
    fn getPercentage : float getPercentage() const
    fn getType : ProgressTimer::Type getType() const
    fn isReverseDirection : bool isReverseDirection() const
    fn getMidpoint : Vec2 getMidpoint() const
    fn getBarChangeRate : Vec2 getBarChangeRate() const
    fn setPercentage : void setPercentage(float)
    fn setType : void setType(ProgressTimer::Type)
    fn setReverseDirection : void setReverseDirection(bool)
    fn setMidpoint : void setMidpoint(const Vec2&)
    fn setBarChangeRate : void setBarChangeRate(const Vec2&)
    fn initWithSprite : bool initWithSprite(Sprite*)
    fn setSprite : void setSprite(Sprite*)
    fn getSprite : Sprite* getSprite() const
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

class ProtectedNode
    parent Node
    constructor new

class RemoveSelf
    parent ActionInstant
    constructor new

class RenderState
    constructor unavailable

class RenderTexture
    parent Node
    constructor new
    ctor
    extend
    fn begin : void begin()
    fn end : void end()
    fn getClearDepth : float getClearDepth() const
    fn getClearStencil : int getClearStencil() const
    fn getClearFlags : unsigned int getClearFlags() const
    fn isAutoDraw : bool isAutoDraw() const
    fn getClearColor : const Color4F& getClearColor() const
    fn clearDepth : void clearDepth(float)
    fn setClearDepth : void setClearDepth(float)
    fn clearStencil : void clearStencil(int)
    fn setClearStencil : void setClearStencil(int)
    fn setClearFlags : void setClearFlags(unsigned int)
    fn setAutoDraw : void setAutoDraw(bool)
    fn setKeepMatrix : void setKeepMatrix(bool)
    fn setClearColor : void setClearColor(const Color4F&)
    fn initWithWidthAndHeight : bool initWithWidthAndHeight(int, int, Texture2D::PixelFormat) |
        bool initWithWidthAndHeight(int, int, Texture2D::PixelFormat, unsigned int)
    fn beginWithClear : void beginWithClear(float, float, float, float) | void beginWithClear(float, float, float, float, float) |
        void beginWithClear(float, float, float, float, float, int)
    fn clear : void clear(float, float, float, float)
    # The image is autoreleased like a created object (hand-written).
    fn newImage external native=js_engine_RenderTexture_newImage : Image* newImage(bool = default)
    fn getSprite : Sprite* getSprite() const
    fn setSprite : void setSprite(Sprite*)
    fn setVirtualViewport : void setVirtualViewport(const Vec2&, const Rect&, const Rect&)
    static create : RenderTexture* create(int, int) | RenderTexture* create(int, int, Texture2D::PixelFormat) |
        RenderTexture* create(int, int, Texture2D::PixelFormat, unsigned int)

class Repeat
    parent ActionInterval
    constructor new
    ctor
    extend

class RepeatForever
    parent ActionInterval
    constructor new
    ctor
    extend

class ReuseGrid
    parent ActionInstant
    constructor new

class ReverseTime
    parent ActionInterval
    constructor new
    ctor
    extend

class Ripple3D
    parent Grid3DAction
    constructor new

class RotateBy
    parent ActionInterval
    constructor new
    ctor
    extend

class RotateTo
    parent ActionInterval
    constructor new
    ctor
    extend

class SAXParser
    script PlistParser
    constructor silent
    notref

class ScaleBy
    parent ScaleTo
    constructor new
    ctor
    extend

class ScaleTo
    parent ActionInterval
    constructor new
    ctor
    extend

class Scene
    parent Node
    constructor new
    ctor
    extend

class Scheduler
    constructor new

class Sequence
    parent ActionInterval
    constructor new
    ctor
    extend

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

class SkewTo
    parent ActionInterval
    constructor new
    ctor
    extend

class Spawn
    parent ActionInterval
    constructor new
    ctor
    extend

class Speed
    parent Action
    constructor new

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
    fn isDirty : bool isDirty() const
    fn isFlippedX : bool isFlippedX() const
    fn isFlippedY : bool isFlippedY() const
    fn isStretchEnabled : bool isStretchEnabled() const
    fn isTextureRectRotated : bool isTextureRectRotated() const
    fn getAtlasIndex : ssize_t getAtlasIndex() const
    fn getResourceType : int getResourceType() const
    fn getResourceName : const std::string& getResourceName() const
    fn getCenterRect : Rect getCenterRect() const
    fn getCenterRectNormalized : Rect getCenterRectNormalized() const
    fn getTextureRect : const Rect& getTextureRect() const
    fn getOffsetPosition : const Vec2& getOffsetPosition() const
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setDirty : void setDirty(bool)
    fn setFlippedX : void setFlippedX(bool)
    fn setFlippedY : void setFlippedY(bool)
    fn setStretchEnabled : void setStretchEnabled(bool)
    fn removeAllChildrenWithCleanup : void removeAllChildrenWithCleanup(bool)
    fn setRotationSkewX : void setRotationSkewX(float)
    fn setRotationSkewY : void setRotationSkewY(float)
    fn setAtlasIndex : void setAtlasIndex(ssize_t)
    fn setCenterRect : void setCenterRect(const Rect&)
    fn setCenterRectNormalized : void setCenterRectNormalized(const Rect&)
    fn setVertexRect : void setVertexRect(const Rect&)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn getBatchNode : SpriteBatchNode* getBatchNode() const
    fn getSpriteFrame : SpriteFrame* getSpriteFrame() const
    fn getTexture : Texture2D* getTexture() const
    fn getTextureAtlas : TextureAtlas* getTextureAtlas() const
    fn setBatchNode : void setBatchNode(SpriteBatchNode*)
    fn setTextureAtlas : void setTextureAtlas(TextureAtlas*)
    fn isFrameDisplayed : bool isFrameDisplayed(SpriteFrame*) const
    fn initWithSpriteFrame : bool initWithSpriteFrame(SpriteFrame*)
    fn initWithSpriteFrameName : bool initWithSpriteFrameName(const std::string&)
    fn setDisplayFrameWithAnimationName : void setDisplayFrameWithAnimationName(const std::string&, ssize_t)
    fn initWithFile : bool initWithFile(const std::string&, const Rect&) | bool initWithFile(const std::string&)
    fn initWithTexture : bool initWithTexture(Texture2D*, const Rect&) | bool initWithTexture(Texture2D*) |
        bool initWithTexture(Texture2D*, const Rect&, bool)
    fn setTexture : void setTexture(Texture2D*) | void setTexture(const std::string&)
    fn setSpriteFrame : void setSpriteFrame(SpriteFrame*) | void setSpriteFrame(const std::string&)
    fn setTextureRect : void setTextureRect(const Rect&, bool, const Size&) | void setTextureRect(const Rect&)

class SpriteBatchNode
    parent Node
    constructor new
    ctor
    extend
    fn increaseAtlasCapacity : void increaseAtlasCapacity()
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn reorderBatch : void reorderBatch(bool)
    fn reserveCapacity drop : bool reserveCapacity(ssize_t)
    fn appendChild : void appendChild(Sprite*)
    fn removeSpriteFromAtlas : void removeSpriteFromAtlas(Sprite*)
    fn highestAtlasIndexInChild : ssize_t highestAtlasIndexInChild(Sprite*)
    fn lowestAtlasIndexInChild : ssize_t lowestAtlasIndexInChild(Sprite*)
    fn getTexture : Texture2D* getTexture() const
    fn setTexture : void setTexture(Texture2D*)
    fn getTextureAtlas : TextureAtlas* getTextureAtlas() const
    fn setTextureAtlas : void setTextureAtlas(TextureAtlas*)
    fn initWithFile : bool initWithFile(const std::string&, ssize_t = default)
    fn initWithTexture : bool initWithTexture(Texture2D*, ssize_t = default)
    fn addSpriteWithoutQuad : SpriteBatchNode* addSpriteWithoutQuad(Sprite*, int, int)
    fn atlasIndexForChild : ssize_t atlasIndexForChild(Sprite*, int)
    fn rebuildIndexInOrder : ssize_t rebuildIndexInOrder(Sprite*, ssize_t)
    fn insertQuadFromSprite : void insertQuadFromSprite(Sprite*, ssize_t)
    fn removeChildAtIndex : void removeChildAtIndex(ssize_t, bool)
    static create : SpriteBatchNode* create(const std::string&, ssize_t = default)
    static createWithTexture : SpriteBatchNode* createWithTexture(Texture2D*, ssize_t = default)

class SpriteFrame
    constructor new
    ctor
    extend
    fn hasAnchorPoint : bool hasAnchorPoint() const
    fn hasCenterRect : bool hasCenterRect() const
    fn isRotated : bool isRotated() const
    fn getAnchorPoint : const Vec2& getAnchorPoint() const
    fn getOffset : const Vec2& getOffset() const
    fn getOffsetInPixels : const Vec2& getOffsetInPixels() const
    fn getOriginalSize : const Size& getOriginalSize() const
    fn getOriginalSizeInPixels : const Size& getOriginalSizeInPixels() const
    fn getCenterRect : const Rect& getCenterRect() const
    fn getRect : const Rect& getRect() const
    fn getRectInPixels : const Rect& getRectInPixels() const
    fn setAnchorPoint : void setAnchorPoint(const Vec2&)
    fn setOffset : void setOffset(const Vec2&)
    fn setOffsetInPixels : void setOffsetInPixels(const Vec2&)
    fn setOriginalSize : void setOriginalSize(const Size&)
    fn setOriginalSizeInPixels : void setOriginalSizeInPixels(const Size&)
    fn setCenterRectInPixels : void setCenterRectInPixels(const Rect&)
    fn setRect : void setRect(const Rect&)
    fn setRectInPixels : void setRectInPixels(const Rect&)
    fn setRotated : void setRotated(bool)
    fn clone : SpriteFrame* clone() const
    fn getTexture : Texture2D* getTexture()
    fn setTexture : void setTexture(Texture2D*)
    fn initWithTexture : bool initWithTexture(Texture2D*, const Rect&, bool, const Vec2&, const Size&) |
        bool initWithTexture(Texture2D*, const Rect&)
    fn initWithTextureFilename : bool initWithTextureFilename(const std::string&, const Rect&, bool, const Vec2&, const Size&) |
        bool initWithTextureFilename(const std::string&, const Rect&)
    static create : SpriteFrame* create(const std::string&, const Rect&, bool, const Vec2&, const Size&) |
        SpriteFrame* create(const std::string&, const Rect&)
    static createWithTexture : SpriteFrame* createWithTexture(Texture2D*, const Rect&, bool, const Vec2&, const Size&) |
        SpriteFrame* createWithTexture(Texture2D*, const Rect&)

class SpriteFrameCache
    constructor silent
    fn removeSpriteFrames : void removeSpriteFrames()
    fn removeUnusedSpriteFrames : void removeUnusedSpriteFrames()
    fn init : bool init()
    fn removeSpriteFrameByName : void removeSpriteFrameByName(const std::string&)
    fn removeSpriteFramesFromFile : void removeSpriteFramesFromFile(const std::string&)
    fn removeSpriteFramesFromFileContent : void removeSpriteFramesFromFileContent(const std::string&)
    fn isSpriteFramesWithFileLoaded : bool isSpriteFramesWithFileLoaded(const std::string&) const
    fn reloadTexture : bool reloadTexture(const std::string&)
    fn getSpriteFrame : SpriteFrame* getSpriteFrameByName(const std::string&)
    fn addSpriteFrame : void addSpriteFrame(SpriteFrame*, const std::string&)
    fn addSpriteFramesWithFileContent : void addSpriteFramesWithFileContent(const std::string&, Texture2D*)
    fn removeSpriteFramesFromTexture : void removeSpriteFramesFromTexture(Texture2D*)
    fn addSpriteFrames : void addSpriteFramesWithFile(const std::string&) |
        void addSpriteFramesWithFile(const std::string&, const std::string&) |
        void addSpriteFramesWithFile(const std::string&, Texture2D*)
    static destroyInstance : void destroyInstance()
    static getInstance : SpriteFrameCache* getInstance()

class StopGrid
    parent ActionInstant
    constructor new

class TargetedAction
    parent ActionInterval
    constructor new
    ctor
    extend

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
    fn generateMipmap : void generateMipmap()
    fn releaseTexture : void releaseGLTexture()
    fn setAliasTexParameters : void setAliasTexParameters()
    fn setAntiAliasTexParameters : void setAntiAliasTexParameters()
    fn hasMipmaps : bool hasMipmaps() const
    fn hasPremultipliedAlpha : bool hasPremultipliedAlpha() const
    fn getPixelFormat : Texture2D::PixelFormat getPixelFormat() const
    fn getPixelsHigh : int getPixelsHigh() const
    fn getPixelsWide : int getPixelsWide() const
    fn getAlphaTextureName : unsigned int getAlphaTextureName() const
    fn getName : unsigned int getName() const
    fn getMaxS : float getMaxS() const
    fn getMaxT : float getMaxT() const
    fn getContentSize : Size getContentSize() const
    fn getContentSizeInPixels : const Size& getContentSizeInPixels() const
    fn getDescription : std::string getDescription() const
    fn getPath : const std::string& getPath() const
    fn getStringForFormat : const char* getStringForFormat() const
    fn setMaxS : void setMaxS(float)
    fn setMaxT : void setMaxT(float)
    fn drawAtPoint : void drawAtPoint(const Vec2&)
    fn drawInRect : void drawInRect(const Rect&)
    fn getAlphaTexture : Texture2D* getAlphaTexture() const
    fn setAlphaTexture : void setAlphaTexture(Texture2D*)
    fn getShaderProgram : GLProgram* getGLProgram() const
    fn setShaderProgram : void setGLProgram(GLProgram*)
    fn getBitsPerPixelForFormat : unsigned int getBitsPerPixelForFormat(Texture2D::PixelFormat) const |
        unsigned int getBitsPerPixelForFormat() const
    fn initWithImage : bool initWithImage(Image*, Texture2D::PixelFormat) | bool initWithImage(Image*)
    fn initWithString : bool initWithString(const char*, const FontDefinition&) |
        bool initWithString(const char*, const std::string&, float, const Size& = default, TextHAlignment = default, TextVAlignment = default, bool = default, int = default)
    # The mipmap descriptions have no script form: the call always fails after its conversions.
    fn initWithMipmaps fail : bool initWithMipmaps(void*, int, Texture2D::PixelFormat, int, int)
    static setDefaultAlphaPixelFormat : void setDefaultAlphaPixelFormat(Texture2D::PixelFormat)
    static getDefaultAlphaPixelFormat : Texture2D::PixelFormat getDefaultAlphaPixelFormat()

class TextureCache
    constructor new
    fn removeAllTextures : void removeAllTextures()
    fn removeUnusedTextures : void removeUnusedTextures()
    fn unbindAllImageAsync : void unbindAllImageAsync()
    fn waitForQuit : void waitForQuit()
    fn getCachedTextureInfo : std::string getCachedTextureInfo() const
    fn getDescription : std::string getDescription() const
    fn removeTextureForKey : void removeTextureForKey(const std::string&)
    fn unbindImageAsync : void unbindImageAsync(const std::string&)
    fn reloadTexture : bool reloadTexture(const std::string&)
    fn renameTextureWithKey : void renameTextureWithKey(const std::string&, const std::string&)
    fn getTextureForKey : Texture2D* getTextureForKey(const std::string&) const
    fn getTextureFilePath : std::string getTextureFilePath(Texture2D*) const
    fn removeTexture : void removeTexture(Texture2D*)
    fn addImage : Texture2D* addImage(Image*, const std::string&) | Texture2D* addImage(const std::string&)
    fn addImageAsync : void addImageAsync(const std::string&, const std::function<void(Texture2D*)>&, const std::string&) |
        void addImageAsync(const std::string&, const std::function<void(Texture2D*)>&)
    static getETC1AlphaFileSuffix : std::string getETC1AlphaFileSuffix()
    static setETC1AlphaFileSuffix : void setETC1AlphaFileSuffix(const std::string&)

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

class TintTo
    parent ActionInterval
    constructor new
    ctor
    extend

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
