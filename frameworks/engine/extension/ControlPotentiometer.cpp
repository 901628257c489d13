/*
 * A rotary control that maps a value in a range to the fill of a progress timer and the rotation
 * of a thumb. Dragging is relative: a touch only records its location, and each move adds the
 * angle turned round the centre since the previous location, scaled so that a full turn covers the
 * full range. Every change of value goes through setValue, which clamps it, updates both sprites
 * and sends VALUE_CHANGED. The range setters and the sprite setters also end in setValue, so they
 * send that event even when the value stays the same.
 */
#include "extension/ControlPotentiometer.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace extension {

namespace {
constexpr float kPi = 3.14159265358979323846f;

template <typename T>
void replaceChild(Node* parent, T** slot, T* node, int z) {
    if (*slot == node) return;
    // The new node is retained before the old one goes, and again outlasts its removal from a
    // former parent below, which may hold the only other reference.
    if (node) node->retain();
    if (*slot) {
        if ((*slot)->getParent() == parent) parent->removeChild(*slot, true);
        (*slot)->release();
    }
    *slot = node;
    if (node) {
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        parent->addChild(node, z);
    }
}
}  // namespace

ControlPotentiometer* ControlPotentiometer::create(const std::string& backgroundFile, const std::string& progressFile,
                                                   const std::string& thumbFile) {
    Sprite* track = Sprite::create(backgroundFile);
    Sprite* progressSprite = Sprite::create(progressFile);
    // A progress image that fails to load leaves the timer null, and the init method then refuses
    // the whole set.
    ProgressTimer* progress = progressSprite ? ProgressTimer::create(progressSprite) : nullptr;
    Sprite* thumb = Sprite::create(thumbFile);
    ENGINE_CREATE_WITH(ControlPotentiometer, initWithTrackSprite_ProgressTimer_ThumbSprite(track, progress, thumb))
}

ControlPotentiometer::ControlPotentiometer() = default;

ControlPotentiometer::~ControlPotentiometer() {
    if (_thumbSprite) _thumbSprite->release();
    if (_progressTimer) _progressTimer->release();
    if (_trackSprite) _trackSprite->release();
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite,
                                                                         ProgressTimer* progressTimer,
                                                                         Sprite* thumbSprite) {
    if (!trackSprite || !progressTimer || !thumbSprite) {
        log("ControlPotentiometer: a potentiometer needs a track, a progress timer and a thumb");
        return false;
    }
    if (!Control::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    // The z values set the drawing order, not the order of these calls: track 0, progress 1, thumb
    // 2.
    replaceChild<ProgressTimer>(this, &_progressTimer, progressTimer, 1);
    replaceChild<Sprite>(this, &_thumbSprite, thumbSprite, 2);
    replaceChild<Sprite>(this, &_trackSprite, trackSprite, 0);
    // The track gives the control its size, which must be known before layout can work out the
    // centre.
    Layer::setContentSize(_trackSprite->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    layout();
    _minimumValue = 0.0f;
    _maximumValue = 1.0f;
    // The limits must be set first, since setValue clamps to them.
    setValue(_minimumValue);
    return true;
}

// Puts all three sprites on the centre by their middles, so the thumb turns about the centre of
// the control. It must run again whenever a sprite is replaced.
void ControlPotentiometer::layout() {
    const Vec2 center(getContentSize().width / 2, getContentSize().height / 2);
    for (Node* n :
         {static_cast<Node*>(_trackSprite), static_cast<Node*>(_progressTimer), static_cast<Node*>(_thumbSprite)}) {
        if (!n) continue;
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(center);
    }
}

void ControlPotentiometer::setThumbSprite(Sprite* sprite) {
    if (!sprite) {
        log("ControlPotentiometer::setThumbSprite: the sprite is null");
        return;
    }
    replaceChild<Sprite>(this, &_thumbSprite, sprite, 2);
    layout();
    // Setting the unchanged value again gives the new sprite the rotation that belongs to it.
    setValue(_value);
}

void ControlPotentiometer::setProgressTimer(ProgressTimer* timer) {
    if (!timer) {
        log("ControlPotentiometer::setProgressTimer: the timer is null");
        return;
    }
    replaceChild<ProgressTimer>(this, &_progressTimer, timer, 1);
    layout();
    setValue(_value);
}

void ControlPotentiometer::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

void ControlPotentiometer::setValue(float value) {
    // NaN would pass through the clamp below as the maximum value, so it is refused here.
    if (std::isnan(value)) {
        log("ControlPotentiometer::setValue: NaN is no value");
        return;
    }
    value = std::max(_minimumValue, std::min(_maximumValue, value));
    _value = value;
    const float range = _maximumValue - _minimumValue;
    // A value of 0.25 in the range 0 to 1 fills 25 percent and turns the thumb by 90 degrees. The
    // range can still be 0 despite the limit setters: near 1e9 a float is too coarse to hold the
    // added 1, and the test avoids dividing by zero.
    const float percent = range > 0 ? (value - _minimumValue) / range : 0.0f;
    if (_progressTimer) _progressTimer->setPercentage(percent * 100.0f);
    if (_thumbSprite) _thumbSprite->setRotation(percent * 360.0f);
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float minimumValue) {
    if (std::isnan(minimumValue)) return;
    _minimumValue = minimumValue;
    // Keeps the maximum above the minimum by moving the other limit: a minimum of 5 with a maximum
    // of 1 makes the range 5 to 6, and setValue then lifts a lower value to 5.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.0f;
    setValue(_value);
}

void ControlPotentiometer::setMaximumValue(float maximumValue) {
    if (std::isnan(maximumValue)) return;
    _maximumValue = maximumValue;
    // The mirror case: a maximum of -3 with a minimum of 0 makes the range -4 to -3.
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.0f;
    setValue(_value);
}

bool ControlPotentiometer::isTouchInside(Touch* touch) {
    if (!touch) return false;
    const Vec2 location = convertToNodeSpace(touch->getLocation());
    const Vec2 center(getContentSize().width / 2, getContentSize().height / 2);
    // The touch area is a circle fitted to the shorter side, so the corners of the track do not
    // react. A track of 100 by 80 has a radius of 40.
    const float radius = std::min(getContentSize().width, getContentSize().height) / 2;
    return distanceBetweenPointAndPoint(center, location) <= radius;
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event*) {
    // isTouchInside comes first because it also turns away a null touch, which the lines below
    // would use.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    RefHold hold(this);
    _previousLocation = getTouchLocation(touch);
    potentiometerBegan(_previousLocation);
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event*) {
    // potentiometerMoved still writes _previousLocation after setValue has called the targets, and
    // one of them may release this control.
    RefHold hold(this);
    potentiometerMoved(getTouchLocation(touch));
}

void ControlPotentiometer::onTouchEnded(Touch* touch, Event*) {
    RefHold hold(this);
    potentiometerEnded(Vec2::ZERO);
}

float ControlPotentiometer::distanceBetweenPointAndPoint(Vec2 point1, Vec2 point2) {
    const float dx = point1.x - point2.x, dy = point1.y - point2.y;
    return std::sqrt(dx * dx + dy * dy);
}

float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2 beginLineA,
                                                                                               Vec2 endLineA,
                                                                                               Vec2 beginLineB,
                                                                                               Vec2 endLineB) {
    const float a = endLineA.x - beginLineA.x, b = endLineA.y - beginLineA.y;
    const float c = endLineB.x - beginLineB.x, d = endLineB.y - beginLineB.y;
    // The x difference is passed first, so angles count clockwise from straight up: up is 0 and
    // right is 90. With line A to the right and line B up the result is 90, so a clockwise drag
    // raises the value.
    const float atanA = std::atan2(a, b), atanB = std::atan2(c, d);
    return (atanA - atanB) * 180.0f / kPi;
}

void ControlPotentiometer::potentiometerBegan(Vec2 location) {
    setSelected(true);
    if (_thumbSprite) _thumbSprite->setColor(Color3B::GRAY);
    _previousLocation = location;
}

void ControlPotentiometer::potentiometerMoved(Vec2 location) {
    const Vec2 center(getContentSize().width / 2, getContentSize().height / 2);
    float angle =
        angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(center, location, center, _previousLocation);
    if (!std::isfinite(angle)) return;
    // The angle jumps from 180 to -180 straight below the centre. A move from 170 to -170 gives
    // -340, which becomes the true short turn of 20 degrees.
    if (angle > 180)
        angle -= 360;
    else if (angle < -180)
        angle += 360;
    // In a range of 0 to 200 a quarter turn adds 90 / 360 * 200 = 50.
    setValue(_value + angle / 360.0f * (_maximumValue - _minimumValue));
    // Stored even when the value is held at a limit, so turning back takes effect at once instead
    // of first undoing the extra turn.
    _previousLocation = location;
}

void ControlPotentiometer::potentiometerEnded(Vec2) {
    if (_thumbSprite) _thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

}  // namespace extension
}  // namespace engine
