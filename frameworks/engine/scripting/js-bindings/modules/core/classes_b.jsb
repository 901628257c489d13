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
    static create : Label* create()
    static createWithBMFont : Label* createWithBMFont(const std::string&, const std::string&, const TextHAlignment& = default, int = default, const Vec2& = default)
    # Blocks in order: texture form, file form (four arguments), configuration file (one).
    static createWithCharMap : Label* createWithCharMap(Texture2D*, int, int, int) |
        Label* createWithCharMap(const std::string&, int, int, int) | Label* createWithCharMap(const std::string&)
    static createWithSystemFont : Label* createWithSystemFont(const std::string&, const std::string&, float, const Size& = default, TextHAlignment = default, TextVAlignment = default)
    fn enableBold : void enableBold()
    fn enableItalics : void enableItalics()
    fn enableStrikethrough : void enableStrikethrough()
    fn enableUnderline : void enableUnderline()
    fn requestSystemFontRefresh : void requestSystemFontRefresh()
    fn updateContent : void updateContent()
    fn getAdditionalKerning : float getAdditionalKerning() const
    fn getBMFontSize : float getBMFontSize() const
    fn getHeight : float getHeight() const
    fn getLineHeight : float getLineHeight() const
    fn getLineSpacing : float getLineSpacing() const
    fn getMaxLineWidth : float getMaxLineWidth() const
    fn getOutlineSize : float getOutlineSize() const
    fn getRenderingFontSize : float getRenderingFontSize() const
    fn getShadowBlurRadius : float getShadowBlurRadius() const
    fn getSystemFontSize : float getSystemFontSize() const
    fn getWidth : float getWidth() const
    fn getHorizontalAlignment : TextHAlignment getHorizontalAlignment() const
    fn getTextAlignment : TextHAlignment getTextAlignment() const
    fn getVerticalAlignment : TextVAlignment getVerticalAlignment() const
    fn getLabelEffectType : LabelEffect getLabelEffectType() const
    fn getLabelType : Label::LabelType getLabelType() const
    fn getOverflow : Label::Overflow getOverflow() const
    fn getStringLength : int getStringLength()
    fn getStringNumLines : int getStringNumLines()
    fn isClipMarginEnabled : bool isClipMarginEnabled() const
    fn isShadowEnabled : bool isShadowEnabled() const
    fn isWrapEnabled : bool isWrapEnabled() const
    fn getBMFontFilePath : const std::string& getBMFontFilePath() const
    fn getString : const std::string& getString() const
    fn getSystemFontName : const std::string& getSystemFontName() const
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getDimensions : const Size& getDimensions() const
    fn getShadowOffset : Size getShadowOffset() const
    fn getEffectColor : Color4F getEffectColor() const
    fn getShadowColor : Color4F getShadowColor() const
    fn getTextColor : const Color4B& getTextColor() const
    fn setAdditionalKerning : void setAdditionalKerning(float)
    fn setBMFontSize : void setBMFontSize(float)
    fn setHeight : void setHeight(float)
    fn setLineHeight : void setLineHeight(float)
    fn setLineSpacing : void setLineSpacing(float)
    fn setMaxLineWidth : void setMaxLineWidth(float)
    fn setSystemFontSize : void setSystemFontSize(float)
    fn setWidth : void setWidth(float)
    fn setHorizontalAlignment : void setHorizontalAlignment(TextHAlignment)
    fn setVerticalAlignment : void setVerticalAlignment(TextVAlignment)
    fn setOverflow : void setOverflow(Label::Overflow)
    fn enableWrap : void enableWrap(bool)
    fn setClipMarginEnabled : void setClipMarginEnabled(bool)
    fn setLineBreakWithoutSpace : void setLineBreakWithoutSpace(bool)
    fn removeAllChildrenWithCleanup : void removeAllChildrenWithCleanup(bool)
    fn setString : void setString(const std::string&)
    fn setSystemFontName : void setSystemFontName(const std::string&)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn setTextColor : void setTextColor(const Color4B&)
    fn enableGlow : void enableGlow(const Color4B&)
    fn setDimensions : void setDimensions(float, float)
    fn disableEffect : void disableEffect(LabelEffect) | void disableEffect()
    fn setAlignment : void setAlignment(TextHAlignment, TextVAlignment) | void setAlignment(TextHAlignment)
    fn enableOutline : void enableOutline(const Color4B&, int = default)
    fn enableShadow : void enableShadow(const Color4B& = default, const Size& = default, int = default)
    fn setBMFontFilePath : bool setBMFontFilePath(const std::string&, const Vec2& = default, float = default)
    fn setCharMap : bool setCharMap(Texture2D*, int, int, int) | bool setCharMap(const std::string&, int, int, int) |
        bool setCharMap(const std::string&)
    # The configuration form has no script conversion: it never applies, so two arguments always fail.
    fn initWithTTF length=2 : bool initWithTTF(const TTFConfig&, const std::string&, TextHAlignment = default, int = default) |
        bool initWithTTF(const std::string&, const std::string&, float, const Size& = default, TextHAlignment = default, TextVAlignment = default)
    fn getLetter : Sprite* getLetter(int)
    fn getTTFConfig drop : const TTFConfig& getTTFConfig() const

class LabelAtlas
    parent AtlasNode
    constructor new
    ctor
    extend
    static _create : LabelAtlas* create(const std::string&, const std::string&, int, int, int) | LabelAtlas* create() |
        LabelAtlas* create(const std::string&, const std::string&)
    fn initWithString : bool initWithString(const std::string&, const std::string&) |
        bool initWithString(const std::string&, const std::string&, int, int, int) |
        bool initWithString(const std::string&, Texture2D*, int, int, int)
    fn getString : const std::string& getString() const
    fn setString : void setString(const std::string&)

class LabelBMFont
    parent Node
    constructor new
    ctor
    extend
    # Each optional argument is its own block: a bad one gives the short count message.
    static create overloaded : LabelBMFont* create(const std::string&, const std::string&, float = default, TextHAlignment = default, const Vec2& = default) |
        LabelBMFont* create()
    fn initWithString : bool initWithString(const std::string&, const std::string&, float = default, TextHAlignment = default, const Vec2& = default)
    fn setFntFile : void setFntFile(const std::string&, const Vec2& = default)
    fn getLetter : Sprite* getLetter(int)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getFntFile : const std::string& getFntFile() const
    fn getString : const std::string& getString() const
    fn setAlignment : void setAlignment(TextHAlignment)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn setLineBreakWithoutSpace : void setLineBreakWithoutSpace(bool)
    fn setString : void setString(const std::string&)
    fn setWidth : void setWidth(float)

class LabelTTF
    parent Node
    constructor new
    ctor
    extend
    static create overloaded : LabelTTF* create(const std::string&, const std::string&, float, const Size& = default, TextHAlignment = default, TextVAlignment = default) |
        LabelTTF* create()
    static createWithFontDefinition : LabelTTF* createWithFontDefinition(const std::string&, FontDefinition&)
    fn initWithString : bool initWithString(const std::string&, const std::string&, float, const Size& = default, TextHAlignment = default, TextVAlignment = default)
    fn initWithStringAndTextDefinition : bool initWithStringAndTextDefinition(const std::string&, FontDefinition&)
    fn enableShadow : void enableShadow(const Size&, float, float, bool = default)
    fn enableStroke : void enableStroke(const Color3B&, float, bool = default)
    fn disableShadow : void disableShadow(bool = default)
    fn disableStroke : void disableStroke(bool = default)
    fn setFontFillColor : void setFontFillColor(const Color3B&, bool = default)
    fn getTextDefinition : const FontDefinition& getTextDefinition() const
    fn setTextDefinition : void setTextDefinition(const FontDefinition&)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getDimensions : const Size& getDimensions() const
    fn getFontName : const std::string& getFontName() const
    fn getString : const std::string& getString() const
    fn getFontSize : float getFontSize() const
    fn getHorizontalAlignment : TextHAlignment getHorizontalAlignment() const
    fn getVerticalAlignment : TextVAlignment getVerticalAlignment() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn setDimensions : void setDimensions(const Size&)
    fn setFlippedX : void setFlippedX(bool)
    fn setFlippedY : void setFlippedY(bool)
    fn setFontName : void setFontName(const std::string&)
    fn setString : void setString(const std::string&)
    fn setFontSize : void setFontSize(float)
    fn setHorizontalAlignment : void setHorizontalAlignment(TextHAlignment)
    fn setVerticalAlignment : void setVerticalAlignment(TextVAlignment)

class Layer
    parent Node
    constructor new
    ctor
    extend
    static create : Layer* create()

class LayerColor
    parent Layer
    constructor new
    ctor
    extend
    fn changeWidth : void changeWidth(float)
    fn changeHeight : void changeHeight(float)
    fn changeWidthAndHeight : void changeWidthAndHeight(float, float)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn init : bool initWithColor(const Color4B&) | bool initWithColor(const Color4B&, float, float)
    static create : LayerColor* create(const Color4B&, float, float) | LayerColor* create() | LayerColor* create(const Color4B&)

class LayerGradient
    parent LayerColor
    constructor new
    ctor
    extend
    fn getStartColor : const Color3B& getStartColor() const
    fn getEndColor : const Color3B& getEndColor() const
    fn getStartOpacity : GLubyte getStartOpacity() const
    fn getEndOpacity : GLubyte getEndOpacity() const
    fn getVector : const Vec2& getVector() const
    fn isCompressedInterpolation : bool isCompressedInterpolation() const
    fn setStartColor : void setStartColor(const Color3B&)
    fn setEndColor : void setEndColor(const Color3B&)
    fn setStartOpacity : void setStartOpacity(GLubyte)
    fn setEndOpacity : void setEndOpacity(GLubyte)
    fn setVector : void setVector(const Vec2&)
    fn setCompressedInterpolation : void setCompressedInterpolation(bool)
    fn initWithColor : bool initWithColor(const Color4B&, const Color4B&, const Vec2&) | bool initWithColor(const Color4B&, const Color4B&)
    static create : LayerGradient* create(const Color4B&, const Color4B&) | LayerGradient* create(const Color4B&, const Color4B&, const Vec2&) |
        LayerGradient* create()

class LayerMultiplex
    parent Layer
    constructor new
    ctor
    extend
    fn addLayer : void addLayer(Layer*)
    fn initWithArray : bool initWithArray(const Vector<Layer*>&)
    fn switchToAndReleaseMe : void switchToAndReleaseMe(int)
    fn switchTo : void switchTo(int, bool) | void switchTo(int)

class LayerRadialGradient
    parent Layer
    constructor new
    ctor
    extend
    fn getStartColor : Color4B getStartColor() const
    fn getEndColor : Color4B getEndColor() const
    fn getStartColor3B : Color3B getStartColor3B() const
    fn getEndColor3B : Color3B getEndColor3B() const
    fn getStartOpacity : GLubyte getStartOpacity() const
    fn getEndOpacity : GLubyte getEndOpacity() const
    fn getCenter : Vec2 getCenter() const
    fn getRadius : float getRadius() const
    fn getExpand : float getExpand() const
    fn getBlendFunc : BlendFunc getBlendFunc() const
    fn setCenter : void setCenter(const Vec2&)
    fn setRadius : void setRadius(float)
    fn setExpand : void setExpand(float)
    fn setStartOpacity : void setStartOpacity(GLubyte)
    fn setEndOpacity : void setEndOpacity(GLubyte)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn initWithColor : bool initWithColor(const Color4B&, const Color4B&, float, const Vec2&, float)
    # The four-component colour first: it reads a missing alpha as 0, so every object takes it.
    fn setStartColor : void setStartColor(const Color4B&) | void setStartColor(const Color3B&)
    fn setEndColor : void setEndColor(const Color4B&) | void setEndColor(const Color3B&)
    static create : LayerRadialGradient* create() | LayerRadialGradient* create(const Color4B&, const Color4B&, float, const Vec2&, float)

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
    fn alignItemsHorizontally : void alignItemsHorizontally()
    fn alignItemsVertically : void alignItemsVertically()
    fn alignItemsHorizontallyWithPadding : void alignItemsHorizontallyWithPadding(float)
    fn alignItemsVerticallyWithPadding : void alignItemsVerticallyWithPadding(float)
    fn initWithArray : bool initWithArray(const Vector<MenuItem*>&)
    fn isEnabled : bool isEnabled() const
    fn setEnabled : void setEnabled(bool)

class MenuItem
    parent Node
    constructor new
    ctor
    extend
    fn activate : void activate()
    fn selected : void selected()
    fn unselected : void unselected()
    fn isEnabled : bool isEnabled() const
    fn isSelected : bool isSelected() const
    fn setEnabled : void setEnabled(bool)
    fn rect : Rect rect() const
    fn initWithCallback : bool initWithCallback(const std::function<void(Ref*)>&)
    fn setCallback : void setCallback(const std::function<void(Ref*)>&)

class MenuItemAtlasFont
    parent MenuItemLabel
    constructor new
    ctor
    extend
    fn initWithString : bool initWithString(const std::string&, const std::string&, int, int, char, const std::function<void(Ref*)>&)

class MenuItemFont
    parent MenuItemLabel
    constructor new
    ctor
    extend
    fn getFontName : const std::string& getFontNameObj() const
    fn getFontSize : int getFontSizeObj() const
    fn setFontName : void setFontNameObj(const std::string&)
    fn setFontSize : void setFontSizeObj(int)
    fn initWithString : bool initWithString(const std::string&, const std::function<void(Ref*)>&)
    static getFontName : static const std::string& getFontName()
    static getFontSize : static int getFontSize()
    static setFontName : static void setFontName(const std::string&)
    static setFontSize : static void setFontSize(int)

class MenuItemImage
    parent MenuItemSprite
    constructor new
    ctor
    extend
    fn init : bool init()
    fn setNormalSpriteFrame : void setNormalSpriteFrame(SpriteFrame*)
    fn setSelectedSpriteFrame : void setSelectedSpriteFrame(SpriteFrame*)
    fn setDisabledSpriteFrame : void setDisabledSpriteFrame(SpriteFrame*)
    fn initWithNormalImage : bool initWithNormalImage(const std::string&, const std::string&, const std::string&, const std::function<void(Ref*)>&)

class MenuItemLabel
    parent MenuItem
    constructor new
    ctor
    extend
    fn getLabel : Node* getLabel() const
    fn setLabel : void setLabel(Node*)
    fn getString : std::string getString() const
    fn setString : void setString(const std::string&)
    fn getDisabledColor : const Color3B& getDisabledColor() const
    fn setDisabledColor : void setDisabledColor(const Color3B&)
    fn initWithLabel : bool initWithLabel(Node*, const std::function<void(Ref*)>&)

class MenuItemSprite
    parent MenuItem
    constructor new
    ctor
    extend
    fn getNormalImage : Node* getNormalImage() const
    fn getSelectedImage : Node* getSelectedImage() const
    fn getDisabledImage : Node* getDisabledImage() const
    fn setNormalImage : void setNormalImage(Node*)
    fn setSelectedImage : void setSelectedImage(Node*)
    fn setDisabledImage : void setDisabledImage(Node*)
    fn selected : void selected()
    fn unselected : void unselected()
    fn setEnabled : void setEnabled(bool)
    fn initWithNormalSprite : bool initWithNormalSprite(Node*, Node*, Node*, const std::function<void(Ref*)>&)

class MenuItemToggle
    parent MenuItem
    constructor new
    ctor
    extend
    fn getSelectedIndex : unsigned int getSelectedIndex() const
    fn setSelectedIndex : void setSelectedIndex(unsigned int)
    fn getSelectedItem : MenuItem* getSelectedItem()
    fn addSubItem : void addSubItem(MenuItem*)
    fn initWithItem : bool initWithItem(MenuItem*)
    fn setSubItems : void setSubItems(const Vector<MenuItem*>&)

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
