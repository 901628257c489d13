#pragma once
// An on/off switch: a strip of an "on" side, a thumb and an "off" side slides inside the mask's
// rectangle (drawn clipped to it); a tap flips it, a drag leaves it on the side it ends on.
#include <string>

#include "2d/ActionCamera.h"
#include "extension/Control.h"

namespace engine {
class Label;
class Sprite;

namespace extension {

// The sliding strip of a switch.
class ControlSwitchSprite : public Node, public ActionTweenDelegate {
public:
    static constexpr int kSlideActionTag = 0x5117C4;

    ControlSwitchSprite();
    ~ControlSwitchSprite() override;
    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                            Label* onLabel, Label* offLabel);

    // Clamped between the off and the on position.
    void setSliderXPosition(float x);
    float getSliderXPosition() const { return _sliderXPosition; }
    float getOnPosition() const { return _onPosition; }
    float getOffPosition() const { return _offPosition; }
    Sprite* getThumbSprite() const { return _thumbSprite; }
    void needsLayout();

    void updateTweenAction(float value, const std::string& key) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

private:
    Sprite* _maskSprite = nullptr;  // retained (its size is the window of the strip)
    Sprite* _onSprite = nullptr;    // retained, children
    Sprite* _offSprite = nullptr;
    Sprite* _thumbSprite = nullptr;
    Label* _onLabel = nullptr;
    Label* _offLabel = nullptr;
    float _sliderXPosition = 0.0f;
    float _onPosition = 0.0f;
    float _offPosition = 0.0f;
};

class ControlSwitch : public Control {
public:
    static constexpr float kSlideDuration = 0.2f;

    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                 Label* onLabel, Label* offLabel);

    ControlSwitch();
    ~ControlSwitch() override;
    // Null sprites are refused; the labels may be null.
    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                            Label* onLabel, Label* offLabel);

    void setOn(bool isOn);
    void setOn(bool isOn, bool animated);
    bool isOn() const { return _on; }
    bool hasMoved() const { return _moved; }
    void setEnabled(bool enabled) override;
    // The touch in the switch's space.
    Vec2 locationFromTouch(Touch* touch);
    ControlSwitchSprite* getSwitchSprite() const { return _switchSprite; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    ControlSwitchSprite* _switchSprite = nullptr;  // retained, child
    float _initialTouchXPosition = 0.0f;
    bool _moved = false;
    bool _on = false;
};

}  // namespace extension
}  // namespace engine
