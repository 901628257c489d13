/*
 * Runs a minus and a plus button that change a number by a fixed step. A press picks the touched
 * part in updateLayoutUsingTouchLocation and may start a timer, whose ticks reach autorepeat;
 * lifting the finger inside stops the timer and makes one more step. Changes of the value pass
 * through setValueWithSendingEvent, which clamps or wraps it, recolours the labels and sends
 * VALUE_CHANGED if asked. The touched part and the inside flag are the state shared between the
 * touch handlers and the timer.
 */
#include "extension/ControlStepper.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace engine {
namespace extension {

namespace {
// Names the one timer for starting, stopping and querying it, so the three calls must use the same
// key.
constexpr const char* kAutorepeatKey = "ControlStepper::autorepeat";
const Color3B kDisabledColor(55, 55, 55);
const Color3B kTouchedColor(64, 64, 64);

// Puts a node into a slot that holds its own reference. The new node is retained before anything
// is detached, so leaving its old parent can't destroy it. A null empties the slot; with a null
// parent the node is held but not added.
template <typename T>
void replaceNode(Node* parent, T** slot, T* node) {
    if (*slot == node) return;
    if (node) node->retain();
    if (*slot) {
        if ((*slot)->getParent()) (*slot)->removeFromParentAndCleanup(true);
        (*slot)->release();
    }
    *slot = node;
    if (node && parent) {
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        parent->addChild(node);
    }
}
}  // namespace

ControlStepper* ControlStepper::create(Sprite* minusSprite, Sprite* plusSprite) {
    ENGINE_CREATE_WITH(ControlStepper, initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite))
}

ControlStepper::ControlStepper() = default;

ControlStepper::~ControlStepper() {
    // The scheduled function captures this, so it must not outlive the stepper.
    unschedule(kAutorepeatKey);
    for (Node* n : {static_cast<Node*>(_minusSprite), static_cast<Node*>(_plusSprite), static_cast<Node*>(_minusLabel),
                    static_cast<Node*>(_plusLabel)})
        if (n) n->release();
}

bool ControlStepper::initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite) {
    if (!minusSprite || !plusSprite) {
        log("ControlStepper: a stepper needs a minus and a plus sprite");
        return false;
    }
    if (!Control::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    _autorepeat = true;
    _continuous = true;
    _minimumValue = 0;
    _maximumValue = 100;
    _value = 0;
    _stepValue = 1;
    _wraps = false;
    // The sprites come before the labels, which are added as their children.
    replaceNode<Sprite>(this, &_minusSprite, minusSprite);
    replaceNode<Sprite>(this, &_plusSprite, plusSprite);
    replaceNode<Label>(_minusSprite, &_minusLabel, Label::createWithSystemFont("-", "Arial", 40));
    replaceNode<Label>(_plusSprite, &_plusLabel, Label::createWithSystemFont("+", "Arial", 40));
    layout();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Sets the label colours for the starting value without sending an event: at 0 the minus label
    // is greyed.
    setValueWithSendingEvent(_value, false);
    return true;
}

// Puts the buttons side by side. With both 60 wide, their centres are at x = 30 and x = 90 and the
// stepper is 120 wide; the border at the minus sprite's width is the one the touch code uses.
void ControlStepper::layout() {
    if (!_minusSprite || !_plusSprite) return;
    const Size minus = _minusSprite->getContentSize(), plus = _plusSprite->getContentSize();
    _minusSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    _minusSprite->setPosition(Vec2(minus.width / 2, minus.height / 2));
    _plusSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    _plusSprite->setPosition(Vec2(minus.width + plus.width / 2, minus.height / 2));
    // Each label is centred in the space of its own sprite, so the plus label needs no offset for
    // the minus width.
    if (_minusLabel) _minusLabel->setPosition(Vec2(minus.width / 2, minus.height / 2));
    if (_plusLabel) _plusLabel->setPosition(Vec2(plus.width / 2, plus.height / 2));
    Layer::setContentSize(Size(minus.width + plus.width, std::max(minus.height, plus.height)));
}

void ControlStepper::setMinusSprite(Sprite* sprite) {
    if (!sprite) {
        log("ControlStepper::setMinusSprite: the sprite is null");
        return;
    }
    Label* label = _minusLabel;
    // The label is a child of the sprite being replaced. An extra reference keeps it alive while
    // it moves to the new sprite, and is given back once it is added there.
    if (label) label->retain();
    replaceNode<Sprite>(this, &_minusSprite, sprite);
    if (label) {
        if (label->getParent()) label->removeFromParentAndCleanup(false);
        _minusSprite->addChild(label);
        label->release();
    }
    layout();
}

void ControlStepper::setPlusSprite(Sprite* sprite) {
    if (!sprite) {
        log("ControlStepper::setPlusSprite: the sprite is null");
        return;
    }
    Label* label = _plusLabel;
    if (label) label->retain();
    replaceNode<Sprite>(this, &_plusSprite, sprite);
    if (label) {
        if (label->getParent()) label->removeFromParentAndCleanup(false);
        _plusSprite->addChild(label);
        label->release();
    }
    layout();
}

void ControlStepper::setMinusLabel(Label* label) {
    replaceNode<Label>(_minusSprite, &_minusLabel, label);
    layout();
    colourParts();
}

void ControlStepper::setPlusLabel(Label* label) {
    replaceNode<Label>(_plusSprite, &_plusLabel, label);
    layout();
    colourParts();
}

void ControlStepper::setWraps(bool wraps) {
    _wraps = wraps;
    // Wrapping removes the greyed look at the limits, so the labels are refreshed at once.
    colourParts();
    if (!_wraps) setValue(_value);
}

void ControlStepper::setMinimumValue(double minimumValue) {
    // An empty or reversed range is refused and the old limit stays; the other limit is never
    // moved to make room.
    if (std::isnan(minimumValue) || minimumValue >= _maximumValue) {
        log("ControlStepper::setMinimumValue: the minimum must be below the maximum");
        return;
    }
    _minimumValue = minimumValue;
    // Brings the current value into the new range, and sends VALUE_CHANGED even if it already
    // fitted.
    setValue(_value);
}

void ControlStepper::setMaximumValue(double maximumValue) {
    if (std::isnan(maximumValue) || maximumValue <= _minimumValue) {
        log("ControlStepper::setMaximumValue: the maximum must be above the minimum");
        return;
    }
    _maximumValue = maximumValue;
    setValue(_value);
}

void ControlStepper::setValue(double value) { setValueWithSendingEvent(value, true); }

void ControlStepper::setStepValue(double stepValue) {
    // Written as a negated comparison so that NaN is refused too. The step must be positive
    // because the buttons supply the sign.
    if (!(stepValue > 0) || !std::isfinite(stepValue)) {
        log("ControlStepper::setStepValue: the step must be above 0");
        return;
    }
    _stepValue = stepValue;
}

// Greys the label of a button that has reached its limit. With wrapping on, both stay white, as a
// step past a limit leads to the other end.
void ControlStepper::colourParts() {
    if (_wraps) {
        if (_minusLabel) _minusLabel->setColor(Color3B::WHITE);
        if (_plusLabel) _plusLabel->setColor(Color3B::WHITE);
        return;
    }
    if (_minusLabel) _minusLabel->setColor(_value <= _minimumValue ? kDisabledColor : Color3B::WHITE);
    if (_plusLabel) _plusLabel->setColor(_value >= _maximumValue ? kDisabledColor : Color3B::WHITE);
}

// A value past a limit stops there or, when wrapping, lands exactly on the opposite limit; the
// excess is not carried over. In a range of 0 to 100, 90 plus a step of 30 gives 100 without
// wrapping and 0 with it.
void ControlStepper::setValueWithSendingEvent(double value, bool send) {
    if (std::isnan(value)) {
        log("ControlStepper::setValue: NaN is no value");
        return;
    }
    if (value < _minimumValue)
        value = _wraps ? _maximumValue : _minimumValue;
    else if (value > _maximumValue)
        value = _wraps ? _minimumValue : _maximumValue;
    _value = value;
    colourParts();
    if (send) sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

// ---- repeating ----

void ControlStepper::startAutorepeat() {
    // The first tick raises this to 0, which passes the test in autorepeat, so the first tick
    // makes a step.
    _autorepeatCount = -1;
    schedule([this](float dt) { autorepeat(dt); }, kAutorepeatDeltaTime, kAutorepeatKey);
}

void ControlStepper::stopAutorepeat() { unschedule(kAutorepeatKey); }

bool ControlStepper::isAutorepeating() const { return isScheduled(kAutorepeatKey); }

void ControlStepper::autorepeat(float) {
    // Handlers of VALUE_CHANGED run below and may release the stepper.
    RefHold hold(this);
    ++_autorepeatCount;
    // Slowly at first: every third tick until the threshold, then every tick.
    if (_autorepeatCount < kAutorepeatIncreaseThreshold && _autorepeatCount % 3 != 0) return;
    // With _continuous off the value changes without events during repeats, and the step on
    // release reports the result. A part of NONE makes no step.
    if (_touchedPart == Part::MINUS)
        setValueWithSendingEvent(_value - _stepValue, _continuous);
    else if (_touchedPart == Part::PLUS)
        setValueWithSendingEvent(_value + _stepValue, _continuous);
}

// ---- touches ----

void ControlStepper::updateLayoutUsingTouchLocation(Vec2 location) {
    if (!_minusSprite || !_plusSprite) return;
    const float minusWidth = _minusSprite->getContentSize().width;
    if (location.x < minusWidth && _value > _minimumValue) {
        _touchedPart = Part::MINUS;
        _minusSprite->setColor(kTouchedColor);
        _plusSprite->setColor(Color3B::WHITE);
    } else if (location.x >= minusWidth && _value < _maximumValue) {
        _touchedPart = Part::PLUS;
        _minusSprite->setColor(Color3B::WHITE);
        _plusSprite->setColor(kTouchedColor);
    } else {
        _touchedPart = Part::NONE;
        _minusSprite->setColor(Color3B::WHITE);
        _plusSprite->setColor(Color3B::WHITE);
    }
}

bool ControlStepper::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    RefHold hold(this);
    // Sets the touched part before the timer starts, as the ticks depend on it.
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    _touchInsideFlag = true;
    if (_autorepeat) startAutorepeat();
    return true;
}

void ControlStepper::onTouchMoved(Touch* touch, Event*) {
    RefHold hold(this);
    if (isTouchInside(touch)) {
        updateLayoutUsingTouchLocation(getTouchLocation(touch));
        // The timer restarts on re-entry alone. Restarting on each move would reset the count, and
        // a finger that keeps moving would never get past the slow phase.
        if (!_touchInsideFlag) {
            _touchInsideFlag = true;
            if (_autorepeat) startAutorepeat();
        }
    } else {
        // Outside the buttons the repeat stops, but steps already made are kept.
        _touchInsideFlag = false;
        _touchedPart = Part::NONE;
        if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
        if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
        if (_autorepeat) stopAutorepeat();
    }
}

void ControlStepper::onTouchEnded(Touch* touch, Event*) {
    RefHold hold(this);
    if (_minusSprite) _minusSprite->setColor(Color3B::WHITE);
    if (_plusSprite) _plusSprite->setColor(Color3B::WHITE);
    // Stopped before the last step, so no tick is left to follow it.
    if (_autorepeat) stopAutorepeat();
    // A release inside makes one step through setValue, whatever _continuous says, so a short tap
    // counts even if no tick has run. The side comes from the release point, not from
    // _touchedPart. A release outside adds nothing.
    if (isTouchInside(touch) && _minusSprite) {
        const Vec2 location = getTouchLocation(touch);
        setValue(_value + (location.x < _minusSprite->getContentSize().width ? -_stepValue : _stepValue));
    }
}

}  // namespace extension
}  // namespace engine
