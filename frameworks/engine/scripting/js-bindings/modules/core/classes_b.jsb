# Core classes GLProgram to ParticleSystem: shader programs and states, GL view, grids and grid
# actions, image, jump, move and hide actions, labels, layers, material, menus, motion streak,
# node, node grid, parallax node, orbit camera, particles.
# Class records; each class's functions are added to its block.

class GLProgram
    constructor new
    ctor
    extend
    # Shader programs: sources, attribute bindings, link, locations, logs, uniforms by location.
    fn use : void use()
    fn link : bool link()
    fn reset : void reset()
    fn updateUniforms : void updateUniforms()
    fn getVertexShaderLog : std::string getVertexShaderLog() const
    fn getFragmentShaderLog : std::string getFragmentShaderLog() const
    fn getUniformFlags returns=undefined : void getUniformFlags()
    fn getAttribLocation : int getAttribLocation(const std::string&) const
    fn getUniformLocation : int getUniformLocation(const std::string&) const
    fn getUniformLocationForName : int getUniformLocationForName(const char*) const
    fn getUniform : Uniform* getUniform(const std::string&)
    fn getVertexAttrib drop : VertexAttrib* getVertexAttrib(const std::string&)
    fn addAttribute : void bindAttribLocation(const std::string&, unsigned int)
    fn setUniformLocationI32 : void setUniformLocationWith1i(int, int)
    fn setUniformLocationWith2i : void setUniformLocationWith2i(int, int, int)
    fn setUniformLocationWith3i : void setUniformLocationWith3i(int, int, int, int)
    fn setUniformLocationWith4i : void setUniformLocationWith4i(int, int, int, int, int)
    fn setUniformLocationWith1f : void setUniformLocationWith1f(int, float)
    fn setUniformLocationWith2f : void setUniformLocationWith2f(int, float, float)
    fn setUniformLocationWith3f : void setUniformLocationWith3f(int, float, float, float)
    fn setUniformLocationWith4f : void setUniformLocationWith4f(int, float, float, float, float)
    fn initWithString : bool initWithByteArrays(const char*, const char*) |
        bool initWithByteArrays(const char*, const char*, const std::string&) |
        bool initWithByteArrays(const char*, const char*, const std::string&, const std::string&)
    fn init : bool initWithFilenames(const std::string&, const std::string&) |
        bool initWithFilenames(const std::string&, const std::string&, const std::string&) |
        bool initWithFilenames(const std::string&, const std::string&, const std::string&, const std::string&)
    fn setUniformsForBuiltins : void setUniformsForBuiltins() | void setUniformsForBuiltins(const Mat4&)
    static createWithByteArrays : GLProgram* createWithByteArrays(const char*, const char*) |
        GLProgram* createWithByteArrays(const char*, const char*, const std::string&) |
        GLProgram* createWithByteArrays(const char*, const char*, const std::string&, const std::string&)
    static createWithFilenames : GLProgram* createWithFilenames(const std::string&, const std::string&) |
        GLProgram* createWithFilenames(const std::string&, const std::string&, const std::string&) |
        GLProgram* createWithFilenames(const std::string&, const std::string&, const std::string&, const std::string&)

class GLProgramCache
    script ShaderCache
    constructor new
    fn addProgram : void addGLProgram(GLProgram*, const std::string&)
    fn getProgram : GLProgram* getGLProgram(const std::string&) const
    fn loadDefaultShaders : void loadDefaultGLPrograms()
    fn reloadDefaultShaders : void reloadDefaultGLPrograms()
    fn reloadDefaultGLProgramsRelativeToLights : void reloadDefaultGLProgramsRelativeToLights()
    static getInstance : GLProgramCache* getInstance()
    static destroyInstance : void destroyInstance()

class GLProgramState
    constructor unavailable
    # Uniform setters try the location first, then the name; the array setters check their count
    # against the array (hand-written).
    fn apply : void apply(const Mat4&)
    fn applyGLProgram : void applyGLProgram(const Mat4&)
    fn applyAttributes : void applyAttributes(bool = default)
    fn applyUniforms : void applyUniforms()
    fn applyAutoBinding : void applyAutoBinding(const std::string&, const std::string&)
    fn setParameterAutoBinding : void setParameterAutoBinding(const std::string&, const std::string&)
    fn clone : GLProgramState* clone() const
    fn getGLProgram : GLProgram* getGLProgram() const
    fn setGLProgram : void setGLProgram(GLProgram*)
    fn getNodeBinding : Node* getNodeBinding() const
    fn setNodeBinding : void setNodeBinding(Node*)
    fn getUniformCount : ssize_t getUniformCount() const
    fn getVertexAttribCount : ssize_t getVertexAttribCount() const
    fn getVertexAttribsFlags : uint32_t getVertexAttribsFlags() const
    fn setVertexAttribCallback : void setVertexAttribCallback(const std::string&, const std::function<void(VertexAttrib*)>&)
    fn setUniformInt : void setUniformInt(int, int) | void setUniformInt(const std::string&, int)
    fn setUniformFloat : void setUniformFloat(int, float) | void setUniformFloat(const std::string&, float)
    fn setUniformVec2 : void setUniformVec2(int, const Vec2&) | void setUniformVec2(const std::string&, const Vec2&)
    fn setUniformVec3 : void setUniformVec3(int, const Vec3&) | void setUniformVec3(const std::string&, const Vec3&)
    fn setUniformMat4 : void setUniformMat4(int, const Mat4&) | void setUniformMat4(const std::string&, const Mat4&)
    fn setUniformTexture : void setUniformTexture(int, Texture2D*) | void setUniformTexture(const std::string&, Texture2D*)
    fn setUniformVec2v external native=js_engine_GLProgramState_setUniformVec2v : void setUniformVec2v(int, ssize_t, const Vec2*) |
        void setUniformVec2v(const std::string&, ssize_t, const Vec2*)
    fn setUniformVec3v external native=js_engine_GLProgramState_setUniformVec3v : void setUniformVec3v(int, ssize_t, const Vec3*) |
        void setUniformVec3v(const std::string&, ssize_t, const Vec3*)
    fn setUniformCallback : void setUniformCallback(int, const std::function<void(GLProgram*, Uniform*)>&) |
        void setUniformCallback(const std::string&, const std::function<void(GLProgram*, Uniform*)>&)
    fn setUniformFloatv : void setUniformFloatv(int, ssize_t, const float*) |
        void setUniformFloatv(const std::string&, ssize_t, const float*)
    static create : GLProgramState* create(GLProgram*)
    static getOrCreateWithGLProgram : GLProgramState* getOrCreateWithGLProgram(GLProgram*)
    static getOrCreateWithGLProgramName : GLProgramState* getOrCreateWithGLProgramName(const std::string&) |
        GLProgramState* getOrCreateWithGLProgramName(const std::string&, Texture2D*)
    static getOrCreateWithShaders : GLProgramState* getOrCreateWithShaders(const std::string&, const std::string&, const std::string&)

class GLView
    constructor silent
    fn pollEvents : void pollEvents()
    fn setDefaultCursor : void setDefaultCursor()
    fn setDefaultIcon : void setDefaultIcon()
    fn getContentScaleFactor : float getContentScaleFactor() const
    fn getFrameZoomFactor : float getFrameZoomFactor() const
    fn getScaleX : float getScaleX() const
    fn getScaleY : float getScaleY() const
    fn getRetinaFactor : int getRetinaFactor() const
    fn getResolutionPolicy : ResolutionPolicy getResolutionPolicy() const
    fn isOpenGLReady : bool isOpenGLReady()
    fn isRetinaDisplay : bool isRetinaDisplay() const
    fn isScissorEnabled : bool isScissorEnabled()
    fn windowShouldClose : bool windowShouldClose()
    fn getDesignResolutionSize : const Size& getDesignResolutionSize() const
    fn getFrameSize : const Size& getFrameSize() const
    fn getVisibleSize : Size getVisibleSize() const
    fn getSafeAreaRect : Rect getSafeAreaRect() const
    fn getScissorRect : Rect getScissorRect() const
    fn getViewPortRect : const Rect& getViewPortRect() const
    fn getVisibleRect : Rect getVisibleRect() const
    fn getVisibleOrigin : Vec2 getVisibleOrigin() const
    fn getViewName : const std::string& getViewName() const
    fn setCursorVisible : void setCursorVisible(bool)
    fn setIMEKeyboardState : void setIMEKeyboardState(bool)
    fn setFrameZoomFactor : void setFrameZoomFactor(float)
    fn setViewName : void setViewName(const std::string&)
    fn setFrameSize : void setFrameSize(float, float)
    fn setScissorInPoints : void setScissorInPoints(float, float, float, float)
    fn setViewPortInPoints : void setViewPortInPoints(float, float, float, float)
    fn setContentScaleFactor : bool setContentScaleFactor(float)
    fn setDesignResolutionSize : void setDesignResolutionSize(float, float, ResolutionPolicy)
    fn setCursor : void setCursor(const std::string&, Vec2 = default)
    fn setIcon : void setIcon(const std::vector<std::string>&) | void setIcon(const std::string&)
    fn getVR : VRIRenderer* getVR() const
    fn setVR : void setVR(VRIRenderer*)
    fn renderScene : void renderScene(Scene*, Renderer*)
    static getGLContextAttrs returns=null : GLContextAttrs getGLContextAttrs()
    static setGLContextAttrs fail : void setGLContextAttrs(GLContextAttrs&)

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

class Image
    constructor new
    fn hasAlpha : bool hasAlpha() const
    fn hasPremultipliedAlpha : bool hasPremultipliedAlpha() const
    fn isCompressed : bool isCompressed() const
    fn getBitPerPixel : int getBitPerPixel() const
    fn getFileType : Image::Format getFileType() const
    fn getHeight : int getHeight() const
    fn getNumberOfMipmaps : int getNumberOfMipmaps() const
    fn getRenderFormat : PixelFormat getRenderFormat() const
    fn getWidth : int getWidth() const
    fn getDataLen : ssize_t getDataLen() const
    fn getFilePath : const std::string& getFilePath() const
    fn initWithImageFile : bool initWithImageFile(const std::string&)
    fn saveToFile : bool saveToFile(const std::string&, bool = default)
    # The pixels and mipmaps have no script form.
    fn getData returns=undefined : void getData()
    fn getMipmaps returns=undefined : void getMipmaps()
    fn initWithRawData fail : bool initWithRawData(const unsigned char*, ssize_t, int, int, int, bool = default)
    static setPNGPremultipliedAlphaEnabled : void setPNGPremultipliedAlphaEnabled(bool)
    static setPVRImagesHavePremultipliedAlpha : void setPVRImagesHavePremultipliedAlpha(bool)

class JumpBy
    parent ActionInterval
    constructor new
    ctor
    extend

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
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getStroke : float getStroke() const
    fn getTexture : Texture2D* getTexture() const
    fn initWithFade : bool initWithFade(float, float, float, const Color3B&, Texture2D*) |
        bool initWithFade(float, float, float, const Color3B&, const std::string&)
    fn isFastMode : bool isFastMode() const
    fn isStartingPositionInitialized : bool isStartingPositionInitialized() const
    fn reset : void reset()
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn setFastMode : void setFastMode(bool)
    fn setStartingPositionInitialized : void setStartingPositionInitialized(bool)
    fn setStroke : void setStroke(float)
    fn setTexture : void setTexture(Texture2D*)
    fn tintWithColor : void tintWithColor(const Color3B&)
    static create : MotionStreak* create(float, float, float, const Color3B&, Texture2D*) |
        MotionStreak* create(float, float, float, const Color3B&, const std::string&)

class MoveBy
    parent ActionInterval
    constructor new
    ctor
    extend

class MoveTo
    parent MoveBy
    constructor new
    ctor
    extend

class Node
    constructor new
    ctor
    extend
    # The functions that the action tests use; the rest of the class's table comes with its own work.
    fn getPositionX : float getPositionX() const
    fn setPositionX : void setPositionX(float)
    fn getPositionY : float getPositionY() const
    fn setPositionY : void setPositionY(float)
    fn getOpacity : uint8_t getOpacity() const
    fn setOpacity : void setOpacity(uint8_t)
    fn isVisible : bool isVisible() const
    fn setVisible : void setVisible(bool)
    fn isRunning : bool isRunning() const
    fn runAction : Action* runAction(Action*)
    fn stopAllActions : void stopAllActions()
    fn getActionByTag : Action* getActionByTag(int)
    fn getNumberOfRunningActions : ssize_t getNumberOfRunningActions() const
    fn addChild : void addChild(Node*) | void addChild(Node*, int) | void addChild(Node*, int, int) |
        void addChild(Node*, int, const std::string&)
    fn removeFromParent : void removeFromParentAndCleanup(bool) | void removeFromParent()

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
