/*
 * Keeps each timer's block, validity, fire time and owning loop under the timer's own mutex, while
 * the loop keeps the schedule. Invalidation and rescheduling take what they need under that mutex
 * and call into the loop only after letting it go. `fire` copies the block out, so the block runs
 * unlocked and may invalidate or reschedule its own timer.
 */
#include "platform/dispatch/Timer.h"

#include "platform/dispatch/RunLoop.h"

namespace ns {

namespace {

Clock::Duration seconds(double value) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(value));
}

}  // namespace

Timer::Timer(Private, double interval, bool repeats, Block block)
    : interval_(interval), repeats_(repeats), block_(std::move(block)) {
    fireTime_ = Clock::current().monotonic() + seconds(interval);
}

Ref<Timer> Timer::create(double interval, bool repeats, Block block) {
    return make<Timer>(Private{}, interval, repeats, std::move(block));
}

Ref<Timer> Timer::scheduled(double interval, bool repeats, Block block) {
    auto timer = create(interval, repeats, std::move(block));
    RunLoop::current()->addTimer(timer);
    return timer;
}

void Timer::invalidate() {
    Block released;
    Ref<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        valid_ = false;
        // The block moves into a local, so it is destroyed after the lock is released and whatever
        // it holds is freed without the timer's mutex held.
        released = std::move(block_);
        block_ = nullptr;
        loop = loop_.lock();
        loop_.reset();
    }
    // Called outside the timer's lock, because the loop takes its own lock before the timer's.
    if (loop) loop->removeTimer(*this);
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

double Timer::timeInterval() const {
    return repeats_ ? interval_ : 0.0;
}

void Timer::fire() {
    Block block;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        block = block_;
    }
    auto self = retained(this);  // the block may drop the last other reference
    block(*this);
    // After the block runs a one-shot timer is invalidated, so `fireFromLoop` answers false and
    // the loop does not schedule it again.
    if (!repeats_) invalidate();
}

bool Timer::fireFromLoop() {
    fire();
    return isValid();
}

Clock::Duration Timer::fireTime() const {
    std::lock_guard lock(mutex_);
    return fireTime_;
}

Ref<Date> Timer::fireDate() const {
    auto& clock = Clock::current();
    // Converts through the offset from now. Example: a timer due 2 s ahead on the monotonic clock,
    // with the wall clock at 1000 s, gives a date 1002 s after 1970.
    auto ahead = fireTime() - clock.monotonic();
    return Date::withTimeIntervalSince1970(clock.wallSeconds() + std::chrono::duration<double>(ahead).count());
}

void Timer::setFireTime(Clock::Duration fireTime) {
    Ref<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        loop = loop_.lock();
        // An unscheduled timer just stores the new time. A scheduled one lets the loop move it, so
        // the loop's ordering key changes with it.
        if (!loop) fireTime_ = fireTime;
    }
    if (loop) loop->moveTimer(*this, fireTime);
}

void Timer::setFireDate(const Date& date) {
    auto& clock = Clock::current();
    setFireTime(clock.monotonic() + seconds(date.timeIntervalSince1970() - clock.wallSeconds()));
}

}  // namespace ns
