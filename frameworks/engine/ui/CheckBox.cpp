/*
 * Drives buttons that stay on or off: five sprites carry the look, and a selected flag plus the
 * widget's brightness decide which are visible. A click arrives in releaseUpEvent, which changes
 * the flag through setSelected and then reports it through dispatchSelectChangedEvent; setSelected
 * itself tells nobody. A radio button's report also reaches its RadioButtonGroup, which unselects
 * the previous button and calls its own listener. Button and group point at each other, so adding,
 * removing and destroying must keep both sides in step. init has to succeed before images are
 * loaded or the selection changes.
 */
#include "ui/CheckBox.h"

#include "2d/Sprite.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"

namespace engine {
namespace ui {

namespace {
// The five images share one z value, so z does not rank a cross above its background; init adds
// each background before the cross that goes with it.
constexpr int kBackZ = -1, kBackSelectedZ = -1, kCrossZ = -1, kBackDisabledZ = -1, kCrossDisabledZ = -1;

// Builds the object, runs the given init and hands out an autoreleased result, or null if init
// fails. The caller must retain it or give it a parent to keep it past the pool's next drain.
template <typename T, typename F>
T* makeButton(F&& initCall) {
    auto* b = new T();
    if (initCall(b)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}
}  // namespace

AbstractCheckButton::AbstractCheckButton() = default;
AbstractCheckButton::~AbstractCheckButton() = default;

// The base init runs first and may already trigger state callbacks, which is why those test for a
// missing background sprite.
bool AbstractCheckButton::init() {
    if (!Widget::init()) return false;
    // A second init keeps sprites, images and selection; making new sprites would leave the old
    // children attached.
    if (_backGroundBoxRenderer) return true;  // made by an earlier init
    _backGroundBoxRenderer = Sprite::create();
    _backGroundSelectedBoxRenderer = Sprite::create();
    _frontCrossRenderer = Sprite::create();
    _backGroundBoxDisabledRenderer = Sprite::create();
    _frontCrossDisabledRenderer = Sprite::create();
    addProtectedChild(_backGroundBoxRenderer, kBackZ, -1);
    addProtectedChild(_backGroundSelectedBoxRenderer, kBackSelectedZ, -1);
    addProtectedChild(_frontCrossRenderer, kCrossZ, -1);
    addProtectedChild(_backGroundBoxDisabledRenderer, kBackDisabledZ, -1);
    addProtectedChild(_frontCrossDisabledRenderer, kCrossDisabledZ, -1);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
    // Writes to both crosses, so it has to come after their creation.
    setSelected(false);
    setTouchEnabled(true);
    return true;
}

// Succeeds once the sprites exist, even when an image fails to load, so true does not mean that
// the textures were found.
bool AbstractCheckButton::init(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType) {
    if (!init()) return false;
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return true;
}

// Replaces the image inside the existing child and returns whether that worked. The pressed and
// disabled loaders store the result as a flag that later decides between the special image and a
// fallback.
bool AbstractCheckButton::loadInto(Sprite* sprite, const std::string& file, TextureResType type) {
    if (file.empty()) return false;
    // A value outside 0 to 1 would otherwise fall through to the sprite frame lookup below.
    if (!isValidEnum(type, 0, 1)) {
        log("AbstractCheckButton: unknown texture type %d refused", static_cast<int>(type));
        return false;
    }
    if (type == TextureResType::LOCAL) return sprite->initWithFile(file);
    return sprite->initWithSpriteFrameName(file);
}

// An empty name leaves that image as it was, so one call can replace some looks and keep the
// others.
void AbstractCheckButton::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                                       const std::string& cross, const std::string& backGroundDisabled,
                                       const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

// The background gives the button its size when _ignoreSize is on, so this loader also updates the
// content size, where the others just refit the sprites. Name and type are stored before loading,
// whatever the result, for copySpecialProperties and the ResourceData getters.
void AbstractCheckButton::loadTextureBackGround(const std::string& file, TextureResType type) {
    if (file.empty()) return;
    _backGroundFileName = file;
    _backGroundTexType = type;
    loadInto(_backGroundBoxRenderer, file, type);
    // Goes to ProtectedNode's version rather than the widget's, then onSizeChanged is run by hand
    // so that the sprites are refitted to the new size.
    if (_ignoreSize) ProtectedNode::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

void AbstractCheckButton::loadTextureBackGroundSelected(const std::string& file, TextureResType type) {
    if (file.empty()) return;
    _backGroundSelectedFileName = file;
    _backGroundSelectedTexType = type;
    // A failed reload after a good one turns the flag off, and a press then enlarges the normal
    // background instead.
    _isBackgroundSelectedTextureLoaded = loadInto(_backGroundSelectedBoxRenderer, file, type);
    adaptRenderers();
}

void AbstractCheckButton::loadTextureFrontCross(const std::string& file, TextureResType type) {
    if (file.empty()) return;
    _frontCrossFileName = file;
    _frontCrossTexType = type;
    loadInto(_frontCrossRenderer, file, type);
    // Loading must not reveal the cross of an unselected or dimmed button, so visibility is set
    // again from the state.
    _frontCrossRenderer->setVisible(_isSelected && _bright);
    adaptRenderers();
}

void AbstractCheckButton::loadTextureBackGroundDisabled(const std::string& file, TextureResType type) {
    if (file.empty()) return;
    _backGroundDisabledFileName = file;
    _backGroundDisabledTexType = type;
    // One half of a pair: onPressStateChangedToDisabled uses the disabled images when this flag
    // and the disabled cross's flag are both true.
    _isBackgroundDisabledTextureLoaded = loadInto(_backGroundBoxDisabledRenderer, file, type);
    adaptRenderers();
}

void AbstractCheckButton::loadTextureFrontCrossDisabled(const std::string& file, TextureResType type) {
    if (file.empty()) return;
    _frontCrossDisabledFileName = file;
    _frontCrossDisabledTexType = type;
    _isFrontCrossDisabledTextureLoaded = loadInto(_frontCrossDisabledRenderer, file, type);
    adaptRenderers();
}

// Changes the flag and the crosses without calling a listener, so the group can unselect the
// previous button without a further event. At most one cross ends up visible, as one needs _bright
// and the other its absence.
void AbstractCheckButton::setSelected(bool selected) {
    if (selected == _isSelected) return;
    _isSelected = selected;
    _frontCrossRenderer->setVisible(selected && _bright);
    _frontCrossDisabledRenderer->setVisible(selected && !_bright && _isFrontCrossDisabledTextureLoaded);
}

// The flag and crosses change before the report, so a listener that asks isSelected gets the new
// value. The old state is read after the base handler, so a change made there is the one that gets
// inverted.
void AbstractCheckButton::releaseUpEvent() {
    Widget::releaseUpEvent();
    const bool wasSelected = _isSelected;
    setSelected(!wasSelected);
    dispatchSelectChangedEvent(!wasSelected);
}

Size AbstractCheckButton::getVirtualRendererSize() const {
    return _backGroundBoxRenderer ? _backGroundBoxRenderer->getContentSize() : Size::ZERO;
}

Node* AbstractCheckButton::getVirtualRenderer() { return _backGroundBoxRenderer; }

void AbstractCheckButton::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

// For a 60 by 40 widget and a 30 by 20 image, both scales are 2 and the centre is (30, 20). The
// scale is assigned, not multiplied, so a repeated call gives the same result and drops an
// enlargement left by a press.
void AbstractCheckButton::fitRenderer(Sprite* sprite) {
    // Each image is scaled to the widget unless the widget takes the background's size.
    const Size& s = sprite->getTextureRect().size;
    // An empty texture rectangle gets scale 1, which avoids a division by zero.
    if (_ignoreSize || s.width <= 0 || s.height <= 0) {
        sprite->setScale(1.0f);
    } else {
        sprite->setScaleX(_contentSize.width / s.width);
        sprite->setScaleY(_contentSize.height / s.height);
    }
    sprite->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

void AbstractCheckButton::adaptRenderers() {
    // The background stands for all five here, because init creates them together.
    if (!_backGroundBoxRenderer) return;
    for (Sprite* s : {_backGroundBoxRenderer, _backGroundSelectedBoxRenderer, _frontCrossRenderer,
                      _backGroundBoxDisabledRenderer, _frontCrossDisabledRenderer})
        fitRenderer(s);
}

void AbstractCheckButton::onPressStateChangedToNormal() {
    if (!_backGroundBoxRenderer) return;  // not made yet (during the base init)
    _backGroundBoxRenderer->setVisible(true);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
    _frontCrossRenderer->setVisible(_isSelected);
    // White is the neutral tint, so it takes off the grey that the disabled state may have put on
    // the normal images.
    _backGroundBoxRenderer->setColor(Color3B::WHITE);
    _frontCrossRenderer->setColor(Color3B::WHITE);
}

// Shows a press with its own image if one loaded, and otherwise enlarges the background. The
// normal cross is left alone, so a selected button keeps its mark while held.
void AbstractCheckButton::onPressStateChangedToPressed() {
    if (!_backGroundBoxRenderer) return;  // not made yet (during the base init)
    if (_isBackgroundSelectedTextureLoaded) {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundSelectedBoxRenderer->setVisible(true);
    } else {
        // Multiplies the current scale to keep the fit to the widget: with the default zoom of
        // 0.1, a fitted scale of 2 becomes 2.2.
        _backGroundBoxRenderer->setScale(_backGroundBoxRenderer->getScaleX() * (1.0f + _zoomScale),
                                         _backGroundBoxRenderer->getScaleY() * (1.0f + _zoomScale));
    }
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
}

// Treats the disabled images as a pair: with just one of them loaded, both normal images go grey,
// so the two styles are not mixed.
void AbstractCheckButton::onPressStateChangedToDisabled() {
    if (!_backGroundBoxRenderer) return;  // not made yet (during the base init)
    // Without disabled images the normal ones darken.
    if (!_isBackgroundDisabledTextureLoaded || !_isFrontCrossDisabledTextureLoaded) {
        _backGroundBoxRenderer->setColor(Color3B::GRAY);
        _frontCrossRenderer->setColor(Color3B::GRAY);
        _backGroundBoxRenderer->setVisible(true);
        _frontCrossRenderer->setVisible(_isSelected);
        _backGroundBoxDisabledRenderer->setVisible(false);
        _frontCrossDisabledRenderer->setVisible(false);
    } else {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundBoxDisabledRenderer->setVisible(true);
        _frontCrossRenderer->setVisible(false);
        _frontCrossDisabledRenderer->setVisible(_isSelected);
    }
    _backGroundSelectedBoxRenderer->setVisible(false);
    // Assigns the scales afresh, since the button may be disabled in the middle of a press that
    // enlarged the background.
    adaptRenderers();
}

// Reloads the images by their stored names instead of sharing sprites. Where the source has no
// name, the target keeps its own image. The selection is copied without an event.
void AbstractCheckButton::copySpecialProperties(Widget* widget) {
    auto* b = dynamic_cast<AbstractCheckButton*>(widget);
    if (!b) return;
    loadTextureBackGround(b->_backGroundFileName, b->_backGroundTexType);
    loadTextureBackGroundSelected(b->_backGroundSelectedFileName, b->_backGroundSelectedTexType);
    loadTextureFrontCross(b->_frontCrossFileName, b->_frontCrossTexType);
    loadTextureBackGroundDisabled(b->_backGroundDisabledFileName, b->_backGroundDisabledTexType);
    loadTextureFrontCrossDisabled(b->_frontCrossDisabledFileName, b->_frontCrossDisabledTexType);
    setSelected(b->_isSelected);
    _zoomScale = b->_zoomScale;
}

// ---- check box -----------------------------------------------------------------------------

CheckBox* CheckBox::create() {
    return makeButton<CheckBox>([](CheckBox* b) { return b->init(); });
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return makeButton<CheckBox>([&](CheckBox* b) { return b->init(backGround, "", cross, "", "", texType); });
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    return makeButton<CheckBox>([&](CheckBox* b) {
        return b->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    });
}

// A listener may remove the box from its parent, so the box holds itself until both callbacks have
// run; otherwise the second check could read a destroyed object.
void CheckBox::dispatchSelectChangedEvent(bool selected) {
    retain();
    if (_checkBoxEventCallback) _checkBoxEventCallback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
    if (_ccEventCallback)
        _ccEventCallback(this, static_cast<int>(selected ? EventType::SELECTED : EventType::UNSELECTED));
    release();
}

void CheckBox::copySpecialProperties(Widget* widget) {
    AbstractCheckButton::copySpecialProperties(widget);
    // The function object is copied, so replacing the listener on one box later leaves the other's
    // in place.
    if (auto* b = dynamic_cast<CheckBox*>(widget)) _checkBoxEventCallback = b->_checkBoxEventCallback;
}

// ---- radio button --------------------------------------------------------------------------

RadioButton* RadioButton::create() {
    return makeButton<RadioButton>([](RadioButton* b) { return b->init(); });
}

RadioButton* RadioButton::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return makeButton<RadioButton>([&](RadioButton* b) { return b->init(backGround, "", cross, "", "", texType); });
}

RadioButton* RadioButton::create(const std::string& backGround, const std::string& backGroundSelected,
                                 const std::string& cross, const std::string& backGroundDisabled,
                                 const std::string& frontCrossDisabled, TextureResType texType) {
    return makeButton<RadioButton>([&](RadioButton* b) {
        return b->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    });
}

// The group's selection is a plain pointer; clearing it here keeps it from naming a destroyed
// button.
RadioButton::~RadioButton() {
    if (_group && _group->_selectedRadioButton == this) _group->_selectedRadioButton = nullptr;
}

void RadioButton::releaseUpEvent() {
    Widget::releaseUpEvent();
    // A click selects; it unselects only where nothing needs to stay selected.
    if (!_isSelected) {
        setSelected(true);
        dispatchSelectChangedEvent(true);
    } else if (!_group || _group->isAllowedNoSelection()) {
        setSelected(false);
        dispatchSelectChangedEvent(false);
    }
}

// Tells the button's own listeners first and the group last, so during those callbacks the group
// can still name the previous selection.
void RadioButton::dispatchSelectChangedEvent(bool selected) {
    retain();
    const EventType type = selected ? EventType::SELECTED : EventType::UNSELECTED;
    if (_radioButtonEventCallback) _radioButtonEventCallback(this, type);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
    // The clicked button already shows as selected; the group has to switch off the old one and
    // announce the change.
    if (selected && _group) _group->onChangedRadioButtonSelect(this);
    if (!selected && _group && _group->_selectedRadioButton == this) _group->_selectedRadioButton = nullptr;
    release();
}

void RadioButton::copySpecialProperties(Widget* widget) {
    AbstractCheckButton::copySpecialProperties(widget);
    if (auto* b = dynamic_cast<RadioButton*>(widget)) {
        _radioButtonEventCallback = b->_radioButtonEventCallback;
        _ccEventCallback = b->_ccEventCallback;
    }
}

// ---- group ---------------------------------------------------------------------------------

RadioButtonGroup* RadioButtonGroup::create() {
    return makeButton<RadioButtonGroup>([](RadioButtonGroup* g) { return g->init(); });
}

// Buttons can outlive the group, so their back pointers are cleared; otherwise a later click would
// call into a destroyed group.
RadioButtonGroup::~RadioButtonGroup() {
    for (RadioButton* b : _radioButtons) b->_group = nullptr;
    _selectedRadioButton = nullptr;
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    // addRadioButton refuses null, so a null selection is not found in the list.
    return static_cast<int>(_radioButtons.getIndex(_selectedRadioButton));
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _radioButtons.size()) {
        log("RadioButtonGroup::getRadioButtonByIndex: no button at %d of %zu", index, _radioButtons.size());
        return nullptr;
    }
    return _radioButtons.at(static_cast<size_t>(index));
}

// Moves the button here, leaving an earlier group first. Where a selection is required, a first
// button A becomes selected with a group event for index 0; a second button B that arrives
// selected is switched off without one.
void RadioButtonGroup::addRadioButton(RadioButton* radioButton) {
    if (!radioButton) {
        log("RadioButtonGroup::addRadioButton: no button");
        return;
    }
    // A second add would otherwise list and count the button twice.
    if (radioButton->_group == this) return;
    if (radioButton->_group) radioButton->_group->removeRadioButton(radioButton);
    radioButton->_group = this;
    // Must come before the selection below, because select refuses a button that is not in the
    // list.
    _radioButtons.pushBack(radioButton);
    // Where no selection is needed, a button that arrives selected is switched off too, even if
    // the group has none yet.
    if (!_allowedNoSelection && !_selectedRadioButton)
        setSelectedButton(radioButton);
    else if (radioButton->isSelected() && radioButton != _selectedRadioButton)
        radioButton->setSelected(false);
}

// If the selected button leaves and one is required, the first remaining button takes over: from
// A, B, C with B selected, removing B selects A and reports index 0.
void RadioButtonGroup::removeRadioButton(RadioButton* radioButton) {
    if (!radioButton) {
        log("RadioButtonGroup::removeRadioButton: no button");
        return;
    }
    const ssize_t index = _radioButtons.getIndex(radioButton);
    if (index < 0) return;
    // The list may hold the last reference; this one keeps the button usable until the end of the
    // method.
    radioButton->retain();
    radioButton->_group = nullptr;
    _radioButtons.erase(static_cast<size_t>(index));
    if (radioButton == _selectedRadioButton) {
        // Cleared before a replacement is chosen, so select does not try to switch off the button
        // that has left.
        _selectedRadioButton = nullptr;
        radioButton->setSelected(false);
        // The literal 0 is an exact match for the int overload, so it means an index and not a
        // null button.
        if (!_allowedNoSelection && !_radioButtons.empty()) setSelectedButton(0);
    }
    radioButton->release();
}

// Picks no replacement along the way, unlike repeated calls of removeRadioButton, and sends no
// event. The group ends without a selection, even where one is required, until a button is added.
void RadioButtonGroup::removeAllRadioButtons() {
    while (!_radioButtons.empty()) {
        RadioButton* b = _radioButtons.at(_radioButtons.size() - 1);
        b->retain();
        b->_group = nullptr;
        _radioButtons.popBack();
        if (b == _selectedRadioButton) b->setSelected(false);
        b->release();
    }
    _selectedRadioButton = nullptr;
}

void RadioButtonGroup::setSelectedButton(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _radioButtons.size()) {
        log("RadioButtonGroup::setSelectedButton: no button at %d of %zu", index, _radioButtons.size());
        return;
    }
    select(_radioButtons.at(static_cast<size_t>(index)), true);
}

void RadioButtonGroup::setSelectedButton(RadioButton* radioButton) { select(radioButton, true); }

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _radioButtons.size()) {
        log("RadioButtonGroup::setSelectedButtonWithoutEvent: no button at %d of %zu", index, _radioButtons.size());
        return;
    }
    select(_radioButtons.at(static_cast<size_t>(index)), false);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* radioButton) { select(radioButton, false); }

// Common path for choosing from code. It switches buttons with setSelected, so their own listeners
// stay silent, and withEvent decides whether the group's listener is told. Choosing the current
// selection again fires nothing.
void RadioButtonGroup::select(RadioButton* radioButton, bool withEvent) {
    if (radioButton && _radioButtons.getIndex(radioButton) < 0) {
        log("RadioButtonGroup: the button is not in this group");
        return;
    }
    if (!radioButton && !_allowedNoSelection) {
        log("RadioButtonGroup: a selection is required, none refused");
        return;
    }
    if (radioButton == _selectedRadioButton) return;
    if (_selectedRadioButton) _selectedRadioButton->setSelected(false);
    _selectedRadioButton = radioButton;
    if (radioButton) radioButton->setSelected(true);
    // Both buttons and the record are up to date by now, so the listener can read the new state
    // from the group; a null choice arrives with index -1.
    if (withEvent && _radioButtonGroupEventCallback) {
        // The listener may let go of the group, so the group holds itself through the call.
        retain();
        _radioButtonGroupEventCallback(radioButton, getSelectedButtonIndex(), EventType::SELECT_CHANGED);
        release();
    }
}

// Counterpart of select for a click: the button has already selected itself and told its
// listeners. With A selected and B clicked, A is switched off silently and the group's listener
// gets B with its index.
void RadioButtonGroup::onChangedRadioButtonSelect(RadioButton* radioButton) {
    if (_selectedRadioButton == radioButton) return;
    if (_selectedRadioButton) _selectedRadioButton->setSelected(false);
    _selectedRadioButton = radioButton;
    if (_radioButtonGroupEventCallback) {
        retain();
        _radioButtonGroupEventCallback(radioButton, getSelectedButtonIndex(), EventType::SELECT_CHANGED);
        release();
    }
}

}  // namespace ui
}  // namespace engine
