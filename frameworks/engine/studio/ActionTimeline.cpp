/*
 * Steps a set of timelines over whole frame indices and calls back as the head enters them. step
 * turns elapsed time into frames and passes the indices one by one to enterFrame, which moves the
 * timelines, then runs the frame-end callbacks, then the last-frame listener. The goto methods set
 * the range and enter one frame at once, as a jump. Timelines get their nodes when startWithTarget
 * walks the target's tree and matches action tags, so add them before the action starts. Callbacks
 * may change this object while it runs, hence the copies and the held references.
 */
#include "studio/ActionTimeline.h"

#include <algorithm>
#include <vector>

#include "2d/ActionCreate.h"
#include "2d/Node.h"
#include "base/Log.h"

namespace studio {
namespace timeline {

namespace {
// Keeps an object alive to the end of a scope in which a callback or a container erase may drop
// the last other reference. Not copyable, so each retain meets one release.
struct Hold {
    explicit Hold(engine::Ref* r) : ref(r) { ref->retain(); }
    ~Hold() { ref->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    engine::Ref* ref;
};
}  // namespace

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    ENGINE_CREATE_WITH(ActionTimelineData, init(actionTag))
}

ActionTimeline* ActionTimeline::create() { ENGINE_CREATE_WITH(ActionTimeline, init()) }

ActionTimeline::ActionTimeline() = default;

// Timelines are reference counted and may outlive the action, so their links back to it and to
// their nodes are cut here.
ActionTimeline::~ActionTimeline() {
    for (Timeline* timeline : _timelineList) {
        timeline->setActionTimeline(nullptr);
        timeline->bindNode(nullptr, false);
    }
}

void ActionTimeline::play(const std::string& name, bool loop) {
    auto it = _animationInfos.find(name);
    if (it == _animationInfos.end()) {
        engine::log("studio: ActionTimeline::play: no animation named '%s'", name.c_str());
        return;
    }
    gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

// A bad range is refused and leaves the current playback as it was, while a bad current frame is
// only clamped: 25 in 10..20 enters 20. The range and flags are set before the frame is entered,
// so a callback fired by that frame sees the new state and may pause or jump again.
void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    if (startIndex < 0 || endIndex < startIndex) {
        engine::log("studio: ActionTimeline::gotoFrameAndPlay: range %d..%d refused", startIndex, endIndex);
        return;
    }
    if (currentFrameIndex < startIndex || currentFrameIndex > endIndex) {
        engine::log("studio: ActionTimeline::gotoFrameAndPlay: frame %d clamped into %d..%d", currentFrameIndex,
                    startIndex, endIndex);
        currentFrameIndex = std::clamp(currentFrameIndex, startIndex, endIndex);
    }
    _startFrame = startIndex;
    _endFrame = endIndex;
    _loop = loop;
    _playing = true;
    _framePosition = 0;
    for (Timeline* timeline : _timelineList) timeline->resetPass();
    enterFrame(currentFrameIndex, true);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    if (startIndex < 0) {
        engine::log("studio: ActionTimeline::gotoFrameAndPause: frame %d clamped to 0", startIndex);
        startIndex = 0;
    }
    _startFrame = startIndex;
    // The old end is kept unless it lies before the new frame. On a fresh action (end 0) of
    // duration 60, pausing at 10 sets the end to 60, so resume plays on from 10; pausing at 80
    // sets it to 80.
    if (_endFrame < startIndex) _endFrame = std::max(startIndex, _duration);
    _playing = false;
    _framePosition = 0;
    for (Timeline* timeline : _timelineList) timeline->resetPass();
    enterFrame(startIndex, true);
}

// Leaves the playing flag alone. The clamp uses the current range, which is 0..0 until one of the
// goto methods has set it.
void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < _startFrame || frameIndex > _endFrame) {
        engine::log("studio: ActionTimeline::setCurrentFrame: frame %d clamped into %d..%d", frameIndex, _startFrame,
                    _endFrame);
        frameIndex = std::clamp(frameIndex, _startFrame, _endFrame);
    }
    _framePosition = 0;
    enterFrame(frameIndex, true);
}

void ActionTimeline::addTimeline(Timeline* timeline) {
    if (!timeline) {
        engine::log("studio: ActionTimeline::addTimeline: no timeline");
        return;
    }
    if (_timelineList.contains(timeline)) return;
    _timelineList.pushBack(timeline);
    // The tag at this moment is the key, and removeTimeline looks the timeline up by its tag
    // again, so the tag must not change while the timeline is in here.
    _timelineMap[timeline->getActionTag()].pushBack(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline || !_timelineList.contains(timeline)) return;
    // The two erases may drop the last references, and the timeline is still used after them.
    Hold hold(timeline);
    _timelineMap[timeline->getActionTag()].eraseObject(timeline);
    _timelineList.eraseObject(timeline);
    timeline->setActionTimeline(nullptr);
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    if (_animationInfos.count(info.name)) {
        engine::log("studio: ActionTimeline::addAnimationInfo: '%s' is there already", info.name.c_str());
        return;
    }
    _animationInfos[info.name] = info;
}

void ActionTimeline::removeAnimationInfo(const std::string& name) { _animationInfos.erase(name); }

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    auto it = _animationInfos.find(name);
    return it == _animationInfos.end() ? AnimationInfo() : it->second;
}

void ActionTimeline::setAnimationEndCallFunc(const std::string& name, std::function<void()> callback) {
    auto it = _animationInfos.find(name);
    if (it == _animationInfos.end()) {
        engine::log("studio: ActionTimeline::setAnimationEndCallFunc: no animation named '%s'", name.c_str());
        return;
    }
    it->second.clipEndCallBack = std::move(callback);
}

void ActionTimeline::addFrameEndCallFunc(int frameIndex, const std::string& key, std::function<void()> callback) {
    if (frameIndex < 0) {
        engine::log("studio: ActionTimeline::addFrameEndCallFunc: frame %d refused", frameIndex);
        return;
    }
    // An empty callback is ignored and does not clear one stored under the same key; a non-empty
    // one replaces it.
    if (!callback) return;
    _frameEndCallFuncs[frameIndex][key] = std::move(callback);
}

void ActionTimeline::removeFrameEndCallFunc(int frameIndex, const std::string& key) {
    auto it = _frameEndCallFuncs.find(frameIndex);
    if (it == _frameEndCallFuncs.end()) return;
    it->second.erase(key);
    if (it->second.empty()) _frameEndCallFuncs.erase(it);
}

void ActionTimeline::removeFrameEndCallFuncs(int frameIndex) { _frameEndCallFuncs.erase(frameIndex); }

void ActionTimeline::clearFrameEndCallFuncs() { _frameEndCallFuncs.clear(); }

void ActionTimeline::emitFrameEvent(Frame* frame) {
    // A copy: the callback may replace or clear itself.
    FrameEventCallback callback = _frameEventListener;
    if (callback) callback(frame);
}

void ActionTimeline::emitFrameEndCallFuncs(int frameIndex) {
    // The calls are collected before the first one runs, because a callback may add or remove
    // entries in either map. Those set for the frame come first, by key, then the end callbacks of
    // the animations that end here, by name, whichever of them was started.
    std::vector<std::function<void()>> calls;
    auto it = _frameEndCallFuncs.find(frameIndex);
    if (it != _frameEndCallFuncs.end())
        for (auto& entry : it->second) calls.push_back(entry.second);
    for (auto& info : _animationInfos)
        if (info.second.endIndex == frameIndex && info.second.clipEndCallBack)
            calls.push_back(info.second.clipEndCallBack);
    for (auto& call : calls) call();
}

void ActionTimeline::enterFrame(int frameIndex, bool jumped) {
    Hold hold(this);
    _currentFrame = frameIndex;
    // A copy: an event may add or remove timelines.
    engine::Vector<Timeline*> timelines = _timelineList;
    for (Timeline* timeline : timelines) {
        if (jumped)
            timeline->gotoFrame(frameIndex);
        else
            timeline->stepToFrame(frameIndex);
    }
    emitFrameEndCallFuncs(frameIndex);
    // Compared after the callbacks above, so if one of them set a new range, its end counts here.
    if (frameIndex == _endFrame) {
        std::function<void()> last = _lastFrameListener;
        if (last) last();
    }
}

void ActionTimeline::step(float delta) {
    if (!_playing) return;
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(delta > 0) || !(_timeSpeed > 0)) return;
    Hold hold(this);
    // From position 0, a step of 0.125 s at speed 1 adds 0.125 * 60 = 7.5: seven frames are
    // entered and 0.5 is kept for the next step.
    _framePosition += delta * kFramesPerSecond * _timeSpeed;
    int budget = kMaxFramesPerStep;
    while (_framePosition >= 1.0f && _playing) {
        if (budget-- == 0) {
            engine::log("studio: ActionTimeline: a step of %g s walks more than %d frames; the rest is dropped",
                        static_cast<double>(delta), kMaxFramesPerStep);
            _framePosition = 0;
            break;
        }
        // Taken off before the frame is entered: a callback may jump, which sets the position to
        // 0, and subtracting afterwards would make it negative.
        _framePosition -= 1.0f;
        int next = _currentFrame + 1;
        if (next > _endFrame) {
            // The end frame was entered by an earlier pass of this loop, so playback stops one
            // frame after reaching it and the head stays there.
            if (!_loop) {
                _playing = false;
                _framePosition = 0;
                break;
            }
            // Start and end are both entered in a pass, so looping over 0..10 takes 11 frames.
            next = _startFrame;
            for (Timeline* timeline : _timelineList) timeline->resetPass();
        }
        enterFrame(next, false);
    }
}

void ActionTimeline::startWithTarget(engine::Node* target) {
    // The base call comes first because the walk below compares nodes with _target.
    Action::startWithTarget(target);
    foreachNodeDescendant(target);
}

void ActionTimeline::foreachNodeDescendant(engine::Node* parent) {
    if (!parent) return;
    // A node without action data is passed over, but its children are still visited. The second
    // argument of bindNode is true for nodes below the target and false for the target itself.
    if (auto* data = dynamic_cast<ActionTimelineData*>(parent->getUserObject())) {
        auto it = _timelineMap.find(data->getActionTag());
        if (it != _timelineMap.end())
            for (Timeline* timeline : it->second) timeline->bindNode(parent, parent != _target);
    }
    for (engine::Node* child : parent->getChildren()) foreachNodeDescendant(child);
}

// The copy gets the animation infos with their end callbacks. It does not get the frame-end
// callbacks, the frame event and last-frame listeners, the range or the playing state, and it is
// bound to no nodes until it is started.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* action = ActionTimeline::create();
    action->setDuration(_duration);
    action->setTimeSpeed(_timeSpeed);
    for (auto& info : _animationInfos) action->addAnimationInfo(info.second);
    for (Timeline* timeline : _timelineList) action->addTimeline(timeline->clone());
    return action;
}

}  // namespace timeline
}  // namespace studio
