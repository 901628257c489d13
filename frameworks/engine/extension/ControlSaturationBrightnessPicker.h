#pragma once
// The saturation-brightness square of a colour picker: the background shows the hue, an overlay
// whitens towards the left (saturation) and a shadow darkens towards the bottom (brightness); a
// touch in the square sets both (0 to 1) and sends VALUE_CHANGED.
#include "extension/Control.h"
#include "extension/ControlUtils.h"

namespace engine {
class Sprite;

namespace extension {

class ControlSaturationBrightnessPicker : public Control {
public:
    static constexpr int kSize = 100;

    // The picker sits at the position (its bottom-left corner) and joins the target as a child
    // when one is given.
    static ControlSaturationBrightnessPicker* create(Node* target, Vec2 pos);

    ControlSaturationBrightnessPicker();
    ~ControlSaturationBrightnessPicker() override;
    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);

    float getSaturation() const { return _saturation; }
    float getBrightness() const { return _brightness; }
    const Vec2& getStartPos() const { return _startPos; }
    Sprite* getBackground() const { return _background; }
    Sprite* getOverlay() const { return _overlay; }
    Sprite* getShadow() const { return _shadow; }
    Sprite* getSlider() const { return _slider; }

    // The background in the colour's hue.
    void updateWithHSV(HSV hsv);
    // The slider at the colour's saturation and brightness.
    void updateDraggerWithHSV(HSV hsv);
    void setEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

protected:
    bool checkSliderPosition(Vec2 location);
    void updateSliderPosition(Vec2 location);

    float _saturation = 0.0f;
    float _brightness = 0.0f;
    Sprite* _background = nullptr;  // retained, children
    Sprite* _overlay = nullptr;
    Sprite* _shadow = nullptr;
    Sprite* _slider = nullptr;
    Vec2 _startPos;
};

}  // namespace extension
}  // namespace engine
