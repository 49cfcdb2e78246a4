/*
 * Tests ns::NotificationQueue on top of a NotificationCenter. Enqueued notifications wait until
 * the current thread's run loop makes a pass and are then posted through the center. Under default
 * coalescing, a later notification with the same name and object merges into the first one;
 * coalescing on name alone and no coalescing are checked too. Each thread also gets its own
 * default queue, which posts through the default center.
 */
#include "platform/dispatch/NotificationQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/String.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(NotificationQueueTest, PostsOnTheNextPassMergingMatchingNotifications) {
    auto center = ns::make<ns::NotificationCenter>();
    auto queue = ns::make<ns::NotificationQueue>(center);
    auto loop = ns::RunLoop::current();
    auto service = ns::str("service");
    auto other = ns::str("other");
    std::vector<std::string> posted;
    // An empty name and a nil object observe every notification, and each post is logged as
    // name/object, plus "+info" when userInfo is set.
    auto token = center->addObserverForName("", nullptr, [&](const ns::Ref<ns::Notification>& note) {
        std::string from = note->object() == service ? "service" : note->object() ? "other" : "nil";
        std::string info = note->userInfo() ? "+info" : "";
        posted.push_back(note->name() + "/" + from + info);
    });

    auto info = ns::make<ns::Dictionary>();
    queue->enqueue(ns::make<ns::Notification>("Finish", service, info));
    queue->enqueue(ns::make<ns::Notification>("Finish", service, nullptr));  // merged into the first
    // This has the same name but another object, so default coalescing keeps it.
    queue->enqueue(ns::make<ns::Notification>("Finish", other, nullptr));
    queue->enqueue(ns::make<ns::Notification>("Fail", service, nullptr));
    // Coalescing on name merges this into the earlier Fail from service, whose object is kept, so
    // no Fail/other appears.
    queue->enqueue(ns::make<ns::Notification>("Fail", other, nullptr), ns::NotificationQueue::CoalescingOnName);
    // With no coalescing, both Ticks are posted.
    queue->enqueue(ns::make<ns::Notification>("Tick", nullptr, nullptr), ns::NotificationQueue::CoalescingNone);
    queue->enqueue(ns::make<ns::Notification>("Tick", nullptr, nullptr), ns::NotificationQueue::CoalescingNone);
    // Nothing is posted at enqueue time.
    EXPECT_TRUE(posted.empty());

    loop->runOnce();
    // The merged Finish keeps the first notification's userInfo, and the order follows each
    // notification's first enqueue.
    EXPECT_EQ(posted, (std::vector<std::string>{"Finish/service+info", "Finish/other", "Fail/service", "Tick/nil",
                                                "Tick/nil"}));

    // Once posted, the same notification can be queued again.
    queue->enqueue(ns::make<ns::Notification>("Finish", service, nullptr));
    loop->runOnce();
    EXPECT_EQ(posted.back(), "Finish/service");
    center->removeObserver(token);
}

TEST(NotificationQueueTest, DefaultQueueIsPerThreadAndPostsThroughTheDefaultCentre) {
    auto loop = ns::RunLoop::current();
    auto mine = ns::NotificationQueue::defaultQueue();
    // Repeated calls on one thread answer the same queue, while another thread gets a queue of its
    // own.
    EXPECT_EQ(ns::NotificationQueue::defaultQueue(), mine);
    std::thread([&] { EXPECT_NE(ns::NotificationQueue::defaultQueue(), mine); }).join();
    bool seen = false;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        "DefaultQueued", nullptr, [&](const ns::Ref<ns::Notification>&) { seen = true; });
    ns::NotificationQueue::defaultQueue()->enqueue(ns::make<ns::Notification>("DefaultQueued", nullptr, nullptr));
    // One pass of this thread's loop posts the notification through the default center.
    loop->runOnce();
    EXPECT_TRUE(seen);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace
