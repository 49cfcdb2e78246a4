/*
 * Keeps an operation's state, dependencies and completion block behind one mutex and reports
 * changes to the queue that holds it. `start` runs `main` between marking executing and marking
 * finished. `setFinished` copies what it needs under the lock, then releases it before waking
 * waiters, running the completion block, telling the queue and nudging each dependent. No method
 * here holds two operations' mutexes at once: reading other operations or calling the queue
 * happens only after the own lock is released.
 */
#include "platform/net/Operation.h"

#include <algorithm>

#include "platform/net/OperationQueue.h"

namespace ns {

void Operation::start() {
    {
        std::lock_guard lock(mutex_);
        // A second start, or one after finishing, does nothing.
        if (finished_ || executing_) return;
    }
    if (isCancelled()) {
        setFinished(true);
        return;
    }
    setExecuting(true);
    main();
    setFinished(true);
}

void Operation::cancel() {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || finished_) return;
        cancelled_ = true;
    }
    // Cancelling can make the operation ready, so its queue gets another scheduling pass.
    changed();
}

bool Operation::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool Operation::isExecuting() const {
    std::lock_guard lock(mutex_);
    return executing_;
}

bool Operation::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool Operation::isReady() const {
    std::vector<Ref<Operation>> dependencies;
    {
        std::lock_guard lock(mutex_);
        // A cancelled operation counts as ready whatever its dependencies, so it gets started and
        // finishes at once.
        if (cancelled_) return true;
        // The list is copied so that each dependency's own mutex is taken only after this one is
        // released.
        dependencies = dependencies_;
    }
    return std::all_of(dependencies.begin(), dependencies.end(),
                       [](const Ref<Operation>& d) { return d->isFinished(); });
}

void Operation::addDependency(const Ref<Operation>& operation) {
    if (!operation || operation.get() == this) return;
    {
        std::lock_guard lock(mutex_);
        if (std::find(dependencies_.begin(), dependencies_.end(), operation) != dependencies_.end()) return;
        dependencies_.push_back(operation);
    }
    std::lock_guard lock(operation->mutex_);
    // The dependency keeps only a weak reference back, so strong references run from dependent to
    // dependency and no cycle forms.
    operation->dependents_.emplace_back(retained(this));
}

void Operation::removeDependency(const Ref<Operation>& operation) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find(dependencies_.begin(), dependencies_.end(), operation);
        if (it == dependencies_.end()) return;
        dependencies_.erase(it);
    }
    changed();
}

std::vector<Ref<Operation>> Operation::dependencies() const {
    std::lock_guard lock(mutex_);
    return dependencies_;
}

void Operation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    completionBlock_ = std::move(block);
}

std::function<void()> Operation::completionBlock() const {
    std::lock_guard lock(mutex_);
    return completionBlock_;
}

void Operation::waitUntilFinished() const {
    std::unique_lock lock(mutex_);
    finishedCondition_.wait(lock, [this] { return finished_; });
}

std::string Operation::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void Operation::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

void Operation::setExecuting(bool executing) {
    std::lock_guard lock(mutex_);
    executing_ = executing;
}

void Operation::setFinished(bool finished) {
    std::function<void()> completion;
    std::vector<Weak<Operation>> dependents;
    Ref<OperationQueue> queue;
    {
        std::lock_guard lock(mutex_);
        if (finished_ == finished) return;
        finished_ = finished;
        if (!finished) return;
        executing_ = false;
        // The block is taken out and cleared, so the operation no longer holds it once finished.
        completion = std::move(completionBlock_);
        completionBlock_ = nullptr;
        dependents = dependents_;
        queue = queue_.lock();
    }
    // Keeps this operation alive while the queue lets go of it.
    Ref<Operation> self = retained(this);
    // Waiters in `waitUntilFinished` find `finished_` already true, since it was set under the
    // mutex they wait on.
    finishedCondition_.notify_all();
    if (completion) completion();
    // The queue removes the operation and runs its pass first; dependents are told afterwards, and
    // their `changed` calls start passes on their own queues.
    if (queue) queue->operationFinished(this);
    for (const auto& weak : dependents) {
        if (auto dependent = weak.lock()) dependent->changed();
    }
}

void Operation::changed() {
    Ref<OperationQueue> queue;
    {
        std::lock_guard lock(mutex_);
        queue = queue_.lock();
    }
    if (queue) queue->schedule();
}

Ref<BlockOperation> BlockOperation::withBlock(std::function<void()> block) {
    auto operation = make<BlockOperation>();
    operation->addExecutionBlock(std::move(block));
    return operation;
}

void BlockOperation::addExecutionBlock(std::function<void()> block) {
    std::lock_guard lock(blocksMutex_);
    blocks_.push_back(std::move(block));
}

void BlockOperation::main() {
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard lock(blocksMutex_);
        blocks = blocks_;
    }
    for (auto& block : blocks) {
        if (block) block();
    }
}

}  // namespace ns
