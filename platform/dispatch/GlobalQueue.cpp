/*
 * Global queues hand each task to the shared thread pool at the queue's priority; `sync` runs the
 * block on the calling thread, inside a scope that marks this queue as current.
 */
#include "platform/dispatch/QueueKinds.h"
#include "platform/dispatch/QueueScope.h"
#include "platform/dispatch/ThreadPool.h"

namespace dispatch::detail {

void GlobalQueue::submit(Task task) {
    ThreadPool::shared().submit(priority_, this, std::move(task));
}

void GlobalQueue::runSync(const std::function<void()>& block) {
    QueueScope scope(this);
    block();
}

}  // namespace dispatch::detail
