/*
 * Tests dispatch queues against the main run loop, with a manual clock installed. It covers the
 * main queue, serial queues, the global concurrent queues and a run loop's own queue. The checks
 * take in ordering, what sync and async each do, which queue counts as current, how long a queue
 * lives, delayed work under the manual clock, and the process ending on a sync that would
 * deadlock. TearDown drains the main loop and removes the clock, so neither work nor time carries
 * over into the next test.
 */
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class QueueTest : public testing::Test {
protected:
    // Installs the manual clock, so dispatch::after deadlines move only when the test advances the
    // clock.
    void SetUp() override { ns::Clock::install(clock); }
    void TearDown() override {
        // Runs passes until one finds nothing to do, so blocks left over by a test do not run in
        // the next one.
        while (loop->runOnce()) {}
        ns::Clock::install(nullptr);
    }

    // Waits (in real time, running the main loop) until every block queued so far on the queue
    // has run.
    void drain(const ns::Ref<dispatch::Queue>& queue) {
        // The marker block queues behind everything already queued, so on a serial queue its flag
        // means every earlier block has finished.
        std::atomic<bool> reached = false;
        dispatch::async(queue, [&] { reached = true; });
        // Running the main loop while waiting lets blocks that go on to the main queue make
        // progress.
        ASSERT_TRUE(loop->runUntil([&] { return reached.load(); }, 10s));
    }

    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>();
    ns::Ref<ns::RunLoop> loop = ns::RunLoop::main();
};

// Work posted from four threads runs on the main thread, and each poster's blocks keep their order
// even though the posters interleave.
TEST_F(QueueTest, MainQueueRunsWorkFromOtherThreadsOnTheMainThreadInEachPostersOrder) {
    constexpr int kThreads = 4;
    constexpr int kTasks = 500;
    std::vector<std::pair<int, int>> ran;
    std::atomic<int> offMain = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i) {
                dispatch::async(dispatch::mainQueue(), [&, t, i] {
                    if (!ns::Thread::isMainThread()) ++offMain;
                    // ran is only touched on the main thread, so it needs no lock.
                    ran.emplace_back(t, i);
                });
            }
        });
    }
    for (auto& poster : posters) poster.join();
    ASSERT_TRUE(loop->runUntil([&] { return ran.size() == kThreads * kTasks; }, 10s));
    EXPECT_EQ(offMain, 0);
    std::vector<int> next(kThreads, 0);
    // next[t] holds the index expected next from poster t, so each entry must come exactly one
    // after the previous one from the same poster.
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "poster " << t;
}

// A serial queue runs its blocks one after another in queue order, and the running counter catches
// any overlap.
TEST_F(QueueTest, SerialQueueRunsOneBlockAtATimeInOrder) {
    auto queue = dispatch::Queue::createSerial("com.example.serial");
    EXPECT_EQ(queue->label(), "com.example.serial");
    std::vector<int> order;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    for (int i = 0; i < 200; ++i) {
        dispatch::async(queue, [&, i] {
            // fetch_add returns the previous count, so any nonzero value means another block was
            // already inside.
            if (running.fetch_add(1) != 0) overlapped = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    drain(queue);
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(QueueTest, SyncWaitsForEarlierWorkRunsOnTheCallerAndAnswersTheResult) {
    auto queue = dispatch::Queue::createSerial("sync");
    std::vector<std::string> log;
    // The async block sleeps for 20ms first, so sync logs after it only if it truly waits for it.
    dispatch::async(queue, [&] {
        std::this_thread::sleep_for(20ms);
        log.push_back("async");
    });
    auto caller = std::this_thread::get_id();
    // sync runs the block on the calling thread while holding the queue, and returns the block's
    // value.
    int answer = dispatch::sync(queue, [&] {
        log.push_back("sync");
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_TRUE(queue->isCurrent());
        return 42;
    });
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"async", "sync"}));

    // Work queued while the caller held the queue still runs afterwards.
    dispatch::sync(queue, [&] { dispatch::async(queue, [&] { log.push_back("after"); }); });
    // drain waits until the block queued from inside sync has run.
    drain(queue);
    EXPECT_EQ(log.back(), "after");
}

TEST_F(QueueTest, SyncOntoTheMainQueueFromAnotherThreadRunsOnTheMainThread) {
    std::atomic<int> answer = 0;
    std::thread caller(
        [&] { answer = dispatch::sync(dispatch::mainQueue(), [] { return ns::Thread::isMainThread() ? 7 : -1; }); });
    // The main thread must run its loop for the other thread's sync to execute, and the block
    // answers 7 only on the main thread.
    ASSERT_TRUE(loop->runUntil([&] { return answer.load() != 0; }, 10s));
    caller.join();
    EXPECT_EQ(answer, 7);
}

// Eight threads mix async and sync increments on one serial queue, and the total is 8 × 1000 =
// 8000 only if no two increments interleave.
TEST_F(QueueTest, SyncsFromManyThreadsAreSerialised) {
    auto queue = dispatch::Queue::createSerial("counter");
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                if (i % 3 == 0) {
                    dispatch::async(queue, [&] { ++counter; });
                } else {
                    dispatch::sync(queue, [&] { ++counter; });
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The final sync queues after every async block, so it reads the counter once they have all
    // run.
    EXPECT_EQ(dispatch::sync(queue, [&] { return counter; }), 8000);
}

// currentQueue answers the queue whose block is running. Outside any block it answers the main
// queue on the main thread and the default global queue on a plain thread.
TEST_F(QueueTest, CurrentQueueIsTheQueueRunningTheBlock) {
    auto serial = dispatch::Queue::createSerial("identity");
    EXPECT_EQ(dispatch::currentQueue(), dispatch::mainQueue());
    EXPECT_TRUE(dispatch::mainQueue()->isCurrent());
    EXPECT_FALSE(serial->isCurrent());

    ns::Ref<dispatch::Queue> seenInAsync;
    ns::Ref<dispatch::Queue> seenInMain;
    ns::Ref<dispatch::Queue> seenInGlobal;
    ns::Ref<dispatch::Queue> seenInNestedSync;
    bool mainCurrentInsideSerial = true;
    dispatch::async(serial, [&] {
        seenInAsync = dispatch::currentQueue();
        // A nested sync onto the low-priority global queue must report that queue, not the serial
        // queue held by the caller.
        dispatch::sync(dispatch::globalQueue(dispatch::Priority::Low),
                       [&] { seenInNestedSync = dispatch::currentQueue(); });
    });
    drain(serial);
    dispatch::async(dispatch::mainQueue(), [&] { seenInMain = dispatch::currentQueue(); });
    // This block runs on the main thread, yet the main queue is not current, because the serial
    // queue is.
    dispatch::sync(serial, [&] { mainCurrentInsideSerial = dispatch::mainQueue()->isCurrent(); });
    std::atomic<bool> globalDone = false;
    dispatch::async(dispatch::globalQueue(dispatch::Priority::High), [&] {
        seenInGlobal = dispatch::currentQueue();
        globalDone = true;
    });
    ASSERT_TRUE(loop->runUntil([&] { return seenInMain && globalDone; }, 10s));

    EXPECT_EQ(seenInAsync, serial);
    EXPECT_EQ(seenInNestedSync, dispatch::globalQueue(dispatch::Priority::Low));
    EXPECT_EQ(seenInMain, dispatch::mainQueue());
    EXPECT_EQ(seenInGlobal, dispatch::globalQueue(dispatch::Priority::High));
    EXPECT_FALSE(mainCurrentInsideSerial);

    // A thread that belongs to no queue answers the default global queue.
    std::thread([] { EXPECT_EQ(dispatch::currentQueue(), dispatch::globalQueue()); }).join();
}

// Dropping the last outside reference does not free a queue that still has blocks, and the weak
// reference expires only after that work has run.
TEST_F(QueueTest, QueueStaysAliveWhileItHasWork) {
    auto queue = dispatch::Queue::createSerial("short-lived");
    ns::Weak<dispatch::Queue> watch(queue);
    std::atomic<bool> release = false;
    std::atomic<bool> ran = false;
    dispatch::async(queue, [&] {
        while (!release) std::this_thread::sleep_for(1ms);
    });
    dispatch::async(queue, [&] { ran = true; });
    // Only the queue's pending blocks now keep it alive.
    queue.reset();
    EXPECT_FALSE(watch.expired());
    release = true;
    EXPECT_TRUE(loop->runUntil([&] { return ran && watch.expired(); }, 10s));
}

// dispatch::after schedules by the installed clock: a zero delay runs on the next pass, other
// delays wait until the clock is advanced past them, and an infinite delay never runs.
TEST_F(QueueTest, AfterWaitsForTheClock) {
    auto serial = dispatch::Queue::createSerial("later");
    std::vector<std::string> log;
    std::atomic<bool> serialRan = false;
    dispatch::after(2.0, dispatch::mainQueue(), [&] { log.push_back("main 2s"); });
    dispatch::after(1.0, dispatch::mainQueue(), [&] { log.push_back("main 1s"); });
    dispatch::after(1.0, serial, [&] { serialRan = true; });
    dispatch::after(0, dispatch::mainQueue(), [&] { log.push_back("at once"); });
    dispatch::after(std::numeric_limits<double>::infinity(), dispatch::mainQueue(), [&] { log.push_back("never"); });

    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"at once"}));
    // Real time passes but the manual clock does not move, so the 1s block on the serial queue
    // must not run.
    EXPECT_FALSE(loop->runUntil([&] { return serialRan.load(); }, 30ms));

    clock->advanceSeconds(1);
    // Advancing by 1 second makes both 1s blocks due, while the 2s block still waits.
    EXPECT_TRUE(loop->runUntil([&] { return serialRan && log.size() == 2; }, 10s));
    EXPECT_EQ(log, (std::vector<std::string>{"at once", "main 1s"}));
    // 100 more seconds takes the clock past 2s, but the infinite delay stays pending.
    clock->advanceSeconds(100);
    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"at once", "main 1s", "main 2s"}));
}

TEST_F(QueueTest, GlobalQueueBlocksRunConcurrently) {
    // Two blocks that each wait for the other only finish if they run side by side.
    std::atomic<int> arrived = 0;
    std::atomic<int> finished = 0;
    for (int i = 0; i < 2; ++i) {
        dispatch::async(dispatch::globalQueue(dispatch::Priority::Background), [&] {
            ++arrived;
            while (arrived < 2) std::this_thread::sleep_for(1ms);
            ++finished;
        });
    }
    // The 10s limit turns blocks that run one at a time into a failure instead of a hang.
    EXPECT_TRUE(loop->runUntil([&] { return finished == 2; }, 10s));
}

// dispatch::queueOf gives the queue bound to a run loop: the main loop maps to the main queue, and
// a thread's loop gets a queue that runs blocks on that thread in order.
TEST_F(QueueTest, ARunLoopsQueueRunsItsWorkOnTheLoopsThreadInOrder) {
    EXPECT_EQ(dispatch::queueOf(loop), dispatch::mainQueue());
    auto thread = ns::Thread::startWithRunLoop("queue.loop");
    auto queue = dispatch::queueOf(thread->runLoop());
    std::vector<int> ran;
    std::atomic<int> offLoop = 0;
    for (int i = 0; i < 200; ++i) {
        dispatch::async(queue, [&, i, runLoop = thread->runLoop()] {
            if (!runLoop->isCurrent() || !queue->isCurrent()) ++offLoop;
            ran.push_back(i);
        });
    }
    // The sync queues behind all 200 blocks, so the size it reads is final, and reading it on the
    // loop's thread keeps it off the test thread.
    const std::size_t count = dispatch::sync(queue, [&] { return ran.size(); });
    EXPECT_EQ(count, 200u);
    EXPECT_EQ(offLoop, 0);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(queue->isCurrent());
    // Stopping the loop lets the worker thread end.
    thread->runLoop()->stop();
}

using QueueDeathTest = QueueTest;

// A sync onto a queue the caller already holds would deadlock, so the process ends with a message
// instead. This is checked for the main queue, a serial queue and a run loop's queue.
TEST_F(QueueDeathTest, SyncOntoTheQueueAlreadyHeldEndsTheProcessInsteadOfHanging) {
    // The threadsafe style runs each death check in a freshly started copy of the test binary,
    // which matters once queues have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(dispatch::sync(dispatch::mainQueue(), [] {}), "main queue from the main thread");
    auto queue = dispatch::Queue::createSerial("held");
    EXPECT_DEATH(dispatch::sync(queue, [&] { dispatch::sync(queue, [] {}); }), "its own block");
    auto thread = ns::Thread::startWithRunLoop("held.loop");
    auto loopQueue = dispatch::queueOf(thread->runLoop());
    EXPECT_DEATH(dispatch::sync(loopQueue, [&] { dispatch::sync(loopQueue, [] {}); }), "from that thread");
    thread->runLoop()->stop();
}

}  // namespace
