/*
 * Turns a touch on a ring into a hue and shows that hue with a slider sprite. A touch passes
 * through checkSliderPosition, which tests its distance from the centre, to updateSliderPosition,
 * which stores the hue, moves the slider and sends VALUE_CHANGED. setHue and setHuePercentage
 * store and move the same way but send nothing, so an owner can set the hue without being called
 * back. The drawing of the ring, the touch reading and placeSlider share one angle convention and
 * must change together: hue 0 lies at the left, 90 at the bottom, 180 at the right and 270 at the
 * top.
 */
#include "extension/ControlHuePicker.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "extension/ControlUtils.h"

namespace engine {
namespace extension {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// The ring: between these parts of the picker's half size.
constexpr float kInner = 0.6f;

Sprite* hueRing() {
    const int s = ControlHuePicker::kSize;
    return ControlUtils::generatedSprite("__engine_extension_hue_ring", s, s, [s](int x, int y) {
        // Measured from the pixel's middle, with y flipped because rows count downwards while node
        // space counts upwards. At size 120 the coloured band runs from 36 to 60 from the centre,
        // and the rest is transparent.
        const double dx = x + 0.5 - s / 2.0, dy = s / 2.0 - (y + 0.5), d = std::sqrt(dx * dx + dy * dy);
        if (d > s / 2.0 || d < s / 2.0 * kInner) return Color4B(0, 0, 0, 0);
        HSV hsv;
        hsv.h = std::atan2(dy, dx) * 180.0 / kPi + 180.0;
        hsv.s = hsv.v = 1.0;
        const Color3B c = ControlUtils::color3BFromHSV(hsv);
        return Color4B(c.r, c.g, c.b, 255);
    });
}

void replaceSprite(Node* parent, Sprite** slot, Sprite* sprite, int z) {
    if (*slot == sprite) return;
    // Retaining the new sprite first keeps it alive if removing the old one drops its last other
    // reference.
    if (sprite) sprite->retain();
    if (*slot) {
        if ((*slot)->getParent() == parent) parent->removeChild(*slot, true);
        (*slot)->release();
    }
    *slot = sprite;
    if (sprite) {
        if (sprite->getParent()) sprite->removeFromParentAndCleanup(false);
        parent->addChild(sprite, z);
    }
}
}  // namespace

ControlHuePicker* ControlHuePicker::create(Node* target, Vec2 pos) {
    ENGINE_CREATE_WITH(ControlHuePicker, initWithTargetAndPos(target, pos))
}

ControlHuePicker::ControlHuePicker() = default;

ControlHuePicker::~ControlHuePicker() {
    if (_background) _background->release();
    if (_slider) _slider->release();
}

bool ControlHuePicker::initWithTargetAndPos(Node* target, Vec2 pos) {
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y)) {
        log("ControlHuePicker: the position must be finite");
        return false;
    }
    if (!Control::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0, 0));
    Layer::setContentSize(Size(kSize, kSize));
    setPosition(pos);
    _startPos = pos;
    Sprite* background = hueRing();
    if (background) background->setAnchorPoint(Vec2(0, 0));
    replaceSprite(this, &_background, background, 0);
    replaceSprite(this, &_slider, ControlUtils::markerSprite(), 1);
    _hue = 0.0f;
    _huePercentage = 0.0f;
    placeSlider();
    // Joining the target comes last, so the parent receives a picker that is already sized, placed
    // and filled.
    if (target && target != this && getParent() != target) target->addChild(this);
    return true;
}

Vec2 ControlHuePicker::ringCenter() const { return Vec2(getContentSize().width / 2, getContentSize().height / 2); }

// The middle of the coloured band: at size 120 that is 60 * 1.6 / 2 = 48, halfway between 36 and
// 60.
float ControlHuePicker::ringRadius() const {
    return std::min(getContentSize().width, getContentSize().height) / 2 * (1.0f + kInner) / 2;
}

void ControlHuePicker::placeSlider() {
    if (!_slider) return;
    // The inverse of the angle in updateSliderPosition: percentage 0.25 is 90 - 180 = -90 degrees,
    // straight below the centre.
    const float angle = (_huePercentage * 360.0f - 180.0f) * kPi / 180.0f;
    const Vec2 c = ringCenter();
    const float r = ringRadius();
    _slider->setPosition(Vec2(c.x + r * std::cos(angle), c.y + r * std::sin(angle)));
}

void ControlHuePicker::setHue(float hue) {
    // Without this test the clamp below would turn NaN into 360, since a comparison with NaN is
    // false and std::min then keeps its first argument.
    if (std::isnan(hue)) {
        log("ControlHuePicker::setHue: NaN is no hue");
        return;
    }
    setHuePercentage(std::max(0.0f, std::min(360.0f, hue)) / 360.0f);
}

void ControlHuePicker::setHuePercentage(float percentage) {
    if (std::isnan(percentage)) {
        log("ControlHuePicker::setHuePercentage: NaN is no percentage");
        return;
    }
    _huePercentage = std::max(0.0f, std::min(1.0f, percentage));
    _hue = _huePercentage * 360.0f;
    placeSlider();
}

void ControlHuePicker::setBackground(Sprite* sprite) {
    if (sprite) sprite->setAnchorPoint(Vec2(0, 0));
    replaceSprite(this, &_background, sprite, 0);
}

void ControlHuePicker::setSlider(Sprite* sprite) {
    replaceSprite(this, &_slider, sprite, 1);
    placeSlider();
}

void ControlHuePicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_slider) _slider->setOpacity(enabled ? 255 : 128);
}

void ControlHuePicker::updateSliderPosition(Vec2 location) {
    const Vec2 c = ringCenter();
    // atan2 gives -180 to 180 degrees, so adding 180 lands in 0 to 360 without a clamp. A touch at
    // (60, 120) on the 120 ring gives 90 + 180 = 270, percentage 0.75, and the slider goes to (60,
    // 108).
    const float deg = std::atan2(location.y - c.y, location.x - c.x) * 180.0f / kPi + 180.0f;
    _hue = deg;
    _huePercentage = deg / 360.0f;
    placeSlider();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

bool ControlHuePicker::checkSliderPosition(Vec2 location) {
    const float half = std::min(getContentSize().width, getContentSize().height) / 2;
    const float d = location.distance(ringCenter());
    // The inner limit is half the visible one, 18 instead of 36 at size 120, so a finger slightly
    // inside the ring still counts. It also keeps out the centre, where the angle means nothing.
    if (d <= half && d >= half * kInner * 0.5f) {
        updateSliderPosition(location);
        return true;
    }
    return false;
}

bool ControlHuePicker::onTouchBegan(Touch* touch, Event*) {
    if (!touch || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    RefHold hold(this);
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlHuePicker::onTouchMoved(Touch* touch, Event*) {
    if (!touch) return;
    RefHold hold(this);
    // The result is dropped: a drag that leaves the band keeps the last hue, and picks up again
    // when the finger returns.
    checkSliderPosition(getTouchLocation(touch));
}

}  // namespace extension
}  // namespace engine
