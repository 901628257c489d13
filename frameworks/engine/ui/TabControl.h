/*
 * Declares a tabbed container: a control that keeps an ordered list of header and layout pairs,
 * with one index marking the selected pair. A tab's place in that list is its public index, so
 * inserting or removing a tab shifts the indices of the tabs after it. A header carries a back
 * pointer to its control and an event function taking an index and a check event, while the
 * control has a separate listener with an event type of its own.
 */
#pragma once
// Tabs: headers (check buttons with a title) along one edge and one content layout per header, of
// which the selected header's is shown.
#include <functional>
#include <string>
#include <vector>

#include "ui/CheckBox.h"
#include "ui/Layout.h"

namespace engine {
class Label;

namespace ui {
class TabControl;

// _tabView and _tabSelectedEvent are protected and have no setter, so friendship is what lets the
// control reach them.
class TabHeader : public AbstractCheckButton {
    friend class TabControl;

public:
    using EventType = CheckBoxEventType;

    static TabHeader* create();
    static TabHeader* create(const std::string& titleStr, const std::string& backGround, const std::string& cross,
                             TextureResType texType = TextureResType::LOCAL);
    static TabHeader* create(const std::string& titleStr, const std::string& backGround,
                             const std::string& backGroundSelected, const std::string& cross,
                             const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                             TextureResType texType = TextureResType::LOCAL);
    TabHeader() = default;
    // Declaring this override hides the base's other init overloads, which is why the
    // using-declaration follows it.
    bool init() override;
    using AbstractCheckButton::init;

    Label* getTitleRenderer() const { return _tabLabelRender; }
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color4B& color);
    const Color4B& getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _tabLabelFontSize; }
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    // -1 when the header is in no tab control.
    int getIndexInTabControl() const;

protected:
    void releaseUpEvent() override;
    void dispatchSelectChangedEvent(bool selected) override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override { return TabHeader::create(); }

    Label* _tabLabelRender = nullptr;  // protected child
    float _tabLabelFontSize = 12.0f;
    std::string _fontName;
    // Must not be retained: the control already retains its headers, and a retain in this
    // direction too would form a cycle that is never freed.
    TabControl* _tabView = nullptr;
    std::function<void(int, EventType)> _tabSelectedEvent;
};

class TabControl : public Widget {
public:
    using Dock = TabControlDock;
    using EventType = TabControlEventType;
    using ccTabControlCallback = std::function<void(int, EventType)>;

    static TabControl* create();
    TabControl() = default;
    ~TabControl() override;

    // An index outside [0, count] is clamped (insert) or refused (the others), with a log line.
    void insertTab(int index, TabHeader* header, Layout* container);
    void removeTab(int index);
    void setSelectTab(int index);
    void setSelectTab(TabHeader* tabHeader);
    TabHeader* getTabHeader(int index) const;
    Layout* getTabContainer(int index) const;
    // Unsigned, while tab indices are int with -1 for none. Cast before comparing, or -1 turns
    // into a huge value.
    size_t getTabCount() const { return _tabItems.size(); }
    int getSelectedTabIndex() const { return _selectedItem; }
    int indexOfTabHeader(const TabHeader* tabCell) const;

    void setHeaderWidth(float width);
    float getHeaderWidth() const { return _headerWidth; }
    void setHeaderHeight(float height);
    // The fraction is dropped: a height of 20.5 reads back as 20.
    int getHeaderHeight() const { return static_cast<int>(_headerHeight); }
    void ignoreHeadersTextureSize(bool ignore);
    bool isIgnoreHeadersTextureSize() const { return _ignoreHeaderTextureSize; }
    // Stores the value and nothing more; this call does not rescale a header that is already
    // selected.
    void setHeaderSelectedZoom(float zoom) { _currentHeaderZoom = zoom; }
    float getHeaderSelectedZoom() const { return _currentHeaderZoom; }
    void setHeaderDockPlace(Dock dockPlace);
    Dock getHeaderDockPlace() const { return _headerDockPlace; }
    // Holds one listener: a second call replaces the first, and an empty function removes it.
    void setTabChangedEventListener(const ccTabControlCallback& callback) { _tabChangedCallback = callback; }

protected:
    // Copying an item, as the vector does when it grows, copies bare pointers and changes no
    // reference count.
    struct TabItem {
        TabHeader* header;  // retained (and a protected child)
        Layout* container;  // retained (and a protected child)
    };
    void onSizeChanged() override;
    void initTabHeadersPos(int startIndex);
    void initContainers();
    void activeTabItem(int index);
    void deactiveTabItem(int index);
    void dispatchSelectedTabChanged(int tabIndex, bool selected);

    std::vector<TabItem> _tabItems;
    // Index into _tabItems, -1 while no tab is selected. An insertion or removal before it changes
    // which pair the same number names.
    int _selectedItem = -1;
    float _headerHeight = 20.0f;
    float _headerWidth = 50.0f;
    float _currentHeaderZoom = 0.1f;
    bool _ignoreHeaderTextureSize = true;
    Dock _headerDockPlace = Dock::TOP;
    ccTabControlCallback _tabChangedCallback;
};

}  // namespace ui
}  // namespace engine
