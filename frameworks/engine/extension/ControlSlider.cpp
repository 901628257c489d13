/*
 * Maps a value to a thumb position and a touch back to a value. A touch is converted by
 * locationFromTouch, turned into a value by valueForLocation and passed to setValue, which clamps
 * it, lets needsLayout place the thumb and crop the progress sprite, and then sends VALUE_CHANGED.
 * The selected state spans a drag: sliderBegan sets it and sliderEnded clears it. Sprites are held
 * through replaceSprite, which keeps one reference for each filled slot, and the destructor gives
 * these back.
 */
#include "extension/ControlSlider.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace extension {

ControlSlider* ControlSlider::create(const std::string& bgFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(bgFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

ControlSlider* ControlSlider::create(const std::string& bgFile, const std::string& progressFile,
                                     const std::string& thumbFile, const std::string& selectedThumbSpriteFile) {
    // A null from the last file is accepted and gives a slider without a selected thumb; a null
    // from one of the first three makes initWithSprites fail.
    return create(Sprite::create(bgFile), Sprite::create(progressFile), Sprite::create(thumbFile),
                  Sprite::create(selectedThumbSpriteFile));
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    ENGINE_CREATE_WITH(ControlSlider, initWithSprites(backgroundSprite, progressSprite, thumbSprite))
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                     Sprite* selectedThumbSprite) {
    ENGINE_CREATE_WITH(ControlSlider,
                       initWithSprites(backgroundSprite, progressSprite, thumbSprite, selectedThumbSprite))
}

ControlSlider::ControlSlider() = default;

ControlSlider::~ControlSlider() {
    for (Sprite* s : {_thumbSprite, _selectedThumbSprite, _progressSprite, _backgroundSprite})
        if (s) s->release();
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    return initWithSprites(backgroundSprite, progressSprite, thumbSprite, nullptr);
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                    Sprite* selectedThumbSprite) {
    // Checked before anything is changed, because the code below uses these three sprites without
    // further checks.
    if (!backgroundSprite || !progressSprite || !thumbSprite) {
        log("ControlSlider: a slider needs a background, a progress and a thumb sprite");
        return false;
    }
    if (!Control::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    replaceSprite(&_backgroundSprite, backgroundSprite, 0);
    replaceSprite(&_progressSprite, progressSprite, 1);
    replaceSprite(&_thumbSprite, thumbSprite, 2);
    replaceSprite(&_selectedThumbSprite, selectedThumbSprite, 2);
    // Must be read before setValue at the end, as needsLayout crops the sprite's own texture
    // rectangle and the full width would be lost.
    _progressRect = _progressSprite->getTextureRect();
    const Rect bg = _backgroundSprite->getBoundingBox();
    // The height fits the taller of track and thumb, but the width is the track's alone;
    // isTouchInside adds the room for the thumb.
    Layer::setContentSize(Size(bg.size.width, std::max(bg.size.height, _thumbSprite->getContentSize().height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    const float midY = getContentSize().height / 2;
    _backgroundSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    _backgroundSprite->setPosition(Vec2(bg.size.width / 2, midY));
    // Anchored at its left edge, so cropping the width shortens the bar from the right.
    _progressSprite->setAnchorPoint(Vec2(0.0f, 0.5f));
    _progressSprite->setPosition(Vec2(0.0f, midY));
    _thumbSprite->setPosition(Vec2(0.0f, midY));
    if (_selectedThumbSprite) {
        _selectedThumbSprite->setPosition(Vec2(0.0f, midY));
        _selectedThumbSprite->setVisible(false);
    }
    // The limits come before setValue, which clamps against them.
    _minimumValue = _minimumAllowedValue = 0.0f;
    _maximumValue = _maximumAllowedValue = 1.0f;
    setValue(_minimumValue);
    return true;
}

// Swaps the sprite in a slot and keeps the reference count balanced. The new sprite is retained
// first, so that taking it from its old parent can't destroy it. A null empties the slot, and the
// same sprite again changes nothing.
void ControlSlider::replaceSprite(Sprite** slot, Sprite* sprite, int z) {
    if (*slot == sprite) return;
    if (sprite) sprite->retain();
    if (*slot) {
        // The old sprite may have been moved to another parent meanwhile, and then it is left
        // there.
        if ((*slot)->getParent() == this) removeChild(*slot, true);
        (*slot)->release();
    }
    *slot = sprite;
    if (sprite) {
        // A node has one parent at a time, so it is detached before it is added here.
        if (sprite->getParent()) sprite->removeFromParentAndCleanup(false);
        addChild(sprite, z);
    }
}

void ControlSlider::setThumbSprite(Sprite* sprite) {
    if (!sprite) {
        log("ControlSlider::setThumbSprite: the sprite is null");
        return;
    }
    replaceSprite(&_thumbSprite, sprite, 2);
    needsLayout();
}

// Null is allowed here, unlike for the other sprites: it removes the selected thumb, and
// sliderBegan then greys the normal thumb instead.
void ControlSlider::setSelectedThumbSprite(Sprite* sprite) {
    replaceSprite(&_selectedThumbSprite, sprite, 2);
    needsLayout();
}

void ControlSlider::setProgressSprite(Sprite* sprite) {
    if (!sprite) {
        log("ControlSlider::setProgressSprite: the sprite is null");
        return;
    }
    replaceSprite(&_progressSprite, sprite, 1);
    _progressSprite->setAnchorPoint(Vec2(0.0f, 0.5f));
    _progressRect = _progressSprite->getTextureRect();
    needsLayout();
}

void ControlSlider::setBackgroundSprite(Sprite* sprite) {
    if (!sprite) {
        log("ControlSlider::setBackgroundSprite: the sprite is null");
        return;
    }
    replaceSprite(&_backgroundSprite, sprite, 0);
    needsLayout();
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

void ControlSlider::setValue(float value) {
    // Refused first, since comparisons with NaN are false and the clamp below could not be relied
    // on.
    if (std::isnan(value)) {
        log("ControlSlider::setValue: NaN is no value");
        return;
    }
    // Clamps to the whole range, not to the allowed part: with a range of 0 to 1 and an allowed
    // maximum of 0.5, setValue(0.8) gives 0.8, while a touch at the same place gives 0.5.
    value = std::max(_minimumValue, std::min(_maximumValue, value));
    _value = value;
    needsLayout();
    // Sent even when the value is unchanged, and after the layout, so a handler sees the thumb in
    // its new place.
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

// Also resets the allowed minimum. A minimum at or above the maximum pushes the maximum up to keep
// a positive range: from 0 to 1, a minimum of 5 gives 5 to 6, and a value of 0 becomes 5.
void ControlSlider::setMinimumValue(float minimumValue) {
    if (std::isnan(minimumValue)) {
        log("ControlSlider::setMinimumValue: NaN is no value");
        return;
    }
    _minimumValue = minimumValue;
    _minimumAllowedValue = minimumValue;
    if (_minimumValue >= _maximumValue) {
        _maximumValue = _minimumValue + 1.0f;
        _maximumAllowedValue = _maximumValue;
    }
    setValue(_value);
}

// Mirrors setMinimumValue: from 0 to 1, a maximum of -2 moves the minimum to -3, and a value of 0
// becomes -2.
void ControlSlider::setMaximumValue(float maximumValue) {
    if (std::isnan(maximumValue)) {
        log("ControlSlider::setMaximumValue: NaN is no value");
        return;
    }
    _maximumValue = maximumValue;
    _maximumAllowedValue = maximumValue;
    if (_maximumValue <= _minimumValue) {
        _minimumValue = _maximumValue - 1.0f;
        _minimumAllowedValue = _minimumValue;
    }
    setValue(_value);
}

// Narrows what touches can reach; the current value is not changed and no event is sent.
void ControlSlider::setMinimumAllowedValue(float value) {
    if (std::isnan(value)) return;
    _minimumAllowedValue = std::max(_minimumValue, std::min(_maximumValue, value));
}

void ControlSlider::setMaximumAllowedValue(float value) {
    if (std::isnan(value)) return;
    _maximumAllowedValue = std::max(_minimumValue, std::min(_maximumValue, value));
}

// Derives the picture from the value. With a range of 0 to 10, a value of 2.5 and a track 200
// wide, the thumb goes to x = 50 and the progress sprite shows its first 50 units. The thumb's y
// is left as it was.
void ControlSlider::needsLayout() {
    if (!_thumbSprite || !_backgroundSprite || !_progressSprite) return;
    const float range = _maximumValue - _minimumValue;
    const float percent = range > 0 ? (_value - _minimumValue) / range : 0.0f;
    const float width = _backgroundSprite->getContentSize().width;
    Vec2 pos = _thumbSprite->getPosition();
    pos.x = percent * width;
    _thumbSprite->setPosition(pos);
    if (_selectedThumbSprite) _selectedThumbSprite->setPosition(pos);
    // The progress shows the track up to the thumb.
    Rect rect = _progressRect;
    // Cut from the full rectangle rather than the current one, so the bar can grow again; it is
    // never wider than its own texture rectangle.
    rect.size.width = std::max(0.0f, std::min(pos.x, _progressRect.size.width));
    _progressSprite->setTextureRect(rect, _progressSprite->isTextureRectRotated(), rect.size);
}

// The reverse of needsLayout: x = 50 on a track 200 wide is 2.5 in a range of 0 to 10. If the
// allowed part starts at 3, the result is 3, and the thumb stops there because it is placed from
// the value.
float ControlSlider::valueForLocation(Vec2 location) const {
    const float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : 0.0f;
    const float percent = width > 0 ? location.x / width : 0.0f;
    const float value = _minimumValue + percent * (_maximumValue - _minimumValue);
    return std::max(_minimumAllowedValue, std::min(_maximumAllowedValue, value));
}

Vec2 ControlSlider::locationFromTouch(Touch* touch) {
    if (!touch) {
        log("ControlSlider::locationFromTouch: the touch is null");
        return Vec2::ZERO;
    }
    Vec2 location = convertToNodeSpace(touch->getLocation());
    const float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : 0.0f;
    location.x = std::max(0.0f, std::min(width, location.x));
    return location;
}

bool ControlSlider::isTouchInside(Touch* touch) {
    if (!touch) return false;
    // The bounding box is in the parent's space, so the touch is converted to that space and not
    // to the slider's.
    const Vec2 location = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    Rect box = getBoundingBox();
    if (_thumbSprite) {
        const float thumb = _thumbSprite->getContentSize().width;
        // Half a thumb is added on each side, so a thumb centred on an end of the track can be
        // caught: 0 to 200 with a thumb 40 wide becomes -20 to 220.
        box.size.width += thumb;
        box.origin.x -= thumb / 2;
    }
    return box.containsPoint(location);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    // VALUE_CHANGED handlers run during this call and may drop the last reference to the slider,
    // so one is held until it returns.
    RefHold hold(this);
    sliderBegan(locationFromTouch(touch));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event*) {
    RefHold hold(this);
    sliderMoved(locationFromTouch(touch));
}

void ControlSlider::onTouchEnded(Touch*, Event*) {
    RefHold hold(this);
    // The location is unused by sliderEnded, which reads the thumb's position instead.
    sliderEnded(Vec2::ZERO);
}

void ControlSlider::sliderBegan(Vec2 location) {
    setSelected(true);
    if (_selectedThumbSprite) {
        _selectedThumbSprite->setVisible(true);
        _thumbSprite->setVisible(false);
    } else if (_thumbSprite) {
        _thumbSprite->setColor(Color3B::GRAY);
    }
    setValue(valueForLocation(location));
}

void ControlSlider::sliderMoved(Vec2 location) { setValue(valueForLocation(location)); }

void ControlSlider::sliderEnded(Vec2) {
    // Done while still selected, so handlers of this last event can tell it belongs to the drag.
    // The value is read back from where the thumb stands.
    if (isSelected() && _thumbSprite) setValue(valueForLocation(_thumbSprite->getPosition()));
    if (_thumbSprite) {
        _thumbSprite->setColor(Color3B::WHITE);
        _thumbSprite->setVisible(true);
    }
    if (_selectedThumbSprite) _selectedThumbSprite->setVisible(false);
    setSelected(false);
}

}  // namespace extension
}  // namespace engine
