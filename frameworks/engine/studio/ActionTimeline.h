#pragma once
// The action that plays editor timelines on a node tree: stepped by the action manager at 60
// frames a second times its speed, it walks every frame index it passes, so frame events and
// frame-end callbacks fire once per pass each, in order, also when one long step crosses several.
#include <functional>
#include <map>
#include <string>

#include "2d/Action.h"
#include "base/Vector.h"
#include "studio/Timeline.h"

namespace studio {
namespace timeline {

class ActionTimelineData : public engine::Ref {
public:
    static ActionTimelineData* create(int actionTag);
    bool init(int actionTag) {
        _actionTag = actionTag;
        return true;
    }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }

private:
    int _actionTag = 0;
};

struct AnimationInfo {
    AnimationInfo() = default;
    AnimationInfo(const std::string& n, int start, int end) : name(n), startIndex(start), endIndex(end) {}
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    std::function<void()> clipEndCallBack;
};

class ActionTimeline : public engine::Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;

    static ActionTimeline* create();
    ActionTimeline();
    ~ActionTimeline() override;
    virtual bool init() { return true; }

    // Plays the named animation info's range; an unknown name logs and plays nothing.
    void play(const std::string& animationName, bool loop);
    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void gotoFrameAndPause(int startIndex);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    // Plays the whole duration, looping.
    void start() { gotoFrameAndPlay(0, true); }

    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }
    void setDuration(int duration) { _duration = duration < 0 ? 0 : duration; }
    int getDuration() const { return _duration; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    // Jumps to the index (clamped into start..end) and applies it.
    void setCurrentFrame(int frameIndex);
    int getCurrentFrame() const { return _currentFrame; }

    void addTimeline(Timeline* timeline);
    void removeTimeline(Timeline* timeline);
    const engine::Vector<Timeline*>& getTimelines() const { return _timelineList; }

    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool IsAnimationInfoExists(const std::string& name) const { return _animationInfos.count(name) != 0; }
    // The named info, or an empty one (name "", 0, 0) when there is none.
    AnimationInfo getAnimationInfo(const std::string& name) const;

    using FrameEventCallback = std::function<void(Frame*)>;
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameEventListener = std::move(callback); }
    void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrameListener = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }
    // Called when the play head reaches the end index of the named animation info (unknown names
    // log and keep nothing).
    void setAnimationEndCallFunc(const std::string& animationName, std::function<void()> callback);
    void addFrameEndCallFunc(int frameIndex, const std::string& key, std::function<void()> callback);
    void removeFrameEndCallFunc(int frameIndex, const std::string& key);
    void removeFrameEndCallFuncs(int frameIndex);
    void clearFrameEndCallFuncs();

    // Called by event frames as the head enters them.
    void emitFrameEvent(Frame* frame);

    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    void step(float delta) override;
    void startWithTarget(engine::Node* target) override;
    bool isDone() const override { return false; }

    // Longest run of frames one step walks: a huge step (a stalled frame) plays on from where the
    // limit leaves it instead of walking without end.
    static constexpr int kMaxFramesPerStep = 1 << 16;

private:
    void enterFrame(int frameIndex, bool jumped);
    void emitFrameEndCallFuncs(int frameIndex);
    void foreachNodeDescendant(engine::Node* parent);

    engine::Vector<Timeline*> _timelineList;
    std::map<int, engine::Vector<Timeline*>> _timelineMap;
    std::map<std::string, AnimationInfo> _animationInfos;
    std::map<int, std::map<std::string, std::function<void()>>> _frameEndCallFuncs;
    FrameEventCallback _frameEventListener;
    std::function<void()> _lastFrameListener;

    int _duration = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    int _currentFrame = 0;
    float _framePosition = 0;  // frames since the current one, fractional
    float _timeSpeed = 1.0f;
    bool _playing = false;
    bool _loop = false;
};

}  // namespace timeline
}  // namespace studio
