#pragma once

#include <functional>

namespace ns::detail {

// Threads for operation queues: a task runs on an idle thread, or on a new one when none is idle.
// Threads that stay idle for a while end.
class WorkerPool {
public:
    static WorkerPool& shared();
    void submit(std::function<void()> task);

    struct Impl;

private:
    WorkerPool();
    Impl* impl_;
};

}  // namespace ns::detail
