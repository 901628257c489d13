/*
 * Samples keyed translation, rotation and scale curves per bone and plays them on a sprite's
 * skeleton as a timed action. The curves come out of a model file through a temporary Bundle3D and
 * are shared through a cache. On each update the action turns its 0 to 1 progress into animation
 * time, evaluates the curves and hands the bones weighted values under its own pointer, so two
 * actions can drive one skeleton during a cross-fade. A map from target to the action last started
 * there tells a new start which one to fade out. An action needs an animation before it starts,
 * and stop takes its values off the bones.
 */
#include "3d/Animation3D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"
#include "base/Log.h"

namespace engine {

namespace {

// The index of the last key at or before the time (0 before the first).
template <typename Key>
size_t keyBefore(const std::vector<Key>& keys, float time) {
    // upper_bound gives the first key later than the time, so the one before it is wanted. With
    // keys at 0, 1 and 2 and time 1 it points at 2 and the result is index 1. The keys must be
    // sorted by time for this search to work.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// Shared by the three curve kinds, which differ only in the value type and in how two values are
// mixed.
template <typename Key, typename Mix>
bool evaluate(const std::vector<Key>& keys, float time, bool interpolate, decltype(Key::value)* out, Mix mix) {
    // An empty curve leaves the output untouched; update then passes null for that part of the
    // bone.
    if (keys.empty()) return false;
    const size_t i = keyBefore(keys, time);
    // Covers stepped playing and times outside the keys. The size test also keeps keys[i + 1]
    // below from reading past the end.
    if (!interpolate || i + 1 >= keys.size() || time <= keys[i].time) {
        *out = time < keys.front().time ? keys.front().value : keys[i].value;
        return true;
    }
    const float span = keys[i + 1].time - keys[i].time;
    // With keys at 1.0 and 3.0 and time 1.5, k is 0.5 / 2.0 = 0.25, a quarter of the way to the
    // later key.
    const float k = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    *out = mix(keys[i].value, keys[i + 1].value, k);
    return true;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Sprites with animations playing on them, for the cross-fade.
std::unordered_map<Node*, Animate3D*>& running() {
    // Holds plain pointers without retaining them, so stop and the destructor have to take an
    // action's entry out.
    static std::unordered_map<Node*, Animate3D*> map;
    return map;
}

}  // namespace

bool Animation3D::Curve::evalTranslation(float time, bool interpolate, Vec3* out) const {
    return evaluate(translation, time, interpolate, out, lerp);
}
bool Animation3D::Curve::evalRotation(float time, bool interpolate, Quaternion* out) const {
    return evaluate(rotation, time, interpolate, out, slerpQuaternion);
}
bool Animation3D::Curve::evalScale(float time, bool interpolate, Vec3* out) const {
    return evaluate(scale, time, interpolate, out, lerp);
}

// ---- Animation3D ----

namespace {
// Animations read once per file and name, held until the cache is emptied (as models are by
// Sprite3DCache): scripts keep using what create gave them across frames.
std::map<std::string, Animation3D*>& animationCache() {
    static std::map<std::string, Animation3D*> cache;
    return cache;
}
}  // namespace

Animation3D* Animation3D::create(const std::string& filename, const std::string& animationName) {
    // The name is part of the key as given: an animation asked for by name and the same one asked
    // for with an empty name are cached as two objects.
    const std::string key = filename + "#" + animationName;
    auto& cache = animationCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto* animation = new Animation3D();
    // A failure is not cached, so the next call reads the file again.
    if (!animation->initWithFile(filename, animationName)) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    // autorelease gives away the reference made by new; this one is the cache's own. Without it
    // the cached pointer would dangle once the autorelease pool drains.
    animation->retain();
    cache[key] = animation;
    return animation;
}

void Animation3D::removeAllCachedAnimations() {
    auto& cache = animationCache();
    // Clearing the map drops only pointers, so the cache's references are given back first. An
    // animation that an Animate3D has retained lives on.
    for (auto& entry : cache) entry.second->release();
    cache.clear();
}

bool Animation3D::initWithFile(const std::string& filename, const std::string& animationName) {
    Bundle3D bundle;
    if (!bundle.load(filename)) return false;
    // Points into the local bundle, so init must copy the keys before this method returns.
    const AnimationData* data = bundle.getAnimation(animationName);
    if (!data) {
        log("Animation3D: %s has no animation \"%s\"", filename.c_str(), animationName.c_str());
        return false;
    }
    return init(*data);
}

bool Animation3D::init(const AnimationData& data) {
    _curves.clear();
    // Regroups three maps, one for each kind of key, into one curve set per bone. The first
    // mention of a bone creates its entry, and the kinds it has no keys for stay empty.
    for (const auto& entry : data.translationKeys) _curves[entry.first].translation = entry.second;
    for (const auto& entry : data.rotationKeys) _curves[entry.first].rotation = entry.second;
    for (const auto& entry : data.scaleKeys) _curves[entry.first].scale = entry.second;
    _duration = data.totalTime;
    return true;
}

Animation3D::Curve* Animation3D::getBoneCurveByName(const std::string& name) const {
    auto it = _curves.find(name);
    // The caller gets a writable curve, and a change to it shows in every action that plays this
    // animation.
    return it == _curves.end() ? nullptr : const_cast<Curve*>(&it->second);
}

// ---- Animate3D ----

const char* const Animate3D::EVENT_KEYFRAME_DISPLAYED = "Animate3DDisplayedNotification";
float Animate3D::s_transitionTime = 0.1f;

void Animate3D::setTransitionTime(float seconds) {
    // Zero is accepted and turns the cross-fade off.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        log("Animate3D::setTransitionTime: %f refused", static_cast<double>(seconds));
        return;
    }
    s_transitionTime = seconds;
}

Animate3D* Animate3D::create(Animation3D* animation) { ENGINE_CREATE_WITH(Animate3D, init(animation)) }

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration) {
    ENGINE_CREATE_WITH(Animate3D, init(animation, fromTime, duration))
}

Animate3D* Animate3D::createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    ENGINE_CREATE_WITH(Animate3D, initWithFrames(animation, startFrame, endFrame, frameRate))
}

Animate3D::~Animate3D() {
    // The order matters: clearBones reads the bone names from the animation, so the release comes
    // last.
    removeFromMap();
    clearBones();
    if (_animation) _animation->release();
}

bool Animate3D::init(Animation3D* animation) {
    if (!animation) {
        log("Animate3D::init: no animation");
        return false;
    }
    return init(animation, 0.0f, animation->getDuration());
}

bool Animate3D::init(Animation3D* animation, float fromTime, float duration) {
    if (!animation) {
        log("Animate3D::init: no animation");
        return false;
    }
    if (!std::isfinite(fromTime) || !std::isfinite(duration)) {
        log("Animate3D::init: times must be numbers");
        return false;
    }
    const float total = animation->getDuration();
    // The window is clamped into the animation. With a total of 2 s, a start of 1.5 and a duration
    // of 1 leave 0.5 s to play.
    fromTime = std::max(0.0f, std::min(fromTime, total));
    duration = std::max(0.0f, std::min(duration, total - fromTime));
    // Retained before the old one is released, in case both are the same object and this action
    // holds its last reference.
    animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
    _fromTime = fromTime;
    _originInterval = duration;
    // 2 s of animation at speed -2 last 1 s; the sign matters only in update, which turns the
    // direction round.
    ActionInterval::initWithDuration(duration / std::fabs(_speed));
    return true;
}

bool Animate3D::initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    if (!std::isfinite(frameRate) || frameRate <= 0.0f || startFrame < 0 || endFrame < startFrame) {
        log("Animate3D::initWithFrames: frames %d to %d at %f refused", startFrame, endFrame,
            static_cast<double>(frameRate));
        return false;
    }
    // Frames 30 to 60 at 30 frames a second start at 1 s and last 1 s.
    const float from = static_cast<float>(startFrame) / frameRate;
    const float duration = static_cast<float>(endFrame - startFrame) / frameRate;
    if (!init(animation, from, duration)) return false;
    _frameRate = frameRate;
    return true;
}

void Animate3D::setKeyFrameUserInfo(int keyFrame, const ValueMap& userInfo) { _keyFrameUserInfos[keyFrame] = userInfo; }

const ValueMap* Animate3D::getKeyFrameUserInfo(int keyFrame) const {
    auto it = _keyFrameUserInfos.find(keyFrame);
    return it == _keyFrameUserInfos.end() ? nullptr : &it->second;
}

void Animate3D::setSpeed(float speed) {
    if (!std::isfinite(speed) || speed == 0.0f) {
        log("Animate3D::setSpeed: %f refused", static_cast<double>(speed));
        return;
    }
    _speed = speed;
    _duration = _originInterval / std::fabs(speed);
    // Keeps the duration above zero when the interval is 0.
    if (_duration <= FLT_EPSILON) _duration = FLT_EPSILON;
}

void Animate3D::setWeight(float weight) {
    if (!std::isfinite(weight) || weight < 0.0f) {
        log("Animate3D::setWeight: %f refused", static_cast<double>(weight));
        return;
    }
    _weight = weight;
}

void Animate3D::setOriginInterval(float interval) {
    if (!std::isfinite(interval) || interval < 0.0f) {
        log("Animate3D::setOriginInterval: %f refused", static_cast<double>(interval));
        return;
    }
    _originInterval = interval;
    // Works out the duration again from the new interval.
    setSpeed(_speed);
}

void Animate3D::setQuality(Animate3DQuality quality) {
    const int q = static_cast<int>(quality);
    if (q < 0 || q > 2) {
        log("Animate3D::setQuality: %d is not a quality", q);
        return;
    }
    _quality = quality;
}

void Animate3D::removeFromMap() {
    auto& map = running();
    // Searches by action and not by target, so an entry that a newer action has taken over stays.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second == this) {
            map.erase(it);
            break;
        }
}

Sprite3D* Animate3D::sprite() const {
    Node* node = _sprite;
    return node && node == _target ? _sprite : nullptr;
}

void Animate3D::clearBones() {
    // sprite() is null once the target has changed, so only bones of the sprite being played on
    // are touched.
    Sprite3D* target = sprite();
    if (!target || !_animation) return;
    if (Skeleton3D* skeleton = target->getSkeleton()) {
        for (const auto& curve : _animation->getBoneCurves())
            if (Bone3D* bone = skeleton->getBoneByName(curve.first)) bone->removeAnimationValue(this);
        skeleton->updateBoneMatrix();
    }
}

void Animate3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite3D*>(target);
    if (!_sprite) log("Animate3D: the target is not a 3D sprite; nothing plays");
    // Negative means that no frame has been shown yet; sendKeyFrames treats the first update
    // differently.
    _lastFrame = -1.0f;
    _fade = Fade::NONE;
    _fadeElapsed = 0.0f;
    auto& map = running();
    auto it = map.find(target);
    if (it != map.end() && it->second != this) {
        // The animation that played fades out while this one fades in.
        Animate3D* previous = it->second;
        if (s_transitionTime > 0.0f && previous->sprite()) {
            previous->_fade = Fade::OUT;
            previous->_fadeElapsed = 0.0f;
            _fade = Fade::IN;
        }
    }
    // A previous action loses its entry here, so its own stop later cannot remove the new one.
    map[target] = this;
}

void Animate3D::stop() {
    removeFromMap();
    // Must run before _sprite is reset, because clearBones finds the skeleton through it.
    clearBones();
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate3D::step(float dt) {
    if (_fade != Fade::NONE) {
        // The fade clock advances before the base step, so the weight is worked out from the
        // current fade time.
        _fadeElapsed += dt;
        if (_fade == Fade::IN && _fadeElapsed >= s_transitionTime) _fade = Fade::NONE;
        if (_fade == Fade::OUT && _fadeElapsed >= s_transitionTime) {
            // Faded out: done, the other animation has the sprite.
            clearBones();
            // Returning without the base step keeps the bones clear of new values from this
            // action.
            _fade = Fade::NONE;
            _done = true;
            return;
        }
    }
    ActionInterval::step(dt);
}

void Animate3D::update(float t) {
    Sprite3D* target = sprite();
    // QUALITY_NONE leaves here too, so it sends no key frame events.
    if (!target || !_animation || _quality == Animate3DQuality::QUALITY_NONE) return;
    Skeleton3D* skeleton = target->getSkeleton();
    if (!std::isfinite(t)) return;
    t = std::max(0.0f, std::min(1.0f, t));
    if (_speed < 0.0f) t = 1.0f - t;
    // With a start of 1 s, an interval of 2 s and t at 0.25, forward playing samples 1.5 s and
    // backward playing 2.5 s.
    const float time = _fromTime + t * _originInterval;
    float weight = _weight;
    if (_fade != Fade::NONE && s_transitionTime > 0.0f) {
        // 0.025 s into a 0.1 s fade k is 0.25: the new action has a quarter of its weight and the
        // old one three quarters.
        const float k = std::min(1.0f, _fadeElapsed / s_transitionTime);
        weight *= _fade == Fade::IN ? k : 1.0f - k;
    }
    const bool interpolate = _quality == Animate3DQuality::QUALITY_HIGH;
    if (skeleton) {
        for (const auto& entry : _animation->getBoneCurves()) {
            Bone3D* bone = skeleton->getBoneByName(entry.first);
            // Curves for bones this skeleton does not have are skipped.
            if (!bone) continue;
            Vec3 tr, sc;
            Quaternion ro;
            const bool hasT = entry.second.evalTranslation(time, interpolate, &tr);
            const bool hasR = entry.second.evalRotation(time, interpolate, &ro);
            const bool hasS = entry.second.evalScale(time, interpolate, &sc);
            // Stored under this action's pointer, the key by which clearBones removes it.
            bone->setAnimationValue(this, hasT ? &tr : nullptr, hasR ? &ro : nullptr, hasS ? &sc : nullptr, weight);
        }
        skeleton->updateBoneMatrix();
    }
    const float frame = time * _frameRate;
    if (!_keyFrameUserInfos.empty()) sendKeyFrames(_lastFrame, frame);
    // Kept even when no user info is set, so info added during playing is compared with the
    // current frame and not with the start.
    _lastFrame = frame;
}

void Animate3D::sendKeyFrames(float fromFrame, float toFrame) {
    // Key frames passed since the last update, in playing order.
    const float lo = std::min(fromFrame, toFrame), hi = std::max(fromFrame, toFrame);
    std::vector<int> frames;
    for (const auto& entry : _keyFrameUserInfos) {
        const float f = static_cast<float>(entry.first);
        const bool first = fromFrame < 0.0f;
        // The first update reports only a key frame it lands on. Afterwards, playing from 9.5 to
        // 12 reports 10 and 12, and the next update from 12 to 14 leaves 12 out.
        if ((first && std::fabs(f - toFrame) < 1e-4f) || (!first && f > lo && f <= hi + 1e-4f))
            frames.push_back(entry.first);
    }
    if (toFrame < fromFrame) std::reverse(frames.begin(), frames.end());
    Node* target = _target;
    if (target) target->retain();
    // A listener may stop the action or drop its last reference while the loop still needs its
    // map.
    retain();
    for (int frame : frames) {
        auto it = _keyFrameUserInfos.find(frame);
        if (it == _keyFrameUserInfos.end()) continue;
        Animate3DDisplayedEventInfo info;
        info.frame = frame;
        info.target = target;
        info.userInfo = &it->second;
        // The info is on the stack and its userInfo points into the map, so listeners must copy
        // what they want to keep.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_KEYFRAME_DISPLAYED, &info);
    }
    release();
    if (target) target->release();
}

Animate3D* Animate3D::clone() const {
    auto* copy = new Animate3D();
    if (!_animation || !copy->init(_animation, _fromTime, _originInterval)) {
        delete copy;
        return nullptr;
    }
    copy->_frameRate = _frameRate;
    copy->_weight = _weight;
    copy->_quality = _quality;
    copy->_keyFrameUserInfos = _keyFrameUserInfos;
    // Comes after init, which set the interval from which setSpeed derives the duration. Fade and
    // target are not copied.
    copy->setSpeed(_speed);
    copy->autorelease();
    return copy;
}

Animate3D* Animate3D::reverse() const {
    Animate3D* copy = clone();
    if (copy) copy->setSpeed(-_speed);
    return copy;
}

}  // namespace engine
