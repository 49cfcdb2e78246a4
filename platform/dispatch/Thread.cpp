/*
 * Gives each thread one cached Thread object, with tid 0 standing for the main thread, and a run
 * loop made on first use under the object's mutex.
 */
#include "platform/dispatch/Thread.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Check.h"

#include <future>
#include <thread>
#include <unistd.h>

namespace ns {

Thread::Thread(Private, pid_t tid) : tid_(tid) {}

Thread::~Thread() = default;

bool Thread::isMainThread() {
    return ns::isMainThread();
}

Ref<Thread> Thread::main() {
    static Thread* const mainThread = make<Thread>(Private{}, 0).detach();  // lives for the process
    return Ref<Thread>(mainThread);
}

Ref<Thread> Thread::current() {
    // On the main thread this reuses `main()` instead of a gettid object, so `main()` and
    // `current()` there answer the same object, whose tid is 0.
    thread_local const Ref<Thread> current = isMainThread() ? main() : make<Thread>(Private{}, ::gettid());
    return current;
}

bool Thread::isMain() const {
    return tid_ == 0;
}

std::string Thread::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void Thread::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

Ref<RunLoop> Thread::runLoop() {
    std::lock_guard lock(mutex_);
    if (!runLoop_) runLoop_ = make<RunLoop>(RunLoop::Private{}, tid_);
    return runLoop_;
}

void Thread::detachNewThread(std::function<void()> block) {
    std::thread([block = std::move(block)] { block(); }).detach();
}

Ref<Thread> Thread::startWithRunLoop(std::string name) {
    std::promise<Ref<Thread>> started;
    auto thread = started.get_future();
    std::thread([name = std::move(name), started = std::move(started)]() mutable {
        auto self = current();
        self->setName(std::move(name));
        auto loop = self->runLoop();
        // Set after the run loop exists and before it runs, so the caller's `get` answers with a
        // thread whose loop can already take posts and a `stop`.
        started.set_value(self);
        loop->run();
    }).detach();
    return thread.get();
}

}  // namespace ns
