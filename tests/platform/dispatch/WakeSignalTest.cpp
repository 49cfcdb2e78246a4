/*
 * Tests the prepare-then-wait protocol of a wake signal. A waiter takes a generation from prepare
 * before it checks its condition. waitUntil then returns once a signal has come after that
 * generation, or once the deadline passes.
 */
#include "platform/dispatch/WakeSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using dispatch::detail::WakeSignal;
using SteadyClock = std::chrono::steady_clock;

TEST(WakeSignalTest, ASignalAfterPrepareIsNeverLost) {
    WakeSignal signal;
    auto seen = signal.prepare();
    signal.signal();
    // Would sleep for ever if the signal that came before the wait were lost.
    signal.waitUntil(seen, SteadyClock::time_point::max());

    // Hand a turn back and forth: every hand-over races the other side's way into its sleep.
    std::mutex mutex;
    // Two threads pass the turn back and forth 2000 times. Each takes its generation while holding
    // the mutex, so a hand-over made between its check and its sleep still wakes it.
    int turn = 0;
    constexpr int kRounds = 2000;
    auto play = [&](int me) {
        for (int round = 0; round < kRounds; ++round) {
            std::unique_lock lock(mutex);
            while (turn != me) {
                auto generation = signal.prepare();
                lock.unlock();
                signal.waitUntil(generation, SteadyClock::time_point::max());
                lock.lock();
            }
            turn = 1 - me;
            lock.unlock();
            signal.signal();
        }
    };
    auto other = std::async(std::launch::async, play, 1);
    play(0);
    ASSERT_EQ(other.wait_for(30s), std::future_status::ready);
}

TEST(WakeSignalTest, WaitsEndAtTheirDeadlineWithoutASignal) {
    WakeSignal signal;
    auto start = SteadyClock::now();
    signal.waitUntil(signal.prepare(), start + 30ms);
    EXPECT_GE(SteadyClock::now() - start, 30ms);

    start = SteadyClock::now();
    // Deadlines already past, down to the earliest representable time, must return promptly.
    signal.waitUntil(signal.prepare(), start - 1s);
    signal.waitUntil(signal.prepare(), SteadyClock::time_point::min());
    EXPECT_LT(SteadyClock::now() - start, 10s);
}

}  // namespace
