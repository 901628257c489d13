#pragma once
// A colour picker: a hue ring and a saturation-brightness square over a panel. Either part's
// change sets the picker's colour and sends VALUE_CHANGED; setColor moves both parts to a colour.
#include "extension/Control.h"
#include "extension/ControlUtils.h"

namespace engine {
class Sprite;

namespace extension {

class ControlHuePicker;
class ControlSaturationBrightnessPicker;

class ControlColourPicker : public Control {
public:
    static ControlColourPicker* create();

    ControlColourPicker();
    ~ControlColourPicker() override;
    bool init() override;

    void setColor(const Color3B& color) override;
    void setEnabled(bool enabled) override;
    const HSV& getHSV() const { return _hsv; }

    // The parts' value changes (the sender is the part when it is one, else this picker's own part).
    void hueSliderValueChanged(Ref* sender, EventType controlEvent);
    void colourSliderValueChanged(Ref* sender, EventType controlEvent);

    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);
    ControlHuePicker* getHuePicker() const { return _huePicker; }
    void setHuePicker(ControlHuePicker* picker);
    ControlSaturationBrightnessPicker* getcolourPicker() const { return _colourPicker; }
    void setcolourPicker(ControlSaturationBrightnessPicker* picker);

    // The parts take the touches.
    bool onTouchBegan(Touch* touch, Event* event) override { return false; }

protected:
    void updateControlPicker();
    void updateHueAndControlPicker();
    void applyColour();

    HSV _hsv;
    Sprite* _background = nullptr;                               // retained, child
    ControlHuePicker* _huePicker = nullptr;                      // retained, child
    ControlSaturationBrightnessPicker* _colourPicker = nullptr;  // retained, child
};

}  // namespace extension
}  // namespace engine
