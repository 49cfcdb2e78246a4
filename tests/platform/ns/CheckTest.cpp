/*
 * Checks that NS_CHECK ends the process, naming the condition, file and line. It evaluates its
 * condition once when it holds, and NS_ASSERT_MAIN_THREAD fails only off the main thread.
 */
#include "platform/ns/Check.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CheckDeathTest, AFailedCheckEndsTheProcessNamingTheConditionFileAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int count = 2;
    // The expected line is the NS_CHECK call just below.
    const int line = __LINE__ + 1;
    EXPECT_DEATH(NS_CHECK(count > 3), "CheckTest\\.cpp:" + std::to_string(line) + ": check failed: count > 3");
    EXPECT_DEATH(NS_CHECK(count == 3 && "two is not three"), "two is not three");
}

TEST(CheckTest, APassingCheckEvaluatesItsConditionOnceAndGoesOn) {
    int evaluations = 0;
    NS_CHECK(++evaluations == 1);
    EXPECT_EQ(evaluations, 1);
}

TEST(CheckDeathTest, TheMainThreadAssertionFiresOnlyOffTheMainThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NS_ASSERT_MAIN_THREAD();
    EXPECT_TRUE(ns::isMainThread());
    EXPECT_DEATH(std::thread([] { NS_ASSERT_MAIN_THREAD(); }).join(), "check failed: called on the main thread");
}

}  // namespace
