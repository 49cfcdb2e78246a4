#pragma once

// Threads as objects. Every thread of the process has one `ns::Thread`, made the first time the
// thread asks for it and kept until the thread ends (or longer, while something else holds it).
// Like any object it carries associated objects, which is how per-thread state rides on it.

#include "platform/ns/Object.h"

#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace ns {

class RunLoop;

class Thread : public Object {
    NS_OBJECT_NAMED(Thread, "NSThread", Object)
    struct Private {};

public:
    explicit Thread(Private, pid_t tid);
    ~Thread() override;

    // The calling thread's object.
    static Ref<Thread> current();
    // The process's main thread (the one main() runs on); any thread may ask for it.
    static Ref<Thread> main();
    // True on the process's main thread.
    static bool isMainThread();

    bool isMain() const;
    std::string name() const;
    void setName(std::string name);

    // The thread's run loop, made on first use. Only this thread runs it; any thread may post
    // to it or schedule timers on it.
    Ref<RunLoop> runLoop();

    // Starts a detached thread that runs the block and then ends.
    static void detachNewThread(std::function<void()> block);
    // Starts a detached thread that runs its own run loop until that loop is stopped
    // (`thread->runLoop()->stop()`); answers once the thread and its run loop exist.
    static Ref<Thread> startWithRunLoop(std::string name);

private:
    pid_t tid_;
    mutable std::mutex mutex_;
    std::string name_;
    Ref<RunLoop> runLoop_;
};

}  // namespace ns
