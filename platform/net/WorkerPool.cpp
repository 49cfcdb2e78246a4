/*
 * Runs submitted tasks on detached threads. submit queues a task under the mutex and then either
 * wakes a waiting thread or starts a new one. Each thread loops in work() until it has waited ten
 * seconds with nothing queued.
 */
#include "platform/net/WorkerPool.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ns::detail {

struct WorkerPool::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    int idle = 0;

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            while (tasks.empty()) {
                ++idle;
                // A timeout with the queue still empty returns false, and the thread then ends.
                bool woke = wake.wait_for(lock, std::chrono::seconds(10), [this] { return !tasks.empty(); });
                --idle;
                if (!woke) return;
            }
            auto task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
            // Dropping the task before relocking releases what it captured without holding the
            // mutex.
            task = nullptr;
            lock.lock();
        }
    }
};

WorkerPool& WorkerPool::shared() {
    // Never destroyed: its threads may still be running when the process ends.
    static WorkerPool* pool = new WorkerPool();
    return *pool;
}

WorkerPool::WorkerPool() : impl_(new Impl()) {}

void WorkerPool::submit(std::function<void()> task) {
    bool spawn;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->tasks.push_back(std::move(task));
        // Spawns when queued tasks outnumber waiting threads. With one idle thread and this task
        // alone queued, it only notifies; with none idle, it starts a thread.
        spawn = static_cast<std::size_t>(impl_->idle) < impl_->tasks.size();
    }
    if (spawn) {
        std::thread([impl = impl_] { impl->work(); }).detach();
    } else {
        impl_->wake.notify_one();
    }
}

}  // namespace ns::detail
