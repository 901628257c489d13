# Core classes Pass to Waves: render states, passes and techniques, lights, progress, properties
# and the property-list parser, protected node, render texture, composite, rotate, scale, skew and
# tint actions, instant actions, grid effects, scene, scheduler, simple audio, sprites and frames,
# textures, tile maps, text field, touch, transitions, RGBA compatibility classes.
# Class records; each class's functions are added to its block.

class Pass
    parent RenderState
    constructor unavailable
    fn bind : void bind(const Mat4&, bool) | void bind(const Mat4&)
    fn clone : Pass* clone() const
    fn getGLProgramState : GLProgramState* getGLProgramState() const
    fn getHash : uint32_t getHash() const
    # No script class wraps a vertex-attribute binding: a binding without a script object gives null.
    fn getVertexAttributeBinding : VertexAttribBinding* getVertexAttributeBinding() const
    fn setVertexAttribBinding : void setVertexAttribBinding(VertexAttribBinding*)
    fn unbind : void unbind()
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
    fn exists : bool exists(const char*) const
    fn getBool : bool getBool(const char* = default, bool = default) const
    fn getFloat : float getFloat(const char* = default) const
    fn getInt : int getInt(const char* = default) const
    fn getLong : long getLong(const char* = default) const
    fn getType : Properties::Type getType(const char* = default) const
    fn getString : const char* getString(const char* = default, const char* = default) const
    fn getVariable : const char* getVariable(const char*, const char* = default) const
    fn getId : const char* getId() const
    fn getNextProperty : const char* getNextProperty()
    fn getNamespace : const char* getNamespace() const | Properties* getNamespace(const char*, bool = default, bool = default) const
    fn getNextNamespace : Properties* getNextNamespace()
    fn rewind : void rewind()
    fn setString : bool setString(const char*, const char*)
    fn setVariable : void setVariable(const char*, const char*)
    # Output parameters: only null reaches the engine (no script class wraps these values); the
    # points of getVec2 and parseVec2 are a local array of the native.
    fn getColor : bool getColor(const char*, Vec4*) const | bool getColor(const char*, Vec3*) const
    fn getMat4 : bool getMat4(const char*, Mat4*) const
    fn getQuaternionFromAxisAngle : bool getQuaternionFromAxisAngle(const char*, Quaternion*) const
    fn getVec2 : bool getVec2(const char*, JSBVec2Out) const
    fn getVec3 : bool getVec3(const char*, Vec3*) const
    fn getVec4 : bool getVec4(const char*, Vec4*) const
    fn getPath fail : bool getPath(const char*, JSBNoScriptForm) const
    static createNonRefCounted external native=js_engine_Properties_createNonRefCounted : Properties* createNonRefCounted(const std::string&)
    static parseAxisAngle : bool parseAxisAngle(const char*, Quaternion*)
    static parseColor : bool parseColor(const char*, Vec4*) | bool parseColor(const char*, Vec3*)
    static parseVec2 : bool parseVec2(const char*, JSBVec2Out)
    static parseVec3 : bool parseVec3(const char*, Vec3*)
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
    fn bind : void bind(Pass*)
    fn getName : std::string getName() const
    # No script class wraps a state block: a block without a script object gives null.
    fn getStateBlock : RenderState::StateBlock* getStateBlock() const
    fn getTexture : Texture2D* getTexture() const
    fn getTopmost : RenderState* getTopmost(RenderState*)
    fn setParent : void setParent(RenderState*)
    fn setTexture : void setTexture(Texture2D*)
    static initialize : void initialize()
    static finalize : void finalize()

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
    fn addPass : void addPass(Pass*)
    fn clone : Technique* clone() const
    fn getName : std::string getName() const
    fn getPassByIndex : Pass* getPassByIndex(ssize_t) const
    fn getPassCount : ssize_t getPassCount() const
    fn getPasses : const Vector<Pass*>& getPasses() const
    static create : Technique* create(Material*)
    static createWithGLProgramState : Technique* createWithGLProgramState(Material*, GLProgramState*)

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
    fn getTileAt : Color3B getTileAt(const Vec2&) const
    fn setTile : void setTile(const Color3B&, const Vec2&)
    fn releaseMap : void releaseMap()
    # The TGA record has no script form.
    fn getTGAInfo returns=undefined : void getTGAInfo()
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
    fn releaseMap : void releaseMap()
    fn setupTiles : void setupTiles()
    fn getLayerName : const std::string& getLayerName() const
    fn setLayerName : void setLayerName(const std::string&)
    fn getLayerOrientation : int getLayerOrientation() const
    fn setLayerOrientation : void setLayerOrientation(int)
    fn getLayerSize : const Size& getLayerSize() const
    fn setLayerSize : void setLayerSize(const Size&)
    fn getMapTileSize : const Size& getMapTileSize() const
    fn setMapTileSize : void setMapTileSize(const Size&)
    fn getProperties overloaded : ValueMap& getProperties()
    fn setProperties : void setProperties(const ValueMap&)
    fn getProperty : Value getProperty(const std::string&) const
    fn getPositionAt : Vec2 getPositionAt(const Vec2&)
    fn removeTileAt : void removeTileAt(const Vec2&)
    fn initWithTilesetInfo : bool initWithTilesetInfo(TMXTilesetInfo*, TMXLayerInfo*, TMXMapInfo*)
    fn getTileSet : TMXTilesetInfo* getTileSet() const
    fn setTileSet : void setTileSet(TMXTilesetInfo*)
    fn getTileAt : Sprite* getTileAt(const Vec2&)
    # The flags are a local of the native: the engine writes them there, the script gets the GID.
    fn getTileGIDAt : uint32_t getTileGIDAt(const Vec2&, JSBTileFlagsOut = default)
    fn setTileGID : void setTileGID(uint32_t, const Vec2&) | void setTileGID(uint32_t, const Vec2&, TMXTileFlags)
    fn setTiles fail : void setTiles(JSBNoScriptForm)
    static create : TMXLayer* create(TMXTilesetInfo*, TMXLayerInfo*, TMXMapInfo*)

class TMXLayerInfo
    constructor new
    fn setProperties : void setProperties(ValueMap)
    fn getProperties : ValueMap& getProperties()

class TMXMapInfo
    constructor new
    ctor
    extend
    fn getHexSideLength : int getHexSideLength() const
    fn setHexSideLength : void setHexSideLength(int)
    fn getLayerAttribs : int getLayerAttribs() const
    fn setLayerAttribs : void setLayerAttribs(int)
    fn getOrientation : int getOrientation() const
    fn setOrientation : void setOrientation(int)
    fn getParentElement : int getParentElement() const
    fn setParentElement : void setParentElement(int)
    fn getParentGID : int getParentGID() const
    fn setParentGID : void setParentGID(int)
    fn getStaggerAxis : int getStaggerAxis() const
    fn setStaggerAxis : void setStaggerAxis(int)
    fn getStaggerIndex : int getStaggerIndex() const
    fn setStaggerIndex : void setStaggerIndex(int)
    fn getCurrentString : const std::string& getCurrentString() const
    fn setCurrentString : void setCurrentString(const std::string&)
    fn getExternalTilesetFileName : const std::string& getExternalTilesetFileName() const
    fn getTMXFileName : const std::string& getTMXFileName() const
    fn setTMXFileName : void setTMXFileName(const std::string&)
    fn getMapSize : const Size& getMapSize() const
    fn setMapSize : void setMapSize(const Size&)
    fn getTileSize : const Size& getTileSize() const
    fn setTileSize : void setTileSize(const Size&)
    fn isStoringCharacters : bool isStoringCharacters() const
    fn setStoringCharacters : void setStoringCharacters(bool)
    fn getTileProperties : ValueMapIntKey& getTileProperties()
    fn setTileProperties : void setTileProperties(const ValueMapIntKey&)
    fn getLayers overloaded : Vector<TMXLayerInfo*>& getLayers()
    fn setLayers : void setLayers(const Vector<TMXLayerInfo*>&)
    fn getTilesets overloaded : Vector<TMXTilesetInfo*>& getTilesets()
    fn setTilesets : void setTilesets(const Vector<TMXTilesetInfo*>&)
    fn getObjectGroups overloaded : Vector<TMXObjectGroup*>& getObjectGroups()
    fn setObjectGroups : void setObjectGroups(const Vector<TMXObjectGroup*>&)
    fn getProperties overloaded : ValueMap& getProperties()
    fn setProperties : void setProperties(const ValueMap&)
    fn initWithTMXFile : bool initWithTMXFile(const std::string&)
    fn parseXMLFile : bool parseXMLFile(const std::string&)
    fn parseXMLString : bool parseXMLString(const std::string&)
    fn initWithXML : bool initWithXML(const std::string&, const std::string&)
    static create : TMXMapInfo* create(const std::string&)
    static createWithXML : TMXMapInfo* createWithXML(const std::string&, const std::string&)

class TMXObjectGroup
    constructor new
    fn getGroupName : const std::string& getGroupName() const
    fn setGroupName : void setGroupName(const std::string&)
    fn getPositionOffset : const Vec2& getPositionOffset() const
    fn setPositionOffset : void setPositionOffset(const Vec2&)
    fn getProperties overloaded : ValueMap& getProperties()
    fn setProperties : void setProperties(const ValueMap&)
    fn getProperty : Value getProperty(const std::string&) const
    fn getObjects overloaded : ValueVector& getObjects()
    fn setObjects : void setObjects(const ValueVector&)
    fn getObject : ValueMap getObject(const std::string&) const

class TMXTiledMap
    parent Node
    constructor new
    ctor
    extend
    fn getLayerNum : int getLayerNum() const
    fn getMapOrientation : int getMapOrientation() const
    fn setMapOrientation : void setMapOrientation(int)
    fn getResourceFile : const std::string& getResourceFile() const
    fn getMapSize : const Size& getMapSize() const
    fn setMapSize : void setMapSize(const Size&)
    fn getTileSize : const Size& getTileSize() const
    fn setTileSize : void setTileSize(const Size&)
    fn getProperties : const ValueMap& getProperties() const
    fn setProperties : void setProperties(const ValueMap&)
    fn initWithTMXFile : bool initWithTMXFile(const std::string&)
    fn initWithXML : bool initWithXML(const std::string&, const std::string&)
    fn getLayer : TMXLayer* getLayer(const std::string&) const
    fn getObjectGroup : TMXObjectGroup* getObjectGroup(const std::string&) const
    fn getObjectGroups overloaded : Vector<TMXObjectGroup*>& getObjectGroups()
    fn setObjectGroups : void setObjectGroups(const Vector<TMXObjectGroup*>&)
    fn getProperty : Value getProperty(const std::string&) const
    # With a holder: the engine's out-parameter is a local of the native; the script gets the boolean.
    fn getPropertiesForGID : Value getPropertiesForGID(int) const | bool getPropertiesForGID(int, JSBPropertiesOut)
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
