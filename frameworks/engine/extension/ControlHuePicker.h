#pragma once
// The hue ring of a colour picker: a touch on the ring sets the hue (0 to 360 degrees, the angle
// round the ring's centre) and sends VALUE_CHANGED; the slider marks it on the ring.
#include "extension/Control.h"

namespace engine {
class Sprite;

namespace extension {

class ControlHuePicker : public Control {
public:
    static constexpr int kSize = 120;

    // The picker sits at the position (its bottom-left corner) and joins the target as a child
    // when one is given.
    static ControlHuePicker* create(Node* target, Vec2 pos);

    ControlHuePicker();
    ~ControlHuePicker() override;
    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);

    // NaN is refused; the hue is kept within 0 to 360, the percentage within 0 to 1.
    void setHue(float hue);
    float getHue() const { return _hue; }
    void setHuePercentage(float percentage);
    float getHuePercentage() const { return _huePercentage; }
    const Vec2& getStartPos() const { return _startPos; }
    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);
    Sprite* getSlider() const { return _slider; }
    void setSlider(Sprite* sprite);

    void setEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

protected:
    // A location on the ring (in the picker's space) sets the hue: true when it was on it.
    bool checkSliderPosition(Vec2 location);
    void updateSliderPosition(Vec2 location);
    void placeSlider();
    Vec2 ringCenter() const;
    float ringRadius() const;

    float _hue = 0.0f;
    float _huePercentage = 0.0f;
    Sprite* _background = nullptr;  // retained, children
    Sprite* _slider = nullptr;
    Vec2 _startPos;
};

}  // namespace extension
}  // namespace engine
