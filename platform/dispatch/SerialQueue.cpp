/*
 * Runs a serial queue's blocks one at a time on pool threads. `active_` says whether the queue has
 * an owner: either a drain running on the pool, or a `sync` caller running its block on its own
 * thread. Items run in the order they were queued. A waiter item stops the drain and passes
 * ownership to its `sync` caller, which gives it back through `handBack`.
 */
#include "platform/dispatch/QueueKinds.h"
#include "platform/dispatch/QueueScope.h"
#include "platform/dispatch/ThreadPool.h"
#include "platform/ns/Check.h"

#include <condition_variable>

namespace dispatch::detail {

struct SerialQueue::Waiter {
    std::mutex mutex;
    std::condition_variable granted;
    bool ready = false;

    // Notifies while still holding the mutex, so the waiting side cannot leave `wait` and destroy
    // the Waiter on its stack before `grant` is done with it.
    void grant() {
        std::lock_guard lock(mutex);
        ready = true;
        granted.notify_one();
    }
    void wait() {
        std::unique_lock lock(mutex);
        granted.wait(lock, [&] { return ready; });
    }
};

void SerialQueue::submit(Task task) {
    std::lock_guard lock(mutex_);
    items_.push_back({std::move(task)});
    if (!active_) startDrainLocked();
}

void SerialQueue::startDrainLocked() {
    active_ = true;
    // The pool task holds a reference to the queue, so the queue lives at least until its pending
    // drain has run.
    ThreadPool::shared().submit(Priority::Default, this, [self = ns::retained(this)] { self->drain(); });
}

void SerialQueue::drain() {
    for (;;) {
        Item item;
        {
            std::lock_guard lock(mutex_);
            if (items_.empty()) {
                active_ = false;
                return;
            }
            item = std::move(items_.front());
            items_.pop_front();
        }
        if (item.waiter) {
            // The queue now belongs to the waiting `sync` caller, which hands it back.
            item.waiter->grant();
            return;
        }
        item.task();
    }
}

void SerialQueue::handBack() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) {
        active_ = false;
    } else {
        startDrainLocked();
    }
}

void SerialQueue::runSync(const std::function<void()>& block) {
    NS_CHECK(!QueueScope::holds(this) && "sync onto a serial queue from its own block would never return");
    auto self = ns::retained(this);
    Waiter waiter;
    bool owned = false;
    {
        std::lock_guard lock(mutex_);
        if (!active_) {
            active_ = true;
            owned = true;
        } else {
            items_.push_back({nullptr, &waiter});
        }
    }
    if (!owned) waiter.wait();
    // Hands the queue back even if the block throws, so that items queued behind this `sync` still
    // get drained.
    struct Release {
        SerialQueue* queue;
        ~Release() { queue->handBack(); }
    } release{this};
    QueueScope scope(this);
    block();
}

}  // namespace dispatch::detail
