/*
 * Declares a scrolling list of widgets, a paged form of that list, and the row of sprites that
 * marks the current page. PageView derives from ListView and declares no container of its own, so
 * the inherited _items is the one ordered list at both levels. It holds at most one
 * PageViewIndicator at a time, and that pointer also serves as the enabled flag. The list, the
 * page view and the indicator each keep an index of their own that starts at -1, so code that
 * changes one must think of the others. Setters written inline here only store a value and start
 * no layout.
 */
#pragma once
// A scroll view of items placed one after another (with padding, a margin between them and a
// gravity across), from a model or given; it tells which item a touch selects, and it can snap
// the item nearest a point of the view to it when scrolling stops (magnetic).
#include <functional>

#include "ui/ScrollView.h"

namespace engine {
namespace ui {

class ListView : public ScrollView {
public:
    using Gravity = ListViewGravity;
    using MagneticType = ListViewMagneticType;
    using EventType = ListViewEventType;
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    ListView();
    ~ListView() override;
    bool init() override;

    // The model pushBackDefaultItem clones (retained; null clears it).
    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    // An index outside the list is refused with a log line.
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    // Hands out the live vector, not a copy. Adding or removing through this reference runs none
    // of the list's own methods, so use the insert and remove calls for changes.
    Vector<Widget*>& getItems() { return _items; }
    ssize_t getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setMagneticType(MagneticType type);
    MagneticType getMagneticType() const { return _magneticType; }
    // Only the flag changes here; a scroll already under way is not touched by this call.
    void setMagneticAllowedOutOfBoundary(bool allowed) { _magneticAllowedOutOfBoundary = allowed; }
    bool getMagneticAllowedOutOfBoundary() const { return _magneticAllowedOutOfBoundary; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setPadding(float l, float t, float r, float b);
    void setLeftPadding(float l);
    void setTopPadding(float t);
    void setRightPadding(float r);
    void setBottomPadding(float b);
    float getLeftPadding() const { return _leftPadding; }
    float getTopPadding() const { return _topPadding; }
    float getRightPadding() const { return _rightPadding; }
    float getBottomPadding() const { return _bottomPadding; }
    // A negative time is stored as 0, so getScrollDuration cannot return less than zero after a
    // call with, say, -1. Until the first call the value is 0.5.
    void setScrollDuration(float time) { _scrollTime = time < 0.0f ? 0.0f : time; }
    float getScrollDuration() const { return _scrollTime; }

    void doLayout() override;
    void setDirection(Direction dir) override;
    // Items by where they are: `targetPosition` in the inner container's space, the item's own
    // point by its anchor; the view's variant takes a point of the view as ratios of its size.
    Widget* getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const;
    // The first argument is relative to the view and not to the scrolled content: in a view of 400
    // by 200, (0.5, 0.5) names the point 200, 100 wherever the content has been scrolled to.
    Widget* getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const;
    Widget* getCenterItemInCurrentView() const;
    Widget* getLeftmostItemInCurrentView() const;
    Widget* getRightmostItemInCurrentView() const;
    Widget* getTopmostItemInCurrentView() const;
    Widget* getBottommostItemInCurrentView() const;
    // Moves the item so that its anchor point falls on the view's point.
    virtual void jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    // Both forms are virtual and share one name. A subclass that declares another scrollToItem
    // hides them, so it must bring them back with a using declaration, as PageView does.
    virtual void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    virtual void scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                              float timeInSec);
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
    // The parameter is an int although the field and its getter use ssize_t.
    void setCurSelectedIndex(int itemIndex);

    // One callback is held; a new one replaces it and an empty one clears it. Declaring this name
    // hides the base class's overload, so the using line below is needed to keep both callable.
    void addEventListener(const ccListViewCallback& callback) { _listViewEventListener = callback; }
    using ScrollView::addEventListener;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    // The items are kept in _items, apart from the child list of the node itself. That is why the
    // child-level calls are overridden beside the item-level ones: a change to either path has to
    // keep the two lists in step.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using ScrollView::addChild;
    // The default for cleanup is chosen by the static type of the caller's pointer, as default
    // arguments are not virtual; keep it equal to the one in the base class.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string getDescription() const override;

protected:
    // Gives a clone its concrete type. A subclass that does not override this is cloned as a plain
    // ListView.
    Widget* createCloneInstance() override { return ListView::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void onScrollStopped() override;
    Vec2 destinationOfItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const;
    Vec2 itemPoint(Widget* item, const Vec2& anchor) const;
    void selectedItemEvent(TouchEventType event);
    void startMagneticScroll();

    // The list holds one reference of its own, so replacing or clearing the model must also give
    // that reference back.
    Widget* _model = nullptr;  // retained
    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    MagneticType _magneticType = MagneticType::NONE;
    bool _magneticAllowedOutOfBoundary = true;
    float _itemsMargin = 0.0f;
    float _leftPadding = 0.0f, _topPadding = 0.0f, _rightPadding = 0.0f, _bottomPadding = 0.0f;
    float _scrollTime = 0.5f;
    // A position, not a link to a widget: after an insertion or removal in front of it the same
    // number names another item. It starts at -1, which is no valid position.
    ssize_t _curSelectedIndex = -1;
    ccListViewCallback _listViewEventListener;
};

// The dots under a page view: one per page, the current one in its own colour.
class PageViewIndicator : public ProtectedNode {
public:
    static PageViewIndicator* create();
    bool init() override;
    void reset(ssize_t numberOfTotalPages);
    void indicate(ssize_t index);
    void setDirection(ScrollView::Direction direction);
    void setSpaceBetweenIndexNodes(float space);
    float getSpaceBetweenIndexNodes() const { return _spaceBetweenIndexNodes; }
    void setSelectedIndexColor(const Color3B& color);
    const Color3B& getSelectedIndexColor() const { return _selectedIndexColor; }
    void setIndexNodesColor(const Color3B& color);
    const Color3B& getIndexNodesColor() const { return _indexNodesColor; }
    void setSelectedIndexOpacity(uint8_t opacity);
    uint8_t getSelectedIndexOpacity() const { return _selectedIndexOpacity; }
    void setIndexNodesOpacity(uint8_t opacity);
    uint8_t getIndexNodesOpacity() const { return _indexNodesOpacity; }
    void setIndexNodesScale(float scale);
    float getIndexNodesScale() const { return _indexNodesScale; }
    void setIndexNodesTexture(const std::string& texName, Widget::TextureResType texType);
    // A read-only view of the live sprites; restyle them through the setters, which also keep the
    // stored settings.
    const Vector<Sprite*>& getIndexNodes() const { return _indexNodes; }
    ssize_t getCurrentIndex() const { return _currentIndex; }

private:
    void rearrange();
    void styleNodes();

    ScrollView::Direction _direction = ScrollView::Direction::HORIZONTAL;
    Vector<Sprite*> _indexNodes;
    // Starts at -1, so that no node counts as current; 0 is the first one.
    ssize_t _currentIndex = -1;
    float _spaceBetweenIndexNodes = 23.0f;
    float _indexNodesScale = 1.0f;
    // Colours, opacities, scale and spacing are stored here and not just on the sprites, so the
    // getters answer even while there are no nodes.
    Color3B _selectedIndexColor = Color3B(200, 200, 200);
    Color3B _indexNodesColor = Color3B(100, 100, 100);
    uint8_t _selectedIndexOpacity = 255;
    uint8_t _indexNodesOpacity = 255;
    std::string _indexNodesTextureFile;
    Widget::TextureResType _indexNodesTexType = Widget::TextureResType::LOCAL;
};

// Inside this class EventType means PageViewEventType and hides the list's type of the same name;
// write ListView::EventType where the list's events are meant.
class PageView : public ListView {
public:
    using EventType = PageViewEventType;
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    static PageView* create();
    PageView();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, int idx);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    void setCurrentPageIndex(ssize_t index);
    // Not const, unlike getCurSelectedIndex, so it cannot be called through a const PageView.
    ssize_t getCurrentPageIndex();
    void scrollToPage(ssize_t idx);
    void scrollToPage(ssize_t idx, float time);
    // These two shorter forms would hide the inherited ones that take a view point and an anchor,
    // hence the using declaration after them.
    void scrollToItem(ssize_t itemIndex);
    void scrollToItem(ssize_t itemIndex, float time);
    using ListView::scrollToItem;
    void setAutoScrollStopEpsilon(float epsilon) { _autoScrollStopEpsilon = epsilon; }

    void setIndicatorEnabled(bool enabled);
    // There is no separate flag: the indicator is on exactly while the pointer is set.
    bool getIndicatorEnabled() const { return _indicator != nullptr; }
    void setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint);
    const Vec2& getIndicatorPositionAsAnchorPoint() const { return _indicatorPositionAsAnchorPoint; }
    void setIndicatorPosition(const Vec2& position);
    const Vec2& getIndicatorPosition() const;
    void setIndicatorSpaceBetweenIndexNodes(float space);
    float getIndicatorSpaceBetweenIndexNodes() const;
    void setIndicatorSelectedIndexColor(const Color3B& color);
    const Color3B& getIndicatorSelectedIndexColor() const;
    void setIndicatorIndexNodesColor(const Color3B& color);
    const Color3B& getIndicatorIndexNodesColor() const;
    void setIndicatorSelectedIndexOpacity(uint8_t opacity);
    uint8_t getIndicatorSelectedIndexOpacity() const;
    void setIndicatorIndexNodesOpacity(uint8_t opacity);
    uint8_t getIndicatorIndexNodesOpacity() const;
    void setIndicatorIndexNodesScale(float scale);
    float getIndicatorIndexNodesScale() const;
    void setIndicatorIndexNodesTexture(const std::string& texName,
                                       Widget::TextureResType texType = Widget::TextureResType::LOCAL);
    // Null while the indicator is off, so test it before use.
    PageViewIndicator* getIndicator() const { return _indicator; }

    // Kept in a field of its own, so setting a page callback leaves a list callback in place. The
    // overload is picked by the event type in the callback's signature.
    void addEventListener(const ccPageViewCallback& callback) { _pageViewEventCallback = callback; }
    using ListView::addEventListener;
    void setDirection(Direction direction) override;
    void doLayout() override;
    std::string getDescription() const override;

protected:
    // Without this override a cloned page view would come out as a plain ListView.
    Widget* createCloneInstance() override { return PageView::create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    void onTouchReleased(const Vec2& velocity) override;
    void onAutoScrollEnded() override;
    void onScrollStopped() override;
    void refreshIndicatorPosition();
    void updateCurrentPageFromPosition();
    void pageTurningEvent();

    PageViewIndicator* _indicator = nullptr;  // protected child
    Vec2 _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.1f);
    // Separate from the inherited _curSelectedIndex: setting one does not set the other by itself.
    ssize_t _currentPageIndex = -1;
    ssize_t _pendingPage = -1;
    float _childFocusCancelOffsetInInch = 0.0f;
    float _autoScrollStopEpsilon = 0.001f;
    Vec2 _pressPosition;
    ccPageViewCallback _pageViewEventCallback;
};

}  // namespace ui
}  // namespace engine
