/*
 * Keeps one HSV value as the picker's state and carries changes between it, the two part controls
 * and the node's RGB colour. A part's VALUE_CHANGED arrives in its handler here, which copies that
 * part's share into _hsv; applyColour then writes the colour and tells the picker's own targets.
 * setColor runs the other way, from the colour to _hsv to the parts, without going through
 * applyColour. The part setters own the wiring: they hook the handler to the new part and unhook
 * the old part before letting it go.
 */
#include "extension/ControlColourPicker.h"

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "extension/ControlHuePicker.h"
#include "extension/ControlSaturationBrightnessPicker.h"

namespace engine {
namespace extension {

namespace {
constexpr int kPanelWidth = 240;
constexpr int kPanelHeight = 130;
// The 120-wide hue ring placed at x 5 ends at 125, which leaves 5 above it in the 130-high panel
// and 8 before the second part starts at 133.
const Vec2 kHuePosition(5, 5);
const Vec2 kColourPosition(133, 15);

// The casts turn pointers to this class's methods into the handler type that registration takes.
// Both are registered with this picker as the target, so the object fits the method.
const Control::Handler kHueChanged = static_cast<Control::Handler>(&ControlColourPicker::hueSliderValueChanged);
const Control::Handler kColourChanged = static_cast<Control::Handler>(&ControlColourPicker::colourSliderValueChanged);
}  // namespace

ControlColourPicker* ControlColourPicker::create() { ENGINE_CREATE_WITH(ControlColourPicker, init()) }

ControlColourPicker::ControlColourPicker() = default;

ControlColourPicker::~ControlColourPicker() {
    // The parts may outlive the picker: they must not call it any more.
    if (_huePicker) {
        _huePicker->removeAllActionsOfTarget(this);
        _huePicker->release();
    }
    if (_colourPicker) {
        _colourPicker->removeAllActionsOfTarget(this);
        _colourPicker->release();
    }
    if (_background) _background->release();
}

bool ControlColourPicker::init() {
    if (!Control::init()) return false;
    if (_huePicker || _colourPicker) return true;  // initialised once
    setIgnoreAnchorPointForPosition(false);
    Layer::setContentSize(Size(kPanelWidth, kPanelHeight));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    Sprite* panel = ControlUtils::generatedSprite("__engine_extension_colour_panel", kPanelWidth, kPanelHeight,
                                                  [](int, int) { return Color4B(48, 48, 48, 255); });
    if (panel) panel->setAnchorPoint(Vec2(0, 0));
    setBackground(panel);
    // Created without a target, since the setter itself adds the part as a child and hooks up its
    // handler.
    setHuePicker(ControlHuePicker::create(nullptr, kHuePosition));
    setcolourPicker(ControlSaturationBrightnessPicker::create(nullptr, kColourPosition));
    _hsv = ControlUtils::HSVfromColor3B(getColor());
    updateHueAndControlPicker();
    return true;
}

void ControlColourPicker::setBackground(Sprite* sprite) {
    if (sprite == _background) return;
    // Retained before the old sprite is let go, because removing the old one could otherwise free
    // a new one that hangs below it.
    if (sprite) sprite->retain();
    if (_background) {
        if (_background->getParent() == this) removeChild(_background, true);
        _background->release();
    }
    _background = sprite;
    if (sprite) {
        if (sprite->getParent()) sprite->removeFromParentAndCleanup(false);
        addChild(sprite, -1);
    }
}

void ControlColourPicker::setHuePicker(ControlHuePicker* picker) {
    // Setting the same picker again returns here, so its handler is not registered twice.
    if (picker == _huePicker) return;
    if (picker) picker->retain();
    if (_huePicker) {
        _huePicker->removeAllActionsOfTarget(this);
        if (_huePicker->getParent() == this) removeChild(_huePicker, true);
        _huePicker->release();
    }
    _huePicker = picker;
    if (picker) {
        if (picker->getParent() != this) {
            if (picker->getParent()) picker->removeFromParentAndCleanup(false);
            addChild(picker);
        }
        picker->addTargetWithActionForControlEvents(this, kHueChanged, EventType::VALUE_CHANGED);
        // setHue sends no event, so a new ring takes over the current hue without changing the
        // picker's colour.
        picker->setHue(static_cast<float>(_hsv.h));
    }
}

void ControlColourPicker::setcolourPicker(ControlSaturationBrightnessPicker* picker) {
    if (picker == _colourPicker) return;
    if (picker) picker->retain();
    if (_colourPicker) {
        _colourPicker->removeAllActionsOfTarget(this);
        if (_colourPicker->getParent() == this) removeChild(_colourPicker, true);
        _colourPicker->release();
    }
    _colourPicker = picker;
    if (picker) {
        if (picker->getParent() != this) {
            if (picker->getParent()) picker->removeFromParentAndCleanup(false);
            addChild(picker);
        }
        picker->addTargetWithActionForControlEvents(this, kColourChanged, EventType::VALUE_CHANGED);
        updateControlPicker();
    }
}

void ControlColourPicker::setColor(const Color3B& color) {
    Control::setColor(color);
    _hsv = ControlUtils::HSVfromColor3B(color);
    updateHueAndControlPicker();
}

void ControlColourPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_huePicker) _huePicker->setEnabled(enabled);
    if (_colourPicker) _colourPicker->setEnabled(enabled);
}

void ControlColourPicker::updateControlPicker() {
    if (!_colourPicker) return;
    _colourPicker->updateWithHSV(_hsv);
    _colourPicker->updateDraggerWithHSV(_hsv);
}

void ControlColourPicker::updateHueAndControlPicker() {
    if (_huePicker) _huePicker->setHue(static_cast<float>(_hsv.h));
    updateControlPicker();
}

void ControlColourPicker::applyColour() {
    // Calls the base version on purpose: this class's setColor would work _hsv out again from the
    // rounded RGB colour and move the parts. At saturation 0 every hue gives the same grey, so the
    // hue the user chose would be lost.
    Control::setColor(ControlUtils::color3BFromHSV(_hsv));
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlColourPicker::hueSliderValueChanged(Ref* sender, EventType) {
    ControlHuePicker* picker = dynamic_cast<ControlHuePicker*>(sender);
    if (!picker) picker = _huePicker;
    if (!picker) return;
    RefHold hold(this);
    _hsv.h = picker->getHue();
    // The other part must follow a new hue. The reverse handler has no such step, as the ring
    // depends on neither saturation nor brightness.
    updateControlPicker();
    applyColour();
}

void ControlColourPicker::colourSliderValueChanged(Ref* sender, EventType) {
    ControlSaturationBrightnessPicker* picker = dynamic_cast<ControlSaturationBrightnessPicker*>(sender);
    if (!picker) picker = _colourPicker;
    if (!picker) return;
    RefHold hold(this);
    _hsv.s = picker->getSaturation();
    _hsv.v = picker->getBrightness();
    applyColour();
}

}  // namespace extension
}  // namespace engine
