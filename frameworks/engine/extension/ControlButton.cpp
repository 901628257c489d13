/*
 * Builds a push button from a title node and a nine-slice background, each of which can differ per
 * control state. Settings go into maps keyed by state, and a state without an entry falls back on
 * NORMAL's. needsLayout is where they take effect: it picks the current state's title, colour,
 * label and background, sizes the background and the button, and shows that pair. Touches drive
 * the highlighted flag, which changes the state and so the layout, starts the zoom and tells the
 * drag events apart. Layout is held back until _parentInited is set, since the base init already
 * calls the virtual setters.
 */
#include "extension/ControlButton.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "ui/Scale9Sprite.h"

namespace engine {
namespace extension {

namespace {
constexpr const char* kDefaultFont = "Arial";
}

ControlButton* ControlButton::create() { ENGINE_CREATE_WITH(ControlButton, init()) }

ControlButton* ControlButton::create(ui::Scale9Sprite* sprite) {
    ENGINE_CREATE_WITH(ControlButton, initWithBackgroundSprite(sprite))
}

ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* backgroundSprite) {
    ENGINE_CREATE_WITH(ControlButton, initWithLabelAndBackgroundSprite(label, backgroundSprite, true))
}

ControlButton* ControlButton::create(Node* label, ui::Scale9Sprite* backgroundSprite, bool adjustBackGroundSize) {
    ENGINE_CREATE_WITH(ControlButton, initWithLabelAndBackgroundSprite(label, backgroundSprite, adjustBackGroundSize))
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    ENGINE_CREATE_WITH(ControlButton, initWithTitleAndFontNameAndFontSize(title, fontName, fontSize))
}

ControlButton::ControlButton() = default;

// The tables and the two current pointers each hold references of their own: a label entered for
// two states and also the current one is released three times here.
ControlButton::~ControlButton() {
    if (_titleLabel) _titleLabel->release();
    if (_backgroundSprite) _backgroundSprite->release();
    for (auto& e : _titleLabelDispatchTable) e.second->release();
    for (auto& e : _backgroundSpriteDispatchTable) e.second->release();
}

bool ControlButton::init() {
    Label* label = Label::createWithSystemFont("", kDefaultFont, 12);
    return initWithLabelAndBackgroundSprite(label, ui::Scale9Sprite::create(), true);
}

bool ControlButton::initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite,
                                                     bool adjustBackGroundSize) {
    if (!label) {
        log("ControlButton: a button needs a label");
        return false;
    }
    // Without a background the button draws none (an empty nine-slice sprite).
    if (!backgroundSprite) backgroundSprite = ui::Scale9Sprite::create();
    if (!backgroundSprite) return false;
    if (!Control::init()) return false;
    // Set only after Control::init, whose setters call needsLayout before there is anything to lay
    // out.
    _parentInited = true;
    _isPushed = false;
    setPreferredSize(Size::ZERO);
    // Must follow setPreferredSize: a zero size there switches fitting on, and this call puts the
    // caller's choice in its place.
    setAdjustBackgroundImage(adjustBackGroundSize);
    _zoomOnTouchDown = true;
    _scaleRatio = 1.1f;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTitleLabel(label);
    setBackgroundSprite(backgroundSprite);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setOpacityModifyRGB(true);
    Label* text = dynamic_cast<Label*>(label);
    // The label's own text and colour become the NORMAL entries before the label itself is
    // entered, because needsLayout writes the table's title and colour over the label's. A node
    // that is no Label gets an empty title.
    setTitleForState(text ? text->getString() : std::string(), State::NORMAL);
    setTitleColorForState(label->getColor(), State::NORMAL);
    setTitleLabelForState(label, State::NORMAL);
    setBackgroundSpriteForState(backgroundSprite, State::NORMAL);
    setLabelAnchorPoint(Vec2(0.5f, 0.5f));
    needsLayout();
    return true;
}

// With fitting off and no preferred size, the background takes the title's size without margins
// until setPreferredSize gives another.
bool ControlButton::initWithBackgroundSprite(ui::Scale9Sprite* sprite) {
    Label* label = Label::createWithSystemFont("", kDefaultFont, 30);
    return initWithLabelAndBackgroundSprite(label, sprite, false);
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    Label* label = Label::createWithSystemFont(title, fontName, fontSize);
    if (!label) {
        log("ControlButton: no title label of size %g", static_cast<double>(fontSize));
        return false;
    }
    return initWithLabelAndBackgroundSprite(label, ui::Scale9Sprite::create(), true);
}

// Guards the setters, so the tables hold known states alone. The getters do not call it: an
// unknown state finds no entry and gets NORMAL's.
bool ControlButton::checkState(State state, const char* what) {
    if (isKnownControlState(static_cast<int>(state))) return true;
    log("ControlButton::%s: %d is no control state", what, static_cast<int>(state));
    return false;
}

// ---- per-state settings ----

std::string ControlButton::getTitleForState(State state) {
    // An empty title stored for the state counts as an entry and does not fall back. With only
    // NORMAL set to "Play", SELECTED gives "Play" too.
    auto it = _titleDispatchTable.find(static_cast<int>(state));
    if (it != _titleDispatchTable.end()) return it->second;
    it = _titleDispatchTable.find(static_cast<int>(State::NORMAL));
    return it != _titleDispatchTable.end() ? it->second : std::string();
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    if (!checkState(state, "setTitleForState")) return;
    _titleDispatchTable[static_cast<int>(state)] = title;
    if (getState() == state) needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    auto it = _titleColorDispatchTable.find(static_cast<int>(state));
    if (it != _titleColorDispatchTable.end()) return it->second;
    it = _titleColorDispatchTable.find(static_cast<int>(State::NORMAL));
    return it != _titleColorDispatchTable.end() ? it->second : Color3B::WHITE;
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    if (!checkState(state, "setTitleColorForState")) return;
    _titleColorDispatchTable[static_cast<int>(state)] = color;
    if (getState() == state) needsLayout();
}

Node* ControlButton::getTitleLabelForState(State state) {
    auto it = _titleLabelDispatchTable.find(static_cast<int>(state));
    if (it != _titleLabelDispatchTable.end()) return it->second;
    it = _titleLabelDispatchTable.find(static_cast<int>(State::NORMAL));
    return it != _titleLabelDispatchTable.end() ? it->second : nullptr;
}

// Enters the node for a state, with one reference per table entry. The node must not be null; both
// callers check that. Retaining it first matters when a node replaces itself, as the release of
// the previous entry could otherwise drop the last reference.
template <typename T>
void ControlButton::replaceStateNode(std::map<int, T*>& table, int state, T* node, int z) {
    node->retain();
    auto it = table.find(state);
    if (it != table.end()) {
        T* previous = it->second;
        table.erase(it);
        // One node may serve several states. If label A stands for NORMAL and SELECTED and B
        // replaces it for SELECTED, A is found again under NORMAL and stays a child; only the
        // replaced entry's reference goes.
        bool stillShown = previous == node;
        for (auto& e : table) stillShown = stillShown || e.second == previous;
        if (!stillShown && previous->getParent() == this) removeChild(previous, true);
        previous->release();
    }
    table[state] = node;
    node->setVisible(false);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (node->getParent() != this) {
        // Taken out of another parent without cleanup, so its running actions are kept; the
        // table's reference keeps the node alive meanwhile.
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        addChild(node, z);
    }
}

void ControlButton::setTitleLabelForState(Node* label, State state) {
    if (!checkState(state, "setTitleLabelForState")) return;
    if (!label) {
        log("ControlButton::setTitleLabelForState: the label is null");
        return;
    }
    replaceStateNode(_titleLabelDispatchTable, static_cast<int>(state), label, 1);
    if (getState() == state) needsLayout();
}

// Replaces the state's label by a new one of size 12, so a size set before is lost: set the font
// first, then the size. The blank stands in for an empty title only until needsLayout writes the
// table's text.
void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    if (!checkState(state, "setTitleTTFForState")) return;
    std::string title = getTitleForState(state);
    if (title.empty()) title = " ";
    if (Label* label = Label::createWithSystemFont(title, fontName, 12)) setTitleLabelForState(label, state);
}

std::string ControlButton::getTitleTTFForState(State state) {
    Label* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontName() : std::string();
}

// A state without a label of its own resizes NORMAL's, and with it the other states that fall back
// on that label. A title node that is no Label is left alone.
void ControlButton::setTitleTTFSizeForState(float size, State state) {
    if (!checkState(state, "setTitleTTFSizeForState")) return;
    if (Label* label = dynamic_cast<Label*>(getTitleLabelForState(state))) {
        label->setSystemFontSize(size);
        if (getState() == state) needsLayout();
    }
}

float ControlButton::getTitleTTFSizeForState(State state) {
    Label* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getSystemFontSize() : 0.0f;
}

void ControlButton::setTitleBMFontForState(const std::string& fntFile, State state) {
    if (!checkState(state, "setTitleBMFontForState")) return;
    std::string title = getTitleForState(state);
    if (title.empty()) title = " ";
    Label* label = Label::createWithBMFont(fntFile, title);
    if (!label) {
        log("ControlButton::setTitleBMFontForState: cannot read the font %s", fntFile.c_str());
        return;
    }
    setTitleLabelForState(label, state);
}

std::string ControlButton::getTitleBMFontForState(State state) {
    Label* label = dynamic_cast<Label*>(getTitleLabelForState(state));
    return label ? label->getBMFontFilePath() : std::string();
}

ui::Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) {
    auto it = _backgroundSpriteDispatchTable.find(static_cast<int>(state));
    if (it != _backgroundSpriteDispatchTable.end()) return it->second;
    it = _backgroundSpriteDispatchTable.find(static_cast<int>(State::NORMAL));
    return it != _backgroundSpriteDispatchTable.end() ? it->second : nullptr;
}

void ControlButton::setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state) {
    if (!checkState(state, "setBackgroundSpriteForState")) return;
    if (!sprite) {
        log("ControlButton::setBackgroundSpriteForState: the sprite is null");
        return;
    }
    replaceStateNode(_backgroundSpriteDispatchTable, static_cast<int>(state), sprite, 0);
    // A size set earlier has to reach sprites that come later; setPreferredSize only covers those
    // already in the table.
    if (_preferredSize.width != 0 || _preferredSize.height != 0) sprite->setPreferredSize(_preferredSize);
    if (getState() == state) needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state) {
    if (!checkState(state, "setBackgroundSpriteFrameForState")) return;
    if (ui::Scale9Sprite* sprite = ui::Scale9Sprite::createWithSpriteFrame(spriteFrame))
        setBackgroundSpriteForState(sprite, state);
}

void ControlButton::setTitleLabel(Node* label) {
    // Retain before release, because the new label can be the current one, as when needsLayout
    // runs twice in the same state.
    if (label) label->retain();
    if (_titleLabel) _titleLabel->release();
    _titleLabel = label;
}

void ControlButton::setBackgroundSprite(ui::Scale9Sprite* sprite) {
    if (sprite) sprite->retain();
    if (_backgroundSprite) _backgroundSprite->release();
    _backgroundSprite = sprite;
}

// ---- layout ----

void ControlButton::setPreferredSize(const Size& size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) {
        log("ControlButton::setPreferredSize: the size must be finite");
        return;
    }
    // A zero size means none: the background fits the title again. One zero side still turns
    // fitting off, and needsLayout takes that side from the title: (200, 0) with a title 20 high
    // gives 200 x 20.
    if (size.width == 0 && size.height == 0) {
        _doesAdjustBackgroundImage = true;
    } else {
        _doesAdjustBackgroundImage = false;
        for (auto& e : _backgroundSpriteDispatchTable) e.second->setPreferredSize(size);
    }
    _preferredSize = size;
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _doesAdjustBackgroundImage = adjust;
    needsLayout();
}

void ControlButton::setMargins(int marginH, int marginV) {
    _marginH = marginH;
    _marginV = marginV;
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
        log("ControlButton::setLabelAnchorPoint: the anchor must be finite");
        return;
    }
    _labelAnchorPoint = anchor;
    if (_titleLabel) _titleLabel->setAnchorPoint(anchor);
}

void ControlButton::setScaleRatio(float ratio) {
    // Written as a negation so that NaN, which fails the comparison, is refused too. The new ratio
    // is used from the next setHighlighted on.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) {
        log("ControlButton::setScaleRatio: the ratio must be above 0");
        return;
    }
    _scaleRatio = ratio;
}

void ControlButton::needsLayout() {
    if (!_parentInited) return;
    // The pair shown last is hidden before the pointers move on; otherwise the former state's
    // nodes would stay visible beside the new ones.
    if (_titleLabel) _titleLabel->setVisible(false);
    if (_backgroundSprite) _backgroundSprite->setVisible(false);
    setLabelAnchorPoint(_labelAnchorPoint);

    _currentTitle = getTitleForState(_state);
    _currentTitleColor = getTitleColorForState(_state);
    setTitleLabel(getTitleLabelForState(_state));
    // The text goes in before the title is measured, as its box depends on it. An unchanged text
    // is not set again.
    if (Label* label = dynamic_cast<Label*>(_titleLabel)) {
        if (label->getString() != _currentTitle) label->setString(_currentTitle);
    }
    if (_titleLabel) _titleLabel->setColor(_currentTitleColor);
    setBackgroundSprite(getBackgroundSpriteForState(_state));

    Size titleSize;
    if (_titleLabel) titleSize = _titleLabel->getBoundingBox().size;
    if (_backgroundSprite) {
        // Margins count on both sides, and only in this branch: a title of 80 x 20 with margins 10
        // and 5 gives 100 x 30.
        if (_doesAdjustBackgroundImage) {
            _backgroundSprite->setContentSize(
                Size(titleSize.width + _marginH * 2.0f, titleSize.height + _marginV * 2.0f));
        } else {
            Size preferred = _preferredSize;
            if (preferred.width <= 0) preferred.width = titleSize.width;
            if (preferred.height <= 0) preferred.height = titleSize.height;
            _backgroundSprite->setContentSize(preferred);
        }
    }
    // Both boxes are centred on the origin, so their union is the larger width by the larger
    // height: a title of 120 x 20 over a background of 100 x 40 gives 120 x 40, and both nodes are
    // then placed at (60, 20). With neither node the size is zero.
    Rect bounds;
    bool any = false;
    for (Node* n : {_titleLabel, static_cast<Node*>(_backgroundSprite)}) {
        if (!n) continue;
        const Size s = n->getBoundingBox().size;
        const Rect r(-s.width / 2, -s.height / 2, s.width, s.height);
        bounds = any ? bounds.unionWithRect(r) : r;
        any = true;
    }
    Layer::setContentSize(bounds.size);
    const Vec2 center(bounds.size.width / 2, bounds.size.height / 2);
    if (_titleLabel) {
        _titleLabel->setPosition(center);
        _titleLabel->setVisible(true);
    }
    if (_backgroundSprite) {
        _backgroundSprite->setPosition(center);
        _backgroundSprite->setVisible(true);
    }
}

void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    needsLayout();
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    if (!_parentInited) return;
    // A zoom still running is stopped, so that a quick press and release do not leave two of them
    // pulling at the scale.
    stopActionByTag(kZoomActionTag);
    needsLayout();
    if (_zoomOnTouchDown) {
        // ScaleTo goes to an absolute scale, so the button comes to rest at 1 whatever scale it
        // had before. With the ratio 1.1 a pressed button grows by a tenth; a disabled or selected
        // one does not.
        const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? _scaleRatio : 1.0f;
        Action* zoom = ScaleTo::create(kZoomDuration, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

// ---- touches ----

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    // A null touch is declined here too, since isTouchInside gives false for it.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    RefHold hold(this);
    _isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    RefHold hold(this);
    // A button disabled or selected in mid-touch loses its highlight and sends no drag events.
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    // The highlight remembers whether the last move was inside. Pressing, sliding out, moving
    // further out and coming back gives DRAG_EXIT, DRAG_OUTSIDE, DRAG_ENTER.
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside && isHighlighted()) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (!inside && isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
    RefHold hold(this);
    // Cleared before the event goes out, so a target finds the button no longer pushed or
    // highlighted.
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

// Where the touch lies does not matter here: the targets get TOUCH_CANCEL in place of either up
// event.
void ControlButton::onTouchCancelled(Touch*, Event*) {
    RefHold hold(this);
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

}  // namespace extension
}  // namespace engine
