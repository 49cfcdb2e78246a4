#pragma once

// A notification queue: holds notifications and posts them through its notification centre "as
// soon as possible" — on the next pass of the run loop of the thread that made the queue —
// merging a notification into one already waiting when they match.

#include "platform/ns/Notification.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Object.h"

#include <mutex>
#include <vector>

namespace ns {

class RunLoop;

class NotificationQueue : public Object {
    NS_OBJECT_NAMED(NotificationQueue, "NSNotificationQueue", Object)
public:
    // What makes two notifications the same for merging: a mask of these bits.
    enum Coalescing : unsigned { CoalescingNone = 0, CoalescingOnName = 1, CoalescingOnSender = 2 };

    // A queue posting through `center` on the calling thread's run loop.
    explicit NotificationQueue(Ref<NotificationCenter> center);
    ~NotificationQueue() override;

    // The calling thread's queue, posting through the default centre.
    static Ref<NotificationQueue> defaultQueue();

    // Queues the notification to be posted as soon as possible. With a coalescing mask, a
    // notification that matches one already waiting (same name, and/or the same sender object)
    // is merged into it: the waiting one is posted, once.
    void enqueue(const Ref<Notification>& notification, unsigned coalesce = CoalescingOnName | CoalescingOnSender);

private:
    void postWaiting();

    Ref<NotificationCenter> center_;
    Weak<RunLoop> loop_;
    std::mutex mutex_;
    std::vector<Ref<Notification>> waiting_;
};

}  // namespace ns
