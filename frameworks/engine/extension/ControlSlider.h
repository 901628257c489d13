#pragma once
// A slider: a thumb over a track whose filled part (the progress sprite) follows the value; a touch
// on it moves the thumb and sends VALUE_CHANGED. Values are single precision, between a minimum and
// a maximum, and touches reach only the allowed part of that range.
#include <string>

#include "extension/Control.h"

namespace engine {
class Sprite;

namespace extension {

class ControlSlider : public Control {
public:
    static ControlSlider* create(const std::string& bgFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    static ControlSlider* create(const std::string& bgFile, const std::string& progressFile,
                                 const std::string& thumbFile, const std::string& selectedThumbSpriteFile);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);

    ControlSlider();
    ~ControlSlider() override;
    // Null sprites are refused. Without a selected thumb the thumb shows while selected too.
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);

    // NaN is refused; other values are clamped to the range.
    virtual void setValue(float value);
    float getValue() const { return _value; }
    virtual void setMinimumValue(float minimumValue);
    float getMinimumValue() const { return _minimumValue; }
    virtual void setMaximumValue(float maximumValue);
    float getMaximumValue() const { return _maximumValue; }
    void setMinimumAllowedValue(float value);
    float getMinimumAllowedValue() const { return _minimumAllowedValue; }
    void setMaximumAllowedValue(float value);
    float getMaximumAllowedValue() const { return _maximumAllowedValue; }

    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    Sprite* getSelectedThumbSprite() const { return _selectedThumbSprite; }
    void setSelectedThumbSprite(Sprite* sprite);
    Sprite* getProgressSprite() const { return _progressSprite; }
    void setProgressSprite(Sprite* sprite);
    Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    void setBackgroundSprite(Sprite* sprite);

    // The touch in the slider's space, its x kept on the track.
    Vec2 locationFromTouch(Touch* touch);
    bool isTouchInside(Touch* touch) override;
    void setEnabled(bool enabled) override;
    void needsLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void sliderBegan(Vec2 location);
    void sliderMoved(Vec2 location);
    void sliderEnded(Vec2 location);
    float valueForLocation(Vec2 location) const;
    void replaceSprite(Sprite** slot, Sprite* sprite, int z);

    float _value = 0.0f;
    float _minimumValue = 0.0f;
    float _maximumValue = 1.0f;
    float _minimumAllowedValue = 0.0f;
    float _maximumAllowedValue = 1.0f;
    Sprite* _thumbSprite = nullptr;          // retained, children
    Sprite* _selectedThumbSprite = nullptr;  // retained
    Sprite* _progressSprite = nullptr;       // retained
    Sprite* _backgroundSprite = nullptr;     // retained
    Rect _progressRect;                      // the progress sprite's whole texture rectangle
};

}  // namespace extension
}  // namespace engine
