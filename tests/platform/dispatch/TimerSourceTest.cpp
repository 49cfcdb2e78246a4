/*
 * Drives one-shot dispatch timers against a manual clock, so time moves only when a test advances
 * it. The main run loop then delivers whatever became due. The fixture installs the clock before
 * each test and uninstalls it afterwards.
 */
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/TimerSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

namespace {

using namespace std::chrono_literals;

class TimerSourceTest : public testing::Test {
protected:
    void SetUp() override { ns::Clock::install(clock); }
    void TearDown() override { ns::Clock::install(nullptr); }

    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>();
    ns::Ref<ns::RunLoop> loop = ns::RunLoop::main();
};

TEST_F(TimerSourceTest, FiresOnceOnItsQueueWhenTheDelayHasPassed) {
    int fired = 0;
    auto source = dispatch::TimerSource::oneShot(0.5, dispatch::mainQueue(), [&] { ++fired; });
    clock->advanceSeconds(0.4);
    loop->runOnce();
    EXPECT_EQ(fired, 0);
    clock->advanceSeconds(0.1);
    // At 0.5 seconds the timer is due; the later 10-second advance checks that it fires no second
    // time.
    loop->runOnce();
    clock->advanceSeconds(10);
    loop->runOnce();
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerSourceTest, CancelledSourceNeverFiresAndLetsGoOfItself) {
    auto serial = dispatch::Queue::createSerial("frames");
    std::atomic<int> fired = 0;
    auto onMain = dispatch::TimerSource::oneShot(1, dispatch::mainQueue(), [&] { ++fired; });
    auto onSerial = dispatch::TimerSource::oneShot(1, serial, [&] { ++fired; });
    ns::Weak<dispatch::TimerSource> watch(onMain);
    onMain->cancel();
    onSerial->cancel();
    EXPECT_TRUE(onMain->isCancelled());
    onMain.reset();
    EXPECT_TRUE(watch.expired());

    clock->advanceSeconds(2);
    loop->runOnce();
    // A synchronous block on the serial queue runs after anything already queued there, so a fire
    // from the cancelled serial timer would have been counted by now.
    EXPECT_EQ(dispatch::sync(serial, [&] { return fired.load(); }), 0);
}

TEST_F(TimerSourceTest, InfiniteDelayNeverFires) {
    bool fired = false;
    auto source = dispatch::TimerSource::oneShot(std::numeric_limits<double>::infinity(), dispatch::mainQueue(),
                                                 [&] { fired = true; });
    clock->advanceSeconds(1e9);
    loop->runOnce();
    EXPECT_FALSE(fired);
}

}  // namespace
