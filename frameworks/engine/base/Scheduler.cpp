#include "base/Scheduler.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::findTarget(const void* target) {
    for (auto& t : _targets)
        if (t.target == target) return &t;
    return nullptr;
}

const Scheduler::TargetState* Scheduler::findTarget(const void* target) const {
    for (const auto& t : _targets)
        if (t.target == target) return &t;
    return nullptr;
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || key.empty() || !callback) {
        log("Scheduler::schedule: a target, a key and a callback are needed");
        return;
    }
    TargetState* state = findTarget(target);
    if (!state) {
        _targets.push_back({target, paused});
    }
    for (auto& t : _timers) {
        if (!t.removed && t.target == target && t.key == key) {
            // Rescheduling only changes the interval, as callers expect.
            t.interval = interval;
            return;
        }
    }
    Timer t;
    t.callback = callback;
    t.target = target;
    t.key = key;
    t.interval = interval;
    t.delay = delay;
    t.repeat = repeat;
    t.useDelay = delay > 0.0f;
    t.runForever = repeat == REPEAT_FOREVER;
    _timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : _timers)
        if (t.target == target && t.key == key) t.removed = true;
    if (!_updating) purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : _timers)
        if (t.target == target) t.removed = true;
    _targets.erase(std::remove_if(_targets.begin(), _targets.end(),
                                  [target](const TargetState& s) { return s.target == target; }),
                   _targets.end());
    if (!_updating) purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t.removed = true;
    _targets.clear();
    if (!_updating) purgeRemoved();
}

void Scheduler::unscheduleAllWithMinPriority(int) { unscheduleAll(); }

namespace {
std::string scriptEntryKey(unsigned int id) { return "__script_entry_" + std::to_string(id); }
}  // namespace

unsigned int Scheduler::scheduleScriptEntry(const ccSchedulerFunc& callback, float interval, bool paused) {
    unsigned int id = _nextScriptEntry++;
    // The scheduler itself is the target of script entries.
    schedule(callback, this, interval, paused, scriptEntryKey(id));
    return id;
}

void Scheduler::unscheduleScriptEntry(unsigned int id) { unschedule(scriptEntryKey(id), this); }

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto& t : _timers)
        if (!t.removed && t.target == target && t.key == key) return true;
    return false;
}

void Scheduler::pauseTarget(void* target) {
    if (TargetState* s = findTarget(target)) s->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetState* s = findTarget(target)) s->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    const TargetState* s = findTarget(target);
    return s && s->paused;
}

void Scheduler::purgeRemoved() {
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.removed; }),
                  _timers.end());
}

void Scheduler::update(float dt) {
    _updating = true;
    if (_timeScale != 1.0f) dt *= _timeScale;
    // Timers added during this pass first run on the next one.
    size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        if (_timers[i].removed || isTargetPaused(_timers[i].target)) continue;
        Timer& t = _timers[i];
        if (t.elapsed < 0.0f) {
            t.elapsed = 0.0f;
            t.timesExecuted = 0;
            continue;
        }
        t.elapsed += dt;
        auto fire = [this, i](float elapsed) {
            ccSchedulerFunc cb = _timers[i].callback;  // the callback may unschedule itself
            cb(elapsed);
        };
        if (t.runForever && !t.useDelay) {
            if (t.elapsed >= t.interval) {
                float e = t.elapsed;
                t.elapsed = 0.0f;
                fire(e);
            }
            continue;
        }
        if (t.useDelay) {
            if (t.elapsed >= t.delay) {
                float e = t.elapsed;
                t.elapsed -= t.delay;
                t.timesExecuted++;
                t.useDelay = false;
                fire(e);
            }
        } else if (t.elapsed >= t.interval) {
            float e = t.elapsed;
            t.elapsed = 0.0f;
            t.timesExecuted++;
            fire(e);
        }
        Timer& after = _timers[i];
        if (!after.removed && !after.runForever && after.timesExecuted > after.repeat) after.removed = true;
    }
    _updating = false;
    purgeRemoved();

    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        functions.swap(_functionsToPerform);
    }
    for (auto& f : functions) f();
}

void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInEngineThread() {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.clear();
}

}  // namespace engine
