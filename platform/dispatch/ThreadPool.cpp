/*
 * Keeps one FIFO per priority and runs tasks on detached worker threads. `submit` starts a thread
 * while waiting tasks outnumber idle threads, up to kMaximumThreads; otherwise it wakes an idle
 * thread. Workers take work from the lowest-indexed non-empty deque first.
 */
#include "platform/dispatch/ThreadPool.h"

#include "platform/dispatch/QueueScope.h"

#include <thread>

namespace dispatch::detail {

ThreadPool& ThreadPool::shared() {
    static auto* pool = new ThreadPool;  // its threads never end, so neither does it
    return *pool;
}

void ThreadPool::submit(Priority priority, const Queue* queue, Task task) {
    bool start = false;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        waiting_[static_cast<std::size_t>(priority)].push_back({queue, std::move(task)});
        ++waitingCount_;
        // Example: with 2 idle threads and 3 tasks waiting, 3 > 2 starts a new thread. With 3 idle
        // threads, an idle one is signalled instead.
        if (waitingCount_ > static_cast<std::size_t>(idle_) && threads_ < kMaximumThreads) {
            ++threads_;
            start = true;
        } else {
            wake = idle_ > 0;
        }
    }
    if (start) {
        std::thread([this] { work(); }).detach();
    } else if (wake) {
        available_.signal();
    }
}

bool ThreadPool::takeLocked(Item& item) {
    for (auto& waiting : waiting_) {
        if (waiting.empty()) continue;
        item = std::move(waiting.front());
        waiting.pop_front();
        --waitingCount_;
        return true;
    }
    return false;
}

void ThreadPool::work() {
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            // `prepare` is read under the lock, so a signal sent between the unlock and the wait
            // still ends the wait. The loop checks again because waits can end spuriously.
            while (waitingCount_ == 0) {
                auto seen = available_.prepare();
                lock.unlock();
                available_.waitUntil(seen, std::chrono::steady_clock::time_point::max());
                lock.lock();
            }
            --idle_;
            takeLocked(item);
        }
        QueueScope scope(item.queue);
        item.task();
    }
}

}  // namespace dispatch::detail
