/*
 * Builds a square from three generated layers and a marker, and turns a touch position into
 * saturation and brightness. A touch goes from onTouchBegan or onTouchMoved to
 * checkSliderPosition, which drops points outside the square, then to updateSliderPosition, which
 * moves the marker and stores both fractions before VALUE_CHANGED is sent. Colours set from
 * outside come in through updateWithHSV and updateDraggerWithHSV, which change the picture but
 * neither store values nor send events.
 */
#include "extension/ControlSaturationBrightnessPicker.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace extension {

namespace {
constexpr int S = ControlSaturationBrightnessPicker::kSize;

Sprite* part(const char* key, const std::function<Color4B(int, int)>& pixel) {
    Sprite* s = ControlUtils::generatedSprite(key, S, S, pixel);
    // With the anchor in the corner, the layers cover the same square from the picker's origin.
    if (s) s->setAnchorPoint(Vec2(0, 0));
    return s;
}

// Keeps a reference of its own besides the parent's, released in the destructor. A null sprite
// leaves the slot null, which the other methods check for.
void own(Node* parent, Sprite** slot, Sprite* sprite, int z) {
    if (!sprite) return;
    sprite->retain();
    *slot = sprite;
    parent->addChild(sprite, z);
}
}  // namespace

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, Vec2 pos) {
    ENGINE_CREATE_WITH(ControlSaturationBrightnessPicker, initWithTargetAndPos(target, pos))
}

ControlSaturationBrightnessPicker::ControlSaturationBrightnessPicker() = default;

ControlSaturationBrightnessPicker::~ControlSaturationBrightnessPicker() {
    for (Sprite* s : {_background, _overlay, _shadow, _slider})
        if (s) s->release();
}

bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y)) {
        log("ControlSaturationBrightnessPicker: the position must be finite");
        return false;
    }
    // A filled background slot marks a picker that is already built; building again would
    // overwrite the retained pointers.
    if (_background) return false;  // initialised once
    if (!Control::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0, 0));
    Layer::setContentSize(Size(S, S));
    setPosition(pos);
    _startPos = pos;
    own(this, &_background, part("__engine_extension_sb_background", [](int, int) { return Color4B::WHITE; }), 0);
    // Dividing by S - 1 makes the last column fully clear: x = 0 gives alpha 255 and x = 99 gives
    // 0, where dividing by S would leave 3.
    own(this, &_overlay,
        part("__engine_extension_sb_overlay",
             [](int x, int) { return Color4B(255, 255, 255, static_cast<uint8_t>(255 - x * 255 / (S - 1))); }),
        1);
    // Lies above the overlay, so the dark edge is black at any saturation.
    own(this, &_shadow,
        part("__engine_extension_sb_shadow",
             [](int, int y) { return Color4B(0, 0, 0, static_cast<uint8_t>(y * 255 / (S - 1))); }),
        2);
    own(this, &_slider, ControlUtils::markerSprite(), 3);
    _saturation = 0.0f;
    _brightness = 1.0f;
    HSV hsv;
    hsv.v = 1.0;
    updateDraggerWithHSV(hsv);
    // Skips a target that is the picker itself or already its parent.
    if (target && target != this && getParent() != target) target->addChild(this);
    return true;
}

// Takes the hue at full saturation and brightness, since the overlay and shadow supply the rest.
void ControlSaturationBrightnessPicker::updateWithHSV(HSV hsv) {
    HSV full;
    full.h = hsv.h;
    full.s = full.v = 1.0;
    if (_background) _background->setColor(ControlUtils::color3BFromHSV(full));
}

// Moves the marker alone: s = 0.25 and v = 0.5 put it at (25, 50), while getSaturation and
// getBrightness keep their values.
void ControlSaturationBrightnessPicker::updateDraggerWithHSV(HSV hsv) {
    if (!std::isfinite(hsv.s) || !std::isfinite(hsv.v)) return;
    const float s = static_cast<float>(std::min(std::max(hsv.s, 0.0), 1.0));
    const float v = static_cast<float>(std::min(std::max(hsv.v, 0.0), 1.0));
    if (_slider) _slider->setPosition(Vec2(s * getContentSize().width, v * getContentSize().height));
}

void ControlSaturationBrightnessPicker::updateSliderPosition(Vec2 location) {
    const float w = getContentSize().width, h = getContentSize().height;
    location.x = std::max(0.0f, std::min(w, location.x));
    location.y = std::max(0.0f, std::min(h, location.y));
    if (_slider) _slider->setPosition(location);
    _saturation = w > 0 ? location.x / w : 0.0f;
    _brightness = h > 0 ? location.y / h : 0.0f;
}

bool ControlSaturationBrightnessPicker::checkSliderPosition(Vec2 location) {
    const Rect box(0, 0, getContentSize().width, getContentSize().height);
    // A drag that leaves the square is ignored, not clamped, so the last values stay until it
    // comes back.
    if (!box.containsPoint(location)) return false;
    updateSliderPosition(location);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
    return true;
}

void ControlSaturationBrightnessPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    RefHold hold(this);
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    RefHold hold(this);
    checkSliderPosition(getTouchLocation(touch));
}

}  // namespace extension
}  // namespace engine
