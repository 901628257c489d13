#pragma once
// Animation state: tracks of animations applied to a skeleton, each track an entry playing now
// (possibly mixing out of the one before it) and a queue of entries to follow.
//
// Changes made while updating or applying (an entry starting, being interrupted, ending, being
// disposed, completing a loop, firing an event) are queued as notices and delivered by drain(),
// after the state is consistent again: listeners may then set, add or clear tracks, and what they
// cause is delivered by the same drain. An entry is freed right after its dispose notice has been
// delivered, never earlier. The public operations that change tracks drain before they return;
// update() and apply() leave the draining to their caller (the node drains once per frame).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "spine/SpineData.h"

namespace spine {

struct spAnimationState;

struct spTrackEntry {
    using Listener = std::function<void(spAnimationState& state, EventType type, spTrackEntry& entry, spEvent* event)>;

    spTrackEntry();
    ~spTrackEntry();
    spTrackEntry(const spTrackEntry&) = delete;
    spTrackEntry& operator=(const spTrackEntry&) = delete;

    spAnimation* animation = nullptr;
    spTrackEntry* next = nullptr;        // queued to play after this one
    spTrackEntry* mixingFrom = nullptr;  // mixing out while this one mixes in
    int trackIndex = 0;
    int loop = 0;
    // Below these mix ratios an entry mixing out still fires events / sets attachments / draw order.
    float eventThreshold = 0.0f, attachmentThreshold = 0.0f, drawOrderThreshold = 0.0f;
    float animationStart = 0.0f, animationEnd = 0.0f;
    float animationLast = -1.0f, nextAnimationLast = -1.0f;  // animation time of the last apply
    // Seconds to wait before playing; for a queued entry, the track time of the entry before it at
    // which it starts.
    float delay = 0.0f;
    float trackTime = 0.0f, trackLast = -1.0f, nextTrackLast = -1.0f;
    float trackEnd = 0.0f;  // the track is cleared when it gets here (set for empty animations)
    float timeScale = 1.0f;
    float alpha = 1.0f;
    float mixTime = 0.0f, mixDuration = 0.0f;
    float interruptAlpha = 1.0f;  // the weight it had when the next entry interrupted it
    float totalAlpha = 0.0f;      // the weight of the last apply
    // Per rotate timeline of its animation, the turn it made at its last apply while mixing in.
    std::vector<float> timelinesRotation;
    Listener listener;

    int timelinesRotationCount() const { return static_cast<int>(timelinesRotation.size()); }
    // The animation time of the current track time.
    float animationTime() const;
    // Never reused within the process: a weak handle to the entry (see find).
    uint64_t serial() const { return _serial; }

    // The entry of a serial while it lives, else null.
    static spTrackEntry* find(uint64_t serial);
    // Called with each entry's serial as it is freed (the script bindings drop their object then).
    static void setFreedHook(void (*hook)(uint64_t serial));
    // Entries alive in the process (leak checks in tests).
    static size_t liveCount();

private:
    uint64_t _serial;
    friend struct spAnimationState;
    bool _wasApplied = false;
};

// Mix durations between pairs of animations, and the default for the pairs not given.
struct spAnimationStateData {
    explicit spAnimationStateData(std::shared_ptr<const spSkeletonData> data) : skeletonData(std::move(data)) {}

    std::shared_ptr<const spSkeletonData> skeletonData;
    float defaultMix = 0.0f;

    // False (nothing set, a log line) when either name is not an animation of the skeleton.
    bool setMix(const std::string& fromName, const std::string& toName, float duration);
    void setMix(const spAnimation* from, const spAnimation* to, float duration);
    float getMix(const spAnimation* from, const spAnimation* to) const;

private:
    std::map<std::pair<const spAnimation*, const spAnimation*>, float> _mixes;
};

struct spAnimationState {
    static constexpr int kMaxTracks = 256;

    explicit spAnimationState(std::shared_ptr<spAnimationStateData> data);
    ~spAnimationState();
    spAnimationState(const spAnimationState&) = delete;
    spAnimationState& operator=(const spAnimationState&) = delete;

    std::shared_ptr<spAnimationStateData> data;
    float timeScale = 1.0f;
    spTrackEntry::Listener listener;  // after each entry's own listener

    int trackCount() const { return static_cast<int>(_tracks.size()); }
    spTrackEntry* getCurrent(int trackIndex) const;

    // Advances every track by delta seconds (times the state's and each entry's time scale).
    void update(float delta);
    // Poses the skeleton from the tracks, lowest first. False when no track played.
    bool apply(spSkeleton& skeleton);
    // Delivers the queued notices (see the top of the file); nothing while a drain is running.
    void drain();
    bool isDraining() const { return _draining; }
    bool hasNotices() const { return !_queue.empty(); }

    // Each gives the new entry, or null (with a log line) for an unknown animation or a track
    // index outside 0..kMaxTracks-1, or when a listener has already disposed of the entry.
    spTrackEntry* setAnimation(int trackIndex, const std::string& animationName, bool loop);
    spTrackEntry* setAnimation(int trackIndex, spAnimation* animation, bool loop);
    // Queues after the last entry of the track; a delay of 0 or less counts from the end of the
    // previous entry's (current) loop, less the mix duration.
    spTrackEntry* addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
    spTrackEntry* addAnimation(int trackIndex, spAnimation* animation, bool loop, float delay);
    // Mixes the track out to the setup pose over mixDuration, then clears it.
    spTrackEntry* setEmptyAnimation(int trackIndex, float mixDuration);
    spTrackEntry* addEmptyAnimation(int trackIndex, float mixDuration, float delay);
    void setEmptyAnimations(float mixDuration);
    void clearTrack(int trackIndex);
    void clearTracks();

    // The animation that empty entries play.
    static spAnimation* emptyAnimation();

private:
    struct Notice {
        EventType type;
        spTrackEntry* entry;
        spEvent* event;
    };

    bool validTrack(int trackIndex) const;
    spTrackEntry* newEntry(int trackIndex, spAnimation* animation, bool loop, const spTrackEntry* last);
    spTrackEntry* setInternal(int trackIndex, spAnimation* animation, bool loop, const float* mixDuration);
    spTrackEntry* addInternal(int trackIndex, spAnimation* animation, bool loop, float delay, const float* mixDuration);
    void setCurrent(int trackIndex, spTrackEntry* entry);
    void clearTrackInternal(int trackIndex);
    void disposeNext(spTrackEntry* entry);
    bool updateMixingFrom(spTrackEntry* to, float delta);
    void applyEntry(spTrackEntry* entry, spSkeleton& skeleton, float weight, bool mixingOut, float outRatio);
    void queueEventsAndCompletes(spTrackEntry* entry, bool withEvents);
    void queue(EventType type, spTrackEntry* entry, spEvent* event = nullptr);
    // The entry if it still lives (a listener may have disposed of it), else null.
    static spTrackEntry* alive(uint64_t serial) { return spTrackEntry::find(serial); }

    std::vector<spTrackEntry*> _tracks;
    std::deque<Notice> _queue;
    bool _draining = false;
};

}  // namespace spine
