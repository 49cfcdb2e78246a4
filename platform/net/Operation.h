#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ns/Object.h"

namespace ns {

class OperationQueue;

// A unit of work with a life of its own: ready once its dependencies have finished, then
// executing, then finished. A cancelled operation still gets `start` (which then finishes it
// without running `main`), so a queue never keeps it waiting.
class Operation : public Object {
    NS_OBJECT_NAMED(Operation, "NSOperation", Object)
public:
    Operation() = default;

    // Runs `main` on the calling thread and finishes, or only finishes when cancelled.
    // Concurrent operations override it, start their work and finish later on their own.
    virtual void start();
    virtual void main() {}
    virtual void cancel();

    bool isCancelled() const;
    bool isExecuting() const;
    bool isFinished() const;
    // Finished dependencies, or cancelled (a cancelled operation no longer waits for them).
    bool isReady() const;
    virtual bool isConcurrent() const { return false; }
    // Whether `start` only hands the work to other threads: it blocks on nothing and needs no
    // particular thread, so a queue may start it on the thread where the operation before it
    // finished instead of waking a pool thread for it.
    virtual bool startsOnAnyThread() const { return false; }

    void addDependency(const Ref<Operation>& operation);
    void removeDependency(const Ref<Operation>& operation);
    std::vector<Ref<Operation>> dependencies() const;

    // Runs once, on the thread that finishes the operation, after it reads finished.
    void setCompletionBlock(std::function<void()> block);
    std::function<void()> completionBlock() const;

    void waitUntilFinished() const;
    std::string name() const;
    void setName(std::string name);

protected:
    void setExecuting(bool executing);
    // Finishing runs the completion block and lets the queue start what waited for this one.
    void setFinished(bool finished);

private:
    friend class OperationQueue;
    void changed();

    mutable std::mutex mutex_;
    mutable std::condition_variable finishedCondition_;
    bool cancelled_ = false;
    bool executing_ = false;
    bool finished_ = false;
    std::vector<Ref<Operation>> dependencies_;
    std::vector<Weak<Operation>> dependents_;
    Weak<OperationQueue> queue_;
    std::function<void()> completionBlock_;
    std::string name_;
};

// An operation that runs blocks, one after the other.
class BlockOperation : public Operation {
    NS_OBJECT_NAMED(BlockOperation, "NSBlockOperation", Operation)
public:
    BlockOperation() = default;
    static Ref<BlockOperation> withBlock(std::function<void()> block);
    void addExecutionBlock(std::function<void()> block);
    void main() override;

private:
    std::mutex blocksMutex_;
    std::vector<std::function<void()>> blocks_;
};

}  // namespace ns
