#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ns {

// The one source of time for timers, delays, animations and dates. Production uses the real
// clocks; tests install a ManualClock and advance it.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    virtual ~Clock() = default;

    // Monotonic time since an arbitrary origin.
    virtual Duration monotonic() const = 0;
    // Seconds since 1970-01-01 UTC.
    virtual double wallSeconds() const = 0;
    // True for a clock that only moves when told to.
    virtual bool isManual() const { return false; }

    // The installed clock. The reference stays valid for the life of the process, also after
    // another clock has been installed.
    static Clock& current();
    // Replaces the process clock (tests); an empty pointer restores the real clock.
    static void install(std::shared_ptr<Clock> clock);
};

class RealClock final : public Clock {
public:
    Duration monotonic() const override;
    double wallSeconds() const override;
};

class ManualClock final : public Clock {
public:
    // Starts at monotonic zero and at the given wall time.
    explicit ManualClock(double wallStart = 1.7e9) : wallStart_(wallStart) {}

    Duration monotonic() const override;
    double wallSeconds() const override;
    bool isManual() const override { return true; }

    void advance(Duration by);
    void advanceSeconds(double seconds) {
        advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
    }
    // Called after every advance of this clock.
    void addAdvanceListener(std::function<void()> listener);
    // Called after every advance of any manual clock: run loops wait on whichever clock is
    // installed at the time, so they listen to all of them.
    static void addAnyAdvanceListener(std::function<void()> listener);

private:
    mutable std::mutex mutex_;
    Duration now_{0};
    double wallStart_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace ns
