# Text widgets, text fields, rich text and its elements, the edit box.

class Text
    engine engine::ui::Text
    parent Widget
    constructor new
    ctor
    extend
    static create : static Text* create() |
        static Text* create(const std::string& textContent, const std::string& fontName, float fontSize)
    fn init : bool init() |
        bool init(const std::string& textContent, const std::string& fontName, float fontSize)
    fn getString : const std::string& getString() const
    fn setString : void setString(const std::string& text)
    fn getStringLength : ssize_t getStringLength() const
    fn getFontName : const std::string& getFontName() const
    fn setFontName : void setFontName(const std::string& name)
    fn getFontSize : float getFontSize() const
    fn setFontSize : void setFontSize(float size)
    fn getType : TextType getType() const
    fn getTextColor : const Color4B& getTextColor() const
    fn setTextColor : void setTextColor(const Color4B& color)
    fn getTextAreaSize : const Size& getTextAreaSize() const
    fn setTextAreaSize : void setTextAreaSize(const Size& size)
    fn getTextHorizontalAlignment : TextHAlignment getTextHorizontalAlignment() const
    fn getTextVerticalAlignment : TextVAlignment getTextVerticalAlignment() const
    fn setTextHorizontalAlignment : void setTextHorizontalAlignment(TextHAlignment alignment)
    fn setTextVerticalAlignment : void setTextVerticalAlignment(TextVAlignment alignment)
    fn isTouchScaleChangeEnabled : bool isTouchScaleChangeEnabled() const
    fn setTouchScaleChangeEnabled : void setTouchScaleChangeEnabled(bool enabled)
    fn getAutoRenderSize : Size getAutoRenderSize()
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc& blendFunc)
    fn getLetter : Sprite* getLetter(int lettetIndex)
    fn enableShadow : void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2), int blurRadius = 0)
    fn enableOutline : void enableOutline(const Color4B& outlineColor, int outlineSize = 1)
    fn enableGlow : void enableGlow(const Color4B& glowColor)
    fn disableEffect : void disableEffect() |
        void disableEffect(LabelEffect effect)
    fn getLabelEffectType : LabelEffect getLabelEffectType() const
    fn isShadowEnabled : bool isShadowEnabled() const
    fn getShadowOffset : Size getShadowOffset() const
    fn getShadowBlurRadius : float getShadowBlurRadius() const
    fn getShadowColor : Color4B getShadowColor() const
    fn getEffectColor : Color4B getEffectColor() const
    fn getOutlineSize : int getOutlineSize() const

class TextAtlas
    engine engine::ui::TextAtlas
    parent Widget
    constructor new
    ctor
    extend
    static create : static TextAtlas* create() |
        static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight, const std::string& startCharMap)
    fn setProperty : void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight, const std::string& startCharMap)
    fn getString : const std::string& getString() const
    fn setString : void setString(const std::string& value)
    fn getStringLength : ssize_t getStringLength() const
    fn getRenderFile : ResourceData getRenderFile() const
    fn adaptRenderers : void adaptRenderers()

class TextBMFont
    engine engine::ui::TextBMFont
    parent Widget
    constructor new
    ctor
    extend
    static create : static TextBMFont* create() |
        static TextBMFont* create(const std::string& text, const std::string& filename)
    fn setFntFile : void setFntFile(const std::string& fileName)
    fn getString : const std::string& getString() const
    fn setString : void setString(const std::string& value)
    fn getStringLength : ssize_t getStringLength() const
    fn getRenderFile : ResourceData getRenderFile() const
    fn resetRender : void resetRender()

class TextField
    engine engine::ui::TextField
    parent Widget
    constructor new
    ctor
    extend
    static create : static TextField* create() |
        static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize)
    fn addEventListener : void addEventListener(const std::function<void(Ref*, TextFieldEventType)>& callback)
    fn getString : const std::string& getString() const
    fn setString : void setString(const std::string& text)
    fn getStringLength : int getStringLength() const
    fn getPlaceHolder : const std::string& getPlaceHolder() const
    fn setPlaceHolder : void setPlaceHolder(const std::string& value)
    fn getPlaceHolderColor : const Color4B& getPlaceHolderColor() const
    fn setPlaceHolderColor : void setPlaceHolderColor(const Color4B& color) |
        void setPlaceHolderColor(const Color3B& color)
    fn getTextColor : const Color4B& getTextColor() const
    fn setTextColor : void setTextColor(const Color4B& textColor)
    fn getFontName : const std::string& getFontName() const
    fn setFontName : void setFontName(const std::string& name)
    fn getFontSize : int getFontSize() const
    fn setFontSize : void setFontSize(int size)
    fn getTextHorizontalAlignment : TextHAlignment getTextHorizontalAlignment() const
    fn getTextVerticalAlignment : TextVAlignment getTextVerticalAlignment() const
    fn setTextHorizontalAlignment : void setTextHorizontalAlignment(TextHAlignment alignment)
    fn setTextVerticalAlignment : void setTextVerticalAlignment(TextVAlignment alignment)
    fn setTextAreaSize : void setTextAreaSize(const Size& size)
    fn getAutoRenderSize : Size getAutoRenderSize()
    fn getTouchSize : Size getTouchSize() const
    fn setTouchSize : void setTouchSize(const Size& size)
    fn setTouchAreaEnabled : void setTouchAreaEnabled(bool enable)
    fn isMaxLengthEnabled : bool isMaxLengthEnabled() const
    fn setMaxLengthEnabled : void setMaxLengthEnabled(bool enable)
    fn getMaxLength : int getMaxLength() const
    fn setMaxLength : void setMaxLength(int length)
    fn isPasswordEnabled : bool isPasswordEnabled() const
    fn setPasswordEnabled : void setPasswordEnabled(bool enable)
    fn getPasswordStyleText : const char* getPasswordStyleText() const
    fn setPasswordStyleText : void setPasswordStyleText(const char* styleText)
    fn setCursorEnabled : void setCursorEnabled(bool enabled)
    fn setCursorChar : void setCursorChar(char cursor)
    fn setCursorPosition : void setCursorPosition(std::size_t cursorPosition)
    fn setCursorFromPoint : void setCursorFromPoint(const Vec2& point, const Camera* camera)
    fn attachWithIME : void attachWithIME()
    fn didNotSelectSelf : void didNotSelectSelf()
    fn getAttachWithIME : bool getAttachWithIME() const
    fn getDetachWithIME : bool getDetachWithIME() const
    fn getInsertText : bool getInsertText() const
    fn getDeleteBackward : bool getDeleteBackward() const
    fn setAttachWithIME : void setAttachWithIME(bool attach)
    fn setDetachWithIME : void setDetachWithIME(bool detach)
    fn setInsertText : void setInsertText(bool insertText)
    fn setDeleteBackward : void setDeleteBackward(bool deleteBackward)

class UICCTextField
    engine engine::ui::UICCTextField
    parent TextFieldTTF
    constructor new
    static create : static UICCTextField* create() |
        static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize)
    fn openIME : void openIME()
    fn closeIME : void closeIME()
    fn insertText external native=js_engine_ui_UICCTextField_insertText : void insertText(const char* text, size_t len)
    fn onTextFieldAttachWithIME : bool onTextFieldAttachWithIME(TextFieldTTF* sender)
    fn onTextFieldDetachWithIME : bool onTextFieldDetachWithIME(TextFieldTTF* sender)
    fn onTextFieldInsertText external native=js_engine_ui_UICCTextField_onTextFieldInsertText : bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t nLen)
    fn onTextFieldDeleteBackward external native=js_engine_ui_UICCTextField_onTextFieldDeleteBackward : bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen)
    fn getCharCount : std::size_t getCharCount() const
    fn isMaxLengthEnabled : bool isMaxLengthEnabled() const
    fn setMaxLengthEnabled : void setMaxLengthEnabled(bool enable)
    fn getMaxLength : int getMaxLength() const
    fn setMaxLength : void setMaxLength(int length)
    fn isPasswordEnabled : bool isPasswordEnabled() const
    fn setPasswordEnabled : void setPasswordEnabled(bool enable)
    fn setPasswordStyleText : void setPasswordStyleText(const std::string& styleText)
    fn setPasswordText : void setPasswordText(const std::string& text)
    fn getAttachWithIME : bool getAttachWithIME() const
    fn getDetachWithIME : bool getDetachWithIME() const
    fn getInsertText : bool getInsertText() const
    fn getDeleteBackward : bool getDeleteBackward() const
    fn setAttachWithIME : void setAttachWithIME(bool attach)
    fn setDetachWithIME : void setDetachWithIME(bool detach)
    fn setInsertText : void setInsertText(bool insert)
    fn setDeleteBackward : void setDeleteBackward(bool deleteBackward)

class RichElement
    engine engine::ui::RichElement
    constructor new
    ctor
    extend
    fn equalType : bool equalType(RichElementType type) const
    fn init : bool init(int tag, const Color3B& color, uint8_t opacity)
    fn setColor : void setColor(const Color3B& color)

class RichElementText
    engine engine::ui::RichElementText
    parent RichElement
    constructor new
    ctor
    extend
    static create : static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName, float fontSize, uint32_t flags = 0, const std::string& url = "", const Color3B& outlineColor = Color3B::WHITE, int outlineSize = -1, const Color3B& shadowColor = Color3B::BLACK, const Size& shadowOffset = Size(2.0f, -2.0f), int shadowBlurRadius = 0, const Color3B& glowColor = Color3B::WHITE)
    fn init : bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName, float fontSize, uint32_t flags, const std::string& url, const Color3B& outlineColor = Color3B::WHITE, int outlineSize = -1, const Color3B& shadowColor = Color3B::BLACK, const Size& shadowOffset = Size(2.0f, -2.0f), int shadowBlurRadius = 0, const Color3B& glowColor = Color3B::WHITE)

class RichElementImage
    engine engine::ui::RichElementImage
    parent RichElement
    constructor new
    ctor
    extend
    static create : static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath, const std::string& url = "", Widget::TextureResType texType = Widget::TextureResType::LOCAL)
    fn init : bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath, const std::string& url = "", Widget::TextureResType texType = Widget::TextureResType::LOCAL)
    fn setWidth : void setWidth(int width)
    fn setHeight : void setHeight(int height)
    fn setUrl : void setUrl(const std::string& url)

class RichElementNewLine
    engine engine::ui::RichElementNewLine
    parent RichElement
    constructor new
    ctor
    extend
    static create : static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity)

class RichElementCustomNode
    engine engine::ui::RichElementCustomNode
    parent RichElement
    constructor new
    ctor
    extend
    static create : static RichElementCustomNode* create(int tag, const Color3B& color, uint8_t opacity, Node* customNode)
    fn init : bool init(int tag, const Color3B& color, uint8_t opacity, Node* customNode)

class RichText
    engine engine::ui::RichText
    parent Widget
    constructor new
    ctor
    extend
    static create : static RichText* create()
    static createWithXML : static RichText* createWithXML(const std::string& xml, const ValueMap& defaults = ValueMap(), const std::function<void(const std::string&)>& handleOpenUrl = nullptr)
    fn initWithXML : bool initWithXML(const std::string& xml, const ValueMap& defaults = ValueMap(), const std::function<void(const std::string&)>& handleOpenUrl = nullptr)
    fn pushBackElement : void pushBackElement(RichElement* element)
    fn insertElement : void insertElement(RichElement* element, int index)
    fn removeElement : void removeElement(int index) |
        void removeElement(RichElement* element)
    fn formatText : void formatText()
    fn openUrl : void openUrl(const std::string& url)
    fn getDefaults : ValueMap getDefaults() const
    fn setDefaults : void setDefaults(const ValueMap& defaults)
    fn color3BWithString : Color3B color3BWithString(const std::string& color)
    fn stringWithColor3B : std::string stringWithColor3B(const Color3B& color)
    fn stringWithColor4B : std::string stringWithColor4B(const Color4B& color)
    fn getFontColor : std::string getFontColor()
    fn getFontFace : std::string getFontFace()
    fn getAnchorFontColor : std::string getAnchorFontColor()
    fn setFontColor : void setFontColor(const std::string& color)
    fn setFontFace : void setFontFace(const std::string& face)
    fn setAnchorFontColor : void setAnchorFontColor(const std::string& color)
    fn getFontColor3B : Color3B getFontColor3B()
    fn getAnchorFontColor3B : Color3B getAnchorFontColor3B()
    fn getAnchorTextGlowColor3B : Color3B getAnchorTextGlowColor3B()
    fn getAnchorTextOutlineColor3B : Color3B getAnchorTextOutlineColor3B()
    fn getAnchorTextShadowColor3B : Color3B getAnchorTextShadowColor3B()
    fn getFontSize : float getFontSize()
    fn setFontSize : void setFontSize(float size)
    fn setVerticalSpace : void setVerticalSpace(float space)
    fn getHorizontalAlignment : RichTextHorizontalAlignment getHorizontalAlignment() const
    fn getWrapMode : RichTextWrapMode getWrapMode() const
    fn setHorizontalAlignment : void setHorizontalAlignment(RichTextHorizontalAlignment a)
    fn setWrapMode : void setWrapMode(RichTextWrapMode wrapMode)
    fn getAnchorTextOutlineSize : int getAnchorTextOutlineSize()
    fn getAnchorTextShadowBlurRadius : int getAnchorTextShadowBlurRadius()
    fn getAnchorTextShadowOffset : Size getAnchorTextShadowOffset()
    fn isAnchorTextBoldEnabled : bool isAnchorTextBoldEnabled()
    fn isAnchorTextDelEnabled : bool isAnchorTextDelEnabled()
    fn isAnchorTextGlowEnabled : bool isAnchorTextGlowEnabled()
    fn isAnchorTextItalicEnabled : bool isAnchorTextItalicEnabled()
    fn isAnchorTextOutlineEnabled : bool isAnchorTextOutlineEnabled()
    fn isAnchorTextShadowEnabled : bool isAnchorTextShadowEnabled()
    fn isAnchorTextUnderlineEnabled : bool isAnchorTextUnderlineEnabled()
    fn setAnchorTextBold : void setAnchorTextBold(bool enable)
    fn setAnchorTextDel : void setAnchorTextDel(bool enable)
    fn setAnchorTextItalic : void setAnchorTextItalic(bool enable)
    fn setAnchorTextUnderline : void setAnchorTextUnderline(bool enable)
    fn setAnchorTextGlow : void setAnchorTextGlow(bool enable, const Color3B& glowColor = Color3B::WHITE)
    fn setAnchorTextOutline : void setAnchorTextOutline(bool enable, const Color3B& outlineColor = Color3B::WHITE, int outlineSize = -1)
    fn setAnchorTextShadow : void setAnchorTextShadow(bool enable, const Color3B& shadowColor = Color3B::BLACK, const Size& offset = Size(2.0f, -2.0f), int blurRadius = 0)

class EditBox
    engine engine::ui::EditBox
    parent Widget
    constructor new
    ctor
    extend
    # Tried in this order within each count: a string takes null and numbers, so (size, null,
    # null) is the (file, type) form.
    static create : static EditBox* create(const Size&, Scale9Sprite*) |
        static EditBox* create(const Size&, const std::string&) |
        static EditBox* create(const Size&, const std::string&, WidgetTextureResType) |
        static EditBox* create(const Size&, Scale9Sprite*, Scale9Sprite*) |
        static EditBox* create(const Size&, const std::string&, const std::string&) |
        static EditBox* create(const Size&, Scale9Sprite*, Scale9Sprite*, Scale9Sprite*) |
        static EditBox* create(const Size&, const std::string&, const std::string&, const std::string&) |
        static EditBox* create(const Size&, const std::string&, const std::string&, const std::string&, WidgetTextureResType)
    fn initWithSizeAndBackgroundSprite : bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) |
        bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage, WidgetTextureResType texType = WidgetTextureResType::LOCAL) |
        bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite, Scale9Sprite* disabledSprite)
    fn initWithSizeAndTexture : bool initWithSizeAndTexture(const Size& size, const std::string& normalImage, const std::string& pressedImage = "", const std::string& disabledImage = "", WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTextures : void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "", WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTextureNormal : void loadTextureNormal(const std::string& normal, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTexturePressed : void loadTexturePressed(const std::string& pressed, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTextureDisabled : void loadTextureDisabled(const std::string& disabled, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn setCapInsets : void setCapInsets(const Rect& capInsets)
    fn setCapInsetsNormalRenderer : void setCapInsetsNormalRenderer(const Rect& capInsets)
    fn setCapInsetsPressedRenderer : void setCapInsetsPressedRenderer(const Rect& capInsets)
    fn setCapInsetsDisabledRenderer : void setCapInsetsDisabledRenderer(const Rect& capInsets)
    fn getCapInsetsNormalRenderer : const Rect& getCapInsetsNormalRenderer() const
    fn getCapInsetsPressedRenderer : const Rect& getCapInsetsPressedRenderer() const
    fn getCapInsetsDisabledRenderer : const Rect& getCapInsetsDisabledRenderer() const
    fn getString : const char* getText() const
    fn setString : void setText(const char* text)
    fn getPlaceHolder : const char* getPlaceHolder() const
    fn setPlaceHolder : void setPlaceHolder(const char* placeholder)
    fn setFont : void setFont(const char* fontName, int fontSize)
    fn getFontName : const char* getFontName() const
    fn setFontName : void setFontName(const char* fontName)
    fn getFontSize : int getFontSize() const
    fn setFontSize : void setFontSize(int fontSize)
    fn getFontColor : const Color4B& getFontColor() const
    fn setFontColor : void setFontColor(const Color4B& color) |
        void setFontColor(const Color3B& color)
    fn setPlaceholderFont : void setPlaceholderFont(const char* fontName, int fontSize)
    fn getPlaceholderFontName : const char* getPlaceholderFontName() const
    fn setPlaceholderFontName : void setPlaceholderFontName(const char* fontName)
    fn getPlaceholderFontSize : int getPlaceholderFontSize() const
    fn setPlaceholderFontSize : void setPlaceholderFontSize(int fontSize)
    fn getPlaceholderFontColor : const Color4B& getPlaceholderFontColor() const
    fn setPlaceholderFontColor : void setPlaceholderFontColor(const Color4B& color) |
        void setPlaceholderFontColor(const Color3B& color)
    fn getInputMode : EditBoxInputMode getInputMode() const
    fn getInputFlag : EditBoxInputFlag getInputFlag() const
    fn getReturnType : EditBoxKeyboardReturnType getReturnType() const
    fn getTextHorizontalAlignment : TextHAlignment getTextHorizontalAlignment() const
    fn setInputMode : void setInputMode(EditBoxInputMode mode)
    fn setInputFlag : void setInputFlag(EditBoxInputFlag flag)
    fn setReturnType : void setReturnType(EditBoxKeyboardReturnType type)
    fn setTextHorizontalAlignment : void setTextHorizontalAlignment(TextHAlignment alignment)
    fn getMaxLength : int getMaxLength() const
    fn setMaxLength : void setMaxLength(int maxLength)
    fn openKeyboard : void openKeyboard()
