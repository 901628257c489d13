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
