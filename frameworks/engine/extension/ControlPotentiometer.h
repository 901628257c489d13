#pragma once
// A rotary knob: a progress timer shows the value round its track and the thumb turns with it;
// dragging round the centre turns the value (one full turn is the whole range).
#include <string>

#include "extension/Control.h"

namespace engine {
class ProgressTimer;
class Sprite;

namespace extension {

class ControlPotentiometer : public Control {
public:
    static ControlPotentiometer* create(const std::string& backgroundFile, const std::string& progressFile,
                                        const std::string& thumbFile);

    ControlPotentiometer();
    ~ControlPotentiometer() override;
    // Null parts are refused.
    bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite, ProgressTimer* progressTimer,
                                                       Sprite* thumbSprite);

    // NaN is refused; other values are clamped to the range.
    void setValue(float value);
    float getValue() const { return _value; }
    void setMinimumValue(float minimumValue);
    float getMinimumValue() const { return _minimumValue; }
    void setMaximumValue(float maximumValue);
    float getMaximumValue() const { return _maximumValue; }

    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    ProgressTimer* getProgressTimer() const { return _progressTimer; }
    void setProgressTimer(ProgressTimer* timer);
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    void setPreviousLocation(const Vec2& location) { _previousLocation = location; }

    void setEnabled(bool enabled) override;
    // Inside the round track.
    bool isTouchInside(Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void potentiometerBegan(Vec2 location);
    void potentiometerMoved(Vec2 location);
    void potentiometerEnded(Vec2 location);

    float distanceBetweenPointAndPoint(Vec2 point1, Vec2 point2);
    // The angle in degrees from the second line to the first.
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2 beginLineA, Vec2 endLineA,
                                                                             Vec2 beginLineB, Vec2 endLineB);

protected:
    void layout();

    Sprite* _thumbSprite = nullptr;           // retained, child
    ProgressTimer* _progressTimer = nullptr;  // retained, child
    Sprite* _trackSprite = nullptr;           // retained, child
    Vec2 _previousLocation;
    float _value = 0.0f;
    float _minimumValue = 0.0f;
    float _maximumValue = 1.0f;
};

}  // namespace extension
}  // namespace engine
