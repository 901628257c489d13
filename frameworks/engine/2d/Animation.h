/*
 * Holds the data of a frame animation: which sprite frames to show, for how long and how many
 * times. Time is split in two: each AnimationFrame has a length in delay units, and the Animation
 * has the length of one unit, so one setting changes the speed of the whole sequence. The unit
 * total is cached and must follow each change to the frame list.
 */
#pragma once
#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Rect.h"

namespace engine {
// Forward declarations are enough because this header uses both types only through pointers.
class SpriteFrame;
class Texture2D;

// One frame of an animation: a sprite frame shown for a number of delay units.
class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    AnimationFrame();
    ~AnimationFrame() override;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    // The pointer stays owned by this frame; retain it if it has to outlive the frame or a later
    // setSpriteFrame.
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    // Gives direct access to the stored map, so edits through it change this frame without a call
    // to setUserInfo.
    ValueMap& getUserInfo() { return _userInfo; }
    void setUserInfo(const ValueMap& userInfo) { _userInfo = userInfo; }
    AnimationFrame* clone() const;

protected:
    SpriteFrame* _spriteFrame = nullptr;  // retained
    float _delayUnits = 0.0f;
    ValueMap _userInfo;
};

// A sequence of frames with a delay per unit and a loop count.
class Animation : public Ref {
public:
    static Animation* create();
    // Despite the parameter name, the vector holds SpriteFrame objects, not names. Each one is
    // shown for one unit, so delay is the time per frame.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& arrayOfSpriteFrameNames, float delay = 0.0f,
                                             unsigned int loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                             unsigned int loops = 1);

    Animation();
    ~Animation() override;
    bool init();
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& arrayOfSpriteFrameNames, float delay = 0.0f,
                              unsigned int loops = 1);
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                                 unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // Frames from an image file (through the texture cache) or from part of a texture.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    float getTotalDelayUnits() const { return _totalDelayUnits; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // Computed on each call, so setDelayPerUnit takes effect at once. It covers one pass and
    // leaves out the loop count: units 1, 1 and 2 at 0.25 give 1.0, whatever _loops is.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restoreOriginalFrame) { _restoreOriginalFrame = restoreOriginalFrame; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    Animation* clone() const;

protected:
    // Sum of the delay units in _frames. Code that changes _frames must update this as well, or
    // getDuration will be off.
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    float _duration = 0.0f;
    Vector<AnimationFrame*> _frames;
    bool _restoreOriginalFrame = false;
    unsigned int _loops = 1;
};

}  // namespace engine
