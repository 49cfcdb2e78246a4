/*
 * Tests ns::RunLoop and ns::Timer with a manual clock. perform queues tasks that run on a later
 * pass, timers fire in date order once the clock reaches them, and delayed messages can be
 * cancelled. runUntil waits in real time and wakes for work posted from other threads, and a loop
 * can hand its waiting to an outside RunLoopEventSource. Threads started with their own run loop
 * and held wake-ups are covered as well.
 */
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"
#include "platform/dispatch/Timer.h"
#include "platform/ns/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RunLoopTest : public testing::Test {
protected:
    void SetUp() override { ns::Clock::install(clock); }
    void TearDown() override {
        // Drains leftover tasks so that none runs in the next test.
        while (loop->runOnce()) {}
        ns::Clock::install(nullptr);
    }

    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>();
    ns::Ref<ns::RunLoop> loop = ns::RunLoop::main();
    std::vector<std::string> log;
};

TEST_F(RunLoopTest, MainLoopIsTheMainThreadsAndCurrentOnIt) {
    EXPECT_TRUE(ns::Thread::isMainThread());
    EXPECT_EQ(ns::RunLoop::current(), loop);
    EXPECT_TRUE(loop->isCurrent());
    std::thread([&] {
        EXPECT_FALSE(ns::Thread::isMainThread());
        EXPECT_FALSE(loop->isCurrent());
        EXPECT_NE(ns::RunLoop::current(), loop);
        // Each thread gets its own loop, which is current only on that thread.
        EXPECT_TRUE(ns::RunLoop::current()->isCurrent());
    }).join();
}

// A pass runs only the tasks queued before it began, and tasks queued during the pass wait for the
// next one.
TEST_F(RunLoopTest, TasksRunInOrderAndTasksTheyQueueWaitForTheNextPass) {
    loop->perform([&] {
        log.push_back("a");
        loop->perform([&] { log.push_back("c"); });
    });
    loop->perform([&] { log.push_back("b"); });
    EXPECT_TRUE(loop->runOnce());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop->runOnce());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    // False means the pass found nothing to do.
    EXPECT_FALSE(loop->runOnce());
}

// Timers fire in order of their dates, with ties in scheduling order, and only once the manual
// clock has reached their date.
TEST_F(RunLoopTest, TimersFireInOrderOfTheirDatesOnlyOnceTheClockGetsThere) {
    auto later = ns::Timer::scheduled(3.0, false, [&](ns::Timer&) { log.push_back("3s"); });
    auto sooner = ns::Timer::scheduled(1.0, false, [&](ns::Timer&) { log.push_back("1s"); });
    auto sameAsSooner = ns::Timer::scheduled(1.0, false, [&](ns::Timer&) { log.push_back("1s again"); });

    // At time zero nothing is due, so the pass does nothing and answers false.
    EXPECT_FALSE(loop->runOnce());
    clock->advanceSeconds(0.999);
    // 0.999 seconds is still short of the 1s timers.
    loop->runOnce();
    EXPECT_TRUE(log.empty());

    clock->advanceSeconds(5);
    EXPECT_TRUE(loop->runOnce());
    EXPECT_EQ(log, (std::vector<std::string>{"1s", "1s again", "3s"}));
    // A one-shot timer becomes invalid once it has fired.
    EXPECT_FALSE(sooner->isValid());
    EXPECT_FALSE(later->isValid());
}

TEST_F(RunLoopTest, RepeatingTimerSkipsMissedFiringsAndStopsWhenInvalidated) {
    int fired = 0;
    auto timer = ns::Timer::scheduled(1.0, true, [&](ns::Timer&) { ++fired; });
    EXPECT_DOUBLE_EQ(timer->timeInterval(), 1.0);

    clock->advanceSeconds(1);
    loop->runOnce();
    EXPECT_EQ(fired, 1);

    clock->advanceSeconds(3.5);  // now 4.5: the firings at 2, 3 and 4 come as one
    loop->runOnce();
    EXPECT_EQ(fired, 2);
    // After the firing at 4.5, the next date is the next whole step, 5, not 4.5 + 1 = 5.5.
    EXPECT_EQ(timer->fireTime(), std::chrono::seconds(5));

    timer->invalidate();
    clock->advanceSeconds(10);
    // An invalidated timer leaves the loop with nothing to do.
    EXPECT_FALSE(loop->runOnce());
    EXPECT_EQ(fired, 2);
}

// A zero-interval repeating timer fires once and then again only after the clock moves by
// kMinimumInterval, which is why the draining loops below come to an end.
TEST_F(RunLoopTest, ZeroIntervalRepeatingTimerFiresOncePerStepOfTheShortestInterval) {
    int fired = 0;
    auto timer = ns::Timer::scheduled(0, true, [&](ns::Timer&) { ++fired; });
    while (loop->runOnce()) {}
    EXPECT_EQ(fired, 1);
    clock->advanceSeconds(ns::Timer::kMinimumInterval);
    while (loop->runOnce()) {}
    EXPECT_EQ(fired, 2);
    timer->invalidate();
}

// A nested runOnce runs what was queued since the outer pass began, and the outer pass then
// carries on with the tasks it still had.
TEST_F(RunLoopTest, RunOnceFromInsideATaskRunsWhatCameSinceAndTheOuterPassGoesOn) {
    loop->perform([&] {
        log.push_back("outer 1");
        loop->perform([&] { log.push_back("queued by outer 1"); });
        loop->runOnce();
        log.push_back("outer 1 done");
    });
    loop->perform([&] { log.push_back("outer 2"); });
    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"outer 1", "queued by outer 1", "outer 1 done", "outer 2"}));
}

// Both timers are due on the same pass, and first invalidates both itself and second, so second is
// skipped on that very pass and neither fires later.
TEST_F(RunLoopTest, TimerInvalidatedFromItsOwnBlockOrByAnEarlierOneDoesNotFireAgain) {
    ns::Ref<ns::Timer> second;
    auto first = ns::Timer::scheduled(1.0, true, [&](ns::Timer& self) {
        log.push_back("first");
        self.invalidate();
        second->invalidate();
    });
    second = ns::Timer::scheduled(1.0, true, [&](ns::Timer&) { log.push_back("second"); });
    clock->advanceSeconds(2);
    loop->runOnce();
    clock->advanceSeconds(2);
    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

// invalidate drops the timer's block at once, which releases what the block captured.
TEST_F(RunLoopTest, InvalidatingReleasesWhatTheBlockHolds) {
    auto held = ns::str("held");
    ns::Weak<ns::String> watch(held);
    auto timer = ns::Timer::scheduled(10.0, false, [held](ns::Timer&) {});
    held.reset();
    EXPECT_FALSE(watch.expired());
    timer->invalidate();
    EXPECT_TRUE(watch.expired());
}

// setFireDate moves a from 1s to 3s, after b at 2s, so b fires first.
TEST_F(RunLoopTest, MovingTheFireDateReordersTimers) {
    auto a = ns::Timer::scheduled(1.0, false, [&](ns::Timer&) { log.push_back("a"); });
    auto b = ns::Timer::scheduled(2.0, false, [&](ns::Timer&) { log.push_back("b"); });
    // The date is built from the manual clock's wall seconds, so the 3.0 counts from the manual
    // clock's now.
    a->setFireDate(*ns::Date::withTimeIntervalSince1970(clock->wallSeconds() + 3.0));
    EXPECT_DOUBLE_EQ(a->fireDate()->timeIntervalSinceNow(), 3.0);
    clock->advanceSeconds(2);
    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    clock->advanceSeconds(1);
    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

// fire runs the block at once, and for a one-shot timer it also invalidates it, so the clock
// reaching 5s does not run it again.
TEST_F(RunLoopTest, FireRunsAOneShotTimerNowAndEndsIt) {
    auto timer = ns::Timer::scheduled(5.0, false, [&](ns::Timer&) { log.push_back("fired"); });
    timer->fire();
    EXPECT_FALSE(timer->isValid());
    clock->advanceSeconds(5);
    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"fired"}));
}

// Every request for target is cancelled before it falls due, while the same selector on another
// target still runs.
TEST_F(RunLoopTest, CancelledDelayedMessagesNeverRun) {
    auto target = ns::str("target");
    auto other = ns::str("other");
    ns::performAfterDelay(target, "timeout", nullptr, 5, [&] { log.push_back("timeout"); });
    ns::performAfterDelay(target, "show", ns::str("x"), 5, [&] { log.push_back("show x"); });
    ns::performAfterDelay(target, "show", ns::str("y"), 5, [&] { log.push_back("show y"); });
    ns::performAfterDelay(other, "timeout", nullptr, 5, [&] { log.push_back("other timeout"); });

    ns::cancelPreviousPerformRequests(*target, "show", ns::str("x"));  // equal argument, another object
    clock->advanceSeconds(1);
    loop->runOnce();
    // With no selector given, every pending request for this target is cancelled.
    ns::cancelPreviousPerformRequests(*target);
    clock->advanceSeconds(10);
    loop->runOnce();
    EXPECT_EQ(log, (std::vector<std::string>{"other timeout"}));
}

// A pending request keeps a strong reference to its target until it has run, and lets go of it
// afterwards.
TEST_F(RunLoopTest, DelayedMessageKeepsItsTargetUntilItRuns) {
    auto target = ns::str("target");
    ns::Weak<ns::String> watch(target);
    auto* raw = target.get();
    std::string seen;
    // The block reads through a raw pointer, which stays valid only while the request holds the
    // target.
    ns::performAfterDelay(target, "run", nullptr, 1, [&] { seen = raw->str(); });
    target.reset();
    EXPECT_FALSE(watch.expired());
    clock->advanceSeconds(1);
    loop->runOnce();
    EXPECT_EQ(seen, "target");
    EXPECT_TRUE(watch.expired());
}

// runUntil runs passes until the predicate holds or the real-time limit passes, and work posted
// from another thread must wake a sleeping loop.
TEST_F(RunLoopTest, RunUntilWakesForWorkFromOtherThreadsAndGivesUpInRealTime) {
    std::atomic<bool> done = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        loop->perform([&] { done = true; });
    });
    EXPECT_TRUE(loop->runUntil([&] { return done.load(); }, 10s));
    poster.join();

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop->runUntil([] { return false; }, 50ms));
    // It waits out the whole limit before giving up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    // A loop that never runs out of work (here `done` itself posts some each time) gives up too.
    EXPECT_FALSE(loop->runUntil(
        [&] {
            loop->perform([] {});
            return false;
        },
        50ms));
}

// advanceSeconds called from another thread must wake the loop, which is sleeping until the
// timer's date.
TEST_F(RunLoopTest, AdvancingTheClockWakesASleepingLoop) {
    bool fired = false;
    ns::Timer::scheduled(1.0, false, [&](ns::Timer&) { fired = true; });
    std::thread advancer([&] {
        std::this_thread::sleep_for(20ms);
        clock->advanceSeconds(1);
    });
    EXPECT_TRUE(loop->runUntil([&] { return fired; }, 10s));
    advancer.join();
}

// With the real clock back, a 20ms timer fires in real time.
TEST_F(RunLoopTest, RealClockTimersFireWhenDue) {
    ns::Clock::install(nullptr);
    bool fired = false;
    ns::Timer::scheduled(0.02, false, [&](ns::Timer&) { fired = true; });
    EXPECT_TRUE(loop->runUntil([&] { return fired; }, 10s));
}

// Stands for another library's event loop: it records how the run loop uses it and gives up a
// wait that nothing ends within a minute, so a lost wake-up fails instead of hanging.
class RecordingEventSource : public ns::RunLoopEventSource {
public:
    // Counts each time the loop hands the source its turn to deliver ready events.
    void dispatchReady() override { ++dispatches; }
    // Marks itself as waiting and announces it before sleeping, so waitUntilAsleep can see that
    // the loop sleeps; it then waits for a wake or the deadline, capped at 60s, and consumes the
    // wake.
    void waitUntil(std::chrono::steady_clock::time_point until) override {
        std::unique_lock lock(mutex);
        ++waits;
        waiting = true;
        changed.notify_all();
        auto limit = std::min(until, std::chrono::steady_clock::now() + 60s);
        // wait_until with a predicate answers false only if the limit passed with no wake given.
        if (!changed.wait_until(lock, limit, [&] { return woken; })) timedOut = true;
        woken = false;
        waiting = false;
    }
    void wake() override {
        std::lock_guard lock(mutex);
        // The flag is set under the mutex, so a wake given before the wait starts is not lost, and
        // the wait's predicate sees it at once.
        woken = true;
        ++wakes;
        changed.notify_all();
    }
    // Waits until the loop sleeps in this source's wait with no wake-up given yet.
    void waitUntilAsleep() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waiting && !woken; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    // Set by wake and cleared when a wait ends, so each wake ends at most one wait.
    bool woken = false;
    // True only while the loop is inside waitUntil.
    bool waiting = false;
    std::atomic<int> dispatches = 0;
    std::atomic<int> waits = 0;
    std::atomic<int> wakes = 0;
    // Set when a wait reached its limit with no wake, the sign of a lost wake-up.
    std::atomic<bool> timedOut = false;
};

// With a source set, the loop sleeps in the source's waitUntil and calls dispatchReady on each
// pass, and a perform from another thread must end the wait through wake.
TEST_F(RunLoopTest, AnEventSourceRunsOnEveryPassAndItsWaitEndsWhenWorkArrives) {
    auto source = std::make_shared<RecordingEventSource>();
    loop->setEventSource(source);
    bool ran = false;
    // Posted once the loop sleeps in the source's wait, which the post must end.
    std::thread poster([&] {
        source->waitUntilAsleep();
        loop->perform([&] {
            ran = true;
            // stop ends run() from inside the task.
            loop->stop();
        });
    });
    loop->run();
    poster.join();
    loop->setEventSource(nullptr);

    EXPECT_TRUE(ran);
    EXPECT_FALSE(source->timedOut);
    EXPECT_GE(source->waits, 1);
    // At least two passes ran: the one before sleeping and the one that ran the task.
    EXPECT_GE(source->dispatches, 2);

    // Back on the loop's own sleep, the source hears nothing more.
    int waits = source->waits;
    // Once the source is cleared, the loop waits on its own, so the source's wait count stays the
    // same.
    EXPECT_FALSE(loop->runUntil([] { return false; }, 20ms));
    EXPECT_EQ(source->waits, waits);
}

// The sleeper sleeps in a recording source's wait, so that the test knows when it is asleep and
// sees each wake-up as it is given.
TEST_F(RunLoopTest, HeldWakeUpsWakeASleepingLoopOnceTheyEndOrBeforeASync) {
    auto thread = ns::Thread::startWithRunLoop("sleeper");
    auto sleeper = thread->runLoop();
    auto source = std::make_shared<RecordingEventSource>();
    sleeper->setEventSource(source);
    std::atomic<int> ran = 0;
    // Queues a task and waits for it to run, so the sleeper's loop is running with the source,
    // then waits until the loop sleeps again with no wake pending.
    auto letItFallAsleep = [&] {
        std::atomic<bool> ready = false;
        sleeper->perform([&] { ready = true; });
        while (!ready) std::this_thread::sleep_for(1ms);
        source->waitUntilAsleep();
    };

    letItFallAsleep();
    {
        // While a HeldWakeUps is alive, posts to the sleeping loop give no wake, so their tasks do
        // not run yet.
        ns::RunLoop::HeldWakeUps held;
        const int wakes = source->wakes;
        sleeper->perform([&] { ++ran; });
        sleeper->perform([&] { ++ran; });
        EXPECT_EQ(source->wakes, wakes) << "no wake-up given while they are held";
        EXPECT_EQ(ran.load(), 0);
    }
    // Ending the hold gives the held wake-up, so both tasks run well before the source's 60s cap.
    EXPECT_TRUE(loop->runUntil([&] { return ran.load() == 2; }, 60s));
    EXPECT_FALSE(source->timedOut) << "the held wake-up was given as the hold ended";

    letItFallAsleep();
    {
        ns::RunLoop::HeldWakeUps held;
        sleeper->perform([&] { ++ran; });
        // A sync onto the sleeper's queue must give the held wake-up itself, since otherwise it
        // would wait on a loop that never wakes, and both increments have run once it returns.
        dispatch::sync(dispatch::queueOf(sleeper), [&] { ++ran; });
        EXPECT_EQ(ran.load(), 4);
    }

    thread.reset();
    sleeper->stop();
}

// startWithRunLoop gives a named thread that runs its loop, where tasks run with that loop current
// and Thread::current answering that thread.
TEST_F(RunLoopTest, ThreadWithRunLoopRunsPostedWorkUntilStopped) {
    auto thread = ns::Thread::startWithRunLoop("worker");
    EXPECT_EQ(thread->name(), "worker");
    auto worker = thread->runLoop();
    std::atomic<bool> ranThere = false;
    worker->perform([&] { ranThere = worker->isCurrent() && ns::Thread::current() == thread; });
    EXPECT_TRUE(loop->runUntil([&] { return ranThere.load(); }, 10s));

    ns::Weak<ns::Thread> watch(thread);
    thread.reset();
    worker->stop();
    // Once its loop is stopped and the test's reference is gone, the thread object is freed, which
    // the weak reference shows.
    EXPECT_TRUE(loop->runUntil([&] { return watch.expired(); }, 10s));
}

}  // namespace
