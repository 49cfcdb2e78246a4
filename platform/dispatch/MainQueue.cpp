/*
 * The main queue posts every task to the main run loop; a `sync` from another thread posts the
 * block there and blocks until it has run.
 */
#include "platform/dispatch/QueueKinds.h"
#include "platform/dispatch/QueueScope.h"
#include "platform/dispatch/Thread.h"
#include "platform/ns/Check.h"

namespace dispatch::detail {

MainQueue::MainQueue() : Queue("main"), loop_(ns::RunLoop::main().get()) {}

void MainQueue::submit(Task task) {
    loop_->perform(std::move(task));
}

void MainQueue::runSync(const std::function<void()>& block) {
    NS_CHECK(!ns::isMainThread() && "sync onto the main queue from the main thread would never return");
    postAndWait([this](Task task) { loop_->perform(std::move(task)); }, block);
}

}  // namespace dispatch::detail
