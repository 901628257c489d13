/*
 * Plays animations on numbered tracks and poses a skeleton with them. A track holds its current
 * entry, which leads through next to the entries waiting behind it and through mixingFrom to those
 * still fading out. update() moves time and switches entries, apply() poses the skeleton, and both
 * merely queue notices; drain() hands these to the listeners. An entry is freed when its Dispose
 * notice is drained, or with the state, so code that unlinks an entry must queue that notice.
 * Calls that set, add or clear drain by themselves, while update() and apply() leave it to a later
 * drain().
 */
#include "spine/AnimationState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <unordered_map>

#include "base/Log.h"

namespace spine {

namespace {

// Live entries by serial: the weak handles of the script bindings resolve through it.
std::unordered_map<uint64_t, spTrackEntry*>& liveEntries() {
    static std::unordered_map<uint64_t, spTrackEntry*> entries;
    return entries;
}
// Serials count up and are not reused, so a handle to a freed entry finds nothing even if a new
// entry gets the same address.
uint64_t g_nextSerial = 1;
void (*g_freedHook)(uint64_t) = nullptr;

// At most this many loops are looked at for events in one apply (a huge step would otherwise
// queue without end).
constexpr long kMaxLoopsPerApply = 1000;

float mixRatio(const spTrackEntry& to) {
    // A mix of no length counts as finished, which also avoids dividing by zero. With mixTime 0.1
    // and mixDuration 0.4 the ratio is 0.25.
    return to.mixDuration > 0 ? std::min(1.0f, to.mixTime / to.mixDuration) : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Track entries

spTrackEntry::spTrackEntry() : _serial(g_nextSerial++) { liveEntries()[_serial] = this; }

spTrackEntry::~spTrackEntry() {
    liveEntries().erase(_serial);
    // The hook runs after the entry has left the table, so find() with this serial already gives
    // null inside it.
    if (g_freedHook) g_freedHook(_serial);
}

spTrackEntry* spTrackEntry::find(uint64_t serial) {
    auto it = liveEntries().find(serial);
    return it == liveEntries().end() ? nullptr : it->second;
}

void spTrackEntry::setFreedHook(void (*hook)(uint64_t)) { g_freedHook = hook; }

size_t spTrackEntry::liveCount() { return liveEntries().size(); }

float spTrackEntry::animationTime() const {
    const float duration = animationEnd - animationStart;
    // With start 1, end 3 and trackTime 5, a loop gives 1 + fmod(5, 2) = 2. Without looping the
    // result stops at the end, 3, and the last pose is held.
    if (loop && duration > 0) return animationStart + std::fmod(trackTime, duration);
    return std::min(animationStart + trackTime, animationEnd);
}

// ---------------------------------------------------------------------------------------------
// Mixes

bool spAnimationStateData::setMix(const std::string& fromName, const std::string& toName, float duration) {
    const spAnimation* from = skeletonData->findAnimation(fromName);
    const spAnimation* to = skeletonData->findAnimation(toName);
    if (!from || !to) {
        engine::log("AnimationState: no animation '%s' for a mix", (from ? toName : fromName).c_str());
        return false;
    }
    setMix(from, to, duration);
    return true;
}

void spAnimationStateData::setMix(const spAnimation* from, const spAnimation* to, float duration) {
    // The pair has a direction: a mix from A to B says nothing about B to A. Negative and
    // non-finite durations become 0, and that stored 0 still overrides defaultMix. Entries made
    // earlier keep the duration they took in newEntry().
    _mixes[{from, to}] = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
}

float spAnimationStateData::getMix(const spAnimation* from, const spAnimation* to) const {
    auto it = _mixes.find({from, to});
    return it == _mixes.end() ? defaultMix : it->second;
}

// ---------------------------------------------------------------------------------------------
// The state

spAnimationState::spAnimationState(std::shared_ptr<spAnimationStateData> d) : data(std::move(d)) {}

spAnimationState::~spAnimationState() {
    // Every entry it still knows, linked or waiting for its dispose notice, goes without notices.
    std::set<spTrackEntry*> all;
    auto chain = [&](spTrackEntry* e) {
        for (spTrackEntry* n = e; n; n = n->next) {
            all.insert(n);
            for (spTrackEntry* f = n->mixingFrom; f; f = f->mixingFrom) all.insert(f);
        }
    };
    for (spTrackEntry* e : _tracks) chain(e);
    // An entry waiting for disposal is no longer linked to a track, and one entry may have several
    // notices queued; the set makes sure it is deleted once.
    for (const Notice& n : _queue) all.insert(n.entry);
    for (spTrackEntry* e : all) delete e;
}

spAnimation* spAnimationState::emptyAnimation() {
    // One shared animation for all states. It outlives the entries that use it and is not theirs
    // to free.
    static spAnimation empty = [] {
        spAnimation a;
        a.name = "<empty>";
        return a;
    }();
    return &empty;
}

bool spAnimationState::validTrack(int trackIndex) const {
    // The upper limit matters because setCurrent() grows the track list to whatever index it is
    // given.
    if (trackIndex >= 0 && trackIndex < kMaxTracks) return true;
    engine::log("AnimationState: track %d is outside 0..%d", trackIndex, kMaxTracks - 1);
    return false;
}

spTrackEntry* spAnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(_tracks.size())) return nullptr;
    return _tracks[static_cast<size_t>(trackIndex)];
}

void spAnimationState::queue(EventType type, spTrackEntry* entry, spEvent* event) {
    _queue.push_back({type, entry, event});
}

spTrackEntry* spAnimationState::newEntry(int trackIndex, spAnimation* animation, bool loop, const spTrackEntry* last) {
    auto* entry = new spTrackEntry();
    entry->animation = animation;
    entry->trackIndex = trackIndex;
    entry->loop = loop ? 1 : 0;
    entry->animationEnd = animation->duration;
    // In practice no end: the track is not cleared by time unless the caller lowers this, as the
    // empty animations do.
    entry->trackEnd = FLT_MAX;
    entry->mixDuration = last ? data->getMix(last->animation, animation) : 0.0f;
    return entry;
}

void spAnimationState::disposeNext(spTrackEntry* entry) {
    spTrackEntry* next = entry->next;
    entry->next = nullptr;
    // These entries never started, so they get Dispose without Interrupt or End. Nothing is
    // deleted until drain(), which is why the chain can still be walked here.
    for (; next; next = next->next) queue(EventType::Dispose, next);
}

void spAnimationState::setCurrent(int trackIndex, spTrackEntry* entry) {
    if (static_cast<size_t>(trackIndex) >= _tracks.size()) _tracks.resize(static_cast<size_t>(trackIndex) + 1);
    spTrackEntry* from = _tracks[static_cast<size_t>(trackIndex)];
    _tracks[static_cast<size_t>(trackIndex)] = entry;
    // Ended entries are collected so that their notices follow Start. Replacing A with B without a
    // mix gives Interrupt A, Start B, End A, Dispose A.
    std::vector<spTrackEntry*> ended;
    if (from) {
        queue(EventType::Interrupt, from);
        from->interruptAlpha = from->totalAlpha;
        if (!from->_wasApplied) {
            // Never shown: nothing to mix out of; the new entry mixes from what was showing.
            entry->mixingFrom = from->mixingFrom;
            from->mixingFrom = nullptr;
            ended.push_back(from);
        } else if (entry->mixDuration <= 0) {
            // Without a mix the whole fading chain ends at once. Each link is read before it is
            // cut, and cut so that no entry points at one about to be deleted.
            for (spTrackEntry* f = from; f;) {
                spTrackEntry* older = f->mixingFrom;
                f->mixingFrom = nullptr;
                ended.push_back(f);
                f = older;
            }
        } else {
            entry->mixingFrom = from;
            entry->mixTime = 0.0f;
        }
    }
    queue(EventType::Start, entry);
    for (spTrackEntry* e : ended) {
        queue(EventType::End, e);
        queue(EventType::Dispose, e);
    }
}

spTrackEntry* spAnimationState::setInternal(int trackIndex, spAnimation* animation, bool loop,
                                            const float* mixDuration) {
    spTrackEntry* current = getCurrent(trackIndex);
    // Waiting entries are dropped first; they hang on the current entry and would otherwise be
    // lost with it.
    if (current) disposeNext(current);
    spTrackEntry* entry = newEntry(trackIndex, animation, loop, current);
    if (mixDuration) entry->mixDuration = *mixDuration;
    setCurrent(trackIndex, entry);
    return entry;
}

spTrackEntry* spAnimationState::addInternal(int trackIndex, spAnimation* animation, bool loop, float delay,
                                            const float* mixDuration) {
    spTrackEntry* last = getCurrent(trackIndex);
    while (last && last->next) last = last->next;
    spTrackEntry* entry = newEntry(trackIndex, animation, loop, last);
    if (mixDuration) entry->mixDuration = *mixDuration;
    if (!std::isfinite(delay)) delay = 0.0f;
    if (!last) {
        setCurrent(trackIndex, entry);
        // On an empty track the entry becomes current at once and Start is queued now; update()
        // then counts the delay down, and apply() skips the entry until it is used up.
        entry->delay = std::max(0.0f, delay);
        return entry;
    }
    last->next = entry;
    // A delay is a point in the previous entry's track time. Zero or less counts back from the end
    // of its current loop, less the mix: for a 2 second loop at trackTime 5, delay 0 and mix 0.5,
    // that is 2 * (1 + 2) - 0.5 = 5.5. A positive delay is used as given.
    if (delay <= 0) {
        const float duration = last->animationEnd - last->animationStart;
        if (duration > 0) {
            // The end of the loop the previous entry is in (its only pass when not looping).
            delay += last->loop ? duration * (1.0f + std::floor(last->trackTime / duration)) : duration;
        }
        delay = std::max(0.0f, delay - entry->mixDuration);
    }
    entry->delay = delay;
    return entry;
}

spTrackEntry* spAnimationState::setAnimation(int trackIndex, const std::string& animationName, bool loop) {
    spAnimation* animation = data->skeletonData->findAnimation(animationName);
    if (!animation) {
        engine::log("AnimationState: no animation '%s'", animationName.c_str());
        return nullptr;
    }
    return setAnimation(trackIndex, animation, loop);
}

spTrackEntry* spAnimationState::setAnimation(int trackIndex, spAnimation* animation, bool loop) {
    if (!animation || !validTrack(trackIndex)) return nullptr;
    // Listeners run inside drain() and may replace or clear this entry, so the pointer cannot be
    // trusted afterwards. The serial tells whether it is still there.
    uint64_t serial = setInternal(trackIndex, animation, loop, nullptr)->serial();
    drain();
    return alive(serial);
}

spTrackEntry* spAnimationState::addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay) {
    spAnimation* animation = data->skeletonData->findAnimation(animationName);
    if (!animation) {
        engine::log("AnimationState: no animation '%s'", animationName.c_str());
        return nullptr;
    }
    return addAnimation(trackIndex, animation, loop, delay);
}

spTrackEntry* spAnimationState::addAnimation(int trackIndex, spAnimation* animation, bool loop, float delay) {
    if (!animation || !validTrack(trackIndex)) return nullptr;
    uint64_t serial = addInternal(trackIndex, animation, loop, delay, nullptr)->serial();
    drain();
    return alive(serial);
}

spTrackEntry* spAnimationState::setEmptyAnimation(int trackIndex, float mixDuration) {
    if (!validTrack(trackIndex)) return nullptr;
    if (!std::isfinite(mixDuration) || mixDuration < 0) mixDuration = 0.0f;
    spTrackEntry* entry = setInternal(trackIndex, emptyAnimation(), false, &mixDuration);
    // Once the fade is over and this much track time has been applied, update() clears the track,
    // unless another entry waits behind it.
    entry->trackEnd = mixDuration;
    uint64_t serial = entry->serial();
    drain();
    return alive(serial);
}

spTrackEntry* spAnimationState::addEmptyAnimation(int trackIndex, float mixDuration, float delay) {
    if (!validTrack(trackIndex)) return nullptr;
    if (!std::isfinite(mixDuration) || mixDuration < 0) mixDuration = 0.0f;
    spTrackEntry* entry = addInternal(trackIndex, emptyAnimation(), false, delay, &mixDuration);
    entry->trackEnd = mixDuration;
    uint64_t serial = entry->serial();
    drain();
    return alive(serial);
}

void spAnimationState::setEmptyAnimations(float mixDuration) {
    if (!std::isfinite(mixDuration) || mixDuration < 0) mixDuration = 0.0f;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        if (!_tracks[i]) continue;
        spTrackEntry* entry = setInternal(static_cast<int>(i), emptyAnimation(), false, &mixDuration);
        entry->trackEnd = mixDuration;
    }
    // Draining after the loop means listeners see all tracks already switched and cannot change
    // the list while it is being walked.
    drain();
}

void spAnimationState::clearTrackInternal(int trackIndex) {
    spTrackEntry* current = getCurrent(trackIndex);
    if (!current) return;
    queue(EventType::End, current);
    disposeNext(current);
    spTrackEntry* from = current->mixingFrom;
    current->mixingFrom = nullptr;
    while (from) {
        queue(EventType::End, from);
        queue(EventType::Dispose, from);
        spTrackEntry* older = from->mixingFrom;
        from->mixingFrom = nullptr;
        from = older;
    }
    _tracks[static_cast<size_t>(trackIndex)] = nullptr;
    // Dispose for the current entry comes last, after its End and the notices of what hung on it.
    // The slot is already empty, so a listener that asks for the current entry gets null.
    queue(EventType::Dispose, current);
}

void spAnimationState::clearTrack(int trackIndex) {
    clearTrackInternal(trackIndex);
    drain();
}

void spAnimationState::clearTracks() {
    for (size_t i = 0; i < _tracks.size(); ++i) clearTrackInternal(static_cast<int>(i));
    // The list is emptied before draining, so that animations a listener starts in reply are kept.
    _tracks.clear();
    drain();
}

// ---------------------------------------------------------------------------------------------
// Time

bool spAnimationState::updateMixingFrom(spTrackEntry* to, float delta) {
    spTrackEntry* from = to->mixingFrom;
    if (!from) return true;
    // Older mixes go first, so that one finishing in this step is unlinked before this pair passes
    // its own link on.
    updateMixingFrom(from, delta);
    from->animationLast = from->nextAnimationLast;
    from->trackLast = from->nextTrackLast;
    // The mix must have been applied at least once before it can end. With steps of 0.1, an apply
    // after each and a mix of 0.2, the second step reaches the full ratio, apply shows it, and the
    // third step removes the old entry.
    if (to->_wasApplied && to->mixTime >= to->mixDuration) {
        // The mix is over: the entry mixed out ends.
        to->mixingFrom = from->mixingFrom;
        from->mixingFrom = nullptr;
        queue(EventType::End, from);
        queue(EventType::Dispose, from);
        return to->mixingFrom == nullptr;
    }
    from->trackTime += delta * from->timeScale;
    // The mix runs on the state's time, not scaled by either entry's timeScale.
    to->mixTime += delta;
    return false;
}

void spAnimationState::update(float delta) {
    if (!std::isfinite(delta)) return;
    delta *= timeScale;
    for (size_t i = 0; i < _tracks.size(); ++i) {
        spTrackEntry* current = _tracks[i];
        if (!current) continue;
        current->animationLast = current->nextAnimationLast;
        current->trackLast = current->nextTrackLast;
        float currentDelta = delta * current->timeScale;
        if (current->delay > 0) {
            current->delay -= currentDelta;
            if (current->delay > 0) continue;
            // What exceeds the delay is played: with 0.3 left and a step of 0.5, the entry
            // advances by 0.2.
            currentDelta = -current->delay;
            current->delay = 0;
        }
        if (spTrackEntry* next = current->next) {
            const float reached = current->trackTime + currentDelta;
            if (reached >= next->delay) {
                // The next entry starts within this step, with what is left of it.
                const float over = current->timeScale != 0 ? (reached - next->delay) / current->timeScale : 0.0f;
                current->trackTime = reached;
                current->next = nullptr;
                // From here on a remaining delay would mean waiting as the current entry, so it
                // must be zero or apply() would skip the entry.
                next->delay = 0;
                next->trackTime = over * next->timeScale;
                setCurrent(static_cast<int>(i), next);
                // setCurrent() started the mix at 0; it gets the same head start as the entry.
                if (next->mixingFrom) next->mixTime = over;
                continue;
            }
        } else if (current->trackLast >= current->trackEnd && !current->mixingFrom) {
            clearTrackInternal(static_cast<int>(i));
            continue;
        }
        if (current->mixingFrom) updateMixingFrom(current, delta);
        current->trackTime += currentDelta;
    }
}

void spAnimationState::queueEventsAndCompletes(spTrackEntry* entry, bool withEvents) {
    const float duration = entry->animationEnd - entry->animationStart;
    const float last = entry->trackLast, now = entry->trackTime;
    const spEventTimeline* timeline = entry->animation->eventTimeline;
    auto eventsAt = [&](float base) {
        if (!withEvents || !timeline) return;
        for (const spEvent& e : timeline->events) {
            if (e.time < entry->animationStart || e.time > entry->animationEnd) continue;
            const float t = base + e.time - entry->animationStart;
            // The window excludes last and includes now, so an event on the border of two steps
            // fires once. A negative last, before the first apply, lets an event at time 0
            // through. The notice points into the animation's timeline, which must outlive the
            // queue.
            if (last < t && t <= now) queue(EventType::Event, entry, const_cast<spEvent*>(&e));
        }
    };
    if (!entry->loop || duration <= 0) {
        eventsAt(0.0f);
        const bool complete = duration <= 0 ? (last < 0 && now >= 0) : (last < duration && duration <= now);
        if (complete) queue(EventType::Complete, entry);
        return;
    }
    // With duration 1, last 0.8 and now 2.3, loops 0 to 2 are checked: an event at 0.9 fires at
    // 0.9 and 1.9, and Complete is queued at 1 and 2. Within a loop, events come before its
    // Complete.
    long first = last < 0 ? 0 : static_cast<long>(std::floor(last / duration));
    const long lastLoop = static_cast<long>(std::floor(now / duration));
    // After a huge step the newest loops are reported and the older ones dropped.
    if (lastLoop - first > kMaxLoopsPerApply) first = lastLoop - kMaxLoopsPerApply;
    for (long k = first; k <= lastLoop; ++k) {
        const float base = static_cast<float>(k) * duration;
        eventsAt(base);
        const float end = base + duration;
        if (last < end && end <= now) queue(EventType::Complete, entry);
    }
}

void spAnimationState::applyEntry(spTrackEntry* entry, spSkeleton& skeleton, float weight, bool mixingOut,
                                  float outRatio) {
    float w = weight;
    if (spTrackEntry* from = entry->mixingFrom) {
        const float ratio = mixRatio(*entry);
        // The entry mixing out is applied first at the full weight, then this one is laid over it
        // with its share. For A to B to C, A comes first, then B by its own ratio, then C.
        applyEntry(from, skeleton, weight, true, ratio);
        w = weight * ratio;
        // What the entries mixing out key and this one does not goes back toward the setup pose.
        std::vector<long> done;
        for (spTrackEntry* f = from; f; f = f->mixingFrom) {
            for (const auto& t : f->animation->timelines) {
                const long id = t->propertyId();
                // A property keyed by several fading entries is blended back once; doing it again
                // would pull it too far.
                if (entry->animation->keys(id) || std::find(done.begin(), done.end(), id) != done.end()) continue;
                done.push_back(id);
                t->blendToSetup(skeleton, w);
            }
        }
    }
    const float time = entry->animationTime();
    size_t rotateIndex = 0;
    for (const auto& t : entry->animation->timelines) {
        switch (t->type) {
        case TimelineType::Attachment:
            // Attachments and draw order are applied whole or not at all. An entry fading out sets
            // them until the mix ratio reaches its threshold: with 0.5 it stops halfway, with 0 it
            // does not set them.
            if (!mixingOut || outRatio < entry->attachmentThreshold) t->apply(skeleton, time, 1.0f);
            break;
        case TimelineType::DrawOrder:
            if (!mixingOut || outRatio < entry->drawOrderThreshold) t->apply(skeleton, time, 1.0f);
            break;
        case TimelineType::Event:
            break;
        case TimelineType::Rotate:
            if (entry->mixingFrom) {
                const float turn = static_cast<const spRotateTimeline&>(*t).applyRotation(skeleton, time, w);
                if (entry->timelinesRotation.size() <= rotateIndex) entry->timelinesRotation.resize(rotateIndex + 1);
                entry->timelinesRotation[rotateIndex] = turn;
            } else {
                t->apply(skeleton, time, w);
            }
            // Counted in both branches, so that a slot in timelinesRotation belongs to the same
            // rotate timeline in each apply.
            ++rotateIndex;
            break;
        default:
            t->apply(skeleton, time, w);
            break;
        }
    }
    entry->totalAlpha = w;
    // Completes are still queued for an entry past its event threshold; only its events are held
    // back.
    queueEventsAndCompletes(entry, !mixingOut || outRatio < entry->eventThreshold);
    entry->nextAnimationLast = time;
    // Kept aside until the next update() takes it over, so trackLast still marks the start of the
    // step during this apply.
    entry->nextTrackLast = entry->trackTime;
    entry->_wasApplied = true;
}

bool spAnimationState::apply(spSkeleton& skeleton) {
    bool applied = false;
    // Tracks are applied in rising order, so a higher track is laid over what the lower ones
    // posed.
    for (spTrackEntry* current : _tracks) {
        if (!current || current->delay > 0) continue;
        applyEntry(current, skeleton, std::clamp(current->alpha, 0.0f, 1.0f), false, 1.0f);
        applied = true;
    }
    return applied;
}

void spAnimationState::drain() {
    // A listener may call setAnimation() and so come back here. The inner call returns at once,
    // and the outer loop delivers the new notices in order.
    if (_draining) return;
    _draining = true;
    while (!_queue.empty()) {
        Notice n = _queue.front();
        // Taken off before the listeners run, since they may add to the queue. The state itself
        // must survive them, as the loop goes on using its members.
        _queue.pop_front();
        spTrackEntry* entry = n.entry;
        // Copies: a listener may replace itself while it runs.
        if (entry->listener) {
            spTrackEntry::Listener own = entry->listener;
            own(*this, n.type, *entry, n.event);
        }
        if (listener) {
            spTrackEntry::Listener all = listener;
            all(*this, n.type, *entry, n.event);
        }
        // The listeners have seen the notice by now, and it must be the last one queued for this
        // entry: a later one would point at freed memory.
        if (n.type == EventType::Dispose) delete entry;
    }
    _draining = false;
}

}  // namespace spine
