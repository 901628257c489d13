/*
 * Builds skeletons of bones from named armature data and animates them. Armature::init creates the
 * bones, each with a Tween and a DisplayManager that owns what the bone can show. In a frame,
 * Armature::update runs ArmatureAnimation::update, which advances one shared play head and has
 * each bone's Tween sample its key frames; the result goes into the bone's tween data, and
 * Bone::applyPose adds it to the setup pose. Events met on the way are queued and delivered after
 * the bones are posed, then colliders are refreshed. Children point back to their owners without
 * retaining them.
 */
#include "studio/Armature.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"
#include "studio/ArmatureDataManager.h"
#include "studio/TweenFunction.h"

namespace studio {

using engine::Mat4;
using engine::Node;
using engine::Vec2;

namespace {
// Keeps an object alive to the end of a scope, for calls that may drop the last other reference to
// it.
struct Hold {
    explicit Hold(engine::Ref* r) : ref(r) { ref->retain(); }
    ~Hold() { ref->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    engine::Ref* ref;
};

// The passes one update may walk before the rest is dropped (a stalled frame).
constexpr int kMaxPassesPerUpdate = 1024;
// Armatures shown inside armatures, at most this deep.
constexpr int kMaxArmatureNesting = 8;

// Why the bone may not show the named armature: it is one of those the bone already sits in (it
// would hold itself for ever), or they nest too deep. Empty when it may.
std::string nestingRefusal(Bone* bone, const std::string& name) {
    // Climbs from the bone's armature through the parent bones. This works only if the bone knows
    // its armature, and each armature its name and parent bone, before displays are created; both
    // Armature::init overloads keep that order.
    int depth = 0;
    for (Armature* outer = bone ? bone->getArmature() : nullptr; outer;
         outer = outer->getParentBone() ? outer->getParentBone()->getArmature() : nullptr) {
        if (outer->getName() == name) return "it would hold itself";
        // Counts the armatures around the bone. With seven around it one more is allowed, with
        // eight it is refused, so a chain holds eight at most.
        if (++depth >= kMaxArmatureNesting) return "armatures nest deeper than " + std::to_string(kMaxArmatureNesting);
    }
    return "";
}

Vec2 transformPoint(const Mat4& m, const Vec2& p) {
    engine::Vec3 v = m.transformPoint(engine::Vec3(p.x, p.y, 0));
    return Vec2(v.x, v.y);
}

// All four corners are transformed because rotation can make any of them the extreme one: a 10 by
// 10 square turned by 45 degrees gives a box about 14.1 wide.
engine::Rect boxOf(const Mat4& m, const engine::Rect& r) {
    const Vec2 corners[4] = {
        transformPoint(m, Vec2(r.getMinX(), r.getMinY())), transformPoint(m, Vec2(r.getMaxX(), r.getMinY())),
        transformPoint(m, Vec2(r.getMinX(), r.getMaxY())), transformPoint(m, Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}
}  // namespace

// ---- ProcessBase ----

void ProcessBase::play(int durationTo, int durationTween, int loop, int tweenEasing) {
    // Rewinds the shared playback state. _rawDuration is left to the caller, so Tween::play and
    // startMovement set it after this call.
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    _curFrameIndex = 0;
    _currentPercent = 0;
    _durationTo = std::max(0, durationTo);
    _durationTween = std::max(0, durationTween);
    _loop = loop != 0;
    _tweenEasing = tweenEasing;
}

void ProcessBase::stop() {
    _isComplete = true;
    _isPlaying = false;
}

void ProcessBase::update(float dt) {
    // The negated comparisons refuse NaN as well as zero and negative values.
    if (_isComplete || _isPause || !_isPlaying || !(dt > 0) || !(_processScale > 0)) return;
    advance(dt * kFramesPerSecond * _processScale);
}

void ProcessBase::gotoFrame(int frameIndex) {
    if (frameIndex < 0) {
        engine::log("studio: gotoFrame: frame %d clamped to 0", frameIndex);
        frameIndex = 0;
    }
    // There is an upper limit only when a duration is known. With duration 20, frame 30 becomes 20
    // at percent 1, and frame 5 gives percent 0.25.
    if (_rawDuration > 0 && frameIndex > _rawDuration) {
        engine::log("studio: gotoFrame: frame %d clamped to %d", frameIndex, _rawDuration);
        frameIndex = _rawDuration;
    }
    _curFrameIndex = frameIndex;
    _currentPercent = _rawDuration > 0 ? static_cast<float>(frameIndex) / static_cast<float>(_rawDuration) : 0;
}

// ---- Tween ----

Tween* Tween::create(Bone* bone) { ENGINE_CREATE_WITH(Tween, init(bone)) }

bool Tween::init(Bone* bone) {
    // Not retained: the bone owns its tween, and a reference back would keep both alive for ever.
    _bone = bone;
    return true;
}

Tween::~Tween() {
    if (_movementBoneData) _movementBoneData->release();
}

void Tween::play(MovementBoneData* data, int durationTo, int durationTween, int loop, int tweenEasing) {
    // The new data is retained before the old is released, so passing the data already held does
    // not free it. The other setters here follow the same order.
    if (data) data->retain();
    if (_movementBoneData) _movementBoneData->release();
    _movementBoneData = data;
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    _rawDuration = data ? static_cast<int>(data->duration) : 0;
    // The pose the bone has now is the one a blend starts from. With null data the bone keeps this
    // pose, since sample then returns early.
    if (_bone) _from.copy(_bone->getTweenData());
    // No key frame has this index, so the next sample applies the display and z order even if it
    // lands on the first one.
    _lastFrameDataIndex = -1;
}

void Tween::gotoAndPlay(int frameIndex) {
    gotoFrame(frameIndex);
    _isPlaying = true;
    _isComplete = _isPause = false;
    sample(static_cast<float>(_curFrameIndex), 1.0f);
}

void Tween::gotoAndPause(int frameIndex) {
    // gotoFrame has clamped the index, so the pose is taken from _curFrameIndex and not from the
    // argument.
    gotoFrame(frameIndex);
    _isPause = true;
    sample(static_cast<float>(_curFrameIndex), 1.0f);
}

// Poses the bone for one position of the play head. The frame is mapped to the bone's own time,
// the key frames around it are tweened into a target, and the target is mixed with the pose saved
// by play: blend 0 gives the saved pose, 1 the target.
void Tween::sample(float frame, float blend) {
    if (!_bone || !_movementBoneData || _bone->isIgnoreMovementBoneData()) return;
    const auto& frames = _movementBoneData->frameList;
    if (frames.empty()) return;
    const float span = _movementBoneData->duration;
    // The delay is a fraction of the duration. With scale 1, delay 0.25 and duration 20, frame 8
    // maps to 8 - 5 = 3.
    float t = frame * _movementBoneData->scale - _movementBoneData->delay * span;
    if (span > 0) {
        if (_loop) {
            // fmod keeps the sign of its input, so a negative time needs one span added: frame 2
            // in the example above gives -3, which becomes 17 in a loop and 0 without one.
            t = std::fmod(t, span);
            if (t < 0) t += span;
        } else {
            t = std::clamp(t, 0.0f, span);
        }
    } else {
        t = 0;
    }
    // Finds the last key frame at or before t, or the first one if t lies before them all. The
    // list must be sorted by frameID.
    size_t i = 0;
    while (i + 1 < frames.size() && static_cast<float>(frames.at(i + 1)->frameID) <= t) ++i;
    const FrameData* from = frames.at(i);
    // After the last key frame a loop tweens towards the first one; without a loop there is no
    // target and the last pose is held.
    const FrameData* to =
        i + 1 < frames.size() ? frames.at(i + 1) : (_loop && frames.size() > 1 ? frames.at(0) : nullptr);
    // Plain values: a data object is a Ref, too heavy for a value per bone per frame.
    struct Pose {
        float x, y, skewX, skewY, scaleX, scaleY;
        int a, r, g, b;
        bool color;
    };
    Pose target{from->x, from->y, from->skewX, from->skewY, from->scaleX,        from->scaleY,
                from->a, from->r, from->g,     from->b,     from->isUseColorInfo};
    // The duration check also guards the division below.
    if (from->isTween && to && from->duration > 0) {
        float percent =
            std::clamp((t - static_cast<float>(from->frameID)) / static_cast<float>(from->duration), 0.0f, 1.0f);
        percent = tweenTo(percent, from->tweenEasing, from->easingParams);
        // Brings an angle difference into -180..180 so the bone turns the short way: 270 becomes
        // -90 and -200 becomes 160.
        auto shortest = [](float d) {
            if (d > 180) d -= 360 * std::ceil((d - 180) / 360);
            if (d < -180) d += 360 * std::ceil((-d - 180) / 360);
            return d;
        };
        // Full turns on top of the short way: a difference of 30 degrees with tweenRotate 1 turns
        // the bone by 390.
        const float turns = to->tweenRotate * 360;
        target.x += (to->x - from->x) * percent;
        target.y += (to->y - from->y) * percent;
        target.skewX += (shortest(to->skewX - from->skewX) + turns) * percent;
        target.skewY += (shortest(to->skewY - from->skewY) + turns) * percent;
        target.scaleX += (to->scaleX - from->scaleX) * percent;
        target.scaleY += (to->scaleY - from->scaleY) * percent;
        // If either key frame uses colour, the steps between them do too.
        if (from->isUseColorInfo || to->isUseColorInfo) {
            target.color = true;
            target.a += static_cast<int>(std::lround(static_cast<float>(to->a - from->a) * percent));
            target.r += static_cast<int>(std::lround(static_cast<float>(to->r - from->r) * percent));
            target.g += static_cast<int>(std::lround(static_cast<float>(to->g - from->g) * percent));
            target.b += static_cast<int>(std::lround(static_cast<float>(to->b - from->b) * percent));
        }
    }
    // The bone's tween data is written in place; applyPose and updateZOrder read it from there.
    BaseData* out = _bone->getTweenData();
    if (blend < 1.0f) {
        auto mix = [blend](float a, float b) { return a + (b - a) * blend; };
        out->x = mix(_from.x, target.x);
        out->y = mix(_from.y, target.y);
        out->skewX = mix(_from.skewX, target.skewX);
        out->skewY = mix(_from.skewY, target.skewY);
        out->scaleX = mix(_from.scaleX, target.scaleX);
        out->scaleY = mix(_from.scaleY, target.scaleY);
        out->a = static_cast<int>(std::lround(mix(static_cast<float>(_from.a), static_cast<float>(target.a))));
        out->r = static_cast<int>(std::lround(mix(static_cast<float>(_from.r), static_cast<float>(target.r))));
        out->g = static_cast<int>(std::lround(mix(static_cast<float>(_from.g), static_cast<float>(target.g))));
        out->b = static_cast<int>(std::lround(mix(static_cast<float>(_from.b), static_cast<float>(target.b))));
        out->isUseColorInfo = _from.isUseColorInfo || target.color;
    } else {
        // At full blend the target is taken as it is, so nothing of the saved pose remains.
        out->x = target.x;
        out->y = target.y;
        out->skewX = target.skewX;
        out->skewY = target.skewY;
        out->scaleX = target.scaleX;
        out->scaleY = target.scaleY;
        out->a = target.a;
        out->r = target.r;
        out->g = target.g;
        out->b = target.b;
        out->isUseColorInfo = target.color;
    }
    _curFrameIndex = static_cast<int>(t);
    _currentPercent = span > 0 ? t / span : 1.0f;
    // Display and z order belong to the key frame and are not tweened. They are applied only when
    // the key frame changes, so a display set by hand stays until the next one is reached. At the
    // start of a blend they switch at once, while the pose still moves.
    if (static_cast<int>(i) != _lastFrameDataIndex) {
        _lastFrameDataIndex = static_cast<int>(i);
        out->zOrder = from->zOrder;
        _bone->changeDisplayWithIndex(from->displayIndex, false);
        _bone->updateZOrder();
    }
    _bone->applyPose();
}

void Tween::collectEvents(float from, float to, std::vector<std::pair<const FrameData*, int>>* out) const {
    if (!_movementBoneData) return;
    const float scale = _movementBoneData->scale;
    // Event key frames are compared in play head frames, so the bone's scale is divided out:
    // frameID 10 at scale 2 is met at frame 5.
    for (const FrameData* f : _movementBoneData->frameList) {
        if (f->strEvent.empty()) continue;
        const float at = static_cast<float>(f->frameID) / scale;
        // The start is excluded and the end included, so consecutive ranges report an event on
        // their border once.
        if (at > from && at <= to) out->emplace_back(f, f->frameID);
    }
}

// ---- ArmatureAnimation ----

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    ENGINE_CREATE_WITH(ArmatureAnimation, init(armature))
}

bool ArmatureAnimation::init(Armature* armature) {
    // Not retained, as the armature owns its animation.
    _armature = armature;
    return true;
}

void ArmatureAnimation::setUserObject(engine::Ref* object) {
    // Retained first, so setting the object already held keeps it alive.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

ArmatureAnimation::~ArmatureAnimation() {
    // The callbacks may hold what the user object keeps alive: drop them first.
    _movementEventListener = nullptr;
    _frameEventListener = nullptr;
    if (_userObject) _userObject->release();
    // Events that were queued but never delivered still hold their bones.
    for (auto& e : _events)
        if (e.bone) e.bone->release();
    if (_movementData) _movementData->release();
    if (_animationData) _animationData->release();
}

void ArmatureAnimation::setAnimationData(AnimationData* data) {
    if (data) data->retain();
    if (_animationData) _animationData->release();
    _animationData = data;
}

// A negative durationTo or loop takes the movement's own value; otherwise loop 0 plays once and a
// positive one repeats. An unknown name changes nothing, so whatever plays goes on.
void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    MovementData* movement = _animationData ? _animationData->getMovement(name) : nullptr;
    if (!movement) {
        engine::log("studio: ArmatureAnimation::play: no movement named '%s'", name.c_str());
        return;
    }
    // A single play ends a running list; otherwise update would start the next list entry when
    // this movement completes.
    _onMovementList = false;
    startMovement(movement, durationTo < 0 ? movement->durationTo : durationTo, loop < 0 ? movement->loop : loop != 0);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const int count = static_cast<int>(getMovementCount());
    if (index < 0 || index >= count) {
        engine::log("studio: ArmatureAnimation::playWithIndex: index %d outside 0..%d; ignored", index, count - 1);
        return;
    }
    play(_animationData->movementNames[static_cast<size_t>(index)], durationTo, loop);
}

// Replaces any earlier list. Unknown names are left out, and if none remain no movement is started
// and the current one plays on.
void ArmatureAnimation::playWithNames(const std::vector<std::string>& names, int durationTo, bool loop) {
    _movementList.clear();
    for (auto& n : names) {
        if (_animationData && _animationData->getMovement(n))
            _movementList.push_back(n);
        else
            engine::log("studio: ArmatureAnimation::playWithNames: no movement named '%s'; skipped", n.c_str());
    }
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _movementIndex = 0;
    _onMovementList = !_movementList.empty();
    if (_onMovementList) nextInList();
}

void ArmatureAnimation::playWithIndexes(const std::vector<int>& indexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    const int count = static_cast<int>(getMovementCount());
    for (int i : indexes) {
        if (i < 0 || i >= count)
            engine::log("studio: ArmatureAnimation::playWithIndexes: index %d outside 0..%d; skipped", i, count - 1);
        else
            names.push_back(_animationData->movementNames[static_cast<size_t>(i)]);
    }
    // Indexes are turned into names, so both list forms share the same checks and state.
    playWithNames(names, durationTo, loop);
}

// Starts the next entry of the list, or ends the list after the last one unless it loops. The
// index is advanced before the movement is looked up, so an entry no longer found is not tried
// again in the same pass.
void ArmatureAnimation::nextInList() {
    if (_movementIndex >= _movementList.size()) {
        if (!_movementListLoop) {
            _onMovementList = false;
            return;
        }
        _movementIndex = 0;
    }
    MovementData* movement = _animationData->getMovement(_movementList[_movementIndex++]);
    if (!movement) return;
    // Entries are started without looping whatever the movement says, because only a movement that
    // completes lets update go on to the next one.
    startMovement(movement, _movementListDurationTo < 0 ? movement->durationTo : _movementListDurationTo, false);
    _onMovementList = true;
}

void ArmatureAnimation::startMovement(MovementData* movement, int durationTo, bool loop) {
    // Retained before the old movement is released, since the same movement may be started again.
    movement->retain();
    if (_movementData) _movementData->release();
    _movementData = movement;
    _movementID = movement->name;
    ProcessBase::play(durationTo, movement->durationTween, loop ? 1 : 0, movement->tweenEasing);
    // Must follow ProcessBase::play, which does not set it.
    _rawDuration = movement->duration;
    _frame = 0;
    _blendFrame = 0;
    // Makes the first advance start its event range below 0, so events on frame 0 are found.
    _frameZeroDone = false;
    if (_armature) {
        for (auto& entry : _armature->getBoneDic()) {
            Bone* bone = entry.second;
            bone->getTween()->setAnimation(this);
            // The lookup by bone name may find nothing; that bone keeps its pose through the
            // movement.
            bone->getTween()->play(movement->getMovementBoneData(entry.first), _durationTo, _durationTween,
                                   loop ? 1 : 0, _tweenEasing);
            // With a blend-in, blend 0 keeps the present pose for now; without one the first frame
            // is shown at once, before any update.
            bone->getTween()->sample(0, _durationTo > 0 ? 0.0f : 1.0f);
        }
    }
    // Only queued: the listener hears of the start in the next update, not inside play.
    queueMovement(START);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!_movementData) {
        engine::log("studio: ArmatureAnimation::gotoAndPlay: no movement plays");
        return;
    }
    gotoFrame(frameIndex);
    _frame = static_cast<float>(_curFrameIndex);
    // Marks the blend-in as finished, so the next update moves on from the requested frame.
    _blendFrame = static_cast<float>(_durationTo);
    _isPlaying = true;
    _isComplete = _isPause = false;
    if (_armature)
        for (auto& entry : _armature->getBoneDic()) entry.second->getTween()->sample(_frame, 1.0f);
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Set last, because gotoAndPlay clears the flag.
    _isPause = true;
}

void ArmatureAnimation::stop() {
    ProcessBase::stop();
    // The base stop marks the movement complete, and update starts the next list entry whenever a
    // completed movement belongs to a list, so the list must end here too.
    _onMovementList = false;
}

void ArmatureAnimation::queueMovement(MovementEventType type) {
    // The movement's name is copied now, so the event still names the right movement if an earlier
    // callback starts another.
    _events.push_back(PendingEvent{true, type, _movementID, nullptr, 0, 0});
}

// Advances the play head, poses the bones, delivers the events and then moves a list on. While
// blending in, time goes to the blend and the movement stays on its first frame.
void ArmatureAnimation::update(float dt) {
    // A listener may drop the last reference to this animation.
    Hold hold(this);
    if (_isPlaying && !_isPause && !_isComplete && _movementData && dt > 0 && _processScale > 0 && _speedScale > 0) {
        float frames = dt * kFramesPerSecond * _processScale * _speedScale * _movementData->scale;
        if (_blendFrame < static_cast<float>(_durationTo)) {
            _blendFrame += frames;
            if (_blendFrame < static_cast<float>(_durationTo)) {
                const float blend = _blendFrame / static_cast<float>(_durationTo);
                if (_armature)
                    for (auto& entry : _armature->getBoneDic()) entry.second->getTween()->sample(0, blend);
                // Delivered during the blend too, so the start event does not wait for its end.
                flushEvents();
                return;
            }
            // What the blend does not need goes to the movement: with durationTo 5, 4 blended and
            // 3 new frames, the movement advances by 2.
            frames = _blendFrame - static_cast<float>(_durationTo);
            _blendFrame = static_cast<float>(_durationTo);
        }
        // collectEvents excludes the start of its range, so -1 is used to include frame 0 on the
        // first advance.
        float from = _frameZeroDone ? _frame : -1.0f;
        _frameZeroDone = true;
        _frame += frames;
        const float span = static_cast<float>(_rawDuration);
        std::vector<std::pair<Bone*, std::pair<const FrameData*, int>>> hits;
        // Gathers the event frames of the bones for one stretch of the play head and queues them.
        auto collect = [&](float a, float b) {
            if (!_armature) return;
            for (auto& entry : _armature->getBoneDic()) {
                std::vector<std::pair<const FrameData*, int>> found;
                entry.second->getTween()->collectEvents(a, b, &found);
                for (auto& f : found) hits.emplace_back(entry.second, f);
            }
            // Bones are searched one after the other, so their hits are sorted by frame number;
            // the stable sort keeps bone order for equal frames.
            std::stable_sort(hits.begin(), hits.end(),
                             [](const auto& x, const auto& y) { return x.second.second < y.second.second; });
            for (auto& h : hits) {
                // An earlier callback may remove the bone, so each event holds it until
                // flushEvents, or the destructor, releases it.
                h.first->retain();
                _events.push_back(PendingEvent{false, START, h.second.first->strEvent, h.first, h.second.second,
                                               static_cast<int>(b)});
            }
            hits.clear();
        };
        int passes = 0;
        // One turn for each end of the movement passed. With length 20, head at 18 and 25 new
        // frames, the head stands at 43: the turns collect 18..20 and then 0..20, each followed by
        // LOOP_COMPLETE, and the head ends at 3.
        while (_frame >= span) {
            if (!_loop) {
                // The last events are queued before COMPLETE, so listeners get them in that order.
                // The head then rests on the end.
                collect(from, span);
                _frame = span;
                _isComplete = true;
                _isPlaying = false;
                queueMovement(COMPLETE);
                break;
            }
            // A looping movement of length 0 would never leave the loop, and a very long step
            // would take too many turns. The remaining passes are dropped with their events, and
            // only the position within the last one is kept.
            if (span <= 0 || ++passes > kMaxPassesPerUpdate) {
                _frame = span > 0 ? std::fmod(_frame, span) : 0;
                break;
            }
            collect(from, span);
            _frame -= span;
            // The next pass starts over, so its range must include frame 0 again.
            from = -1.0f;
            queueMovement(LOOP_COMPLETE);
        }
        // A completed movement has already collected up to its end.
        if (!_isComplete) collect(from, _frame);
        _curFrameIndex = static_cast<int>(_frame);
        _currentPercent = span > 0 ? _frame / span : 1.0f;
        if (_armature)
            for (auto& entry : _armature->getBoneDic()) entry.second->getTween()->sample(_frame, 1.0f);
    }
    // Runs after sampling, so listeners see the bones in their new pose.
    flushEvents();
    // Checked after the listeners ran: if one of them called play, the list flag and the complete
    // flag are cleared and that choice stands.
    if (_isComplete && _onMovementList) nextInList();
}

// Delivers the queue in order. Each listener is copied before the call because it may replace or
// clear itself.
void ArmatureAnimation::flushEvents() {
    if (_events.empty()) return;
    std::vector<PendingEvent> events;
    // The queue is emptied first, so events queued by a listener, such as START from play, wait
    // for the next flush and do not grow the list being walked.
    events.swap(_events);
    for (auto& e : events) {
        if (e.movement) {
            MovementEventCallback call = _movementEventListener;
            if (call) call(_armature, e.type, e.name);
        } else {
            FrameEventCallback call = _frameEventListener;
            if (call) call(e.bone, e.name, e.origin, e.current);
        }
    }
    // Released after the last call, so a bone stays valid for all the events of this batch.
    for (auto& e : events)
        if (e.bone) e.bone->release();
}

// ---- colliders ----

ColliderBody* ColliderBody::create(ContourData* contourData) {
    auto* body = new ColliderBody();
    body->_contourData = contourData;
    if (contourData) contourData->retain();
    body->autorelease();
    return body;
}

ColliderBody::~ColliderBody() {
    if (_contourData) _contourData->release();
}

ColliderDetector* ColliderDetector::create() { ENGINE_CREATE_WITH(ColliderDetector, init()) }
ColliderDetector* ColliderDetector::create(Bone* bone) { ENGINE_CREATE_WITH(ColliderDetector, init(bone)) }

void ColliderDetector::addContourData(ContourData* contourData) {
    if (!contourData) return;
    _colliderBodyList.pushBack(ColliderBody::create(contourData));
}

// Vertices are computed afresh from the contour each time, so errors do not add up. They come out
// in the space the matrix leads to; updatePose passes node-to-world matrices.
void ColliderDetector::updateTransform(const Mat4& transform) {
    for (ColliderBody* body : _colliderBodyList) {
        body->_calculatedVertexList.clear();
        if (!body->getContourData()) continue;
        for (const Vec2& v : body->getContourData()->vertexList)
            body->_calculatedVertexList.push_back(transformPoint(transform, v));
    }
}

// ---- Skin ----

Skin* Skin::create() { ENGINE_CREATE_WITH(Skin, init()) }

// Returns null if the file does not load. The skin is not yet in the autorelease pool at that
// point, so it is deleted directly.
Skin* Skin::create(const std::string& fileName) {
    Skin* skin = new Skin();
    if (skin->initWithFile(fileName)) {
        skin->_displayName = fileName;
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

Skin* Skin::createWithSpriteFrameName(const std::string& name) {
    Skin* skin = new Skin();
    if (skin->initWithSpriteFrameName(name)) {
        skin->_displayName = name;
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

// Keeps a copy and applies it as the node's own transform, which places the skin relative to its
// bone.
void Skin::setSkinData(const BaseData& data) {
    _skinData.copy(&data);
    setPosition(Vec2(data.x, data.y));
    setRotationSkewX(data.skewX);
    setRotationSkewY(data.skewY);
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
}

// Applies the stored values again, undoing changes made directly on the node.
void Skin::updateArmatureTransform() { setSkinData(_skinData); }

Mat4 Skin::getNodeToWorldTransformAR() const { return getNodeToWorldTransform(); }

// ---- DecorativeDisplay ----

DecorativeDisplay* DecorativeDisplay::create() { ENGINE_CREATE_WITH(DecorativeDisplay, init()) }

DecorativeDisplay::~DecorativeDisplay() {
    if (_display) _display->release();
    if (_displayData) _displayData->release();
    if (_colliderDetector) _colliderDetector->release();
}

void DecorativeDisplay::setDisplay(Node* display) {
    // Retained first, because the new display may be the one already held.
    if (display) display->retain();
    if (_display) _display->release();
    _display = display;
}

void DecorativeDisplay::setDisplayData(DisplayData* data) {
    if (data) data->retain();
    if (_displayData) _displayData->release();
    _displayData = data;
}

void DecorativeDisplay::setColliderDetector(ColliderDetector* detector) {
    if (detector) detector->retain();
    if (_colliderDetector) _colliderDetector->release();
    _colliderDetector = detector;
}

// ---- DisplayManager ----

DisplayManager* DisplayManager::create(Bone* bone) { ENGINE_CREATE_WITH(DisplayManager, init(bone)) }

bool DisplayManager::init(Bone* bone) {
    // Not retained, since the bone owns its display manager.
    _bone = bone;
    return true;
}

DisplayManager::~DisplayManager() {
    if (_displayRenderNode) _displayRenderNode->release();
}

void DisplayManager::initDisplayList(BoneData* boneData) {
    // Only taken off the bone here; the reference is released when setCurrentDecorativeDisplay
    // next changes the display. Nothing is shown until then, so Armature::init follows with a
    // forced changeDisplayWithIndex.
    if (_displayRenderNode && _bone) _displayRenderNode->removeFromParent();
    _decoDisplayList.clear();
    _currentDecoDisplay = nullptr;
    if (!boneData) return;
    for (DisplayData* data : boneData->displayDataList) addDisplay(data, -1);
}

// Creates the node for the data and puts it in the list. An index within the list replaces that
// entry, any other appends.
void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    if (!displayData) {
        engine::log("studio: DisplayManager::addDisplay: no display data");
        return;
    }
    auto* deco = DecorativeDisplay::create();
    deco->setDisplayData(displayData);
    Node* display = nullptr;
    switch (displayData->displayType) {
    case CS_DISPLAY_SPRITE: {
        Skin* skin = nullptr;
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(displayData->displayName))
            skin = Skin::createWithSpriteFrameName(displayData->displayName);
        // If the sprite frame is not loaded, an empty skin takes its place, so the display keeps
        // its position in the list.
        if (!skin) skin = Skin::create();
        skin->setBone(_bone);
        skin->setSkinData(displayData->skinData);
        display = skin;
        // Contours belong to the texture, so the collider is attached to this display and is in
        // use only while the display is current.
        if (TextureData* texture = ArmatureDataManager::getInstance()->getTextureData(displayData->displayName)) {
            if (!texture->contourDataList.empty()) {
                auto* detector = ColliderDetector::create(_bone);
                for (ContourData* c : texture->contourDataList) detector->addContourData(c);
                deco->setColliderDetector(detector);
            }
        }
        break;
    }
    case CS_DISPLAY_ARMATURE: {
        // Checked before the armature is created, because creating it builds its own displays at
        // once and could recurse without end.
        const std::string refusal = nestingRefusal(_bone, displayData->displayName);
        if (refusal.empty()) {
            display = Armature::create(displayData->displayName, _bone);
        } else {
            engine::log("studio: armature '%s' is not shown in bone '%s': %s", displayData->displayName.c_str(),
                        _bone ? _bone->getName().c_str() : "", refusal.c_str());
            // An empty node keeps the place, since key frames choose displays by their index in
            // this list.
            display = Node::create();
        }
        break;
    }
    default:
        display = Node::create();
        break;
    }
    deco->setDisplay(display);
    const int size = static_cast<int>(_decoDisplayList.size());
    if (index < 0 || index >= size) {
        _decoDisplayList.pushBack(deco);
    } else {
        _decoDisplayList.erase(static_cast<size_t>(index));
        _decoDisplayList.insert(static_cast<size_t>(index), deco);
        // The erase may have freed the entry now shown, so the replacement is shown by force: the
        // index is unchanged and an ordinary call would return early.
        if (index == _displayIndex) changeDisplayWithIndex(index, true);
    }
}

// Wraps a ready node, with its type taken from its class. Nodes that are neither a skin nor an
// armature are entered as CS_DISPLAY_PARTICLE.
void DisplayManager::addDisplay(Node* display, int index) {
    if (!display) {
        engine::log("studio: DisplayManager::addDisplay: no display node");
        return;
    }
    auto* data = DisplayData::create();
    data->displayType = dynamic_cast<Skin*>(display)       ? CS_DISPLAY_SPRITE
                        : dynamic_cast<Armature*>(display) ? CS_DISPLAY_ARMATURE
                                                           : CS_DISPLAY_PARTICLE;
    if (auto* skin = dynamic_cast<Skin*>(display)) {
        // Gives the entry the name by which changeDisplayWithName finds it.
        data->displayName = skin->getDisplayName();
        skin->setBone(_bone);
    }
    auto* deco = DecorativeDisplay::create();
    deco->setDisplayData(data);
    deco->setDisplay(display);
    const int size = static_cast<int>(_decoDisplayList.size());
    if (index < 0 || index >= size) {
        _decoDisplayList.pushBack(deco);
    } else {
        _decoDisplayList.erase(static_cast<size_t>(index));
        _decoDisplayList.insert(static_cast<size_t>(index), deco);
        if (index == _displayIndex) changeDisplayWithIndex(index, true);
    }
}

void DisplayManager::removeDisplay(int index) {
    const int size = static_cast<int>(_decoDisplayList.size());
    if (index < 0 || index >= size) {
        engine::log("studio: DisplayManager::removeDisplay: index %d outside 0..%d; ignored", index, size - 1);
        return;
    }
    // The shown entry is taken down before the erase, while the current pointer is still valid.
    if (index == _displayIndex) changeDisplayWithIndex(-1, true);
    _decoDisplayList.erase(static_cast<size_t>(index));
    // Later entries move down by one: with 3 shown, removing 1 makes it 2. If the shown one was
    // removed, the index is already -1.
    if (_displayIndex > index) --_displayIndex;
}

// Index -1 shows nothing. An index outside the list is logged and leaves the display as it is.
void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    const int size = static_cast<int>(_decoDisplayList.size());
    if (index < -1 || index >= size) {
        engine::log("studio: DisplayManager::changeDisplayWithIndex: index %d outside -1..%d; ignored", index,
                    size - 1);
        return;
    }
    if (index == _displayIndex && !force) return;
    _displayIndex = index;
    setCurrentDecorativeDisplay(index < 0 ? nullptr : _decoDisplayList.at(static_cast<size_t>(index)));
}

// Takes the first entry of that name; with an unknown name the current display stays.
void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (size_t i = 0; i < _decoDisplayList.size(); ++i) {
        DisplayData* data = _decoDisplayList.at(i)->getDisplayData();
        if (data && data->displayName == name) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
    engine::log("studio: DisplayManager::changeDisplayWithName: no display named '%s'; ignored", name.c_str());
}

void DisplayManager::setCurrentDecorativeDisplay(DecorativeDisplay* display) {
    if (_displayRenderNode) {
        // No cleanup, as the node stays in the list and may be shown again with its actions
        // intact.
        _displayRenderNode->removeFromParentAndCleanup(false);
        _displayRenderNode->release();
        _displayRenderNode = nullptr;
    }
    _currentDecoDisplay = display;
    // A display from outside is appended so that it gets an index.
    if (display && !_decoDisplayList.contains(display)) _decoDisplayList.pushBack(display);
    if (!display || !display->getDisplay()) {
        _displayType = CS_DISPLAY_MAX;
        // A display without a node keeps its index, although nothing is drawn for it.
        if (!display) _displayIndex = -1;
        return;
    }
    _displayIndex = static_cast<int>(_decoDisplayList.getIndex(display));
    _displayRenderNode = display->getDisplay();
    _displayRenderNode->retain();
    _displayType = display->getDisplayData() ? display->getDisplayData()->displayType : CS_DISPLAY_SPRITE;
    // A new display takes over the visibility set before, so a hidden bone stays hidden when its
    // display changes.
    _displayRenderNode->setVisible(_visible);
    if (_bone && !_displayRenderNode->getParent()) _bone->addChild(_displayRenderNode);
    // The tint lives in the bone's tween data, and the new node has not received it yet. This must
    // come after _displayRenderNode is set, as the bone asks for it.
    if (_bone) _bone->updateColor();
}

DecorativeDisplay* DisplayManager::getDecorativeDisplayByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _decoDisplayList.size()) {
        engine::log("studio: DisplayManager::getDecorativeDisplayByIndex: index %d outside the list", index);
        return nullptr;
    }
    return _decoDisplayList.at(static_cast<size_t>(index));
}

void DisplayManager::setVisible(bool visible) {
    _visible = visible;
    if (_displayRenderNode) _displayRenderNode->setVisible(visible);
}

engine::Size DisplayManager::getContentSize() const {
    return _displayRenderNode ? _displayRenderNode->getContentSize() : engine::Size();
}

engine::Rect DisplayManager::getBoundingBox() const {
    return _displayRenderNode ? _displayRenderNode->getBoundingBox() : engine::Rect();
}

Vec2 DisplayManager::getAnchorPoint() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPoint() : Vec2();
}

Vec2 DisplayManager::getAnchorPointInPoints() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPointInPoints() : Vec2();
}

// The point is in world coordinates. The test uses the upright box around the transformed display,
// so points beside a rotated picture but inside that box count as hits.
bool DisplayManager::containPoint(const Vec2& point) const {
    if (!_visible || !_displayRenderNode || _displayIndex < 0) return false;
    const engine::Size size = _displayRenderNode->getContentSize();
    const engine::Rect box =
        boxOf(_displayRenderNode->getNodeToWorldTransform(), engine::Rect(0, 0, size.width, size.height));
    return box.containsPoint(point);
}

// ---- Bone ----

Bone* Bone::create() { ENGINE_CREATE_WITH(Bone, init()) }
Bone* Bone::create(const std::string& name) { ENGINE_CREATE_WITH(Bone, init(name)) }

bool Bone::init(const std::string& name) {
    setName(name);
    return true;
}

// Both helpers only store the pointer while being created, so passing the unfinished bone works.
// The references taken here are released in the destructor.
Bone::Bone() : _tween(Tween::create(this)), _displayManager(DisplayManager::create(this)) {
    _tween->retain();
    _displayManager->retain();
}

Bone::~Bone() {
    _tweenData->release();
    _worldInfo->release();
    _tween->release();
    _displayManager->release();
    if (_boneData) _boneData->release();
}

void Bone::setBoneData(BoneData* boneData) {
    if (!boneData) {
        engine::log("studio: Bone::setBoneData: no bone data");
        return;
    }
    if (!_tween) init(boneData->name);
    boneData->retain();
    if (_boneData) _boneData->release();
    _boneData = boneData;
    setName(boneData->name);
    // Rebuilds the displays, which for nested armatures needs setArmature to have been called
    // before.
    _displayManager->initDisplayList(boneData);
    applyPose();
    updateZOrder();
}

void Bone::addChildBone(Bone* child) {
    if (!child || child == this || _children_bones.contains(child)) return;
    // A bone has one parent bone, so it leaves the old one first.
    if (child->_parentBone) child->_parentBone->removeChildBone(child, false);
    _children_bones.pushBack(child);
    child->_parentBone = this;
    // The child may still hang directly under an armature or another node, and addChild needs a
    // node without a parent.
    if (child->getParent()) child->removeFromParentAndCleanup(false);
    addChild(child);
}

void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (!bone || !_children_bones.contains(bone)) return;
    // The node tree and the child list may hold the last references, and the bone is used up to
    // the last line.
    Hold hold(bone);
    if (recursion) {
        // A copy, because the calls below erase from the original list. Without recursion the
        // child bones stay attached and leave the tree with this bone.
        engine::Vector<Bone*> children = bone->_children_bones;
        for (Bone* child : children) bone->removeChildBone(child, true);
    }
    bone->_parentBone = nullptr;
    bone->removeFromParentAndCleanup(true);
    _children_bones.eraseObject(bone);
}

void Bone::removeFromParent(bool recursion) {
    // A top bone has no parent bone, so nothing happens for it; Armature::removeBone handles that
    // case.
    if (_parentBone) _parentBone->removeChildBone(this, recursion);
}

ColliderDetector* Bone::getColliderDetector() const {
    DecorativeDisplay* deco = _displayManager->getCurrentDecorativeDisplay();
    return deco ? deco->getColliderDetector() : nullptr;
}

void Bone::setBlendFunc(const engine::BlendFunc& blendFunc) {
    if (_blendFunc != blendFunc) {
        _blendFunc = blendFunc;
        _blendDirty = true;
    }
    // Reaches only the display shown now, and only if it is a sprite.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(getDisplayRenderNode())) sprite->setBlendFunc(blendFunc);
}

void Bone::setChildArmature(Armature* armature) {
    if (armature) armature->setParentBone(this);
    // The pointer is not retained.
    _childArmature = armature;
}

Mat4 Bone::getNodeToArmatureTransform() const {
    return _armature ? getNodeToParentTransform(_armature) : getNodeToParentTransform();
}

void Bone::applyPose() {
    // The setup pose (none: the identity); Ref objects are never copied.
    const float x = _boneData ? _boneData->x : 0, y = _boneData ? _boneData->y : 0;
    const float skewX = _boneData ? _boneData->skewX : 0, skewY = _boneData ? _boneData->skewY : 0;
    const float scaleX = _boneData ? _boneData->scaleX : 1, scaleY = _boneData ? _boneData->scaleY : 1;
    // Position and skew are added to the setup pose and scale is multiplied: setup x 10 and tween
    // x 5 give 15, setup scale 2 and tween scale 0.5 give 1. This is why the missing setup pose
    // above uses 0 and 1.
    setPosition(Vec2(x + _tweenData->x, y + _tweenData->y));
    setRotationSkewX(skewX + _tweenData->skewX);
    setRotationSkewY(skewY + _tweenData->skewY);
    setScaleX(scaleX * _tweenData->scaleX);
    setScaleY(scaleY * _tweenData->scaleY);
    _worldInfo->copy(_tweenData);
    // Stays set until Armature::updatePose has refreshed the colliders.
    _boneTransformDirty = true;
    updateColor();
}

void Bone::updateZOrder() {
    const int z = (_boneData ? _boneData->zOrder : 0) + _tweenData->zOrder;
    // The order is the setup value plus the key frame's, set only when it differs to avoid
    // needless reordering of the siblings.
    if (getLocalZOrder() != z) setLocalZOrder(z);
}

void Bone::updateColor() {
    Node* display = getDisplayRenderNode();
    if (!display) return;
    // The tween data's colour replaces the display's own opacity and colour, and it does so at
    // each applyPose.
    const engine::Color4B c = _tweenData->getColor();
    display->setOpacity(c.a);
    display->setColor(engine::Color3B(c.r, c.g, c.b));
}

// ---- BatchNode ----

BatchNode* BatchNode::create() { ENGINE_CREATE_WITH(BatchNode, init()) }

// ---- Armature ----

Armature* Armature::create() { ENGINE_CREATE_WITH(Armature, init("")) }
Armature* Armature::create(const std::string& name) { ENGINE_CREATE_WITH(Armature, init(name)) }
Armature* Armature::create(const std::string& name, Bone* parentBone) {
    ENGINE_CREATE_WITH(Armature, init(name, parentBone))
}

bool Armature::init(const std::string& name, Bone* parentBone) {
    // Must be set before the bones are built: their displays may be armatures, and nestingRefusal
    // climbs through this pointer.
    _parentBone = parentBone;
    return init(name);
}

bool Armature::init(const std::string& name) {
    // Created once and kept when init runs again, so listeners set on it survive a rebuild.
    if (!_animation) {
        _animation = ArmatureAnimation::create(this);
        _animation->retain();
    }
    // Rebuilding: the bones of an earlier init go.
    for (Bone* top : _topBones) top->removeFromParentAndCleanup(true);
    _topBones.clear();
    _boneDic.clear();
    setName(name);
    if (name.empty()) return true;
    auto* manager = ArmatureDataManager::getInstance();
    ArmatureData* data = manager->getArmatureData(name);
    if (!data) {
        engine::log("studio: Armature: no armature data named '%s'; the armature is empty", name.c_str());
        // Missing data still counts as success, so create returns an empty armature and not null.
        return true;
    }
    setArmatureData(data);
    _animation->setAnimationData(manager->getAnimationData(name));
    // Parents must come before their children in this order, as addBone refuses a bone whose
    // parent is not there yet.
    for (const std::string& boneName : data->boneOrder) {
        BoneData* boneData = data->getBoneData(boneName);
        Bone* bone = Bone::create(boneName);
        // Before setBoneData, which creates displays and needs the armature for the nesting check.
        bone->setArmature(this);
        bone->setBoneData(boneData);
        addBone(bone, boneData->parentName);
        // Forced because setBoneData only fills the list. The first display is shown, or none if
        // the list is empty.
        bone->changeDisplayWithIndex(boneData->displayDataList.empty() ? -1 : 0, true);
    }
    updatePose();
    return true;
}

Armature::~Armature() {
    // Bones may be held elsewhere and outlive the armature, so their pointers to it are cleared.
    for (auto& entry : _boneDic) entry.second->setArmature(nullptr);
    if (_animation) _animation->release();
    if (_armatureData) _armatureData->release();
}

void Armature::addBone(Bone* bone, const std::string& parentName) {
    if (!bone) {
        engine::log("studio: Armature::addBone: no bone");
        return;
    }
    // Names are the keys by which movements find their bones, so a second bone of the same name is
    // refused.
    if (_boneDic.at(bone->getName())) {
        engine::log("studio: Armature::addBone: a bone named '%s' is there already", bone->getName().c_str());
        return;
    }
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (!parentName.empty() && !parent) {
        engine::log("studio: Armature::addBone: no parent bone named '%s'", parentName.c_str());
        return;
    }
    bone->setArmature(this);
    _boneDic.insert(bone->getName(), bone);
    // Child bones hang under their parent bone and inherit its transform; only top bones are
    // direct children of the armature.
    if (parent) {
        parent->addChildBone(bone);
    } else {
        _topBones.push_back(bone);
        addChild(bone);
    }
}

void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone || _boneDic.at(bone->getName()) != bone) return;
    // Taking the bone out of the tree and the map may drop the last references while its name is
    // still needed.
    Hold hold(bone);
    if (recursion) {
        // A copy, since each call removes an entry from the original list. Children go first,
        // while their parent is still in place.
        engine::Vector<Bone*> children = bone->getChildBones();
        for (Bone* child : children) removeBone(child, true);
    }
    bone->setArmature(nullptr);
    if (bone->getParentBone())
        bone->getParentBone()->removeChildBone(bone, false);
    else
        bone->removeFromParentAndCleanup(true);
    _topBones.erase(std::remove(_topBones.begin(), _topBones.end(), bone), _topBones.end());
    _boneDic.erase(bone->getName());
}

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone || _boneDic.at(bone->getName()) != bone) {
        engine::log("studio: Armature::changeBoneParent: not a bone of this armature");
        return;
    }
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (!parentName.empty() && !parent) {
        engine::log("studio: Armature::changeBoneParent: no bone named '%s'", parentName.c_str());
        return;
    }
    // Climbs from the new parent to the top. With A over B over C, moving A under C meets C, B and
    // then A, and is refused before anything has changed.
    for (Bone* p = parent; p; p = p->getParentBone())
        if (p == bone) {
            engine::log("studio: Armature::changeBoneParent: '%s' would be its own ancestor", bone->getName().c_str());
            return;
        }
    // Between leaving the old parent and joining the new one, the bone must not depend on the tree
    // for its life.
    Hold hold(bone);
    if (bone->getParentBone())
        bone->getParentBone()->removeChildBone(bone, false);
    else {
        bone->removeFromParentAndCleanup(false);
        _topBones.erase(std::remove(_topBones.begin(), _topBones.end(), bone), _topBones.end());
    }
    if (parent) {
        parent->addChildBone(bone);
    } else {
        _topBones.push_back(bone);
        addChild(bone);
    }
}

Bone* Armature::getBoneAtPoint(float x, float y) const {
    // Topmost first: the highest z order, later bones over earlier ones.
    Bone* best = nullptr;
    int bestZ = 0;
    for (auto& entry : _boneDic) {
        Bone* bone = entry.second;
        // The test is in world space, so x and y are world coordinates.
        if (!bone->getDisplayManager()->containPoint(x, y)) continue;
        const int z = bone->getLocalZOrder();
        if (!best || z >= bestZ) {
            best = bone;
            bestZ = z;
        }
    }
    return best;
}

engine::Rect Armature::getBoundingBox() const {
    bool first = true;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    const Mat4 toParent = getNodeToParentTransform();
    for (auto& entry : _boneDic) {
        Node* display = entry.second->getDisplayRenderNode();
        if (!display || !display->isVisible()) continue;
        const engine::Size size = display->getContentSize();
        // First into the armature's space, then into its parent's, so the box is in the parent's
        // coordinates like that of other nodes.
        const engine::Rect r = boxOf(toParent * display->getNodeToParentTransform(const_cast<Armature*>(this)),
                                     engine::Rect(0, 0, size.width, size.height));
        // The first box is taken whole; starting from zeros would pull the origin into the result.
        // With no visible display the box is empty at 0, 0.
        if (first) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            first = false;
        } else {
            minX = std::min(minX, r.getMinX());
            minY = std::min(minY, r.getMinY());
            maxX = std::max(maxX, r.getMaxX());
            maxY = std::max(maxY, r.getMaxY());
        }
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

void Armature::setAnimation(ArmatureAnimation* animation) {
    if (!animation) {
        engine::log("studio: Armature::setAnimation: no animation");
        return;
    }
    animation->retain();
    if (_animation) _animation->release();
    _animation = animation;
}

void Armature::setArmatureData(ArmatureData* data) {
    if (data) data->retain();
    if (_armatureData) _armatureData->release();
    _armatureData = data;
}

void Armature::setBlendFunc(const engine::BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    // Passed to the bones present now; a bone added later does not get it from here.
    for (auto& entry : _boneDic) entry.second->setBlendFunc(blendFunc);
}

void Armature::updateOffsetPoint() {
    const engine::Rect box = getBoundingBox();
    // The shift that brings the lower left corner of the box to the origin: a box at -30, -10
    // gives 30, 10.
    _offsetPoint = Vec2(-box.origin.x, -box.origin.y);
}

void Armature::update(float dt) {
    // A listener called during the animation update may remove the armature and drop its last
    // reference.
    Hold hold(this);
    if (_animation) _animation->update(dt);
    // After the animation, so colliders follow the pose of this frame and not the last one.
    updatePose();
}

void Armature::updatePose() {
    for (auto& entry : _boneDic) {
        Bone* bone = entry.second;
        if (ColliderDetector* detector = bone->getColliderDetector()) {
            Node* display = bone->getDisplayRenderNode();
            // The collider follows the shown display; a bone with no display node uses its own
            // transform.
            detector->updateTransform(display ? display->getNodeToWorldTransform() : bone->getNodeToWorldTransform());
        }
        bone->setTransformDirty(false);
    }
    _armatureTransformDirty = false;
}

void Armature::onEnter() {
    Node::onEnter();
    // Updates run only between onEnter and onExit, so an armature outside a running scene stands
    // still.
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

}  // namespace studio
