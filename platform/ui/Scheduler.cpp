/*
 * Wraps a one-shot timer on the main run loop as a task handle: cancel invalidates and drops the
 * timer, and isPending asks whether it is still valid.
 */
#include "platform/ui/Scheduler.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"

namespace ui {

void ScheduledTask::cancel() {
    if (auto timer = ns::cast<ns::Timer>(timer_)) timer->invalidate();
    timer_.reset();
}

bool ScheduledTask::isPending() const {
    auto timer = ns::cast<ns::Timer>(timer_);
    return timer && timer->isValid();
}

ScheduledTask runAfter(double seconds, std::function<void()> task) {
    // A negative delay becomes 0, so the task runs on the next turn of the loop.
    auto timer = ns::Timer::create(seconds > 0 ? seconds : 0, false, [task = std::move(task)](ns::Timer&) { task(); });
    ns::RunLoop::main()->addTimer(timer);
    return ScheduledTask(timer);
}

}  // namespace ui
