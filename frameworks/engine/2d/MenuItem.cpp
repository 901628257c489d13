/*
 * Implements the items of a menu: the plain one with a callback, and those that show a label, one
 * of several images, or one of several sub-items. Each init path passes through
 * MenuItem::initWithCallback(), which enables the item, before visuals are attached, because some
 * of the visual code reads the enabled flag. Selection changes only flags and looks, while
 * activation ends in MenuItem::activate(), which runs the callback. Items with visuals copy their
 * content size from the label, normal image or shown sub-item, so replacing one of these also
 * updates the size.
 */
#include "2d/MenuItem.h"

#include "2d/ActionCreate.h"
#include "2d/Label.h"
#include "2d/LabelAtlas.h"
#include "2d/Sprite.h"
#include "base/Log.h"

namespace engine {
namespace {
// Tags put on the image children of a sprite item and on the sub-item a toggle shows. The code
// here tracks those children by pointer, not by tag.
constexpr int kNormalTag = 8801;
constexpr int kSelectedTag = 8802;
constexpr int kDisableTag = 8803;
constexpr int kCurrentItem = 0xc0c05001;

// Defaults shared by all font items. Each new item copies them in initWithString(), so a later
// change does not reach existing items.
int g_fontSize = 32;
std::string g_fontName = "Marker Felt";
}  // namespace

// ---- MenuItem ----

MenuItem* MenuItem::create() { return create(ccMenuCallback()); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) { ENGINE_CREATE_WITH(MenuItem, initWithCallback(callback)) }

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

// The item's box in its parent's coordinates, without scale or rotation. A 100 by 40 item at
// 200,100 with its anchor in the middle starts at 150,80.
Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

void MenuItem::activate() {
    if (!_enabled) return;
    // The item stays alive while its callback runs, and so does the callback: one that replaces or
    // clears itself (a toggle's usual way) runs on from this copy.
    retain();
    ccMenuCallback callback = _callback;
    // Calling an empty std::function throws, so an item without a callback stops here.
    if (callback) callback(this);
    // This may drop the last reference, so no member is touched after it. The overrides in
    // subclasses call this method as their last step for the same reason.
    release();
}

std::string MenuItem::getDescription() const { return "<MenuItem | tag = " + std::to_string(_tag) + ">"; }

// ---- MenuItemLabel ----

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    ENGINE_CREATE_WITH(MenuItemLabel, initWithLabel(label, callback))
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, ccMenuCallback()); }

// A null label is accepted and leaves an item that shows nothing until setLabel() is called.
bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    MenuItem::initWithCallback(callback);
    _originalScale = 1.0f;
    _colorBackup = Color3B::WHITE;
    setDisabledColor(Color3B(126, 126, 126));
    setLabel(label);
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // Without this return, the label would be added a second time and then removed as the old one.
    if (label == _label) return;
    if (label) {
        // With its corner at the item's origin, the label exactly covers the content size taken
        // from it.
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        setContentSize(label->getContentSize());
        addChild(label);
    }
    // A null label reaches only this step and the assignment: the old label goes, and the content
    // size stays as it was.
    if (_label) removeChild(_label, true);
    _label = label;
}

// Only Label and LabelAtlas nodes can take the text; with another node, or none, the call just
// logs.
void MenuItemLabel::setString(const std::string& text) {
    if (Label* l = dynamic_cast<Label*>(_label))
        l->setString(text);
    else if (LabelAtlas* a = dynamic_cast<LabelAtlas*>(_label))
        a->setString(text);
    else
        log("MenuItemLabel::setString: the label node has no string");
    // New text changes the label's size, and rect() depends on the item's copy of it.
    if (_label) setContentSize(_label->getContentSize());
}

std::string MenuItemLabel::getString() const {
    if (Label* l = dynamic_cast<Label*>(_label)) return l->getString();
    if (LabelAtlas* a = dynamic_cast<LabelAtlas*>(_label)) return a->getString();
    return "";
}

// Undoes the enlargement made by selected() before the callback runs, so the callback sees the
// item at its recorded scale.
void MenuItemLabel::activate() {
    if (!_enabled) return;
    setScale(_originalScale);
    MenuItem::activate();
}

// Records the current scale, then enlarges by a fifth: 0.5 becomes 0.6, and unselected() brings
// back 0.5. The scale must be restored before the next call, or the enlarged value would be
// recorded as the original.
void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    _originalScale = getScaleX();
    setScale(_originalScale * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    setScale(_originalScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts only on a real change. Disabling twice would otherwise save the disabled colour as the
    // backup, and the label's own colour would be lost.
    if (_enabled != enabled && _label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---- MenuItemAtlasFont ----

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap) {
    return create(value, charMapFile, itemWidth, itemHeight, startCharMap, ccMenuCallback());
}

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap, const ccMenuCallback& callback) {
    ENGINE_CREATE_WITH(MenuItemAtlasFont,
                       initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap, callback))
}

bool MenuItemAtlasFont::initWithString(const std::string& value, const std::string& charMapFile, int itemWidth,
                                       int itemHeight, char startCharMap, const ccMenuCallback& callback) {
    if (value.empty()) {
        log("MenuItemAtlasFont: the text is empty");
        return false;
    }
    // The cast keeps character codes above 127 positive where char is signed: -56 becomes 200.
    LabelAtlas* label =
        LabelAtlas::create(value, charMapFile, itemWidth, itemHeight, static_cast<unsigned char>(startCharMap));
    // A failed label fails the whole init, so no item without text is set up.
    if (!label) return false;
    return initWithLabel(label, callback);
}

// ---- MenuItemFont ----

void MenuItemFont::setFontSize(int size) {
    // A refused size leaves the earlier default in place.
    if (size <= 0) {
        log("MenuItemFont::setFontSize: size %d refused", size);
        return;
    }
    g_fontSize = size;
}
int MenuItemFont::getFontSize() { return g_fontSize; }
void MenuItemFont::setFontName(const std::string& name) { g_fontName = name; }
const std::string& MenuItemFont::getFontName() { return g_fontName; }

MenuItemFont* MenuItemFont::create() { return create("", ccMenuCallback()); }
MenuItemFont* MenuItemFont::create(const std::string& value) { return create(value, ccMenuCallback()); }
MenuItemFont* MenuItemFont::create(const std::string& value, const ccMenuCallback& callback) {
    ENGINE_CREATE_WITH(MenuItemFont, initWithString(value, callback))
}

bool MenuItemFont::initWithString(const std::string& value, const ccMenuCallback& callback) {
    // The defaults are copied before the label is made, so the label and the item's own fields
    // agree.
    _fontName = g_fontName;
    _fontSize = g_fontSize;
    Label* label = Label::createWithSystemFont(value, _fontName, static_cast<float>(_fontSize));
    return initWithLabel(label, callback);
}

void MenuItemFont::setFontSizeObj(int size) {
    if (size <= 0) {
        log("MenuItemFont::setFontSizeObj: size %d refused", size);
        return;
    }
    // The size is recorded even if setLabel() has swapped in a node that is not a Label; in that
    // case the text on screen does not change.
    _fontSize = size;
    if (Label* l = dynamic_cast<Label*>(_label)) l->setSystemFontSize(static_cast<float>(size));
    if (_label) setContentSize(_label->getContentSize());
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    _fontName = name;
    if (Label* l = dynamic_cast<Label*>(_label)) l->setSystemFontName(name);
    // Another font gives the same text other dimensions, so the size is read again.
    if (_label) setContentSize(_label->getContentSize());
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback) {
    ENGINE_CREATE_WITH(MenuItemSprite, initWithNormalSprite(normal, selected, disabled, callback))
}

// The base init must come first: it sets the enabled flag, by which each image setter decides what
// is visible. Any of the images may be null, and only the normal one determines the content size.
bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    MenuItem::initWithCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    return true;
}

// Shared by the three image setters; the slot is a reference, so the right member is updated. The
// new image becomes a child before the old one is removed, and a null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image;
    // A new image may arrive visible, so visibility is set again for all three slots.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image, kNormalTag);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image, kSelectedTag); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image, kDisableTag); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    // Without a normal image only the selected flag changes, and the other images keep their
    // visibility.
    if (!_normalImage) return;
    if (_disabledImage) _disabledImage->setVisible(false);
    if (_selectedImage) {
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        // With no selected image, the normal one stands in for it.
        _normalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (_normalImage) _normalImage->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Setting the same value again must not reset visibility, or a selected item would fall back
    // to its normal image.
    if (_enabled != enabled) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

// Chooses one image from the enabled flag alone: normal when enabled, the disabled image when
// disabled, or normal again if there is no disabled image. Selection is not considered; selected()
// and unselected() handle that themselves.
void MenuItemSprite::updateImagesVisibility() {
    if (_enabled) {
        if (_normalImage) _normalImage->setVisible(true);
        if (_selectedImage) _selectedImage->setVisible(false);
        if (_disabledImage) _disabledImage->setVisible(false);
    } else if (_disabledImage) {
        if (_normalImage) _normalImage->setVisible(false);
        if (_selectedImage) _selectedImage->setVisible(false);
        _disabledImage->setVisible(true);
    } else {
        if (_normalImage) _normalImage->setVisible(true);
        if (_selectedImage) _selectedImage->setVisible(false);
    }
}

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::create() { ENGINE_CREATE_WITH(MenuItemImage, init()) }

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, "", ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const ccMenuCallback& callback) {
    return create(normal, selected, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const ccMenuCallback& callback) {
    ENGINE_CREATE_WITH(MenuItemImage, initWithNormalImage(normal, selected, disabled, callback))
}

// Lets an item start without images; they can be set later from nodes or sprite frames.
bool MenuItemImage::init() { return initWithNormalImage("", "", "", ccMenuCallback()); }

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const ccMenuCallback& callback) {
    // An empty path means no image for that state, and nothing is loaded for it.
    Node* normalSprite = normal.empty() ? nullptr : Sprite::create(normal);
    Node* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
    Node* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback);
}

// Going through setNormalImage() also updates the item's content size.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

// ---- MenuItemToggle ----

MenuItemToggle* MenuItemToggle::create() { ENGINE_CREATE_WITH(MenuItemToggle, initWithItem(nullptr)) }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) { ENGINE_CREATE_WITH(MenuItemToggle, initWithItem(item)) }

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems) {
    ENGINE_CREATE_WITH(MenuItemToggle, initWithCallback(callback, menuItems))
}

MenuItemToggle::~MenuItemToggle() = default;

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems) {
    MenuItem::initWithCallback(callback);
    _subItems = menuItems;
    // The index starts at 0, so setSelectedIndex(0) would return early and show nothing. This
    // out-of-range value forces the first item to be shown, and it stays as the index when the
    // list is empty.
    _selectedIndex = UINT32_MAX;
    setSelectedIndex(0);
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    return true;
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
    MenuItem::initWithCallback(ccMenuCallback());
    _subItems.clear();
    if (item) _subItems.pushBack(item);
    _selectedIndex = UINT32_MAX;
    setSelectedIndex(0);
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) {
        log("MenuItemToggle::addSubItem: the item is null");
        return;
    }
    // The item is only listed here; it becomes a child when its index is selected.
    _subItems.pushBack(item);
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items) {
    // The shown item is detached and its pointer cleared before the list is replaced, so
    // setSelectedIndex() does not try to remove it again.
    if (_selectedItem) {
        removeChild(_selectedItem, false);
        _selectedItem = nullptr;
    }
    _subItems = items;
    _selectedIndex = UINT32_MAX;
    setSelectedIndex(0);
}

void MenuItemToggle::cleanup() {
    // Hidden sub-items are not children, so they are cleaned up here by hand. The shown one is
    // skipped because it is a child and is left to the base call.
    for (MenuItem* item : _subItems)
        if (item != _selectedItem) item->cleanup();
    MenuItem::cleanup();
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index == _selectedIndex) return;
    if (index >= _subItems.size()) {
        // An empty list is normal during init, so only a bad index into a filled list is logged.
        // Either way nothing has changed yet.
        if (!_subItems.empty()) log("MenuItemToggle::setSelectedIndex: index %u out of range", index);
        return;
    }
    _selectedIndex = index;
    // Removed without cleanup, because the item stays in the list and may be shown again.
    if (_selectedItem) removeChild(_selectedItem, false);
    _selectedItem = _subItems.at(_selectedIndex);
    addChild(_selectedItem, 0, kCurrentItem);
    Size s = _selectedItem->getContentSize();
    setContentSize(s);
    // Centres the sub-item, whose anchor MenuItem's init puts in the middle: an 80 by 40 item goes
    // to 40,20.
    _selectedItem->setPosition(s.width / 2, s.height / 2);
}

// Goes by index, so it gives null while the index still holds the out-of-range starting value.
MenuItem* MenuItemToggle::getSelectedItem() {
    return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::activate() {
    if (_enabled && !_subItems.empty()) {
        // Wraps after the last item: with three items, index 2 gives 3 % 3 = 0. From UINT32_MAX,
        // the addition overflows to 0 and selects the first item, which covers items added to an
        // empty toggle.
        unsigned int newIndex = (_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size());
        setSelectedIndex(newIndex);
    }
    // Runs after the switch, so the callback already reads the new index.
    MenuItem::activate();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are changed too, so whichever is shown next matches the toggle.
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

}  // namespace engine
