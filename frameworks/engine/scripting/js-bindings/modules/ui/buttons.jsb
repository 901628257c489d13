# Buttons, check buttons, radio buttons and groups, tabs; image view, scale-9 sprite, loading bar, slider.

class AbstractCheckButton
    engine engine::ui::AbstractCheckButton
    parent Widget
    constructor silent
    fn getBackNormalFile : ResourceData getBackNormalFile() const
    fn getBackPressedFile : ResourceData getBackPressedFile() const
    fn getBackDisabledFile : ResourceData getBackDisabledFile() const
    fn getCrossNormalFile : ResourceData getCrossNormalFile() const
    fn getCrossDisabledFile : ResourceData getCrossDisabledFile() const
    fn getRendererBackground : Sprite* getRendererBackground() const
    fn getRendererBackgroundSelected : Sprite* getRendererBackgroundSelected() const
    fn getRendererBackgroundDisabled : Sprite* getRendererBackgroundDisabled() const
    fn getRendererFrontCross : Sprite* getRendererFrontCross() const
    fn getRendererFrontCrossDisabled : Sprite* getRendererFrontCrossDisabled() const
    fn getZoomScale : float getZoomScale() const
    fn init : bool init() |
        bool init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn isSelected : bool isSelected() const
    fn loadTextureBackGround : void loadTextureBackGround(const std::string& file, WidgetTextureResType type = WidgetTextureResType::LOCAL)
    fn loadTextureBackGroundSelected : void loadTextureBackGroundSelected(const std::string& file, WidgetTextureResType type = WidgetTextureResType::LOCAL)
    fn loadTextureBackGroundDisabled : void loadTextureBackGroundDisabled(const std::string& file, WidgetTextureResType type = WidgetTextureResType::LOCAL)
    fn loadTextureFrontCross : void loadTextureFrontCross(const std::string& file, WidgetTextureResType type = WidgetTextureResType::LOCAL)
    fn loadTextureFrontCrossDisabled : void loadTextureFrontCrossDisabled(const std::string& file, WidgetTextureResType type = WidgetTextureResType::LOCAL)
    fn loadTextures : void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn setSelected : void setSelected(bool selected)
    fn setZoomScale : void setZoomScale(float scale)

class CheckBox
    engine engine::ui::CheckBox
    parent AbstractCheckButton
    constructor new
    ctor
    extend
    fn addEventListener : void addEventListener(const std::function<void(Ref*, CheckBoxEventType)>& callback)
    static create : static CheckBox* create() |
        static CheckBox* create(const std::string& backGround, const std::string& cross, WidgetTextureResType texType = WidgetTextureResType::LOCAL) |
        static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled, WidgetTextureResType texType = WidgetTextureResType::LOCAL)

class RadioButton
    engine engine::ui::RadioButton
    parent AbstractCheckButton
    constructor new
    ctor
    extend
    fn addEventListener : void addEventListener(const std::function<void(RadioButton*, RadioButtonEventType)>& callback)
    static create : static RadioButton* create() |
        static RadioButton* create(const std::string& backGround, const std::string& cross, WidgetTextureResType texType = WidgetTextureResType::LOCAL) |
        static RadioButton* create(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled, WidgetTextureResType texType = WidgetTextureResType::LOCAL)

class RadioButtonGroup
    engine engine::ui::RadioButtonGroup
    parent Widget
    constructor new
    ctor
    extend
    fn addEventListener : void addEventListener(const std::function<void(RadioButton*, int, RadioButtonGroupEventType)>& callback)
    fn addRadioButton : void addRadioButton(RadioButton* radioButton)
    fn removeRadioButton : void removeRadioButton(RadioButton* radioButton)
    static create : static RadioButtonGroup* create()
    fn getNumberOfRadioButtons : ssize_t getNumberOfRadioButtons() const
    fn getRadioButtonByIndex : RadioButton* getRadioButtonByIndex(int index) const
    fn getSelectedButtonIndex : int getSelectedButtonIndex() const
    fn isAllowedNoSelection : bool isAllowedNoSelection() const
    fn removeAllRadioButtons : void removeAllRadioButtons()
    fn setAllowedNoSelection : void setAllowedNoSelection(bool allowed)
    # Radio button or index: null and bound objects take the first form, anything else the index.
    fn setSelectedButton : void setSelectedButton(RadioButton* radioButton) |
        void setSelectedButton(int index)
    fn setSelectedButtonWithoutEvent : void setSelectedButtonWithoutEvent(RadioButton* radioButton) |
        void setSelectedButtonWithoutEvent(int index)

class TabControl
    engine engine::ui::TabControl
    parent Widget
    constructor unavailable
    extend
    static create : static TabControl* create()
    fn getHeaderDockPlace : TabControlDock getHeaderDockPlace() const
    fn getHeaderHeight : int getHeaderHeight() const
    fn getSelectedTabIndex : int getSelectedTabIndex() const
    fn getHeaderSelectedZoom : float getHeaderSelectedZoom() const
    fn getHeaderWidth : float getHeaderWidth() const
    fn getTabContainer : Layout* getTabContainer(int index) const
    fn getTabCount : size_t getTabCount() const
    fn getTabHeader : TabHeader* getTabHeader(int index) const
    fn ignoreHeadersTextureSize : void ignoreHeadersTextureSize(bool ignore)
    fn indexOfTabHeader : int indexOfTabHeader(const TabHeader* tabCell) const
    fn insertTab : void insertTab(int index, TabHeader* header, Layout* container)
    fn isIgnoreHeadersTextureSize : bool isIgnoreHeadersTextureSize() const
    fn removeTab : void removeTab(int index)
    fn setHeaderDockPlace : void setHeaderDockPlace(TabControlDock dockPlace)
    fn setHeaderHeight : void setHeaderHeight(float height)
    fn setHeaderSelectedZoom : void setHeaderSelectedZoom(float zoom)
    fn setHeaderWidth : void setHeaderWidth(float width)
    fn setSelectTab : void setSelectTab(TabHeader* tabHeader) |
        void setSelectTab(int index)
    fn setTabChangedEventListener : void setTabChangedEventListener(const std::function<void(int, TabControlEventType)>& callback)

class TabHeader
    engine engine::ui::TabHeader
    parent AbstractCheckButton
    constructor unavailable
    extend
    static create : static TabHeader* create() |
        static TabHeader* create(const std::string& titleStr, const std::string& backGround, const std::string& cross, WidgetTextureResType texType = WidgetTextureResType::LOCAL) |
        static TabHeader* create(const std::string& titleStr, const std::string& backGround, const std::string& backGroundSelected, const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn getIndexInTabControl : int getIndexInTabControl() const
    fn getTitleColor : const Color4B& getTitleColor() const
    fn getTitleFontName : std::string getTitleFontName() const
    fn getTitleText : std::string getTitleText() const
    fn getTitleFontSize : float getTitleFontSize() const
    fn getTitleRenderer : Label* getTitleRenderer() const
    fn setTitleColor : void setTitleColor(const Color4B& color)
    fn setTitleFontName : void setTitleFontName(const std::string& fontName)
    fn setTitleText : void setTitleText(const std::string& text)
    fn setTitleFontSize : void setTitleFontSize(float size)

class Button
    engine engine::ui::Button
    parent Widget
    constructor new
    ctor
    extend
    static create : static Button* create() |
        static Button* create(const std::string& normalImage, const std::string& selectedImage = "", const std::string& disableImage = "", WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn getCapInsetsNormalRenderer : const Rect& getCapInsetsNormalRenderer() const
    fn getCapInsetsPressedRenderer : const Rect& getCapInsetsPressedRenderer() const
    fn getCapInsetsDisabledRenderer : const Rect& getCapInsetsDisabledRenderer() const
    fn getNormalFile : ResourceData getNormalFile() const
    fn getPressedFile : ResourceData getPressedFile() const
    fn getDisabledFile : ResourceData getDisabledFile() const
    fn getNormalTextureSize : Size getNormalTextureSize() const
    fn getRendererNormal : Scale9Sprite* getRendererNormal() const
    fn getRendererClicked : Scale9Sprite* getRendererClicked() const
    fn getRendererDisabled : Scale9Sprite* getRendererDisabled() const
    fn getTitleColor : Color3B getTitleColor() const
    fn getTitleFontName : std::string getTitleFontName() const
    fn getTitleText : std::string getTitleText() const
    fn getTitleFontSize : float getTitleFontSize() const
    fn getZoomScale : float getZoomScale() const
    fn getTitleLabel : Label* getTitleLabel() const
    fn getTitleRenderer : Label* getTitleRenderer() const
    fn init : bool init() |
        bool init(const std::string& normalImage, const std::string& selectedImage = "", const std::string& disableImage = "", WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn isScale9Enabled : bool isScale9Enabled() const
    fn loadTextureNormal : void loadTextureNormal(const std::string& normal, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTexturePressed : void loadTexturePressed(const std::string& selected, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTextureDisabled : void loadTextureDisabled(const std::string& disabled, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTextures : void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "", WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn resetNormalRender : void resetNormalRender()
    fn resetPressedRender : void resetPressedRender()
    fn resetDisabledRender : void resetDisabledRender()
    fn setCapInsets : void setCapInsets(const Rect& capInsets)
    fn setCapInsetsNormalRenderer : void setCapInsetsNormalRenderer(const Rect& capInsets)
    fn setCapInsetsPressedRenderer : void setCapInsetsPressedRenderer(const Rect& capInsets)
    fn setCapInsetsDisabledRenderer : void setCapInsetsDisabledRenderer(const Rect& capInsets)
    fn setPressedActionEnabled : void setPressedActionEnabled(bool enabled)
    fn setScale9Enabled : void setScale9Enabled(bool enabled)
    fn setTitleAlignment : void setTitleAlignment(TextHAlignment hAlignment) |
        void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
    fn setTitleColor : void setTitleColor(const Color3B& color)
    fn setTitleFontName : void setTitleFontName(const std::string& fontName)
    fn setTitleText : void setTitleText(const std::string& text)
    fn setTitleFontSize : void setTitleFontSize(float size)
    fn setZoomScale : void setZoomScale(float scale)
    fn setTitleLabel : void setTitleLabel(Label* label)

class ImageView
    engine engine::ui::ImageView
    parent Widget
    constructor new
    ctor
    extend
    static create : static ImageView* create() |
        static ImageView* create(const std::string& imageFileName, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn _init : bool init() |
        bool init(const std::string& imageFileName, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn loadTexture : void loadTexture(const std::string& fileName, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc& blendFunc)
    fn getCapInsets : const Rect& getCapInsets() const
    fn setCapInsets : void setCapInsets(const Rect& capInsets)
    fn setTextureRect : void setTextureRect(const Rect& rect)
    fn getRenderFile : ResourceData getRenderFile()
    fn isScale9Enabled : bool isScale9Enabled() const
    fn setScale9Enabled : void setScale9Enabled(bool enabled)

class Scale9Sprite
    engine engine::ui::Scale9Sprite
    parent Sprite
    constructor new
    ctor
    extend
    static create : static Scale9Sprite* create() |
        static Scale9Sprite* create(const std::string& file) |
        static Scale9Sprite* create(const std::string& file, const Rect& rect) |
        static Scale9Sprite* create(const Rect& capInsets, const std::string& file) |
        static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets)
    static createWithSpriteFrame : static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame) |
        static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
    static createWithSpriteFrameName : static Scale9Sprite* createWithSpriteFrameName(const std::string& name) |
        static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
    fn init : bool init() |
        bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets) |
        bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) |
        bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize, const Rect& capInsets)
    fn initWithFile : bool initWithFile(const std::string& file) |
        bool initWithFile(const Rect& capInsets, const std::string& file) |
        bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets)
    fn initWithSpriteFrame : bool initWithSpriteFrame(SpriteFrame* spriteFrame) |
        bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
    fn initWithSpriteFrameName : bool initWithSpriteFrameName(const std::string& name) |
        bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets)
    fn updateWithSprite : bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) |
        bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize, const Rect& capInsets)
    fn setSpriteFrame : void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
    fn copyTo : void copyTo(Scale9Sprite* copy) const
    fn resizableSpriteWithCapInsets : Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const
    fn getSprite : Sprite* getSprite() const
    fn resetRender : void resetRender()
    fn getCapInsets : const Rect& getCapInsets() const
    fn setCapInsets : void setCapInsets(const Rect& capInsets)
    fn getInsetLeft : float getInsetLeft() const
    fn getInsetTop : float getInsetTop() const
    fn getInsetRight : float getInsetRight() const
    fn getInsetBottom : float getInsetBottom() const
    fn setInsetLeft : void setInsetLeft(float left)
    fn setInsetTop : void setInsetTop(float top)
    fn setInsetRight : void setInsetRight(float right)
    fn setInsetBottom : void setInsetBottom(float bottom)
    fn getOriginalSize : const Size& getOriginalSize() const
    fn getPreferredSize : Size getPreferredSize() const
    fn setPreferredSize : void setPreferredSize(const Size& size)
    fn getRenderingType : Scale9RenderingType getRenderingType() const
    fn setRenderingType : void setRenderingType(Scale9RenderingType type)
    fn getState : Scale9State getState() const
    fn setState : void setState(Scale9State state)
    fn isScale9Enabled : bool isScale9Enabled() const
    fn setScale9Enabled : void setScale9Enabled(bool enabled)

class LoadingBar
    engine engine::ui::LoadingBar
    parent Widget
    constructor new
    ctor
    extend
    static create : static LoadingBar* create() |
        static LoadingBar* create(const std::string& textureName, float percentage = 0.0f) |
        static LoadingBar* create(const std::string& textureName, WidgetTextureResType texType, float percentage)
    fn loadTexture : void loadTexture(const std::string& texture, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn getDirection : LoadingBarDirection getDirection() const
    fn setDirection : void setDirection(LoadingBarDirection direction)
    fn getPercent : float getPercent() const
    fn setPercent : void setPercent(float percent)
    fn getCapInsets : const Rect& getCapInsets() const
    fn setCapInsets : void setCapInsets(const Rect& capInsets)
    fn getRenderFile : ResourceData getRenderFile() const
    fn isScale9Enabled : bool isScale9Enabled() const
    fn setScale9Enabled : void setScale9Enabled(bool enabled)

class Slider
    engine engine::ui::Slider
    parent Widget
    constructor new
    ctor
    extend
    static create : static Slider* create() |
        static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName, WidgetTextureResType resType = WidgetTextureResType::LOCAL)
    fn addEventListener : void addEventListener(const std::function<void(Ref*, SliderEventType)>& callback)
    fn loadBarTexture : void loadBarTexture(const std::string& fileName, WidgetTextureResType resType = WidgetTextureResType::LOCAL)
    fn loadProgressBarTexture : void loadProgressBarTexture(const std::string& fileName, WidgetTextureResType resType = WidgetTextureResType::LOCAL)
    fn loadSlidBallTextureNormal : void loadSlidBallTextureNormal(const std::string& normal, WidgetTextureResType resType = WidgetTextureResType::LOCAL)
    fn loadSlidBallTexturePressed : void loadSlidBallTexturePressed(const std::string& pressed, WidgetTextureResType resType = WidgetTextureResType::LOCAL)
    fn loadSlidBallTextureDisabled : void loadSlidBallTextureDisabled(const std::string& disabled, WidgetTextureResType resType = WidgetTextureResType::LOCAL)
    fn loadSlidBallTextures : void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "", WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn getBackFile : ResourceData getBackFile() const
    fn getProgressBarFile : ResourceData getProgressBarFile() const
    fn getBallNormalFile : ResourceData getBallNormalFile() const
    fn getBallPressedFile : ResourceData getBallPressedFile() const
    fn getBallDisabledFile : ResourceData getBallDisabledFile() const
    fn getCapInsetsBarRenderer : const Rect& getCapInsetsBarRenderer() const
    fn setCapInsetsBarRenderer : void setCapInsetsBarRenderer(const Rect& capInsets)
    fn getCapInsetsProgressBarRenderer : const Rect& getCapInsetsProgressBarRenderer() const
    fn setCapInsetProgressBarRenderer : void setCapInsetProgressBarRenderer(const Rect& capInsets)
    fn setCapInsets : void setCapInsets(const Rect& capInsets)
    fn getPercent : int getPercent() const
    fn getMaxPercent : int getMaxPercent() const
    fn setPercent : void setPercent(int percent)
    fn setMaxPercent : void setMaxPercent(int percent)
    fn getZoomScale : float getZoomScale() const
    fn setZoomScale : void setZoomScale(float scale)
    fn isScale9Enabled : bool isScale9Enabled() const
    fn setScale9Enabled : void setScale9Enabled(bool enabled)
    fn getSlidBallRenderer : Node* getSlidBallRenderer() const
    fn getSlidBallNormalRenderer : Sprite* getSlidBallNormalRenderer() const
    fn getSlidBallPressedRenderer : Sprite* getSlidBallPressedRenderer() const
    fn getSlidBallDisabledRenderer : Sprite* getSlidBallDisabledRenderer() const
    fn updateVisualSlider : void updateVisualSlider()
