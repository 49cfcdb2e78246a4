/*
 * Builds queues that run blocks on a particular thread through a post function they are given,
 * such as a run loop's `perform`. Async blocks are posted wrapped in a QueueScope. Sync blocks are
 * posted the same way, and the caller waits on a condition variable until the block has run.
 */
#include "platform/dispatch/QueueKinds.h"
#include "platform/dispatch/QueueScope.h"
#include "platform/ns/Check.h"

#include <condition_variable>

namespace dispatch {

ns::Ref<Queue> Queue::createOnThread(std::string label, std::function<void(Task)> post,
                                     std::function<bool()> onThread) {
    return ns::make<detail::ThreadQueue>(std::move(label), std::move(post), std::move(onThread));
}

ns::Ref<Queue> queueOf(const ns::Ref<ns::RunLoop>& runLoop) {
    // The main run loop maps to the shared main queue rather than to a new queue object.
    if (runLoop == ns::RunLoop::main()) return mainQueue();
    return Queue::createOnThread(
        "runloop", [runLoop](Task task) { runLoop->perform(std::move(task)); },
        [runLoop] { return runLoop->isCurrent(); });
}

namespace detail {

void ThreadQueue::submit(Task task) {
    post_([self = ns::retained(this), task = std::move(task)] {
        QueueScope scope(self.get());
        task();
    });
}

void ThreadQueue::runSync(const std::function<void()>& block) {
    NS_CHECK(!onThread_() && "sync onto a thread's queue from that thread would never return");
    postAndWait(post_, [this, &block] {
        QueueScope scope(this);
        block();
    });
}

void postAndWait(const std::function<void(Task)>& post, const std::function<void()>& block) {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    post([&] {
        block();
        std::lock_guard lock(mutex);
        done = true;
        doneChanged.notify_one();
    });
    // Gives this thread's held wake-ups before blocking; otherwise the target loop might never be
    // woken to run the block being waited for.
    ns::RunLoop::HeldWakeUps::give();
    std::unique_lock lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}

}  // namespace detail

}  // namespace dispatch
