/*
 * Checks that each OS thread maps to one stable thread object, that the main thread is reachable
 * from any thread, and that a thread's object and what it carries are released when the thread
 * ends. It also checks that a detached thread runs its block off the main thread while the main
 * run loop waits for it.
 */
#include "platform/dispatch/Thread.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Only the address of kKey is used, as the associated-object key.
const char kKey = 0;

TEST(ThreadTest, EachThreadHasOneObjectAndTheMainThreadIsKnownEverywhere) {
    auto here = ns::Thread::current();
    EXPECT_EQ(ns::Thread::current(), here);
    EXPECT_EQ(here, ns::Thread::main());
    EXPECT_TRUE(here->isMain());

    std::thread([&] {
        auto there = ns::Thread::current();
        EXPECT_EQ(ns::Thread::current(), there);
        EXPECT_NE(there, here);
        EXPECT_FALSE(there->isMain());
        EXPECT_EQ(ns::Thread::main(), here);
    }).join();
}

TEST(ThreadTest, ThreadObjectAndWhatItCarriesGoWithTheThread) {
    ns::Weak<ns::Thread> thread;
    ns::Weak<ns::String> carried;
    std::thread([&] {
        auto value = ns::str("per-thread");
        ns::Thread::current()->setAssociatedObject(&kKey, value);
        thread = ns::Thread::current();
        carried = value;
    }).join();
    // Both weak references expire only if the thread object and the string attached to it were
    // released once the thread was joined.
    EXPECT_TRUE(thread.expired());
    EXPECT_TRUE(carried.expired());

    auto main = ns::Thread::current();
    main->setAssociatedObject(&kKey, ns::str("main"));
    EXPECT_EQ(ns::cast<ns::String>(ns::Thread::main()->associatedObject(&kKey))->str(), "main");
    main->setAssociatedObject(&kKey, nullptr);
}

TEST(ThreadTest, DetachedThreadRunsItsBlockOffTheMainThread) {
    std::atomic<int> answer = 0;
    ns::Thread::detachNewThread([&] { answer = ns::Thread::isMainThread() ? -1 : 1; });
    // The block writes from another thread, hence the atomic; -1 would mean it ran on the main
    // thread.
    EXPECT_TRUE(ns::RunLoop::main()->runUntil([&] { return answer != 0; }, 10s));
    EXPECT_EQ(answer, 1);
}

}  // namespace
