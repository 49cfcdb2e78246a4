/*
 * Checks that the local time zone follows the process's TZ setting, including summer time, and
 * that a fixed offset set by the test affects only zones made afterwards. The fixture undoes both
 * the fixed offset and TZ after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/ns/TimeZone.h"

namespace {

class TimeZoneTest : public testing::Test {
protected:
    // Calling tzset after unsetting TZ makes later tests see the machine's own zone again.
    void TearDown() override {
        ns::TimeZone::setLocalSecondsFromGMT(std::nullopt);
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(TimeZoneTest, FollowsTheMachineZoneWithItsSummerTime) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    const auto zone = ns::TimeZone::localTimeZone();
    // The two instants fall in winter and in summer, so the offsets differ by the one-hour shift.
    EXPECT_EQ(zone->secondsFromGMTForDate(ns::Date(1767225600)), 3600) << "1 January 2026";
    EXPECT_EQ(zone->secondsFromGMTForDate(ns::Date(1782864000)), 7200) << "1 July 2026";
}

TEST_F(TimeZoneTest, AFixedOffsetHoldsForZonesMadeAfterwardsUntilCleared) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto before = ns::TimeZone::localTimeZone();
    ns::TimeZone::setLocalSecondsFromGMT(8 * 3600);
    EXPECT_EQ(ns::TimeZone::localTimeZone()->secondsFromGMTForDate(ns::Date(0)), 8 * 3600);
    EXPECT_EQ(before->secondsFromGMTForDate(ns::Date(0)), 0) << "a zone keeps what it was made with";
    ns::TimeZone::setLocalSecondsFromGMT(std::nullopt);
    EXPECT_EQ(ns::TimeZone::localTimeZone()->secondsFromGMTForDate(ns::Date(0)), 0);
}

}  // namespace
