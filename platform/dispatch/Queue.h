#pragma once

// Dispatch queues. Work is a std::function; every queue runs its work in the order it came.
//
//  - `mainQueue()` runs its work on the main thread's run loop (ns::RunLoop::main()).
//  - `Queue::createSerial(label)` runs one block at a time on the shared thread pool.
//  - `globalQueue(priority)` runs blocks concurrently on the shared thread pool; higher
//    priorities are taken first.
//
// A queue is an object; work submitted to it keeps it alive until the work has run.
//
// `sync` runs the block on the calling thread once the queue is free and returns when it has
// run (the main queue's blocks always run on the main thread). A `sync` onto a serial queue that
// the calling thread is already running — or onto the main queue from the main thread — can never
// proceed; it ends the process with a message instead of hanging. Re-entrant use is the caller's
// business (it can ask `isCurrent()` first).
//
// One-time initialisation has no function here: use a function-local static or std::call_once.

#include "platform/ns/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace ns {
class RunLoop;
}

namespace dispatch {

using Task = std::function<void()>;

enum class Priority { High, Default, Low, Background };

class Queue : public ns::Object {
    NS_OBJECT_NAMED(Queue, "DispatchQueue", ns::Object)
public:
    // A new serial queue; its label reads back unchanged.
    static ns::Ref<Queue> createSerial(std::string label);
    // A serial queue over a thread that runs its own loop of tasks: `post` hands a task to that
    // loop (from any thread), `onThread` tells whether the calling thread is the loop's.
    static ns::Ref<Queue> createOnThread(std::string label, std::function<void(Task)> post,
                                         std::function<bool()> onThread);

    const std::string& label() const { return label_; }
    // True while the calling thread runs a block of this queue (for the main queue: on the main
    // thread, outside blocks of other queues).
    bool isCurrent() const;

protected:
    explicit Queue(std::string label) : label_(std::move(label)) {}

private:
    friend void async(const ns::Ref<Queue>& queue, Task task);
    friend void sync(const ns::Ref<Queue>& queue, const std::function<void()>& block);
    virtual void submit(Task task) = 0;
    virtual void runSync(const std::function<void()>& block) = 0;

    std::string label_;
};

// The queue of the main thread's run loop.
const ns::Ref<Queue>& mainQueue();
// The queue whose work runs as tasks of a run loop, on the loop's thread; the main queue for the
// main loop.
ns::Ref<Queue> queueOf(const ns::Ref<ns::RunLoop>& runLoop);
// The shared concurrent queue of a priority.
const ns::Ref<Queue>& globalQueue(Priority priority = Priority::Default);
// The queue whose block the calling thread is running. Outside any block: the main queue on the
// main thread, the default global queue elsewhere.
ns::Ref<Queue> currentQueue();

// Runs the task on the queue later; returns at once.
void async(const ns::Ref<Queue>& queue, Task task);
// Runs the block on the queue and waits for it.
void sync(const ns::Ref<Queue>& queue, const std::function<void()>& block);

// `sync` that answers the block's result.
template <class F, class R = std::invoke_result_t<F&>>
requires(!std::is_void_v<R>) R sync(const ns::Ref<Queue>& queue, F&& block) {
    std::optional<R> result;
    sync(queue, std::function<void()>([&] { result.emplace(block()); }));
    return std::move(*result);
}

// Runs the task on the queue once `seconds` have passed on the process clock (ns::Clock).
// A delay of zero or less is an `async`; an infinite or NaN delay never comes, and the task is
// dropped.
void after(double seconds, const ns::Ref<Queue>& queue, Task task);

}  // namespace dispatch
