/*
 * Keeps one worker thread and one job queue per task type, so jobs of a type run one after another
 * in the order they were added, while different types run side by side. A finished job's callback
 * is posted to the engine thread together with the queue's generation number. stopTasks and the
 * destructor raise that number, which cancels callbacks already on their way.
 */
#include "base/AsyncTaskPool.h"

#include "base/FrameHost.h"
#include "base/Log.h"
#include "base/ScriptSupport.h"

namespace engine {
namespace {
AsyncTaskPool* g_taskPool = nullptr;
}

AsyncTaskPool* AsyncTaskPool::getInstance() {
    if (!g_taskPool) g_taskPool = new AsyncTaskPool();
    return g_taskPool;
}

void AsyncTaskPool::destroyInstance() {
    AsyncTaskPool* pool = g_taskPool;
    // Cleared first, so getInstance would make a new pool from here on. The delete blocks until
    // the tasks now running have returned.
    g_taskPool = nullptr;
    if (!pool) return;
    // Not reference counted: a script object of the pool must not outlive it.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) engine->detachProxy(pool);
    delete pool;
}

AsyncTaskPool::AsyncTaskPool() {
    for (int i = 0; i < static_cast<int>(TaskType::TASK_MAX_TYPE); ++i) {
        auto q = std::make_shared<Queue>();
        _queues.push_back(q);
        // The thread holds its own shared pointer to the queue, not to the pool.
        q->worker = std::thread([q] { run(q); });
    }
}

AsyncTaskPool::~AsyncTaskPool() {
    for (auto& q : _queues) {
        {
            std::lock_guard<std::mutex> lock(q->mutex);
            // The worker tests stop before looking for jobs, so waiting jobs are discarded. Only a
            // task already running is waited for.
            q->stop = true;
            ++q->generation;
        }
        q->cv.notify_all();
        q->worker.join();
    }
}

void AsyncTaskPool::run(const std::shared_ptr<Queue>& q) {
    for (;;) {
        Job job;
        unsigned long generation;
        {
            std::unique_lock<std::mutex> lock(q->mutex);
            q->cv.wait(lock, [q] { return q->stop || !q->jobs.empty(); });
            if (q->stop) return;
            job = std::move(q->jobs.front());
            q->jobs.pop();
            // Read under the same lock as the pop: a job taken at generation 0 loses its callback
            // if stopTasks makes it 1, though its task still runs to the end.
            generation = q->generation;
        }
        // Runs unlocked, so a long task doesn't block enqueue or stopTasks.
        if (job.task) job.task();
        if (!job.callback) continue;
        // The callback runs on the engine thread, unless the kind was stopped meanwhile.
        FrameHost::performInEngineThread([q, generation, callback = std::move(job.callback), param = job.param]() {
            unsigned long current;
            {
                std::lock_guard<std::mutex> lock(q->mutex);
                current = q->generation;
            }
            // Called after the lock is released, so the callback can itself enqueue or stop tasks
            // of this type.
            if (current == generation) callback(param);
        });
    }
}

void AsyncTaskPool::stopTasks(TaskType type) {
    int index = static_cast<int>(type);
    // TASK_MAX_TYPE is 3 and there are three queues, 0 to 2, so it is rejected like other values
    // out of range.
    if (index < 0 || index >= static_cast<int>(_queues.size())) {
        log("AsyncTaskPool::stopTasks: unknown task type %d", index);
        return;
    }
    Queue* q = _queues[static_cast<size_t>(index)].get();
    std::lock_guard<std::mutex> lock(q->mutex);
    std::queue<Job> empty;
    q->jobs.swap(empty);
    ++q->generation;
}

void AsyncTaskPool::enqueue(TaskType type, TaskCallBack callback, void* callbackParam, std::function<void()> task) {
    int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(_queues.size())) {
        log("AsyncTaskPool::enqueue: unknown task type %d", index);
        return;
    }
    // The callback goes to the frame loop's scheduler: the loop is made here, on the engine thread,
    // never by the worker.
    if (callback) FrameHost::get();
    Queue* q = _queues[static_cast<size_t>(index)].get();
    {
        std::lock_guard<std::mutex> lock(q->mutex);
        q->jobs.push(Job{std::move(task), std::move(callback), callbackParam});
    }
    q->cv.notify_one();
}

void AsyncTaskPool::enqueue(TaskType type, std::function<void()> task) {
    enqueue(type, TaskCallBack(), nullptr, std::move(task));
}

}  // namespace engine
