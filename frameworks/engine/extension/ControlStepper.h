#pragma once
// A stepper: a minus and a plus part; a touch on either steps the value (double precision) down or
// up, held touches repeat, and the value stays in its range or wraps round it.
#include "extension/Control.h"

namespace engine {
class Label;
class Sprite;

namespace extension {

class ControlStepper : public Control {
public:
    enum class Part { MINUS, PLUS, NONE };
    static constexpr float kAutorepeatDeltaTime = 0.15f;
    static constexpr int kAutorepeatIncreaseThreshold = 12;

    static ControlStepper* create(Sprite* minusSprite, Sprite* plusSprite);

    ControlStepper();
    ~ControlStepper() override;
    // Null sprites are refused.
    virtual bool initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite);

    void setWraps(bool wraps);
    bool getWraps() const { return _wraps; }
    // The range must be proper (minimum below maximum) and the step above 0: anything else is refused.
    void setMinimumValue(double minimumValue);
    double getMinimumValue() const { return _minimumValue; }
    void setMaximumValue(double maximumValue);
    double getMaximumValue() const { return _maximumValue; }
    void setValue(double value);
    double getValue() const { return _value; }
    void setStepValue(double stepValue);
    double getStepValue() const { return _stepValue; }
    void setValueWithSendingEvent(double value, bool send);
    bool isContinuous() const { return _continuous; }
    void setContinuous(bool continuous) { _continuous = continuous; }

    void startAutorepeat();
    void stopAutorepeat();
    bool isAutorepeating() const;
    // Which part a location (in the stepper's space) is on, and the parts' colours for it.
    void updateLayoutUsingTouchLocation(Vec2 location);
    Part getTouchedPart() const { return _touchedPart; }

    Sprite* getMinusSprite() const { return _minusSprite; }
    void setMinusSprite(Sprite* sprite);
    Sprite* getPlusSprite() const { return _plusSprite; }
    void setPlusSprite(Sprite* sprite);
    Label* getMinusLabel() const { return _minusLabel; }
    void setMinusLabel(Label* label);
    Label* getPlusLabel() const { return _plusLabel; }
    void setPlusLabel(Label* label);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void autorepeat(float dt);
    void layout();
    void colourParts();

    Sprite* _minusSprite = nullptr;  // retained, children
    Sprite* _plusSprite = nullptr;
    Label* _minusLabel = nullptr;  // retained, children of the sprites
    Label* _plusLabel = nullptr;
    double _value = 0.0;
    bool _continuous = true;
    bool _autorepeat = true;
    bool _wraps = false;
    double _minimumValue = 0.0;
    double _maximumValue = 100.0;
    double _stepValue = 1.0;
    bool _touchInsideFlag = false;
    Part _touchedPart = Part::NONE;
    int _autorepeatCount = 0;
};

}  // namespace extension
}  // namespace engine
