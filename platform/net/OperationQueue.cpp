/*
 * Holds waiting operations in `pending_` and started ones in `running_`, and moves them between
 * the two in `schedule`. Adding, resizing, resuming and each finish call `schedule`, which takes
 * ready operations under the queue mutex and starts them outside it, on a global dispatch queue
 * thread or inline. A nested `schedule` for the same queue on the same thread does not recurse: it
 * asks the outer call for another pass.
 */
#include "platform/net/OperationQueue.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/dispatch/Queue.h"

namespace ns {
namespace {

// The queue whose operation `startHere` is running on this thread, read by `currentQueue`.
thread_local OperationQueue* currentOperationQueue = nullptr;
// The queues whose `schedule` runs on this thread, outermost first.
thread_local std::vector<const OperationQueue*> schedulingHere;

void startHere(const Ref<OperationQueue>& queue, const Ref<Operation>& operation) {
    // The previous value is restored afterwards, so an operation started inline inside another's
    // finish leaves the outer queue current again.
    OperationQueue* outer = std::exchange(currentOperationQueue, queue.get());
    operation->start();
    currentOperationQueue = outer;
}

}  // namespace

OperationQueue::~OperationQueue() = default;

void OperationQueue::addOperation(const Ref<Operation>& operation) {
    if (!operation) return;
    bool again;
    {
        std::lock_guard lock(operation->mutex_);
        // True when the operation was added to this queue before, so it may now have more than one
        // entry.
        again = operation->queue_.address() == this;
        operation->queue_ = Weak<OperationQueue>(this);
    }
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(operation);
        // Once set it stays set, and `operationFinished` then always searches `pending_`.
        readded_ = readded_ || again;
    }
    schedule();
}

void OperationQueue::addOperations(const std::vector<Ref<Operation>>& operations, bool waitUntilFinished) {
    for (const auto& operation : operations) addOperation(operation);
    if (!waitUntilFinished) return;
    for (const auto& operation : operations) {
        if (operation) operation->waitUntilFinished();
    }
}

void OperationQueue::addOperationWithBlock(std::function<void()> block) {
    addOperation(BlockOperation::withBlock(std::move(block)));
}

std::vector<Ref<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(mutex_);
    std::vector<Ref<Operation>> all = running_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    return all;
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return running_.size() + pending_.size();
}

std::int64_t OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

void OperationQueue::setMaxConcurrentOperationCount(std::int64_t count) {
    {
        std::lock_guard lock(mutex_);
        maxConcurrent_ = count;
    }
    schedule();
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

void OperationQueue::setSuspended(bool suspended) {
    {
        std::lock_guard lock(mutex_);
        suspended_ = suspended;
    }
    schedule();
}

void OperationQueue::cancelAllOperations() {
    for (const auto& operation : operations()) operation->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() const {
    std::unique_lock lock(mutex_);
    emptyCondition_.wait(lock, [this] { return pending_.empty() && running_.empty(); });
}

std::string OperationQueue::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void OperationQueue::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

Ref<OperationQueue> OperationQueue::currentQueue() {
    return retained(currentOperationQueue);
}

void OperationQueue::schedule(bool finishing) {
    // Re-entered on this thread, for example by an operation that finished inside a start made by
    // this very call: it only marks another pass as wanted.
    if (std::find(schedulingHere.begin(), schedulingHere.end(), this) != schedulingHere.end()) {
        std::lock_guard lock(mutex_);
        rescheduleRequested_ = true;
        return;
    }
    schedulingHere.push_back(this);
    for (bool again = true; again;) {
        std::vector<Ref<Operation>> toStart;
        {
            std::lock_guard lock(mutex_);
            rescheduleRequested_ = false;
            if (suspended_) break;
            auto limit =
                maxConcurrent_ < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(maxConcurrent_);
            for (auto it = pending_.begin(); it != pending_.end() && running_.size() < limit;) {
                if ((*it)->isReady()) {
                    running_.push_back(*it);
                    toStart.push_back(*it);
                    it = pending_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& operation : toStart) {
            // Only a call made from a finish starts inline, and only for operations that block on
            // nothing; every other start goes to a global queue thread.
            if (finishing && operation->startsOnAnyThread()) {
                startHere(retained(this), operation);
            } else {
                dispatch::async(dispatch::globalQueue(),
                                [queue = retained(this), operation] { startHere(queue, operation); });
            }
        }
        std::lock_guard lock(mutex_);
        // Another pass runs when a start above asked for one, so finishes nested in those starts
        // are not lost.
        again = rescheduleRequested_;
    }
    schedulingHere.erase(std::find(schedulingHere.begin(), schedulingHere.end(), this));
}

void OperationQueue::operationFinished(Operation* operation) {
    {
        std::lock_guard lock(mutex_);
        auto matches = [operation](const Ref<Operation>& o) { return o.get() == operation; };
        auto ran = std::remove_if(running_.begin(), running_.end(), matches);
        // One that finished without being started by this queue may still wait in it.
        if (ran == running_.end() || readded_) {
            // Removes every waiting entry of the operation, so it is not taken again after
            // finishing.
            pending_.erase(std::remove_if(pending_.begin(), pending_.end(), matches), pending_.end());
        }
        running_.erase(ran, running_.end());
        if (pending_.empty() && running_.empty()) emptyCondition_.notify_all();
    }
    // The freed place goes to the next ready operation, started on this thread if that one starts
    // on any thread.
    schedule(true);
}

}  // namespace ns
