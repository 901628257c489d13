/*
 * Builds animations out of sprite frames and keeps the total of their delay units in step with the
 * frame list. An AnimationFrame owns a reference to its sprite frame; an Animation holds a list of
 * such frames, filled at init, by setFrames or by the addSpriteFrame family. The file and texture
 * variants make a sprite frame and hand it to addSpriteFrame, so appending happens in one place.
 */
#include "2d/Animation.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/SpriteFrame.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    ENGINE_CREATE_WITH(AnimationFrame, initWithSpriteFrame(spriteFrame, delayUnits, userInfo))
}

AnimationFrame::AnimationFrame() = default;

AnimationFrame::~AnimationFrame() {
    if (_spriteFrame) _spriteFrame->release();
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    setSpriteFrame(spriteFrame);
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    if (frame == _spriteFrame) return;
    // The new frame is retained before the old one is released, in case the old frame holds the
    // last reference to the new one. Null is accepted and just clears the field.
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}

AnimationFrame* AnimationFrame::clone() const {
    AnimationFrame* frame = new AnimationFrame();
    // The sprite frame is cloned too, so the copy can be changed without touching the original.
    frame->initWithSpriteFrame(_spriteFrame ? _spriteFrame->clone() : nullptr, _delayUnits, _userInfo);
    frame->autorelease();
    return frame;
}

Animation* Animation::create() { ENGINE_CREATE_WITH(Animation, init()) }

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    ENGINE_CREATE_WITH(Animation, initWithSpriteFrames(frames, delay, loops))
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    ENGINE_CREATE_WITH(Animation, initWithAnimationFrames(frames, delayPerUnit, loops))
}

Animation::Animation() = default;
Animation::~Animation() = default;

bool Animation::init() {
    _loops = 1;
    _delayPerUnit = 0.0f;
    return true;
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    _delayPerUnit = delay;
    _loops = loops;
    _frames.clear();
    _totalDelayUnits = 0.0f;
    for (SpriteFrame* sf : frames) {
        // Null entries are skipped and add no units: four entries with one null and a delay of 0.1
        // give 3 units, a duration of 0.3.
        if (!sf) continue;
        AnimationFrame* frame = AnimationFrame::create(sf, 1.0f, ValueMap());
        _frames.pushBack(frame);
        _totalDelayUnits += 1.0f;
    }
    return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(frames);
    return true;
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames) {
    _frames = frames;
    _totalDelayUnits = 0.0f;
    // Entries must not be null. The sum is taken from the units as they are now; a later
    // setDelayUnits on a frame does not update it.
    for (AnimationFrame* f : _frames) _totalDelayUnits += f->getDelayUnits();
}

void Animation::addSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        log("Animation::addSpriteFrame: the frame is null");
        return;
    }
    _frames.pushBack(AnimationFrame::create(spriteFrame, 1.0f, ValueMap()));
    _totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) {
        log("Animation::addSpriteFrameWithFile: cannot load %s", filename.c_str());
        return;
    }
    // The rectangle spans the whole texture, so the image becomes one frame.
    Rect rect(Vec2(), texture->getContentSize());
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        log("Animation::addSpriteFrameWithTexture: the texture is null");
        return;
    }
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Animation* Animation::clone() const {
    Animation* a = new Animation();
    // Copies the list of pointers, not the frames: both animations share the same AnimationFrame
    // objects, unlike AnimationFrame::clone, which copies its sprite frame.
    a->initWithAnimationFrames(_frames, _delayPerUnit, _loops);
    // initWithAnimationFrames does not take this flag, so it has to be carried over separately.
    a->setRestoreOriginalFrame(_restoreOriginalFrame);
    a->autorelease();
    return a;
}

}  // namespace engine
