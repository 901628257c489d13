#pragma once
// Runs tasks on background threads, one thread per kind of task, and hands each task's callback
// to the engine thread (through the director's scheduler) when the task is done. Plain: no
// virtual functions.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class AsyncTaskPool {
public:
    enum class TaskType { TASK_IO = 0, TASK_NETWORK = 1, TASK_OTHER = 2, TASK_MAX_TYPE = 3 };
    using TaskCallBack = std::function<void(void*)>;

    static AsyncTaskPool* getInstance();
    static void destroyInstance();

    AsyncTaskPool();
    AsyncTaskPool(const AsyncTaskPool&) = delete;
    AsyncTaskPool& operator=(const AsyncTaskPool&) = delete;
    ~AsyncTaskPool();

    // Drops the tasks of that kind that have not started yet, and their callbacks.
    void stopTasks(TaskType type);
    void enqueue(TaskType type, TaskCallBack callback, void* callbackParam, std::function<void()> task);
    void enqueue(TaskType type, std::function<void()> task);

private:
    struct Job {
        std::function<void()> task;
        TaskCallBack callback;
        void* param;
    };
    struct Queue {
        std::thread worker;
        std::queue<Job> jobs;
        std::mutex mutex;
        std::condition_variable cv;
        bool stop = false;
        unsigned long generation = 0;  // bumped by stopTasks: callbacks of older jobs are dropped
    };
    static void run(const std::shared_ptr<Queue>& q);

    // Shared with the callbacks waiting on the engine thread, which may outlive the pool.
    std::vector<std::shared_ptr<Queue>> _queues;
};

}  // namespace engine
