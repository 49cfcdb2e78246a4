#include "platform/dispatch/Queue.h"

#include "platform/dispatch/QueueKinds.h"
#include "platform/dispatch/QueueScope.h"
#include "platform/dispatch/Thread.h"
#include "platform/dispatch/Delay.h"
#include "platform/ns/NoDestructor.h"

#include <array>
#include <cmath>
#include <limits>

namespace dispatch {

ns::Ref<Queue> Queue::createSerial(std::string label) {
    return ns::make<detail::SerialQueue>(std::move(label));
}

bool Queue::isCurrent() const {
    return currentQueue().get() == this;
}

// The queues live for the process: work finishing on other threads while it exits still posts to them.
const ns::Ref<Queue>& mainQueue() {
    static const ns::NoDestructor<ns::Ref<Queue>> queue(ns::make<detail::MainQueue>());
    return *queue;
}

const ns::Ref<Queue>& globalQueue(Priority priority) {
    static const ns::NoDestructor<std::array<ns::Ref<Queue>, 4>> queues(std::array<ns::Ref<Queue>, 4>{
        ns::make<detail::GlobalQueue>("global.high", Priority::High),
        ns::make<detail::GlobalQueue>("global.default", Priority::Default),
        ns::make<detail::GlobalQueue>("global.low", Priority::Low),
        ns::make<detail::GlobalQueue>("global.background", Priority::Background),
    });
    return (*queues)[static_cast<std::size_t>(priority)];
}

ns::Ref<Queue> currentQueue() {
    if (auto* queue = detail::QueueScope::innermost()) return ns::retained(const_cast<Queue*>(queue));
    return ns::Thread::isMainThread() ? mainQueue() : globalQueue();
}

void async(const ns::Ref<Queue>& queue, Task task) {
    queue->submit(std::move(task));
}

void sync(const ns::Ref<Queue>& queue, const std::function<void()>& block) {
    queue->runSync(block);
}

void after(double seconds, const ns::Ref<Queue>& queue, Task task) {
    detail::scheduleAfter(seconds, queue, std::move(task));
}

namespace detail {

namespace {

// Delays of queues other than the main one wait on a thread of their own, whose loop hands the
// task to the queue when it is due.
ns::Ref<ns::RunLoop> timerLoop() {
    static ns::RunLoop* const loop = [] {
        auto thread = ns::Thread::startWithRunLoop("dispatch.timers");
        return thread->runLoop().detach();  // lives for the process, like its thread
    }();
    return ns::retained(loop);
}

}  // namespace

ns::Ref<ns::Timer> scheduleAfter(double seconds, const ns::Ref<Queue>& queue, Task task) {
    if (std::isnan(seconds) || seconds > std::numeric_limits<double>::max()) return {};
    if (seconds <= 0) {
        async(queue, std::move(task));
        return {};
    }
    ns::Ref<ns::Timer> timer;
    if (queue == mainQueue()) {
        timer = ns::Timer::create(seconds, false, [task = std::move(task)](ns::Timer&) { task(); });
        ns::RunLoop::main()->addTimer(timer);
    } else {
        timer = ns::Timer::create(seconds, false, [queue, task = std::move(task)](ns::Timer&) { async(queue, task); });
        timerLoop()->addTimer(timer);
    }
    return timer;
}

}  // namespace detail

}  // namespace dispatch
