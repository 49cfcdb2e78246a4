/*
 * Checks NetworkReachability. Host names and IP literals alike report reachable flags, with no
 * connection required, from the start. Once scheduled on a run loop, only a named host calls back,
 * and only once, with those same flags. Unscheduling before the loop turns means no report at all.
 */
#include "platform/net/NetworkReachability.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(NetworkReachabilityTest, ReportsReachableOnceForNamedHostsOnly) {
    struct Case {
        const char* host;
        int reports;
    };
    // Two IP literals, IPv4 and IPv6, are set against one host name; only the name expects a
    // report.
    for (const Case c : {Case{"api.example.com", 1}, Case{"127.0.0.1", 0}, Case{"::1", 0}}) {
        auto reachability = ns::NetworkReachability::withHostName(c.host);
        EXPECT_TRUE(reachability->flags() & ns::kNetworkReachabilityFlagsReachable);
        EXPECT_FALSE(reachability->flags() & ns::kNetworkReachabilityFlagsConnectionRequired);
        int reports = 0;
        std::uint32_t flags = 0;
        reachability->setCallback([&](std::uint32_t f) {
            ++reports;
            flags = f;
        });
        reachability->scheduleWithRunLoop(ns::RunLoop::current());
        // 50 ms of turning the loop gives time for a report and for any second one.
        ns::RunLoop::current()->runUntil([] { return false; }, 50ms);
        EXPECT_EQ(reports, c.reports) << c.host;
        if (c.reports) {
            EXPECT_EQ(flags, reachability->flags());
        }
    }
}

TEST(NetworkReachabilityTest, UnscheduledBeforeTheReportHearsNothing) {
    auto reachability = ns::NetworkReachability::withHostName("api.example.com");
    int reports = 0;
    reachability->setCallback([&](std::uint32_t) { ++reports; });
    reachability->scheduleWithRunLoop(ns::RunLoop::current());
    // Unscheduled before the run loop gets a turn, so the report that scheduling would bring never
    // arrives.
    reachability->unscheduleFromRunLoop();
    ns::RunLoop::current()->runUntil([] { return false; }, 50ms);
    EXPECT_EQ(reports, 0);
}

}  // namespace
