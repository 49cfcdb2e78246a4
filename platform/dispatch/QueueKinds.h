#pragma once

// The kinds of queue behind dispatch::Queue.

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"

#include <deque>
#include <mutex>

namespace dispatch::detail {

// Work runs as tasks of the main thread's run loop.
class MainQueue final : public Queue {
public:
    MainQueue();

private:
    void submit(Task task) override;
    void runSync(const std::function<void()>& block) override;

    ns::RunLoop* loop_;  // the main loop lives for the process
};

// Work runs as tasks of a loop that one thread runs: a run loop, or the network thread's.
class ThreadQueue final : public Queue {
public:
    ThreadQueue(std::string label, std::function<void(Task)> post, std::function<bool()> onThread)
        : Queue(std::move(label)), post_(std::move(post)), onThread_(std::move(onThread)) {}

private:
    void submit(Task task) override;
    void runSync(const std::function<void()>& block) override;

    std::function<void(Task)> post_;
    std::function<bool()> onThread_;
};

// Hands the block to a thread's loop with `post` and waits until it has run there.
void postAndWait(const std::function<void(Task)>& post, const std::function<void()>& block);

// Work runs on the pool, one block at a time. While a block runs, or a `sync` caller holds the
// queue, `active_` is set and nothing else starts.
class SerialQueue final : public Queue {
public:
    explicit SerialQueue(std::string label) : Queue(std::move(label)) {}

private:
    struct Waiter;
    struct Item {
        Task task;
        Waiter* waiter = nullptr;  // a `sync` caller waiting for its turn
    };

    void submit(Task task) override;
    void runSync(const std::function<void()>& block) override;
    void drain();
    // Hands the queue back after a `sync` block: starts the work that came meanwhile.
    void handBack();
    void startDrainLocked();

    std::mutex mutex_;
    std::deque<Item> items_;
    bool active_ = false;
};

// Work runs on the pool, concurrently, at the queue's priority.
class GlobalQueue final : public Queue {
public:
    GlobalQueue(std::string label, Priority priority) : Queue(std::move(label)), priority_(priority) {}

private:
    void submit(Task task) override;
    void runSync(const std::function<void()>& block) override;

    Priority priority_;
};

}  // namespace dispatch::detail
