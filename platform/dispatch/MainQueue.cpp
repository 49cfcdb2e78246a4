#include "platform/dispatch/QueueKinds.h"
#include "platform/dispatch/QueueScope.h"
#include "platform/dispatch/Thread.h"
#include "platform/ns/Check.h"

#include <condition_variable>

namespace dispatch::detail {

MainQueue::MainQueue() : Queue("main"), loop_(ns::RunLoop::main().get()) {}

void MainQueue::submit(Task task) {
    loop_->perform(std::move(task));
}

void MainQueue::runSync(const std::function<void()>& block) {
    NS_CHECK(!ns::isMainThread() && "sync onto the main queue from the main thread would never return");
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    loop_->perform([&] {
        block();
        std::lock_guard lock(mutex);
        done = true;
        doneChanged.notify_one();
    });
    std::unique_lock lock(mutex);
    doneChanged.wait(lock, [&] { return done; });
}

}  // namespace dispatch::detail
