/*
 * Splits the work between a control, which takes touches and keeps the on/off state, and a strip
 * node, whose parts are all placed from one number, the slider position. A drag writes that number
 * directly, while setOn either jumps to an end or runs a tween that writes it through
 * updateTweenAction. The setter clamps the number and lays the parts out again, and visit clips
 * the strip to the mask's size. Once init has set the first state, only setOn changes it, and it
 * then sends VALUE_CHANGED.
 */
#include "extension/ControlSwitch.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "extension/ScissorStack.h"

namespace engine {
namespace extension {

// ---- the strip ----

ControlSwitchSprite::ControlSwitchSprite() = default;

ControlSwitchSprite::~ControlSwitchSprite() {
    for (Node* n : {static_cast<Node*>(_maskSprite), static_cast<Node*>(_onSprite), static_cast<Node*>(_offSprite),
                    static_cast<Node*>(_thumbSprite), static_cast<Node*>(_onLabel), static_cast<Node*>(_offLabel)})
        if (n) n->release();
}

bool ControlSwitchSprite::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite,
                                             Sprite* thumbSprite, Label* onLabel, Label* offLabel) {
    // Refused before anything is retained, so a failed call leaves the members as they were.
    if (!maskSprite || !onSprite || !offSprite || !thumbSprite) return false;
    Sprite** sprites[] = {&_maskSprite, &_onSprite, &_offSprite, &_thumbSprite};
    Sprite* given[] = {maskSprite, onSprite, offSprite, thumbSprite};
    for (int i = 0; i < 4; ++i) {
        // Retained before the sprites are taken from a former parent below, which may hold the
        // last reference to them.
        given[i]->retain();
        *sprites[i] = given[i];
    }
    if (onLabel) onLabel->retain();
    if (offLabel) offLabel->retain();
    _onLabel = onLabel;
    _offLabel = offLabel;
    // The mask sprite is not in this list: it is measured for the window but never becomes a
    // child.
    for (Node* n : {static_cast<Node*>(_onSprite), static_cast<Node*>(_offSprite), static_cast<Node*>(_onLabel),
                    static_cast<Node*>(_offLabel), static_cast<Node*>(_thumbSprite)}) {
        if (!n) continue;
        if (n->getParent()) n->removeFromParentAndCleanup(false);
        addChild(n);
    }
    setContentSize(_maskSprite->getContentSize());
    _onPosition = 0.0f;
    // At the off end the thumb's middle stays half a thumb inside the left edge. With an on side
    // 100 wide and a thumb 40 wide this is -100 + 20 = -80, and needsLayout puts the thumb at 100
    // - 80 = 20.
    _offPosition = -_onSprite->getContentSize().width + _thumbSprite->getContentSize().width / 2;
    _sliderXPosition = _onPosition;
    needsLayout();
    return true;
}

void ControlSwitchSprite::setSliderXPosition(float x) {
    // Without this check a NaN would come out of the min as the on position, and the strip would
    // jump there.
    if (std::isnan(x)) return;
    _sliderXPosition = std::max(_offPosition, std::min(_onPosition, x));
    needsLayout();
}

// Places every part from the slider position. With both sides 100 wide, a thumb of 40 and the
// slider at -80, the on side's middle is at -30, the thumb's at 20 and the off side's at 70.
void ControlSwitchSprite::needsLayout() {
    if (!_onSprite || !_offSprite || !_thumbSprite) return;
    const Size on = _onSprite->getContentSize(), off = _offSprite->getContentSize();
    const float height = getContentSize().height;
    _onSprite->setPosition(Vec2(on.width / 2 + _sliderXPosition, height / 2));
    _offSprite->setPosition(Vec2(on.width + off.width / 2 + _sliderXPosition, height / 2));
    _thumbSprite->setPosition(Vec2(on.width + _sliderXPosition, height / 2));
    // The thumb covers half its width of each side, so a quarter of its width moves a label to the
    // middle of what stays uncovered: 50 - 10 = 40 on an on side 100 wide, of which 0 to 80 is
    // free.
    const float quarterThumb = _thumbSprite->getContentSize().width / 4;
    if (_onLabel) _onLabel->setPosition(Vec2(_onSprite->getPosition().x - quarterThumb, height / 2));
    if (_offLabel) _offLabel->setPosition(Vec2(_offSprite->getPosition().x + quarterThumb, height / 2));
}

// The key must match the one setOn gives its tween; other keys are ignored.
void ControlSwitchSprite::updateTweenAction(float value, const std::string& key) {
    if (key == "sliderXPosition") setSliderXPosition(value);
}

void ControlSwitchSprite::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // Only the mask's rectangle of the strip shows.
    const Vec2 a = convertToWorldSpace(Vec2::ZERO),
               b = convertToWorldSpace(Vec2(_contentSize.width, _contentSize.height));
    // The min and fabs keep the size positive when a negative scale swaps the two corners.
    const Rect window(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    if (renderer) ScissorStack::queuePush(renderer, window, _globalZOrder);
    Node::visit(renderer, parentTransform, parentFlags);
    // Uses the same condition and z order as the push, so that the two stay paired.
    if (renderer) ScissorStack::queuePop(renderer, _globalZOrder);
}

// ---- the switch ----

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite) {
    ENGINE_CREATE_WITH(ControlSwitch, initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite))
}

ControlSwitch* ControlSwitch::create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                     Label* onLabel, Label* offLabel) {
    ENGINE_CREATE_WITH(ControlSwitch,
                       initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel))
}

ControlSwitch::ControlSwitch() = default;

ControlSwitch::~ControlSwitch() {
    if (!_switchSprite) return;
    // A slide still running holds the strip (and the strip its action manager): stop it, or the
    // strip outlives the switch.
    _switchSprite->stopAllActions();
    _switchSprite->release();
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite) {
    return initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

bool ControlSwitch::initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                       Label* onLabel, Label* offLabel) {
    if (!maskSprite || !onSprite || !offSprite || !thumbSprite) {
        log("ControlSwitch: a switch needs a mask, an on, an off and a thumb sprite");
        return false;
    }
    if (!Control::init()) return false;
    // The new strip is built completely before an old one is dropped, so a failure here leaves the
    // old strip in place.
    auto* strip = new ControlSwitchSprite();
    if (!strip->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel)) {
        strip->release();
        return false;
    }
    if (_switchSprite) {
        removeChild(_switchSprite, true);
        _switchSprite->release();
    }
    _switchSprite = strip;  // the creation reference
    // Matches the strip, which starts at its on position; no event is sent for this first state.
    _on = true;
    _switchSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    Layer::setContentSize(_switchSprite->getContentSize());
    _switchSprite->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(_switchSprite);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ControlSwitch::setOn(bool isOn) { setOn(isOn, false); }

// The state changes at once, so listeners already read the new isOn while the strip is still
// sliding. The event is sent even when the state was the same before.
void ControlSwitch::setOn(bool isOn, bool animated) {
    _on = isOn;
    if (_switchSprite) {
        // A slide still running would go on writing the slider position against the new target.
        _switchSprite->stopActionByTag(ControlSwitchSprite::kSlideActionTag);
        const float target = _on ? _switchSprite->getOnPosition() : _switchSprite->getOffPosition();
        if (animated) {
            // Starts from the present position, so after a drag the strip slides on from where it
            // was let go.
            Action* slide =
                ActionTween::create(kSlideDuration, "sliderXPosition", _switchSprite->getSliderXPosition(), target);
            slide->setTag(ControlSwitchSprite::kSlideActionTag);
            _switchSprite->runAction(slide);
        } else {
            _switchSprite->setSliderXPosition(target);
        }
    }
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSwitch::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_switchSprite) _switchSprite->setOpacity(enabled ? 255 : 128);
}

Vec2 ControlSwitch::locationFromTouch(Touch* touch) {
    if (!touch) {
        log("ControlSwitch::locationFromTouch: the touch is null");
        return Vec2::ZERO;
    }
    return convertToNodeSpace(touch->getLocation());
}

bool ControlSwitch::onTouchBegan(Touch* touch, Event*) {
    if (!_switchSprite || !isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    _moved = false;
    const Vec2 location = locationFromTouch(touch);
    // Keeps the distance between finger and slider, so the strip does not jump under the finger. A
    // touch at 70 with the slider at 0 stores 70; moving to 40 then gives 40 - 70 = -30.
    _initialTouchXPosition = location.x - _switchSprite->getSliderXPosition();
    if (_switchSprite->getThumbSprite()) _switchSprite->getThumbSprite()->setColor(Color3B::GRAY);
    _switchSprite->needsLayout();
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event*) {
    if (!_switchSprite) return;
    const Vec2 location = locationFromTouch(touch);
    // One move event, however short, turns the touch from a tap into a drag.
    _moved = true;
    _switchSprite->setSliderXPosition(location.x - _initialTouchXPosition);
}

void ControlSwitch::onTouchEnded(Touch* touch, Event*) {
    if (!_switchSprite) return;
    // setOn sends an event, and its handler may drop the last reference to the switch.
    RefHold hold(this);
    const Vec2 location = locationFromTouch(touch);
    if (_switchSprite->getThumbSprite()) _switchSprite->getThumbSprite()->setColor(Color3B::WHITE);
    // After a drag the finger's place decides, not the strip's: on a switch 100 wide, 49 means off
    // and 50 means on. A tap flips the state instead.
    if (hasMoved())
        setOn(!(location.x < getContentSize().width / 2), true);
    else
        setOn(!_on, true);
}

// Ends like a lifted touch, so the thumb does not stay grey nor the strip halfway.
void ControlSwitch::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

}  // namespace extension
}  // namespace engine
