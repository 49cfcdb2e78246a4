/*
 * Implements WakeSignal as a futex on a generation counter. `signal` bumps the counter and wakes
 * one waiter. A wait blocks only while the counter still equals the value seen at `prepare`, which
 * is why a signal sent before the wait begins is not lost.
 */
#include "platform/dispatch/WakeSignal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace dispatch::detail {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t), "the kernel waits on the word itself");

void WakeSignal::waitUntil(std::uint32_t seen, std::chrono::steady_clock::time_point until) {
    auto* word = reinterpret_cast<std::uint32_t*>(&generation_);
    // An unbounded wait uses plain FUTEX_WAIT with no timeout.
    if (until == std::chrono::steady_clock::time_point::max()) {
        ::syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
        return;
    }
    // steady_clock is CLOCK_MONOTONIC, the clock of FUTEX_WAIT_BITSET's absolute deadline.
    auto since = until.time_since_epoch();
    // A deadline at or before the clock's epoch answers at once, without a system call.
    if (since.count() <= 0) return;
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(seconds.count());
    deadline.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    ::syscall(SYS_futex, word, FUTEX_WAIT_BITSET_PRIVATE, seen, &deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void WakeSignal::signal() {
    generation_.fetch_add(1, std::memory_order_acq_rel);
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&generation_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace dispatch::detail
