#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/Operation.h"

namespace ns {

// Runs operations on the threads of the global dispatch queue, at most `maxConcurrentOperationCount` at a time, in
// the order they were added among those that are ready. An operation holds its place until it
// reads finished, so a concurrent operation counts for as long as its work runs.
class OperationQueue : public Object {
    NS_OBJECT_NAMED(OperationQueue, "NSOperationQueue", Object)
public:
    // The width the system chooses: no limit of the queue's own.
    static constexpr std::int64_t kDefaultMaxConcurrentOperationCount = -1;

    OperationQueue() = default;
    ~OperationQueue() override;

    void addOperation(const Ref<Operation>& operation);
    void addOperations(const std::vector<Ref<Operation>>& operations, bool waitUntilFinished);
    void addOperationWithBlock(std::function<void()> block);

    std::vector<Ref<Operation>> operations() const;
    std::size_t operationCount() const;

    std::int64_t maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(std::int64_t count);
    bool isSuspended() const;
    void setSuspended(bool suspended);
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished() const;

    std::string name() const;
    void setName(std::string name);

    // The queue whose operation runs on this thread, or empty.
    static Ref<OperationQueue> currentQueue();

private:
    friend class Operation;
    // Starts what may run now. `finishing`: called on the thread where an operation just
    // finished, which starts operations that start on any thread itself.
    void schedule(bool finishing = false);
    void operationFinished(Operation* operation);

    mutable std::mutex mutex_;
    mutable std::condition_variable emptyCondition_;
    // Started from the front: a deque, so that taking the first of thousands waiting costs nothing.
    std::deque<Ref<Operation>> pending_;
    std::vector<Ref<Operation>> running_;
    std::int64_t maxConcurrent_ = kDefaultMaxConcurrentOperationCount;
    bool suspended_ = false;
    // Set when a start made by `schedule` on some thread asks for another pass, which that
    // `schedule` makes instead of nesting one more per operation that finishes inside its start.
    bool rescheduleRequested_ = false;
    // Set once an operation is added a second time. Until then an operation that finishes while
    // running has no entry left waiting, and finishing needs no search of `pending_`.
    bool readded_ = false;
    std::string name_;
};

}  // namespace ns
