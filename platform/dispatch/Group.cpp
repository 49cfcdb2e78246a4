/*
 * Group counts work in flight under one mutex. `enter` and `async` raise the count and `leave`
 * lowers it. The `leave` that brings it to zero wakes every waiter and dispatches the
 * notifications queued meanwhile. `notify` queues its task only while the count is above zero;
 * otherwise it dispatches it at once.
 */
#include "platform/dispatch/Group.h"

#include "platform/ns/Check.h"

namespace dispatch {

void Group::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void Group::leave() {
    std::vector<std::pair<ns::Ref<Queue>, Task>> due;
    {
        std::lock_guard lock(mutex_);
        NS_CHECK(count_ > 0 && "group left more often than entered");
        if (--count_ > 0) return;
        // Notifications are taken out under the lock but dispatched after it is released, together
        // with the waiter wake-up.
        due.swap(notifications_);
    }
    emptied_.notify_all();
    for (auto& [queue, task] : due) dispatch::async(queue, std::move(task));
}

void Group::async(const ns::Ref<Queue>& queue, Task task) {
    enter();
    // The task holds a reference to the group, so the group lives until the task has run and made
    // its matching leave.
    dispatch::async(queue, [self = ns::retained(this), task = std::move(task)] {
        task();
        self->leave();
    });
}

void Group::notify(const ns::Ref<Queue>& queue, Task task) {
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            notifications_.emplace_back(queue, std::move(task));
            return;
        }
    }
    dispatch::async(queue, std::move(task));
}

void Group::wait() {
    std::unique_lock lock(mutex_);
    emptied_.wait(lock, [&] { return count_ == 0; });
}

bool Group::waitFor(std::chrono::duration<double> realTimeout) {
    std::unique_lock lock(mutex_);
    return emptied_.wait_for(lock, realTimeout, [&] { return count_ == 0; });
}

}  // namespace dispatch
