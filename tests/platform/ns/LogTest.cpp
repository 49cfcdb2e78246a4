/*
 * Checks the log functions and Capture, which records the messages logged while it exists.
 * ThresholdGuard puts the global threshold back after a test changes it. The tests cover
 * formatting, levels, the threshold, nested captures and logging from several threads.
 */
#include "platform/ns/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Saves the threshold on construction and restores it on destruction, even when a failed assertion
// ends the test early.
struct ThresholdGuard {
    ns::log::Level saved = ns::log::threshold();
    ~ThresholdGuard() { ns::log::setThreshold(saved); }
};

TEST(Log, CaptureSeesFormattedAndPlainMessagesWithTheirLevels) {
    ns::log::Capture capture;
    ns::log::info("opened {} at {}", "db", 3);
    // A single std::string argument is logged as written, so its braces are not format
    // placeholders.
    ns::log::warn(std::string("a {brace} stays as written"));
    ns::log::error("failed");

    auto records = capture.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].level, ns::log::Level::Info);
    EXPECT_EQ(records[0].message, "opened db at 3");
    EXPECT_EQ(records[1].level, ns::log::Level::Warn);
    EXPECT_EQ(records[1].message, "a {brace} stays as written");
    EXPECT_EQ(records[2].level, ns::log::Level::Error);
}

TEST(Log, ThresholdDropsLowerLevels) {
    ThresholdGuard guard;
    ns::log::Capture capture;
    // The default threshold drops debug messages. The later Error threshold drops warnings too.
    ns::log::debug("hidden {}", 1);
    ns::log::setThreshold(ns::log::Level::Debug);
    ns::log::debug("shown {}", 2);
    ns::log::setThreshold(ns::log::Level::Error);
    ns::log::warn("hidden too");
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"shown 2"});
}

TEST(Log, CapturesOnlySeeTheirOwnLifetimeAndCanBeCleared) {
    // A nested capture does not take messages away from the outer one, so the outer capture holds
    // all three.
    ns::log::Capture outer;
    ns::log::info("before");
    {
        ns::log::Capture inner;
        ns::log::info("during");
        EXPECT_EQ(inner.messages(), std::vector<std::string>{"during"});
    }
    ns::log::info("after");
    EXPECT_EQ(outer.count("during"), 1u);
    EXPECT_EQ(outer.messages().size(), 3u);
    outer.clear();
    EXPECT_TRUE(outer.records().empty());
}

TEST(Log, MessagesFromManyThreadsAreAllKept) {
    ns::log::Capture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) ns::log::info("thread {} line {}", t, i);
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads of 50 lines each give 200 records, and none may be lost.
    EXPECT_EQ(capture.count("line"), 200u);
}

}  // namespace
