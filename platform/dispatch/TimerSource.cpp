/*
 * Builds a one-shot source on a delayed task from scheduleAfter, and that task holds the source.
 * `fire` and `cancel` settle under the mutex: `cancel` sets `cancelled_` and takes the handler,
 * and `fire` runs the handler only if it is still present and not cancelled.
 */
#include "platform/dispatch/TimerSource.h"

#include "platform/dispatch/Delay.h"

namespace dispatch {

ns::Ref<TimerSource> TimerSource::oneShot(double seconds, const ns::Ref<Queue>& queue, Task handler) {
    auto source = ns::make<TimerSource>(Private{});
    source->handler_ = std::move(handler);
    auto timer = detail::scheduleAfter(seconds, queue, [source] { source->fire(); });
    std::lock_guard lock(source->mutex_);
    source->timer_ = std::move(timer);
    return source;
}

void TimerSource::fire() {
    Task handler;
    {
        std::lock_guard lock(mutex_);
        // The handler is cleared once taken, so any later `fire` finds nothing to run.
        if (cancelled_) return;
        handler = std::move(handler_);
        handler_ = nullptr;
        timer_.reset();
    }
    if (handler) handler();
}

void TimerSource::cancel() {
    Task released;
    ns::Ref<ns::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        released = std::move(handler_);
        handler_ = nullptr;
        timer = std::move(timer_);
    }
    // Invalidating drops the pending task, and with it the reference that kept this source alive.
    if (timer) timer->invalidate();
}

bool TimerSource::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

}  // namespace dispatch
