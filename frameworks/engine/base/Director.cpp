/*
 * Runs the engine frame by frame: measures or accepts a time step, updates the scheduler, then
 * drains the current autorelease pool. Requests to end or restart only set flags, which the next
 * frame handles in place of its normal work, so neither happens in the middle of an update.
 */
#include "base/Director.h"

#include "base/AutoreleasePool.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"

namespace engine {
namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    Director* d = g_director;
    // The global is cleared before the release, so code running during destruction cannot fetch
    // the dying director.
    g_director = nullptr;
    if (d) d->release();
}

Director::Director() : _scheduler(new Scheduler()) {}

Director::~Director() {
    if (_scheduler) _scheduler->release();
}

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    // Retaining the new scheduler first keeps it alive even if the old one held the last reference
    // to it.
    scheduler->retain();
    if (_scheduler) _scheduler->release();
    _scheduler = scheduler;
}

void Director::mainLoop() {
    auto now = std::chrono::steady_clock::now();
    // The first frame, and the first after a restart, has no earlier time to compare with and gets
    // a step of 0.
    float dt = _hasLastFrame ? std::chrono::duration<float>(now - _lastFrame).count() : 0.0f;
    _lastFrame = now;
    _hasLastFrame = true;
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        _ended = true;
        return;
    }
    if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        restartDirector();
        return;
    }
    if (_ended) return;
    drawScene(dt);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::drawScene(float dt) {
    _deltaTime = dt < 0.0f ? 0.0f : dt;
    // While paused, the scheduler stands still but the delta time and the frame count still
    // advance.
    if (!_paused) _scheduler->update(_deltaTime);
    ++_totalFrames;
}

void Director::restartDirector() {
    // Old scheduled work is dropped before the pool is drained, and the script event goes last, so
    // whatever the relaunched script schedules is not wiped out.
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInEngineThread();
    PoolManager::getInstance()->getCurrentPool()->clear();
    _paused = false;
    _hasLastFrame = false;
    ScriptEvent event(kRestartGame, nullptr);
    ScriptEngineManager::sendEvent(&event);
}

}  // namespace engine
