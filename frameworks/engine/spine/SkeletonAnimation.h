#pragma once
// A skeleton node with an animation state: each frame its tracks advance, pose the skeleton and
// deliver their notices to the node's listeners (one per kind, for every track).
#include <functional>
#include <memory>
#include <string>

#include "spine/AnimationState.h"
#include "spine/SkeletonRenderer.h"

namespace spine {

class SkeletonAnimation : public SkeletonRenderer {
public:
    using StartListener = std::function<void(spTrackEntry*)>;
    using EventListener = std::function<void(spTrackEntry*, spEvent*)>;

    // A node that has loaded nothing yet (initialised, autoreleased).
    static SkeletonAnimation* create();
    // Null when the files cannot be loaded.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale = 1.0f);

    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // Advances the tracks by delta times the node's time scale, poses the skeleton and delivers
    // the notices.
    void update(float delta) override;

    // False, with a log line, without a skeleton or for unknown names.
    bool setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    spAnimation* findAnimation(const std::string& name) const;
    // Null before a skeleton is loaded.
    spAnimationState* getState() const { return _state.get(); }
    // The track operations of the state; null (a log line) without a skeleton.
    spTrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    spTrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.0f);
    spTrackEntry* setEmptyAnimation(int trackIndex, float mixDuration);
    spTrackEntry* addEmptyAnimation(int trackIndex, float mixDuration, float delay = 0.0f);
    void setEmptyAnimations(float mixDuration);
    void clearTrack(int trackIndex = 0);
    void clearTracks();
    spTrackEntry* getCurrent(int trackIndex = 0) const;

    // Listeners of every track; an empty function removes one.
    void setStartListener(const StartListener& listener) { _start = listener; }
    void setInterruptListener(const StartListener& listener) { _interrupt = listener; }
    void setEndListener(const StartListener& listener) { _end = listener; }
    void setDisposeListener(const StartListener& listener) { _dispose = listener; }
    void setCompleteListener(const StartListener& listener) { _complete = listener; }
    void setEventListener(const EventListener& listener) { _event = listener; }

protected:
    void onSkeletonLoaded() override;
    bool isBusy() const override { return _state && _state->isDraining(); }

private:
    void onNotice(EventType type, spTrackEntry& entry, spEvent* event);
    bool hasState(const char* what) const;

    std::shared_ptr<spAnimationStateData> _stateData;
    std::unique_ptr<spAnimationState> _state;
    StartListener _start, _interrupt, _end, _dispose, _complete;
    EventListener _event;
};

}  // namespace spine
