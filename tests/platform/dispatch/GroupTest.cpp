/*
 * Tests dispatch::Group. Blocks run through the group and manual enter/leave pairs both count as
 * members. notify runs its block once, on the given queue, after the count drops back to zero.
 * wait and waitFor block until then, and leaving more often than entering ends the process.
 */
#include "platform/dispatch/Group.h"
#include "platform/dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(GroupTest, NotifyRunsOnceAfterEveryMemberHasLeft) {
    auto loop = ns::RunLoop::main();
    auto group = ns::make<dispatch::Group>();
    auto serial = dispatch::Queue::createSerial("members");
    std::atomic<int> finished = 0;
    int finishedWhenNotified = -1;
    int notifications = 0;

    group->enter();  // a member that is not a block: released by hand below
    for (int i = 0; i < 20; ++i) {
        // Odd blocks go to a serial queue and even ones to the global queue, so members finish on
        // different threads.
        group->async(i % 2 ? serial : dispatch::globalQueue(), [&] {
            std::this_thread::sleep_for(1ms);
            ++finished;
        });
    }
    group->notify(dispatch::mainQueue(), [&] {
        finishedWhenNotified = finished;
        ++notifications;
    });
    // While the manual member is still inside, notify must not run even after every block has
    // finished.
    EXPECT_FALSE(loop->runUntil([&] { return notifications > 0; }, 100ms));
    group->leave();
    ASSERT_TRUE(loop->runUntil([&] { return notifications > 0; }, 10s));
    EXPECT_EQ(finishedWhenNotified, 20);
    // An extra pass shows that the notification does not run a second time.
    loop->runOnce();
    EXPECT_EQ(notifications, 1);
}

TEST(GroupTest, NotifyOnAnEmptyGroupRunsAndWaitReturns) {
    auto loop = ns::RunLoop::main();
    auto group = ns::make<dispatch::Group>();
    bool notified = false;
    group->notify(dispatch::mainQueue(), [&] { notified = true; });
    EXPECT_TRUE(loop->runUntil([&] { return notified; }, 10s));
    // With no members, wait returns at once.
    group->wait();
}

TEST(GroupTest, WaitBlocksUntilTheLastMemberLeaves) {
    auto group = ns::make<dispatch::Group>();
    std::atomic<bool> released = false;
    group->async(dispatch::globalQueue(dispatch::Priority::Background), [&] {
        while (!released) std::this_thread::sleep_for(1ms);
    });
    // The block spins until it is released, so waitFor gives up after 30ms and answers false.
    EXPECT_FALSE(group->waitFor(30ms));
    released = true;
    EXPECT_TRUE(group->waitFor(10s));
}

TEST(GroupDeathTest, LeavingMoreOftenThanEnteringEndsTheProcess) {
    // The threadsafe style runs the death test in a freshly started copy of the test binary, which
    // matters once the group may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto group = ns::make<dispatch::Group>();
    EXPECT_DEATH(group->leave(), "more often than entered");
}

}  // namespace
