# Widget, helper, layout component, layouts and layout parameters.

class Widget
    engine engine::ui::Widget
    parent ProtectedNode
    constructor new
    ctor
    extend
    static create : static Widget* create()
    fn _init : bool init()
    fn clone : Widget* clone()
    fn updateSizeAndPosition : void updateSizeAndPosition() |
        void updateSizeAndPosition(const Size& parentSize)
    fn addTouchEventListener : void addTouchEventListener(const std::function<void(Ref*, WidgetTouchEventType)>& callback)
    fn addClickEventListener : void addClickEventListener(const std::function<void(Ref*)>& callback)
    fn addCCSEventListener : void addCCSEventListener(const std::function<void(Ref*, int)>& callback)
    fn hitTest : bool hitTest(const Vec2& point, const Camera* camera, Vec3* hitPoint) const
    fn interceptTouchEvent : void interceptTouchEvent(WidgetTouchEventType event, Widget* sender, Touch* touch)
    fn propagateTouchEvent : void propagateTouchEvent(WidgetTouchEventType event, Widget* sender, Touch* touch)
    fn isClippingParentContainsPoint : bool isClippingParentContainsPoint(const Vec2& point)
    fn getTouchBeganPosition : const Vec2& getTouchBeganPosition() const
    fn getTouchMovePosition : const Vec2& getTouchMovePosition() const
    fn getTouchEndPosition : const Vec2& getTouchEndPosition() const
    fn getWorldPosition : Vec2 getWorldPosition() const
    fn requestFocus : void requestFocus()
    fn dispatchFocusEvent : void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus)
    fn onFocusChange : void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus)
    fn findNextFocusedWidget : Widget* findNextFocusedWidget(WidgetFocusDirection direction, Widget* current)
    static getCurrentFocusedWidget : static Widget* getCurrentFocusedWidget()
    static enableDpadNavigation : static void enableDpadNavigation(bool enable)
    fn setSizePercent : void setSizePercent(const Vec2& percent)
    fn setPositionPercent : void setPositionPercent(const Vec2& percent)
    fn getSizePercent : const Vec2& getSizePercent()
    fn getPositionPercent : const Vec2& getPositionPercent()
    fn setSizeType : void setSizeType(WidgetSizeType type)
    fn setPositionType : void setPositionType(WidgetPositionType type)
    fn getSizeType : WidgetSizeType getSizeType() const
    fn getPositionType : WidgetPositionType getPositionType() const
    fn getCustomSize : const Size& getCustomSize() const
    fn getLayoutSize : const Size& getLayoutSize()
    fn getVirtualRendererSize : Size getVirtualRendererSize() const
    fn getLeftBoundary : float getLeftBoundary() const
    fn getRightBoundary : float getRightBoundary() const
    fn getTopBoundary : float getTopBoundary() const
    fn getBottomBoundary : float getBottomBoundary() const
    fn ignoreContentAdaptWithSize : void ignoreContentAdaptWithSize(bool ignore)
    fn isIgnoreContentAdaptWithSize : bool isIgnoreContentAdaptWithSize() const
    fn setLayoutParameter : void setLayoutParameter(LayoutParameter* parameter)
    fn getLayoutParameter : LayoutParameter* getLayoutParameter() const
    fn getVirtualRenderer : Node* getVirtualRenderer()
    fn setBrightStyle : void setBrightStyle(WidgetBrightStyle style)
    fn setBright : void setBright(bool bright)
    fn setEnabled : void setEnabled(bool enabled)
    fn setFlippedX : void setFlippedX(bool flipped)
    fn setFlippedY : void setFlippedY(bool flipped)
    fn setFocused : void setFocused(bool focused)
    fn setFocusEnabled : void setFocusEnabled(bool enabled)
    fn setHighlighted : void setHighlighted(bool highlighted)
    fn setLayoutComponentEnabled : void setLayoutComponentEnabled(bool enabled)
    fn setPropagateTouchEvents : void setPropagateTouchEvents(bool propagate)
    fn setSwallowTouches : void setSwallowTouches(bool swallow)
    fn setTouchEnabled : void setTouchEnabled(bool enabled)
    fn setUnifySizeEnabled : void setUnifySizeEnabled(bool enabled)
    fn isBright : bool isBright() const
    fn isEnabled : bool isEnabled() const
    fn isFlippedX : bool isFlippedX() const
    fn isFlippedY : bool isFlippedY() const
    fn isFocused : bool isFocused() const
    fn isFocusEnabled : bool isFocusEnabled() const
    fn isHighlighted : bool isHighlighted() const
    fn isLayoutComponentEnabled : bool isLayoutComponentEnabled() const
    fn isPropagateTouchEvents : bool isPropagateTouchEvents() const
    fn isSwallowTouches : bool isSwallowTouches() const
    fn isTouchEnabled : bool isTouchEnabled() const
    fn isUnifySizeEnabled : bool isUnifySizeEnabled() const
    fn setActionTag : void setActionTag(int tag)
    fn getActionTag : int getActionTag() const
    fn setCallbackName : void setCallbackName(const std::string& name)
    fn setCallbackType : void setCallbackType(const std::string& type)
    fn getCallbackName : const std::string& getCallbackName() const
    fn getCallbackType : const std::string& getCallbackType() const

class Helper
    engine engine::ui::Helper
    constructor silent
    notref
    static seekWidgetByTag : static Widget* seekWidgetByTag(Widget* root, int tag)
    static seekWidgetByName : static Widget* seekWidgetByName(Widget* root, const std::string& name)
    static seekActionWidgetByActionTag : static Widget* seekActionWidgetByActionTag(Widget* root, int tag)
    static doLayout : static void doLayout(Node* rootNode)
    static changeLayoutSystemActiveState : static void changeLayoutSystemActiveState(bool active)
    static convertBoundingBoxToScreen : static Rect convertBoundingBoxToScreen(Node* node)
    static restrictCapInsetRect : static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize)
    static getSubStringOfUTF8String : static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start, std::string::size_type length)

class LayoutComponent
    engine engine::ui::LayoutComponent
    parent Component
    constructor new
    ctor
    extend
    static create : static LayoutComponent* create()
    static bindLayoutComponent : static LayoutComponent* bindLayoutComponent(Node* node)
    fn refreshLayout : void refreshLayout()
    fn setPosition external native=js_engine_ui_LayoutComponent_setPosition : void setPosition(const Vec2& position)
    fn setAnchorPosition external native=js_engine_ui_LayoutComponent_setAnchorPosition : void setAnchorPosition(const Vec2& point)
    fn getPosition : const Vec2& getPosition() const
    fn getAnchorPosition : const Vec2& getAnchorPosition() const
    fn setPercentContentSize : void setPercentContentSize(const Vec2& percent)
    fn getPercentContentSize : Vec2 getPercentContentSize() const
    fn setSize : void setSize(const Size& size)
    fn getSize : const Size& getSize() const
    fn setHorizontalEdge : void setHorizontalEdge(LayoutComponentHorizontalEdge edge)
    fn setVerticalEdge : void setVerticalEdge(LayoutComponentVerticalEdge edge)
    fn getHorizontalEdge : LayoutComponentHorizontalEdge getHorizontalEdge() const
    fn getVerticalEdge : LayoutComponentVerticalEdge getVerticalEdge() const
    fn setLeftMargin : void setLeftMargin(float margin)
    fn setRightMargin : void setRightMargin(float margin)
    fn setTopMargin : void setTopMargin(float margin)
    fn setBottomMargin : void setBottomMargin(float margin)
    fn setPercentWidth : void setPercentWidth(float percent)
    fn setPercentHeight : void setPercentHeight(float percent)
    fn setPositionPercentX : void setPositionPercentX(float percent)
    fn setPositionPercentY : void setPositionPercentY(float percent)
    fn setSizeWidth : void setSizeWidth(float width)
    fn setSizeHeight : void setSizeHeight(float height)
    fn getLeftMargin : float getLeftMargin() const
    fn getRightMargin : float getRightMargin() const
    fn getTopMargin : float getTopMargin() const
    fn getBottomMargin : float getBottomMargin() const
    fn getPercentWidth : float getPercentWidth() const
    fn getPercentHeight : float getPercentHeight() const
    fn getPositionPercentX : float getPositionPercentX() const
    fn getPositionPercentY : float getPositionPercentY() const
    fn getSizeWidth : float getSizeWidth() const
    fn getSizeHeight : float getSizeHeight() const
    fn setActiveEnabled : void setActiveEnabled(bool enabled)
    fn setPercentOnlyEnabled : void setPercentOnlyEnabled(bool enabled)
    fn setPercentWidthEnabled : void setPercentWidthEnabled(bool enabled)
    fn setPercentHeightEnabled : void setPercentHeightEnabled(bool enabled)
    fn setPositionPercentXEnabled : void setPositionPercentXEnabled(bool enabled)
    fn setPositionPercentYEnabled : void setPositionPercentYEnabled(bool enabled)
    fn setStretchWidthEnabled : void setStretchWidthEnabled(bool enabled)
    fn setStretchHeightEnabled : void setStretchHeightEnabled(bool enabled)
    fn setUsingPercentContentSize : void setUsingPercentContentSize(bool enabled)
    fn isPercentWidthEnabled : bool isPercentWidthEnabled() const
    fn isPercentHeightEnabled : bool isPercentHeightEnabled() const
    fn isPositionPercentXEnabled : bool isPositionPercentXEnabled() const
    fn isPositionPercentYEnabled : bool isPositionPercentYEnabled() const
    fn isStretchWidthEnabled : bool isStretchWidthEnabled() const
    fn isStretchHeightEnabled : bool isStretchHeightEnabled() const
    fn getUsingPercentContentSize : bool getUsingPercentContentSize() const

class Layout
    engine engine::ui::Layout
    parent Widget
    constructor new
    ctor
    extend
    static create : static Layout* create()
    fn setLayoutType : void setLayoutType(LayoutType type)
    fn getLayoutType : LayoutType getLayoutType() const
    fn forceDoLayout : void forceDoLayout()
    fn requestDoLayout : void requestDoLayout()
    fn setClippingEnabled : void setClippingEnabled(bool enabled)
    fn isClippingEnabled : bool isClippingEnabled() const
    fn setClippingType : void setClippingType(LayoutClippingType type)
    fn getClippingType : LayoutClippingType getClippingType() const
    fn setLoopFocus : void setLoopFocus(bool loop)
    fn setPassFocusToChild : void setPassFocusToChild(bool pass)
    fn isLoopFocus : bool isLoopFocus() const
    fn isPassFocusToChild : bool isPassFocusToChild() const
    fn setBackGroundColorType : void setBackGroundColorType(LayoutBackGroundColorType type)
    fn getBackGroundColorType : LayoutBackGroundColorType getBackGroundColorType() const
    fn setBackGroundColor : void setBackGroundColor(const Color3B& color) |
        void setBackGroundColor(const Color3B& startColor, const Color3B& endColor)
    fn getBackGroundColor : const Color3B& getBackGroundColor() const
    fn getBackGroundStartColor : const Color3B& getBackGroundStartColor() const
    fn getBackGroundEndColor : const Color3B& getBackGroundEndColor() const
    fn setBackGroundColorVector : void setBackGroundColorVector(const Vec2& vector)
    fn getBackGroundColorVector : const Vec2& getBackGroundColorVector() const
    fn setBackGroundColorOpacity : void setBackGroundColorOpacity(uint8_t opacity)
    fn setBackGroundImageOpacity : void setBackGroundImageOpacity(uint8_t opacity)
    fn getBackGroundColorOpacity : uint8_t getBackGroundColorOpacity() const
    fn getBackGroundImageOpacity : uint8_t getBackGroundImageOpacity() const
    fn setBackGroundImage : void setBackGroundImage(const std::string& fileName, WidgetTextureResType texType = WidgetTextureResType::LOCAL)
    fn removeBackGroundImage : void removeBackGroundImage()
    fn setBackGroundImageScale9Enabled : void setBackGroundImageScale9Enabled(bool enabled)
    fn isBackGroundImageScale9Enabled : bool isBackGroundImageScale9Enabled() const
    fn setBackGroundImageCapInsets : void setBackGroundImageCapInsets(const Rect& capInsets)
    fn getBackGroundImageCapInsets : const Rect& getBackGroundImageCapInsets() const
    fn setBackGroundImageColor : void setBackGroundImageColor(const Color3B& color)
    fn getBackGroundImageColor : const Color3B& getBackGroundImageColor() const
    fn getBackGroundImageTextureSize : const Size& getBackGroundImageTextureSize() const
    fn getRenderFile : ResourceData getRenderFile()

class RelativeBox
    engine engine::ui::RelativeBox
    parent Layout
    constructor new
    ctor
    extend
    static create : static RelativeBox* create() |
        static RelativeBox* create(const Size& size)
    fn initWithSize : bool initWithSize(const Size& size)

class VBox
    engine engine::ui::VBox
    parent Layout
    constructor new
    ctor
    extend
    static create : static VBox* create() |
        static VBox* create(const Size& size)
    fn initWithSize : bool initWithSize(const Size& size)

class HBox
    engine engine::ui::HBox
    parent Layout
    constructor new
    ctor
    extend
    static create : static HBox* create() |
        static HBox* create(const Size& size)
    fn initWithSize : bool initWithSize(const Size& size)

class LayoutParameter
    engine engine::ui::LayoutParameter
    constructor new
    static create : static LayoutParameter* create()
    fn clone : LayoutParameter* clone()
    fn createCloneInstance : LayoutParameter* createCloneInstance()
    fn copyProperties : void copyProperties(LayoutParameter* model)
    fn getLayoutType : LayoutParameterType getLayoutType() const

class LinearLayoutParameter
    engine engine::ui::LinearLayoutParameter
    parent LayoutParameter
    constructor new
    static create : static LinearLayoutParameter* create()
    fn setGravity : void setGravity(engine::ui::LinearGravity gravity)
    fn getGravity : engine::ui::LinearGravity getGravity() const

class RelativeLayoutParameter
    engine engine::ui::RelativeLayoutParameter
    parent LayoutParameter
    constructor new
    static create : static RelativeLayoutParameter* create()
    fn setAlign : void setAlign(engine::ui::RelativeAlign align)
    fn getAlign : engine::ui::RelativeAlign getAlign() const
    fn setRelativeName : void setRelativeName(const std::string& name)
    fn setRelativeToWidgetName : void setRelativeToWidgetName(const std::string& name)
    fn getRelativeName : const std::string& getRelativeName() const
    fn getRelativeToWidgetName : const std::string& getRelativeToWidgetName() const
