#pragma once

// The threads behind the serial and global queues. Threads are started as work arrives, so that
// there are never fewer threads than blocks waiting (up to a limit): a block that waits for
// another block of the pool therefore does not wait for ever. Idle threads stay for later work.

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/WakeSignal.h"

#include <array>
#include <deque>
#include <mutex>

namespace dispatch::detail {

class ThreadPool {
public:
    static constexpr int kMaximumThreads = 64;

    static ThreadPool& shared();

    // Runs the task on a pool thread as a block of `queue` (for currentQueue), after the waiting
    // tasks of the same or a higher priority.
    void submit(Priority priority, const Queue* queue, Task task);

private:
    struct Item {
        const Queue* queue;
        Task task;
    };

    void work();
    bool takeLocked(Item& item);

    std::mutex mutex_;
    WakeSignal available_;
    std::array<std::deque<Item>, 4> waiting_;  // by Priority
    std::size_t waitingCount_ = 0;
    int threads_ = 0;
    int idle_ = 0;
};

}  // namespace dispatch::detail
