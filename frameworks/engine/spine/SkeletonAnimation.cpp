/*
 * Connects a skeleton node to an animation state: the frame update moves time into the state and
 * the pose out of it, and the state's notices come back through one listener that hands them to
 * the node's own callbacks. The state and its mix table are created together whenever a skeleton
 * is loaded, so before that the track calls log or return null. Callbacks can run inside update()
 * and inside any call that changes tracks, which is why those paths first extend the node's life.
 */
#include "spine/SkeletonAnimation.h"

#include "base/Log.h"

namespace spine {

namespace {

// Keeps the node alive until the autorelease pool is drained: its listeners may release the last
// reference to it while it is still delivering, or before the caller has read the entry it gives.
void keepForNow(engine::Ref* ref) {
    // The pair leaves the reference count unchanged once the pool drains, so it may be called any
    // number of times in a frame.
    ref->retain();
    ref->autorelease();
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::create() {
    auto* node = new SkeletonAnimation();
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonDataFile,
                                                         const std::string& atlasFile, float scale) {
    auto* node = new SkeletonAnimation();
    if (!node->load(skeletonDataFile, atlasFile, scale, "createWithJsonFile")) {
        // The node has not been given to the autorelease pool yet, so it is deleted directly.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonDataFile,
                                                           const std::string& atlasFile, float scale) {
    auto* node = new SkeletonAnimation();
    if (!node->load(skeletonDataFile, atlasFile, scale, "createWithBinaryFile")) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    // The entries go without notices: nothing may call the listeners of a node being destroyed.
    _state.reset();
}

void SkeletonAnimation::onSkeletonLoaded() {
    // A new skeleton starts with a new state; the old one's entries go without notices.
    _state.reset();
    // Mix durations live in this object, so those set for the previous skeleton are gone after a
    // load. The node's listeners are members of the node and stay.
    _stateData = std::make_shared<spAnimationStateData>(_skeletonData);
    _state = std::make_unique<spAnimationState>(_stateData);
    // Capturing this is sound because the node owns the state, and with it this function.
    _state->listener = [this](spAnimationState&, EventType type, spTrackEntry& entry, spEvent* event) {
        onNotice(type, entry, event);
    };
}

void SkeletonAnimation::onNotice(EventType type, spTrackEntry& entry, spEvent* event) {
    // Copies: a listener may replace itself while it runs.
    StartListener listener;
    switch (type) {
    case EventType::Start:
        listener = _start;
        break;
    case EventType::Interrupt:
        listener = _interrupt;
        break;
    case EventType::End:
        listener = _end;
        break;
    case EventType::Dispose:
        listener = _dispose;
        break;
    case EventType::Complete:
        listener = _complete;
        break;
    case EventType::Event: {
        EventListener onEvent = _event;
        // Events carry an extra argument, so they are delivered here and skip the shared call at
        // the end.
        if (onEvent) onEvent(&entry, event);
        return;
    }
    }
    if (listener) listener(&entry);
}

bool SkeletonAnimation::hasState(const char* what) const {
    if (_state) return true;
    engine::log("SkeletonAnimation::%s: no skeleton is loaded", what);
    return false;
}

void SkeletonAnimation::update(float delta) {
    SkeletonRenderer::update(delta);
    if (!_state || !_skeleton) return;
    _state->update(delta * _timeScale);
    _state->apply(*_skeleton);
    // World transforms are brought up to date before the drain, so listeners see the pose of this
    // frame.
    _skeleton->updateWorldTransform();
    if (_state->hasNotices()) {
        keepForNow(this);
        _state->drain();
    }
}

bool SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
    // _stateData is set together with _state, so the check on the one guards the use of the other.
    return hasState("setMix") && _stateData->setMix(fromAnimation, toAnimation, duration);
}

spAnimation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return _skeletonData ? _skeletonData->findAnimation(name) : nullptr;
}

spTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (!hasState("setAnimation")) return nullptr;
    // The state drains before it returns, so a listener could otherwise release this node in the
    // middle of the call.
    keepForNow(this);
    return _state->setAnimation(trackIndex, name, loop);
}

spTrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    if (!hasState("addAnimation")) return nullptr;
    keepForNow(this);
    return _state->addAnimation(trackIndex, name, loop, delay);
}

spTrackEntry* SkeletonAnimation::setEmptyAnimation(int trackIndex, float mixDuration) {
    if (!hasState("setEmptyAnimation")) return nullptr;
    keepForNow(this);
    return _state->setEmptyAnimation(trackIndex, mixDuration);
}

spTrackEntry* SkeletonAnimation::addEmptyAnimation(int trackIndex, float mixDuration, float delay) {
    if (!hasState("addEmptyAnimation")) return nullptr;
    keepForNow(this);
    return _state->addEmptyAnimation(trackIndex, mixDuration, delay);
}

void SkeletonAnimation::setEmptyAnimations(float mixDuration) {
    if (!hasState("setEmptyAnimations")) return;
    keepForNow(this);
    _state->setEmptyAnimations(mixDuration);
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (!hasState("clearTrack")) return;
    keepForNow(this);
    _state->clearTrack(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    if (!hasState("clearTracks")) return;
    keepForNow(this);
    _state->clearTracks();
}

spTrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    // Runs no listeners, so the node needs no keeping; without a state it gives null and logs
    // nothing.
    return _state ? _state->getCurrent(trackIndex) : nullptr;
}

}  // namespace spine
