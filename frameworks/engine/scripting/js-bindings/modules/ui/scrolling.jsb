# Scroll view and its bar, list view, page view.

class ScrollView
    engine engine::ui::ScrollView
    parent Layout
    constructor new
    ctor
    extend
    fn addEventListener : void addEventListener(const std::function<void(Ref*, ScrollViewEventType)>& callback)
    static create : static ScrollView* create()
    fn getDirection : ScrollDirection getDirection() const
    fn getInnerContainer : Layout* getInnerContainer() const
    fn getInnerContainerPosition : const Vec2& getInnerContainerPosition() const
    fn getScrolledPercentBothDirection : Vec2 getScrolledPercentBothDirection() const
    fn getScrollBarPositionFromCornerForHorizontal : Vec2 getScrollBarPositionFromCornerForHorizontal() const
    fn getScrollBarPositionFromCornerForVertical : Vec2 getScrollBarPositionFromCornerForVertical() const
    fn getInnerContainerSize : const Size& getInnerContainerSize() const
    fn getScrollBarAutoHideTime : float getScrollBarAutoHideTime() const
    fn getScrollBarWidth : float getScrollBarWidth() const
    fn getScrolledPercentHorizontal : float getScrolledPercentHorizontal() const
    fn getScrolledPercentVertical : float getScrolledPercentVertical() const
    fn getTouchTotalTimeThreshold : float getTouchTotalTimeThreshold() const
    fn getScrollBarColor : const Color3B& getScrollBarColor() const
    fn getScrollBarOpacity : uint8_t getScrollBarOpacity() const
    fn isAutoScrolling : bool isAutoScrolling() const
    fn isBounceEnabled : bool isBounceEnabled() const
    fn isInertiaScrollEnabled : bool isInertiaScrollEnabled() const
    fn isScrollBarAutoHideEnabled : bool isScrollBarAutoHideEnabled() const
    fn isScrollBarEnabled : bool isScrollBarEnabled() const
    fn isScrolling : bool isScrolling() const
    fn jumpToBottom : void jumpToBottom()
    fn jumpToBottomLeft : void jumpToBottomLeft()
    fn jumpToBottomRight : void jumpToBottomRight()
    fn jumpToLeft : void jumpToLeft()
    fn jumpToRight : void jumpToRight()
    fn jumpToTop : void jumpToTop()
    fn jumpToTopLeft : void jumpToTopLeft()
    fn jumpToTopRight : void jumpToTopRight()
    fn jumpToPercentBothDirection : void jumpToPercentBothDirection(const Vec2& percent)
    fn jumpToPercentHorizontal : void jumpToPercentHorizontal(float percent)
    fn jumpToPercentVertical : void jumpToPercentVertical(float percent)
    fn scrollToBottom : void scrollToBottom(float timeInSec, bool attenuated)
    fn scrollToBottomLeft : void scrollToBottomLeft(float timeInSec, bool attenuated)
    fn scrollToBottomRight : void scrollToBottomRight(float timeInSec, bool attenuated)
    fn scrollToLeft : void scrollToLeft(float timeInSec, bool attenuated)
    fn scrollToRight : void scrollToRight(float timeInSec, bool attenuated)
    fn scrollToTop : void scrollToTop(float timeInSec, bool attenuated)
    fn scrollToTopLeft : void scrollToTopLeft(float timeInSec, bool attenuated)
    fn scrollToTopRight : void scrollToTopRight(float timeInSec, bool attenuated)
    fn scrollToPercentBothDirection : void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated)
    fn scrollToPercentHorizontal : void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated)
    fn scrollToPercentVertical : void scrollToPercentVertical(float percent, float timeInSec, bool attenuated)
    fn setBounceEnabled : void setBounceEnabled(bool enabled)
    fn setInertiaScrollEnabled : void setInertiaScrollEnabled(bool enabled)
    fn setScrollBarAutoHideEnabled : void setScrollBarAutoHideEnabled(bool enabled)
    fn setScrollBarEnabled : void setScrollBarEnabled(bool enabled)
    fn setDirection : void setDirection(ScrollDirection dir)
    fn setInnerContainerPosition : void setInnerContainerPosition(const Vec2& pos)
    fn setScrollBarPositionFromCorner : void setScrollBarPositionFromCorner(const Vec2& position)
    fn setScrollBarPositionFromCornerForHorizontal : void setScrollBarPositionFromCornerForHorizontal(const Vec2& position)
    fn setScrollBarPositionFromCornerForVertical : void setScrollBarPositionFromCornerForVertical(const Vec2& position)
    fn setInnerContainerSize : void setInnerContainerSize(const Size& size)
    fn setScrollBarAutoHideTime : void setScrollBarAutoHideTime(float time)
    fn setScrollBarWidth : void setScrollBarWidth(float width)
    fn setTouchTotalTimeThreshold : void setTouchTotalTimeThreshold(float seconds)
    fn setScrollBarColor : void setScrollBarColor(const Color3B& color)
    fn setScrollBarOpacity : void setScrollBarOpacity(uint8_t opacity)
    fn stopAutoScroll : void stopAutoScroll()
    fn stopOverallScroll : void stopOverallScroll()
    fn stopScroll : void stopScroll()

class ScrollViewBar
    engine engine::ui::ScrollViewBar
    parent ProtectedNode
    constructor args : ScrollViewBar(ScrollView*, ScrollDirection)
    # ctor takes the same two arguments (hand-written).
    fn ctor external native=js_engine_ui_ScrollViewBar_ctor : void ctor()
    extend
    static create : static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction)
    fn getAutoHideTime : float getAutoHideTime() const
    fn getWidth : float getWidth() const
    fn getPositionFromCorner : Vec2 getPositionFromCorner() const
    fn isAutoHideEnabled : bool isAutoHideEnabled() const
    fn onScrolled : void onScrolled(const Vec2& outOfBoundary)
    fn setAutoHideEnabled : void setAutoHideEnabled(bool enabled)
    fn setAutoHideTime : void setAutoHideTime(float time)
    fn setWidth : void setWidth(float width)
    fn setPositionFromCorner : void setPositionFromCorner(const Vec2& positionFromCorner)

class ListView
    engine engine::ui::ListView
    parent ScrollView
    constructor new
    ctor
    extend
    fn addEventListener : void addEventListener(const std::function<void(Ref*, ListViewEventType)>& callback)
    static create : static ListView* create()
    fn doLayout : void doLayout()
    fn getBottomPadding : float getBottomPadding() const
    fn getItemsMargin : float getItemsMargin() const
    fn getLeftPadding : float getLeftPadding() const
    fn getRightPadding : float getRightPadding() const
    fn getScrollDuration : float getScrollDuration() const
    fn getTopPadding : float getTopPadding() const
    fn getBottommostItemInCurrentView : Widget* getBottommostItemInCurrentView() const
    fn getCenterItemInCurrentView : Widget* getCenterItemInCurrentView() const
    fn getLeftmostItemInCurrentView : Widget* getLeftmostItemInCurrentView() const
    fn getRightmostItemInCurrentView : Widget* getRightmostItemInCurrentView() const
    fn getTopmostItemInCurrentView : Widget* getTopmostItemInCurrentView() const
    fn getClosestItemToPosition : Widget* getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const
    fn getClosestItemToPositionInCurrentView : Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const
    fn getCurSelectedIndex : ssize_t getCurSelectedIndex() const
    fn getIndex : ssize_t getIndex(Widget* item) const
    fn getItem : Widget* getItem(ssize_t index) const
    fn getItems : Vector<Widget*>& getItems()
    fn getMagneticAllowedOutOfBoundary : bool getMagneticAllowedOutOfBoundary() const
    fn getMagneticType : ListViewMagneticType getMagneticType() const
    fn insertCustomItem : void insertCustomItem(Widget* item, ssize_t index)
    fn insertDefaultItem : void insertDefaultItem(ssize_t index)
    fn removeItem : void removeItem(ssize_t index)
    fn jumpToItem : void jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint)
    fn pushBackCustomItem : void pushBackCustomItem(Widget* item)
    fn setItemModel : void setItemModel(Widget* model)
    fn pushBackDefaultItem : void pushBackDefaultItem()
    fn removeAllItems : void removeAllItems()
    fn removeLastItem : void removeLastItem()
    fn scrollToItem : void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) |
        void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float timeInSec)
    fn setBottomPadding : void setBottomPadding(float b)
    fn setItemsMargin : void setItemsMargin(float margin)
    fn setLeftPadding : void setLeftPadding(float l)
    fn setRightPadding : void setRightPadding(float r)
    fn setScrollDuration : void setScrollDuration(float time)
    fn setTopPadding : void setTopPadding(float t)
    fn setCurSelectedIndex : void setCurSelectedIndex(int itemIndex)
    fn setGravity : void setGravity(ListViewGravity gravity)
    fn setMagneticAllowedOutOfBoundary : void setMagneticAllowedOutOfBoundary(bool allowed)
    fn setMagneticType : void setMagneticType(ListViewMagneticType type)
    fn setPadding : void setPadding(float l, float t, float r, float b)

class PageView
    engine engine::ui::PageView
    parent ListView
    constructor new
    ctor
    extend
    fn addEventListener : void addEventListener(const std::function<void(Ref*, PageViewEventType)>& callback)
    fn addPage : void addPage(Widget* page)
    fn removePage : void removePage(Widget* page)
    static create : static PageView* create()
    fn getCurrentPageIndex : ssize_t getCurrentPageIndex()
    fn getIndicatorEnabled : bool getIndicatorEnabled() const
    fn getIndicatorIndexNodesColor : const Color3B& getIndicatorIndexNodesColor() const
    fn getIndicatorSelectedIndexColor : const Color3B& getIndicatorSelectedIndexColor() const
    fn getIndicatorIndexNodesOpacity : uint8_t getIndicatorIndexNodesOpacity() const
    fn getIndicatorSelectedIndexOpacity : uint8_t getIndicatorSelectedIndexOpacity() const
    fn getIndicatorIndexNodesScale : float getIndicatorIndexNodesScale() const
    fn getIndicatorSpaceBetweenIndexNodes : float getIndicatorSpaceBetweenIndexNodes() const
    fn getIndicatorPosition : const Vec2& getIndicatorPosition() const
    fn getIndicatorPositionAsAnchorPoint : const Vec2& getIndicatorPositionAsAnchorPoint() const
    fn insertPage : void insertPage(Widget* page, int idx)
    fn removeAllPages : void removeAllPages()
    fn removePageAtIndex : void removePageAtIndex(ssize_t index)
    fn setCurrentPageIndex : void setCurrentPageIndex(ssize_t index)
    fn scrollToItem : void scrollToItem(ssize_t itemIndex) |
        void scrollToItem(ssize_t itemIndex, float time)
    fn scrollToPage : void scrollToPage(ssize_t idx) |
        void scrollToPage(ssize_t idx, float time)
    fn setAutoScrollStopEpsilon : void setAutoScrollStopEpsilon(float epsilon)
    fn setIndicatorIndexNodesScale : void setIndicatorIndexNodesScale(float scale)
    fn setIndicatorSpaceBetweenIndexNodes : void setIndicatorSpaceBetweenIndexNodes(float space)
    fn setIndicatorEnabled : void setIndicatorEnabled(bool enabled)
    fn setIndicatorIndexNodesColor : void setIndicatorIndexNodesColor(const Color3B& color)
    fn setIndicatorSelectedIndexColor : void setIndicatorSelectedIndexColor(const Color3B& color)
    fn setIndicatorIndexNodesOpacity : void setIndicatorIndexNodesOpacity(uint8_t opacity)
    fn setIndicatorSelectedIndexOpacity : void setIndicatorSelectedIndexOpacity(uint8_t opacity)
    fn setIndicatorIndexNodesTexture : void setIndicatorIndexNodesTexture(const std::string& texName, Widget::TextureResType texType = Widget::TextureResType::LOCAL)
    fn setIndicatorPosition : void setIndicatorPosition(const Vec2& position)
    fn setIndicatorPositionAsAnchorPoint : void setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint)
