#include "platform/net/OperationQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Counts how many blocks of a batch run at the same time. The blocks wait, once they have started,
// until as many run as the queue's width allows, so that the queue shows its width however slowly
// the machine starts them.
struct Overlap {
    explicit Overlap(int expected) : width(expected) {}
    std::function<void()> block() {
        return [this] {
            std::unique_lock lock(mutex);
            peak = std::max(peak, ++running);
            changed.notify_all();
            // Bounded only against a queue that never starts as many.
            changed.wait_for(lock, 60s, [this] { return peak >= width; });
            --running;
        };
    }
    const int width;
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int peak = 0;
};

TEST(OperationQueueTest, RunsNoMoreOperationsAtOnceThanItsWidth) {
    // Twelve blocks; without a width of its own the queue runs them all at once, as the pool
    // behind it has never fewer threads than blocks waiting.
    struct Case {
        std::int64_t width;
        int expected;
    };
    for (const Case c : {Case{1, 1}, Case{5, 5}, Case{ns::OperationQueue::kDefaultMaxConcurrentOperationCount, 12}}) {
        auto queue = ns::make<ns::OperationQueue>();
        queue->setMaxConcurrentOperationCount(c.width);
        Overlap overlap(c.expected);
        for (int i = 0; i < 12; ++i) queue->addOperationWithBlock(overlap.block());
        queue->waitUntilAllOperationsAreFinished();
        EXPECT_EQ(overlap.peak, c.expected) << c.width;
        EXPECT_EQ(queue->operationCount(), 0u);
    }
}

TEST(OperationQueueTest, SuspendedQueueStartsNothingUntilResumed) {
    auto queue = ns::make<ns::OperationQueue>();
    queue->setSuspended(true);
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) queue->addOperationWithBlock([&] { ++ran; });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(queue->operationCount(), 3u);
    queue->setSuspended(false);
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 3);
}

TEST(OperationQueueTest, DependenciesHoldAnOperationBackAcrossQueues) {
    auto first = ns::make<ns::OperationQueue>();
    auto second = ns::make<ns::OperationQueue>();
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string name, std::chrono::milliseconds pause) {
        return ns::BlockOperation::withBlock([&, name, pause] {
            std::this_thread::sleep_for(pause);
            std::lock_guard lock(mutex);
            order.push_back(name);
        });
    };
    auto slow = record("slow", 100ms);
    auto after = record("after", 0ms);
    after->addDependency(slow);
    EXPECT_FALSE(after->isReady());
    second->addOperation(after);
    first->addOperation(slow);
    second->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "after"}));
}

// A concurrent operation that records how it was started and finishes when told to.
class ManualOperation : public ns::Operation {
public:
    bool isConcurrent() const override { return true; }
    void start() override {
        startedCancelled = isCancelled();
        ++starts;
        if (isCancelled()) {
            setFinished(true);
            return;
        }
        setExecuting(true);
    }
    void finishNow() { setFinished(true); }
    std::atomic<int> starts{0};
    std::atomic<bool> startedCancelled{false};
};

TEST(OperationQueueTest, ACancelledQueuedOperationStillGetsStart) {
    auto queue = ns::make<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    auto running = ns::make<ManualOperation>();
    auto waiting = ns::make<ManualOperation>();
    auto blocked = ns::make<ManualOperation>();
    blocked->addDependency(running);
    std::atomic<int> completions{0};
    waiting->setCompletionBlock([&] { ++completions; });
    queue->addOperation(running);
    queue->addOperation(waiting);
    queue->addOperation(blocked);
    while (running->starts == 0) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(30ms);
    // A concurrent operation holds its place until it finishes, not until start returns.
    EXPECT_EQ(waiting->starts.load(), 0);

    queue->cancelAllOperations();
    EXPECT_TRUE(running->isCancelled());
    running->finishNow();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(waiting->starts.load(), 1);
    EXPECT_TRUE(waiting->startedCancelled);
    EXPECT_TRUE(waiting->isFinished());
    EXPECT_EQ(blocked->starts.load(), 1);
    EXPECT_EQ(completions.load(), 1);
}

// A concurrent operation whose start may run on any thread; records the thread it started on.
class AnyThreadOperation : public ManualOperation {
public:
    bool startsOnAnyThread() const override { return true; }
    void start() override {
        {
            std::lock_guard lock(mutex);
            startedOn = std::this_thread::get_id();
        }
        ManualOperation::start();
    }
    std::thread::id starter() {
        std::lock_guard lock(mutex);
        return startedOn;
    }

private:
    std::mutex mutex;
    std::thread::id startedOn;
};

TEST(OperationQueueTest, AnOperationThatStartsOnAnyThreadStartsWhereTheOneBeforeItFinished) {
    auto queue = ns::make<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    auto first = ns::make<AnyThreadOperation>();
    auto second = ns::make<AnyThreadOperation>();
    auto third = ns::make<ManualOperation>();
    queue->addOperation(first);
    queue->addOperation(second);
    queue->addOperation(third);
    while (first->starts == 0) std::this_thread::sleep_for(1ms);
    EXPECT_NE(first->starter(), std::this_thread::get_id());

    std::thread::id finisher;
    std::thread([&] {
        finisher = std::this_thread::get_id();
        first->finishNow();
        EXPECT_EQ(second->starts.load(), 1);
    }).join();
    EXPECT_EQ(second->starter(), finisher);

    // Any other operation still starts on the queue's own threads.
    second->finishNow();
    while (third->starts == 0) std::this_thread::sleep_for(1ms);
    third->finishNow();
    queue->waitUntilAllOperationsAreFinished();
}

TEST(OperationQueueTest, OperationsThatFinishInsideTheirStartDoNotNestOneStartPerOperation) {
    auto queue = ns::make<ns::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
    auto running = ns::make<AnyThreadOperation>();
    queue->addOperation(running);
    while (running->starts == 0) std::this_thread::sleep_for(1ms);
    // Cancelled, each of these finishes inside its start, on the thread that started it.
    std::vector<ns::Ref<AnyThreadOperation>> waiting;
    for (int i = 0; i < 10000; ++i) {
        waiting.push_back(ns::make<AnyThreadOperation>());
        queue->addOperation(waiting.back());
    }
    queue->cancelAllOperations();
    running->finishNow();
    queue->waitUntilAllOperationsAreFinished();
    for (const auto& operation : waiting) {
        EXPECT_TRUE(operation->startedCancelled);
        EXPECT_EQ(operation->starts.load(), 1);
    }
}

// Finishing takes an operation out of its queue wherever it still waits: one started by hand
// before the queue got to it, and the second entry of one added twice.
TEST(OperationQueueTest, AnOperationThatFinishesLeavesNoEntryBehind) {
    auto emptied = [](const ns::OperationQueue& queue) {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (queue.operationCount() != 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        return queue.operationCount() == 0;
    };
    auto queue = ns::make<ns::OperationQueue>();
    queue->setSuspended(true);
    auto byHand = ns::BlockOperation::withBlock([] {});
    queue->addOperation(byHand);
    byHand->start();
    EXPECT_TRUE(emptied(*queue));

    std::atomic<int> runs{0};
    auto twice = ns::BlockOperation::withBlock([&] { ++runs; });
    queue->setMaxConcurrentOperationCount(1);
    queue->addOperation(twice);
    queue->addOperation(twice);
    queue->setSuspended(false);
    EXPECT_TRUE(emptied(*queue));
    EXPECT_EQ(runs.load(), 1);
}

TEST(OperationTest, StartRunsMainOnceAndSkipsItWhenCancelled) {
    int runs = 0;
    int completions = 0;
    auto operation = ns::BlockOperation::withBlock([&] { ++runs; });
    operation->setCompletionBlock([&] { ++completions; });
    operation->start();
    operation->start();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(operation->isFinished());
    EXPECT_FALSE(operation->isExecuting());

    auto cancelled = ns::BlockOperation::withBlock([&] { ++runs; });
    cancelled->cancel();
    EXPECT_TRUE(cancelled->isReady());
    cancelled->start();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(cancelled->isFinished());
}

TEST(OperationQueueTest, KnowsItsQueueInsideAnOperation) {
    auto queue = ns::make<ns::OperationQueue>();
    ns::Ref<ns::OperationQueue> seen;
    queue->addOperations({ns::BlockOperation::withBlock([&] { seen = ns::OperationQueue::currentQueue(); })}, true);
    EXPECT_EQ(seen, queue);
    EXPECT_FALSE(ns::OperationQueue::currentQueue());
}

}  // namespace
