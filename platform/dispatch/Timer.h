#pragma once

// A timer on a run loop: fires once, or repeatedly every interval, on the loop's thread, until
// invalidated. The loop keeps a scheduled timer alive; invalidating it takes it off the loop and
// releases its block (and whatever the block holds) at once.
//
// A repeating timer that falls behind (a loop that was busy, a manual clock advanced by several
// intervals) fires once and then goes on at the next multiple of its interval still ahead.

#include "platform/ns/Clock.h"
#include "platform/ns/Date.h"
#include "platform/ns/Object.h"

#include <cstdint>
#include <functional>
#include <mutex>

namespace ns {

class RunLoop;

class Timer : public Object {
    NS_OBJECT_NAMED(Timer, "NSTimer", Object)
    struct Private {};

public:
    using Block = std::function<void(Timer&)>;

    // The shortest interval of a repeating timer; shorter ones are raised to it.
    static constexpr double kMinimumInterval = 0.0001;

    Timer(Private, double interval, bool repeats, Block block);

    // A timer that first fires `interval` seconds from now once added to a loop.
    static Ref<Timer> create(double interval, bool repeats, Block block);
    // The same, already scheduled on the calling thread's run loop.
    static Ref<Timer> scheduled(double interval, bool repeats, Block block);

    // Stops the timer for good and releases its block. Safe from inside the block.
    void invalidate();
    bool isValid() const;
    // The repeat interval; 0 for a one-shot timer.
    double timeInterval() const;
    // Runs the block now, off schedule; a one-shot timer is then invalidated.
    void fire();

    // When the timer fires next, on the process clock.
    Clock::Duration fireTime() const;
    Ref<Date> fireDate() const;
    // Moves the next firing (on its loop, when it is scheduled).
    void setFireTime(Clock::Duration fireTime);
    void setFireDate(const Date& date);

private:
    friend class RunLoop;
    // Runs the block as the loop does; answers whether the timer should be scheduled again.
    bool fireFromLoop();

    const double interval_;
    const bool repeats_;
    mutable std::mutex mutex_;
    Block block_;
    bool valid_ = true;
    // Where the timer stands on its loop; written under the loop's lock, then this one.
    Clock::Duration fireTime_{0};
    std::uint64_t order_ = 0;
    Weak<RunLoop> loop_;
};

}  // namespace ns
