/*
 * Notifications collect in a waiting list under a mutex. The first one into an empty list
 * schedules a single `postWaiting` task on the run loop captured at construction. That task posts
 * the whole list through the centre, in arrival order.
 */
#include "platform/dispatch/NotificationQueue.h"

#include "platform/dispatch/RunLoop.h"

#include <algorithm>

namespace ns {

NotificationQueue::NotificationQueue(Ref<NotificationCenter> center)
    : center_(std::move(center)), loop_(RunLoop::current()) {}

NotificationQueue::~NotificationQueue() = default;

Ref<NotificationQueue> NotificationQueue::defaultQueue() {
    // Each thread builds its own queue on its first call, tied to that thread's run loop.
    thread_local const Ref<NotificationQueue> queue = make<NotificationQueue>(NotificationCenter::defaultCenter());
    return queue;
}

void NotificationQueue::enqueue(const Ref<Notification>& notification, unsigned coalesce) {
    if (!notification) return;
    bool first;
    {
        std::lock_guard lock(mutex_);
        bool merged = coalesce != CoalescingNone &&
                      std::any_of(waiting_.begin(), waiting_.end(), [&](const Ref<Notification>& queued) {
                          // Each set bit requires that field to match; CoalescingOnName alone
                          // merges with any waiting notification of the same name, whatever its
                          // sender.
                          return (!(coalesce & CoalescingOnName) || queued->name() == notification->name()) &&
                                 (!(coalesce & CoalescingOnSender) || queued->object() == notification->object());
                      });
        if (merged) return;
        first = waiting_.empty();
        waiting_.push_back(notification);
    }
    if (!first) return;
    // When the loop is gone nothing is scheduled, and later enqueues find the list non-empty and
    // schedule nothing either.
    if (auto loop = loop_.lock()) loop->perform([self = retained(this)] { self->postWaiting(); });
}

void NotificationQueue::postWaiting() {
    std::vector<Ref<Notification>> posting;
    {
        std::lock_guard lock(mutex_);
        posting.swap(waiting_);
    }
    for (auto& notification : posting) center_->postNotification(notification);
}

}  // namespace ns
