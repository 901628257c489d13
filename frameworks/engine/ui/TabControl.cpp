/*
 * Shows one container at a time and lets a row or column of header buttons choose which. A click
 * marks the header selected and sends its index through the function that insertTab installed,
 * which leads to setSelectTab. That method hides the old pair, shows the new one, records the
 * index and then calls the listener. Headers and containers live in one list, so a position in it
 * is the tab index, and inserting or removing must shift the selected index along with it. The
 * list holds its own reference to both parts of a tab, besides the one the node tree has.
 */
#include "ui/TabControl.h"

#include <algorithm>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/Log.h"

namespace engine {
namespace ui {

// ---- header --------------------------------------------------------------------------------

namespace {
// Shares the create pattern between the header factories: the callable runs the fitting init and
// tells whether it worked. A header that fails is deleted before it reaches the autorelease pool.
template <typename F>
TabHeader* makeHeader(F&& initCall) {
    auto* h = new TabHeader();
    if (initCall(h)) {
        h->autorelease();
        return h;
    }
    delete h;
    return nullptr;
}
}  // namespace

TabHeader* TabHeader::create() {
    return makeHeader([](TabHeader* h) { return h->init(); });
}

TabHeader* TabHeader::create(const std::string& title, const std::string& backGround, const std::string& cross,
                             TextureResType texType) {
    // Capturing by reference is enough, because makeHeader runs the callable before this function
    // returns. The selected and disabled pictures are passed as empty names.
    return makeHeader([&](TabHeader* h) {
        if (!h->init(backGround, "", cross, "", "", texType)) return false;
        // The title can be set just after init has succeeded, since the label is created there.
        h->setTitleText(title);
        return true;
    });
}

TabHeader* TabHeader::create(const std::string& title, const std::string& backGround,
                             const std::string& backGroundSelected, const std::string& cross,
                             const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                             TextureResType texType) {
    return makeHeader([&](TabHeader* h) {
        if (!h->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType))
            return false;
        h->setTitleText(title);
        return true;
    });
}

// The label is made after the base init, so onSizeChanged has to cope with a missing label.
bool TabHeader::init() {
    if (!AbstractCheckButton::init()) return false;
    if (_tabLabelRender) return true;  // made by an earlier init
    _tabLabelRender = Label::create();
    _tabLabelRender->setAnchorPoint(Vec2(0.5f, 0.5f));
    _tabLabelRender->setSystemFontSize(_tabLabelFontSize);
    addProtectedChild(_tabLabelRender, 0, -1);
    return true;
}

// Needs the label from init. The layout step afterwards puts the label back at the header's
// centre.
void TabHeader::setTitleText(const std::string& text) {
    _tabLabelRender->setString(text);
    onSizeChanged();
}

std::string TabHeader::getTitleText() const { return _tabLabelRender ? _tabLabelRender->getString() : ""; }

void TabHeader::setTitleColor(const Color4B& color) { _tabLabelRender->setTextColor(color); }

const Color4B& TabHeader::getTitleColor() const { return _tabLabelRender->getTextColor(); }

void TabHeader::setTitleFontSize(float size) {
    _tabLabelFontSize = size;
    _tabLabelRender->setSystemFontSize(size);
}

void TabHeader::setTitleFontName(const std::string& fontName) {
    _fontName = fontName;
    _tabLabelRender->setSystemFontName(fontName);
}

std::string TabHeader::getTitleFontName() const { return _fontName; }

// Looked up afresh at each call, so the answer stays right after tabs are inserted or removed
// before this one. It is -1 for a header outside a control.
int TabHeader::getIndexInTabControl() const { return _tabView ? _tabView->indexOfTabHeader(this) : -1; }

void TabHeader::onSizeChanged() {
    AbstractCheckButton::onSizeChanged();
    if (_tabLabelRender) _tabLabelRender->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

// The header marks itself selected before it reports, and the control then confirms this in
// activeTabItem and clears the previous header. A header without a control can still be used as a
// button that stays on.
void TabHeader::releaseUpEvent() {
    Widget::releaseUpEvent();
    // Clicking a header selects its tab; clicking the selected one changes nothing.
    if (!_isSelected) {
        setSelected(true);
        dispatchSelectChangedEvent(true);
    }
}

void TabHeader::dispatchSelectChangedEvent(bool selected) {
    // A listener may remove this tab and drop the last reference, while _ccEventCallback is still
    // to be read. The control's function goes first, so the second listener runs after the tab has
    // been switched.
    retain();
    const EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    if (_tabSelectedEvent) _tabSelectedEvent(getIndexInTabControl(), type);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
    release();
}

// ---- control -------------------------------------------------------------------------------

TabControl* TabControl::create() {
    // Follows the same ownership rule as the headers: the pool gets the object if init works, and
    // it is deleted otherwise.
    auto* t = new TabControl();
    if (t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

// A header can outlive the control if someone else retained it. Its back pointer and its function,
// which captured this control, are cleared so that a later click does not reach a destroyed
// object.
TabControl::~TabControl() {
    for (TabItem& item : _tabItems) {
        item.header->_tabView = nullptr;
        item.header->_tabSelectedEvent = nullptr;
        item.header->release();
        item.container->release();
    }
    _tabItems.clear();
}

// Compares pointers, so a null header gives -1: insertTab does not let null into the list.
int TabControl::indexOfTabHeader(const TabHeader* tabCell) const {
    for (size_t i = 0; i < _tabItems.size(); ++i)
        if (_tabItems[i].header == tabCell) return static_cast<int>(i);
    return -1;
}

TabHeader* TabControl::getTabHeader(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _tabItems.size()) {
        log("TabControl::getTabHeader: no tab at %d of %zu", index, _tabItems.size());
        return nullptr;
    }
    return _tabItems[static_cast<size_t>(index)].header;
}

Layout* TabControl::getTabContainer(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _tabItems.size()) {
        log("TabControl::getTabContainer: no tab at %d of %zu", index, _tabItems.size());
        return nullptr;
    }
    return _tabItems[static_cast<size_t>(index)].container;
}

void TabControl::insertTab(int index, TabHeader* header, Layout* container) {
    if (!header || !container) {
        log("TabControl::insertTab: a tab needs a header and a container");
        return;
    }
    // A header has room for one back pointer and one function, so it must be removed from its old
    // control first.
    if (header->_tabView) {
        log("TabControl::insertTab: the header is in a tab control already");
        return;
    }
    const int count = static_cast<int>(_tabItems.size());
    // The index may equal the count, which appends. With three tabs, 7 becomes 3 and -2 becomes 0,
    // and the tab is still inserted.
    if (index < 0 || index > count) {
        log("TabControl::insertTab: index %d outside [0, %d] clamped", index, count);
        index = index < 0 ? 0 : count;
    }
    // These references belong to the list and are given back by removeTab or the destructor.
    header->retain();
    container->retain();
    _tabItems.insert(_tabItems.begin() + index, TabItem{header, container});
    header->_tabView = this;
    // The index arrives with the event instead of being captured, because later insertions and
    // removals would make a captured one stale.
    header->_tabSelectedEvent = [this](int tabIndex, TabHeader::EventType event) {
        if (event == TabHeader::EventType::SELECTED) setSelectTab(tabIndex);
    };
    // A new tab starts unselected and hidden, whatever state its parts came in, so that two
    // containers are not visible together.
    header->setSelected(false);
    container->setVisible(false);
    addProtectedChild(header, -3, -1);
    addProtectedChild(container, -3, -1);
    // Keeps the same tab selected when it moves up: with tab 1 selected, an insertion at 0 makes
    // it 2. The value -1, for no selection, is below any valid index and stays.
    if (_selectedItem >= index) ++_selectedItem;
    initTabHeadersPos(index);
    initContainers();
    // The first tab put into an empty control is selected at once, which also calls the listener.
    if (_selectedItem < 0) setSelectTab(index);
}

void TabControl::removeTab(int index) {
    const int count = static_cast<int>(_tabItems.size());
    if (index < 0 || index >= count) {
        log("TabControl::removeTab: no tab at %d of %d", index, count);
        return;
    }
    // A copy is taken because the erase destroys the list entry. The list's references are still
    // held, so both objects stay alive until the releases below.
    TabItem item = _tabItems[static_cast<size_t>(index)];
    _tabItems.erase(_tabItems.begin() + index);
    item.header->_tabView = nullptr;
    item.header->_tabSelectedEvent = nullptr;
    removeProtectedChild(item.header, true);
    removeProtectedChild(item.container, true);
    item.header->release();
    item.container->release();
    if (_selectedItem == index) {
        // The old index now names another tab or none. Clearing it stops setSelectTab from
        // deactivating the wrong tab, and from returning early when tab 0 is removed and its
        // successor becomes the new 0.
        _selectedItem = -1;
        // The neighbour before the removed tab takes over, or the new first one: removing tab 2
        // selects 1. The listener is told of this change.
        if (!_tabItems.empty()) setSelectTab(index > 0 ? index - 1 : 0);
    } else if (_selectedItem > index) {
        // The selected tab moved down by one place, so its number changes but no event is sent:
        // with tab 2 selected, removing tab 0 makes it 1.
        --_selectedItem;
    }
    // The remaining headers close the gap. The containers need no new layout, as their area does
    // not depend on the number of tabs.
    initTabHeadersPos(0);
}

void TabControl::setSelectTab(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _tabItems.size()) {
        log("TabControl::setSelectTab: no tab at %d of %zu", index, _tabItems.size());
        return;
    }
    // Choosing the current tab again does nothing, so the listener is not called for it.
    if (index == _selectedItem) return;
    if (_selectedItem >= 0) deactiveTabItem(_selectedItem);
    activeTabItem(index);
    // Recorded before the listener runs, so a listener that selects another tab starts from the
    // right current one.
    _selectedItem = index;
    dispatchSelectedTabChanged(index, true);
}

void TabControl::setSelectTab(TabHeader* tabHeader) {
    const int index = indexOfTabHeader(tabHeader);
    if (index < 0) {
        log("TabControl::setSelectTab: the header is not one of this control's");
        return;
    }
    setSelectTab(index);
}

// Does not check the index, so the caller must have done so, as setSelectTab does.
void TabControl::activeTabItem(int index) {
    TabItem& item = _tabItems[static_cast<size_t>(index)];
    item.container->setVisible(true);
    item.header->setSelected(true);
    // With the anchor at the centre, the enlarged header grows evenly around its place in the row
    // or column.
    item.header->setScale(1.0f + _currentHeaderZoom);
}

void TabControl::deactiveTabItem(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _tabItems.size()) return;
    TabItem& item = _tabItems[static_cast<size_t>(index)];
    item.container->setVisible(false);
    item.header->setSelected(false);
    item.header->setScale(1.0f);
}

void TabControl::dispatchSelectedTabChanged(int tabIndex, bool selected) {
    if (!_tabChangedCallback) return;
    // Keeps the control alive while the listener runs, even if the listener removes it from its
    // parent.
    retain();
    _tabChangedCallback(tabIndex, EventType::SELECT_CHANGED);
    release();
}

// The width matters to the containers too when the headers are docked at the left or right, so
// both layouts are redone.
void TabControl::setHeaderWidth(float width) {
    _headerWidth = width;
    initTabHeadersPos(0);
    initContainers();
}

void TabControl::setHeaderHeight(float height) {
    _headerHeight = height;
    initTabHeadersPos(0);
    initContainers();
}

void TabControl::ignoreHeadersTextureSize(bool ignore) {
    _ignoreHeaderTextureSize = ignore;
    initTabHeadersPos(0);
}

void TabControl::setHeaderDockPlace(Dock dockPlace) {
    // The layout switches have no default branch, so an unknown value would leave headers where
    // they were and let containers cover the whole control.
    if (!isValidEnum(dockPlace, 0, 3)) {
        log("TabControl::setHeaderDockPlace: unknown place %d refused", static_cast<int>(dockPlace));
        return;
    }
    _headerDockPlace = dockPlace;
    initTabHeadersPos(0);
    initContainers();
}

void TabControl::onSizeChanged() {
    Widget::onSizeChanged();
    initTabHeadersPos(0);
    initContainers();
}

void TabControl::initTabHeadersPos(int startIndex) {
    // Headers side by side along their edge: a row at the top or bottom, a column at a side.
    const bool row = _headerDockPlace == Dock::TOP || _headerDockPlace == Dock::BOTTOM;
    for (size_t i = 0; i < _tabItems.size(); ++i) {
        TabHeader* h = _tabItems[i].header;
        if (!_ignoreHeaderTextureSize) {
            // Following the texture size is turned off first, so that the fixed size set next
            // holds.
            h->ignoreContentAdaptWithSize(false);
            h->setContentSize(Size(_headerWidth, _headerHeight));
        }
        h->setAnchorPoint(Vec2(0.5f, 0.5f));
        const float n = static_cast<float>(i);
        switch (_headerDockPlace) {
        case Dock::TOP:
            // The half step gives the centre of the slot. With headers 100 by 40 in a control 320
            // high, tab 1 sits at x 150 and y 300.
            h->setPosition(Vec2(_headerWidth * (n + 0.5f), _contentSize.height - _headerHeight / 2.0f));
            break;
        case Dock::BOTTOM:
            h->setPosition(Vec2(_headerWidth * (n + 0.5f), _headerHeight / 2.0f));
            break;
        case Dock::LEFT:
            // The y axis points up, so subtracting makes the column run downwards from the top:
            // tab 1 at 40 high in a control 320 high has its centre at y 260.
            h->setPosition(Vec2(_headerWidth / 2.0f, _contentSize.height - _headerHeight * (n + 0.5f)));
            break;
        case Dock::RIGHT:
            h->setPosition(
                Vec2(_contentSize.width - _headerWidth / 2.0f, _contentSize.height - _headerHeight * (n + 0.5f)));
            break;
        }
        (void)row;
    }
    (void)startIndex;
}

// With a 480 by 320 control and headers 50 high, docking at the top gives 480 by 270 at the
// origin, and docking at the bottom gives the same size moved up by 50. Top and right docking need
// no shift, because positions count from the lower left corner. Headers larger than the control
// leave a size of zero, not a negative one.
void TabControl::initContainers() {
    // Containers fill what the headers leave.
    Vec2 origin;
    Size size = _contentSize;
    switch (_headerDockPlace) {
    case Dock::TOP:
        size.height = std::max(0.0f, size.height - _headerHeight);
        break;
    case Dock::BOTTOM:
        origin.y = _headerHeight;
        size.height = std::max(0.0f, size.height - _headerHeight);
        break;
    case Dock::LEFT:
        origin.x = _headerWidth;
        size.width = std::max(0.0f, size.width - _headerWidth);
        break;
    case Dock::RIGHT:
        size.width = std::max(0.0f, size.width - _headerWidth);
        break;
    }
    // Hidden containers are laid out as well, so activeTabItem can show one by changing its
    // visibility alone.
    for (TabItem& item : _tabItems) {
        item.container->setAnchorPoint(Vec2::ZERO);
        item.container->setPosition(origin);
        item.container->setContentSize(size);
    }
}

}  // namespace ui
}  // namespace engine
