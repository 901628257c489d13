#include "base/Scheduler.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState* Scheduler::findTarget(const void* target) {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

const Scheduler::TargetState* Scheduler::findTarget(const void* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    addTimer(callback, target, interval, repeat, delay, paused, key);
}

Scheduler::Timer* Scheduler::addTimer(const ccSchedulerFunc& callback, void* target, float interval,
                                      unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!target || key.empty() || !callback) {
        log("Scheduler::schedule: a target, a key and a callback are needed");
        return nullptr;
    }
    auto inserted = _targets.try_emplace(target);
    TargetState& state = inserted.first->second;
    if (inserted.second) state.paused = paused;
    auto existing = state.timers.find(key);
    if (existing != state.timers.end()) {
        // Rescheduling only changes the interval, as callers expect.
        existing->second->interval = interval;
        return existing->second;
    }
    auto t = std::make_unique<Timer>();
    t->callback = callback;
    t->target = target;
    t->state = &state;
    t->key = key;
    t->interval = interval;
    t->delay = delay;
    t->repeat = repeat;
    t->useDelay = delay > 0.0f;
    t->runForever = repeat == REPEAT_FOREVER;
    Timer* timer = t.get();
    state.timers.emplace(key, timer);
    _timers.push_back(std::move(t));
    return timer;
}

void Scheduler::scheduleUpdate(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    const bool known = isScheduled(kUpdateKey, target);
    Timer* t = addTimer(callback, target, 0.0f, REPEAT_FOREVER, 0.0f, paused, kUpdateKey);
    if (!t) return;
    if (known && t->priority == priority) return;
    if (known) _updates.erase(std::find(_updates.begin(), _updates.end(), t));
    // An update runs from the next pass on (a timer's first pass only starts its clock).
    if (!known) t->elapsed = 0.0f;
    t->isUpdate = true;
    t->priority = priority;
    // After the updates of the same priority: equal ones run in the order they were scheduled.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const Timer* other) { return p < other->priority; });
    _updates.insert(at, t);
}

bool Scheduler::getUpdatePriority(const void* target, int* priority) const {
    const TargetState* state = findTarget(target);
    if (!state) return false;
    auto it = state->timers.find(kUpdateKey);
    if (it == state->timers.end() || !it->second->isUpdate) return false;
    if (priority) *priority = it->second->priority;
    return true;
}

void Scheduler::removeTimer(Timer* timer) {
    if (timer->removed) return;
    timer->removed = true;
    ++_removed;
    // Outside a pass no callback runs, so what it holds can go at once.
    if (!_updating) timer->callback = nullptr;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetState* state = findTarget(target);
    if (!state) return;
    auto it = state->timers.find(key);
    if (it == state->timers.end()) return;
    removeTimer(it->second);
    state->timers.erase(it);
    // A target without timers is forgotten, paused state included: a new target that comes to live
    // at the same address starts afresh.
    if (state->timers.empty()) _targets.erase(target);
    if (!_updating && _removed > _timers.size() / 2) purgeRemoved();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    for (auto& entry : it->second.timers) removeTimer(entry.second);
    _targets.erase(it);
    if (!_updating && _removed > _timers.size() / 2) purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) removeTimer(t.get());
    _targets.clear();
    if (!_updating) purgeRemoved();
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (auto it = _targets.begin(); it != _targets.end();) {
        TargetState& state = it->second;
        for (auto timer = state.timers.begin(); timer != state.timers.end();) {
            Timer* t = timer->second;
            if (t->isUpdate && t->priority < minPriority) {
                ++timer;
                continue;
            }
            removeTimer(t);
            timer = state.timers.erase(timer);
        }
        it = state.timers.empty() ? _targets.erase(it) : std::next(it);
    }
    if (!_updating) purgeRemoved();
}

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
    const TargetState* state = findTarget(target);
    return state && state->timers.count(key) != 0;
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
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const Timer* t) { return t->removed; }),
                   _updates.end());
    _timers.erase(
        std::remove_if(_timers.begin(), _timers.end(), [](const std::unique_ptr<Timer>& t) { return t->removed; }),
        _timers.end());
    _removed = 0;
}

void Scheduler::update(float dt) {
    if (_updating) {
        // A pass from inside a callback would walk the timers while they change.
        log("Scheduler::update: called from inside a pass; ignored");
        return;
    }
    _updating = true;
    if (_timeScale != 1.0f) dt *= _timeScale;
    // Timers added during this pass first run on the next one. The updates go first, by priority.
    const std::vector<Timer*> updates = _updates;
    for (Timer* t : updates) tick(t, dt);
    size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        // Held by pointer: the callbacks may add timers (the list grows), removed ones stay until the pass ends.
        Timer* t = _timers[i].get();
        if (!t->isUpdate) tick(t, dt);
    }

    // The functions handed over before this pass; those they hand over run on the next one. Still
    // inside the pass: they may not start another.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        functions.swap(_functionsToPerform);
    }
    for (auto& f : functions) f();
    _updating = false;
    if (_removed) purgeRemoved();
}

void Scheduler::tick(Timer* t, float dt) {
    if (t->removed || t->state->paused) return;
    if (t->elapsed < 0.0f) {
        t->elapsed = 0.0f;
        t->timesExecuted = 0;
        return;
    }
    t->elapsed += dt;
    if (t->runForever && !t->useDelay) {
        if (t->elapsed >= t->interval) {
            float e = t->elapsed;
            t->elapsed = 0.0f;
            t->callback(e);
        }
        return;
    }
    if (t->useDelay) {
        if (t->elapsed >= t->delay) {
            float e = t->elapsed;
            t->elapsed -= t->delay;
            t->timesExecuted++;
            t->useDelay = false;
            t->callback(e);
        }
    } else if (t->elapsed >= t->interval) {
        float e = t->elapsed;
        t->elapsed = 0.0f;
        t->timesExecuted++;
        t->callback(e);
    }
    if (!t->removed && !t->runForever && t->timesExecuted > t->repeat) {
        // The key is free again for a new timer.
        auto it = t->state->timers.find(t->key);
        if (it != t->state->timers.end() && it->second == t) t->state->timers.erase(it);
        removeTimer(t);
        if (t->state->timers.empty()) _targets.erase(t->target);
    }
}

void Scheduler::performFunctionInEngineThread(std::function<void()> function) {
    if (!function) {
        // Nothing could run it: an empty callable in the queue would end the program when called.
        log("Scheduler::performFunctionInEngineThread: the function is empty; dropped");
        return;
    }
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInEngineThread() {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.clear();
}

}  // namespace engine
