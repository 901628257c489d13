#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {

using ccSchedulerFunc = std::function<void(float)>;

// Runs timed callbacks per target, and functions posted from any thread on the next pass.
class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffe;
    // The key of a target's per-frame update.
    static constexpr const char* kUpdateKey = "__update";

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // One pass of the scheduler, dt in seconds.
    void update(float dt);

    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    // Drops every timer but the per-frame updates whose priority is below the minimum.
    void unscheduleAllWithMinPriority(int minPriority);
    // Drops the timer of a script entry (see scheduleScriptEntry).
    void unscheduleScriptEntry(unsigned int scheduleScriptEntryID);
    // A timer for a script handler, keyed by the returned id.
    unsigned int scheduleScriptEntry(const ccSchedulerFunc& callback, float interval, bool paused);
    // A per-frame update of the target: every pass runs the updates first, in the order of their
    // priorities (lowest first; equal ones in the order they were scheduled), then the other timers.
    // A target has one update; scheduling it again only changes its priority.
    void scheduleUpdate(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    // Calls target->update(dt) every pass.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(void* target) { unschedule(kUpdateKey, target); }
    // The priority of the target's update, when it has one.
    bool getUpdatePriority(const void* target, int* priority) const;
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: the function runs on the engine thread at the next pass.
    void performFunctionInEngineThread(std::function<void()> function);
    void removeAllFunctionsToBePerformedInEngineThread();

private:
    struct TargetState;
    struct Timer {
        ccSchedulerFunc callback;
        void* target;
        TargetState* state;
        std::string key;
        float interval;
        float delay;
        unsigned int repeat;
        float elapsed = -1.0f;
        unsigned int timesExecuted = 0;
        int priority = 0;
        bool useDelay;
        bool runForever;
        bool isUpdate = false;
        bool removed = false;
    };
    struct TargetState {
        bool paused = false;
        std::unordered_map<std::string, Timer*> timers;  // the live timer of each key
    };
    TargetState* findTarget(const void* target);
    const TargetState* findTarget(const void* target) const;
    // Marks a timer removed; its callback goes now unless it may be running (during a pass).
    void removeTimer(Timer* timer);
    void purgeRemoved();
    Timer* addTimer(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                    bool paused, const std::string& key);
    // One step of a timer in a pass.
    void tick(Timer* t, float dt);

    float _timeScale = 1.0f;
    // Timers in the order they were scheduled; targets found directly.
    std::vector<std::unique_ptr<Timer>> _timers;
    // The update timers (also in _timers) in the order they run.
    std::vector<Timer*> _updates;
    std::unordered_map<const void*, TargetState> _targets;
    size_t _removed = 0;
    bool _updating = false;
    unsigned int _nextScriptEntry = 1;
    std::mutex _performMutex;
    std::vector<std::function<void()>> _functionsToPerform;
};

}  // namespace engine
