#pragma once

// The sleep and wake-up of the dispatch threads (run loops, pool threads). Unlike a condition
// variable, a woken thread does not have to take back a lock on its way out of the sleep: on
// kernels where every system call is dear, that lock's hand-over cost each wake-up a call of its
// own.
//
// A sleeper reads `prepare()` while it holds the lock of the state it waits on, checks that state,
// lets go of the lock and calls `waitUntil` with what it read; a `signal()` after that read ends
// the wait at once, also one that comes before the sleeper has begun to wait. Waits may end
// spuriously, so sleepers look at their state again.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace dispatch::detail {

class WakeSignal {
public:
    std::uint32_t prepare() const { return generation_.load(std::memory_order_acquire); }
    // Sleeps until a signal after `prepare` answered `seen`, or until `until` has passed.
    void waitUntil(std::uint32_t seen, std::chrono::steady_clock::time_point until);
    // Wakes one sleeper.
    void signal();

private:
    std::atomic<std::uint32_t> generation_{0};
};

}  // namespace dispatch::detail
