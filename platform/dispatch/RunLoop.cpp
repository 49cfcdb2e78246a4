/*
 * A run loop keeps a task list, timers ordered by fire time and then by scheduling order, and an
 * optional event source. `runOnce` runs the queued tasks, then the due timers, then the source's
 * ready work. `sleep` blocks on the source, or on an internal wake signal, until the earliest
 * timer is due or a post, timer change or stop wakes it. A thread's HeldWakeUps can defer the wake
 * signals of posts until it gives them. Delayed performs are one-shot timers recorded as requests
 * so they can be cancelled by target.
 */
#include "platform/dispatch/RunLoop.h"

#include "platform/dispatch/Thread.h"
#include "platform/dispatch/Timer.h"
#include "platform/ns/Check.h"

#include <algorithm>
#include <utility>
#include <unistd.h>

namespace ns {

namespace {

// Every live loop, so that advancing a manual clock can wake the sleeping ones.
struct LoopRegistry {
    std::mutex mutex;
    std::vector<RunLoop*> loops;

    static LoopRegistry& shared() {
        static auto* registry = new LoopRegistry;  // outlives loops of threads ending at exit
        return *registry;
    }
    void add(RunLoop* loop) {
        std::lock_guard lock(mutex);
        loops.push_back(loop);
    }
    void remove(RunLoop* loop) {
        std::lock_guard lock(mutex);
        // Each loop is added once by its constructor and removed once by its destructor, so the
        // search finds it.
        loops.erase(std::find(loops.begin(), loops.end(), loop));
    }
    void wakeAll() {
        std::lock_guard lock(mutex);
        // Each loop's own mutex is taken while the registry lock is held.
        for (auto* loop : loops) loop->wakeUp();
    }
};

// A wake-up kept by a RunLoop::HeldWakeUps, with the way the loop went to sleep.
using HeldWakeUp = std::pair<Ref<RunLoop>, std::shared_ptr<RunLoopEventSource>>;
// Null unless a HeldWakeUps lives on this thread; then it points at that object's list.
thread_local std::vector<HeldWakeUp>* heldWakeUps = nullptr;

// Being noexcept, an exception leaving a task ends the process through std::terminate.
void runTask(const RunLoop::Task& task) noexcept {
    task();
}

// The real moment at which the clock will read `fire`; far away for a clock that only moves
// when told to (an advance wakes the loop instead).
std::chrono::steady_clock::time_point realTimeOf(Clock::Duration fire) {
    auto& clock = Clock::current();
    if (clock.isManual()) return std::chrono::steady_clock::time_point::max();
    auto wait = fire - clock.monotonic();
    // An overdue timer gives a wait of zero; with fire at 5 s and the clock at 3 s the wait ends 2
    // s from now.
    if (wait <= Clock::Duration::zero()) return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::now() + wait;
}

}  // namespace

// The clock listener is installed once for the process; every loop then registers itself.
RunLoop::RunLoop(Private, pid_t ownerTid) : ownerTid_(ownerTid) {
    static std::once_flag listening;
    std::call_once(listening, [] { ManualClock::addAnyAdvanceListener([] { LoopRegistry::shared().wakeAll(); }); });
    LoopRegistry::shared().add(this);
}

RunLoop::~RunLoop() {
    LoopRegistry::shared().remove(this);
}

Ref<RunLoop> RunLoop::main() {
    static RunLoop* const loop = Thread::main()->runLoop().get();  // the main thread object never goes
    return Ref<RunLoop>(loop);
}

Ref<RunLoop> RunLoop::current() {
    return Thread::current()->runLoop();
}

bool RunLoop::isCurrent() const {
    // An owner id of zero stands for the main thread.
    return ownerTid_ == 0 ? Thread::isMainThread() : ::gettid() == ownerTid_;
}

void RunLoop::perform(Task task) {
    std::unique_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    // `mayHold` lets a post's wake-up be kept by a HeldWakeUps on the posting thread.
    wakeLocked(lock, true);
}

void RunLoop::wakeUp() {
    std::unique_lock lock(mutex_);
    // Set even when the loop is awake, so its next sleep returns at once instead of waiting.
    woken_ = true;
    wakeLocked(lock);
}

void RunLoop::wakeLocked(std::unique_lock<std::mutex>& lock, bool mayHold) {
    // Only the first wake of a sleep signals; clearing `sleeping_` makes the others return here.
    if (!sleeping_) return;
    sleeping_ = false;
    auto source = eventSource_;
    lock.unlock();
    // Later posts find `sleeping_` clear and leave the wake-up to the one who holds it.
    if (mayHold && heldWakeUps) {
        heldWakeUps->push_back({retained(this), std::move(source)});
        return;
    }
    // Signalled after the unlock, through the source when one is set, otherwise through the
    // internal signal.
    signalWake(source);
}

void RunLoop::signalWake(const std::shared_ptr<RunLoopEventSource>& source) {
    if (source) {
        source->wake();
    } else {
        wake_.signal();
    }
}

RunLoop::HeldWakeUps::HeldWakeUps() {
    // A second HeldWakeUps on the same thread ends the process.
    NS_CHECK(!heldWakeUps && "wake-ups are held once per thread");
    heldWakeUps = new std::vector<HeldWakeUp>();
}

RunLoop::HeldWakeUps::~HeldWakeUps() {
    give();
    delete std::exchange(heldWakeUps, nullptr);
}

void RunLoop::HeldWakeUps::give() {
    if (!heldWakeUps) return;
    // The list is emptied before signalling, so a later `give` or the destructor does not signal
    // the same loops twice.
    auto held = std::move(*heldWakeUps);
    heldWakeUps->clear();
    for (auto& [loop, source] : held) loop->signalWake(source);
}

void RunLoop::setEventSource(std::shared_ptr<RunLoopEventSource> source) {
    std::unique_lock lock(mutex_);
    // A sleep under way waits on the way it started with: ending it makes the next one use the new.
    auto previous = std::exchange(eventSource_, std::move(source));
    if (!sleeping_) return;
    sleeping_ = false;
    lock.unlock();
    if (previous) {
        previous->wake();
    } else {
        wake_.signal();
    }
}

void RunLoop::addTimer(const Ref<Timer>& timer) {
    // A null or invalidated timer is ignored.
    if (!timer || !timer->isValid()) return;
    Ref<RunLoop> previous;
    {
        std::lock_guard timerLock(timer->mutex_);
        previous = timer->loop_.lock();
    }
    // A timer on another loop is taken off it first, without holding this loop's lock, so the two
    // loops' mutexes are never held together.
    if (previous && previous.get() != this) previous->removeTimer(*timer);
    {
        std::lock_guard lock(mutex_);
        Clock::Duration fire;
        {
            std::lock_guard timerLock(timer->mutex_);
            // Adding a timer already scheduled here is a no-op; one out of the map because it is
            // firing gets scheduled again.
            if (timer->loop_.address() == this && timers_.count({timer->fireTime_, timer->order_})) return;
            // The stored fire time is kept, so re-adding does not restart the delay.
            fire = timer->fireTime_;
        }
        scheduleLocked(timer, fire);
    }
    // Wakes the loop so that a sleep computes its deadline again, with the new timer included.
    wakeUp();
}

void RunLoop::scheduleLocked(const Ref<Timer>& timer, Clock::Duration fire) {
    static std::atomic<std::uint64_t> nextOrder{1};
    // The counter separates equal fire times, making keys unique and firing same-time timers in
    // the order they were scheduled.
    std::uint64_t order = nextOrder.fetch_add(1, std::memory_order_relaxed);
    {
        std::lock_guard timerLock(timer->mutex_);
        timer->fireTime_ = fire;
        timer->order_ = order;
        timer->loop_ = Weak<RunLoop>(this);
    }
    timers_.emplace(TimerKey{fire, order}, timer);
}

void RunLoop::removeTimer(Timer& timer) {
    Ref<Timer> removed;  // released outside the lock: its block may hold anything
    {
        std::lock_guard lock(mutex_);
        TimerKey key;
        {
            std::lock_guard timerLock(timer.mutex_);
            key = {timer.fireTime_, timer.order_};
        }
        // Both the key and the identity must match; a timer that is firing or is on another loop
        // is left alone.
        auto found = timers_.find(key);
        if (found != timers_.end() && found->second.get() == &timer) {
            removed = std::move(found->second);
            timers_.erase(found);
        }
    }
}

void RunLoop::moveTimer(Timer& timer, Clock::Duration fire) {
    {
        std::lock_guard lock(mutex_);
        TimerKey key;
        {
            std::lock_guard timerLock(timer.mutex_);
            key = {timer.fireTime_, timer.order_};
        }
        auto found = timers_.find(key);
        if (found == timers_.end() || found->second.get() != &timer) {
            // Firing right now: the loop schedules it again from this date.
            std::lock_guard timerLock(timer.mutex_);
            timer.fireTime_ = fire;
            return;
        }
        // Held while its old key is erased; it goes back in with a new key and order.
        auto held = std::move(found->second);
        timers_.erase(found);
        scheduleLocked(held, fire);
    }
    // The new time may be earlier than the one the loop sleeps towards.
    wakeUp();
}

bool RunLoop::runOnce() {
    bool ranTasks = runTasks();
    bool ranTimers = runTimers();
    // The source's work is not counted: a source that always has something ready (an idle
    // handler) would otherwise keep callers that run the loop until idle from ever stopping.
    std::shared_ptr<RunLoopEventSource> source;
    {
        std::lock_guard lock(mutex_);
        source = eventSource_;
    }
    if (source) source->dispatchReady();
    return ranTasks || ranTimers;
}

bool RunLoop::runTasks() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return false;
        // Posts made while the batch runs land in the spare vector and wait for the next pass.
        batch.swap(tasks_);
        tasks_.swap(spare_);
    }
    for (const auto& task : batch) runTask(task);
    // Clearing before retaking the lock destroys the tasks' captures outside it.
    batch.clear();
    std::lock_guard lock(mutex_);
    // The larger buffer is kept as the spare for reuse.
    if (spare_.capacity() < batch.capacity()) spare_.swap(batch);
    return true;
}

bool RunLoop::runTimers() {
    std::vector<Ref<Timer>> due;
    Clock::Duration now;
    {
        std::lock_guard lock(mutex_);
        if (timers_.empty()) return false;
        // One reading of the clock decides every due timer and the rescheduling below.
        now = Clock::current().monotonic();
        while (!timers_.empty() && timers_.begin()->first.fire <= now) {
            due.push_back(std::move(timers_.begin()->second));
            timers_.erase(timers_.begin());
        }
    }
    for (auto& timer : due) {
        // A timer whose `fireFromLoop` answers false is not scheduled again.
        if (!timer->fireFromLoop()) continue;
        std::lock_guard lock(mutex_);
        Clock::Duration fire;
        {
            std::lock_guard timerLock(timer->mutex_);
            // Moved to another loop, or put back on this one by its own block: leave it there.
            if (!timer->valid_ || timer->loop_.address() != this) continue;
            if (timers_.count({timer->fireTime_, timer->order_})) continue;
            auto interval = std::chrono::duration_cast<Clock::Duration>(
                std::chrono::duration<double>(std::max(timer->interval_, Timer::kMinimumInterval)));
            fire = timer->fireTime_;
            // Missed periods are skipped rather than fired in a burst: fire 10 s, interval 3 s,
            // now 16 s gives 10 + 3 × (6/3 + 1) = 19 s.
            if (fire <= now) fire += interval * ((now - fire) / interval + 1);
        }
        scheduleLocked(timer, fire);
    }
    return !due.empty();
}

void RunLoop::sleep(std::chrono::steady_clock::time_point until) {
    std::uint32_t seen;
    std::shared_ptr<RunLoopEventSource> source;
    {
        std::lock_guard lock(mutex_);
        // The wait is cut short at the earliest timer's real fire moment.
        if (!timers_.empty()) until = std::min(until, realTimeOf(timers_.begin()->first.fire));
        // Pending tasks, an earlier wake or a stop request mean no sleep at all; the wake is
        // consumed.
        if (!tasks_.empty() || woken_ || stopRequested_) {
            woken_ = false;
            return;
        }
        sleeping_ = true;
        // Prepared under the lock, before any poster can clear `sleeping_`, so a signal sent after
        // the unlock is measured against it.
        seen = wake_.prepare();
        source = eventSource_;
    }
    if (source) {
        source->waitUntil(until);
    } else {
        wake_.waitUntil(seen, until);
    }
    std::lock_guard lock(mutex_);
    sleeping_ = false;
    // A wake that arrived during the wait is consumed here, so the next sleep does wait.
    woken_ = false;
}

void RunLoop::run() {
    for (;;) {
        runOnce();
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) {
                // The request is consumed, so the loop can be run again later.
                stopRequested_ = false;
                return;
            }
        }
        sleep(std::chrono::steady_clock::time_point::max());
    }
}

void RunLoop::stop() {
    std::unique_lock lock(mutex_);
    stopRequested_ = true;
    // No `mayHold`: a stop is signalled at once, even on a thread holding wake-ups.
    wakeLocked(lock);
}

bool RunLoop::runUntil(const std::function<bool()>& done, std::chrono::duration<double> realTimeout) {
    // The timeout is real time, so it ends even under a manual clock.
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(realTimeout);
    for (;;) {
        if (done()) return true;
        const bool ran = runOnce();
        // Checked after busy passes too: a loop that never runs out of work still gives up.
        auto now = std::chrono::steady_clock::now();
        // At the deadline the answer is whatever `done` reports then.
        if (now >= deadline) return done();
        if (ran) continue;
        // `done` may watch other threads that have no reason to wake this loop.
        sleep(std::min(deadline, now + std::chrono::milliseconds(2)));
    }
}

void RunLoop::performAfterDelay(const Id& target, std::string selector, const Id& argument, double delay, Task action) {
    // Weak, so a pending timer does not keep the loop alive; after the loop is gone the action is
    // dropped.
    Weak<RunLoop> weakSelf(this);
    auto timer = Timer::create(delay, false, [weakSelf, action = std::move(action)](Timer& fired) {
        auto self = weakSelf.lock();
        if (!self) return;
        // The request goes first, so that the action may queue the same message again; what it
        // holds stays alive until the action has run.
        auto request = self->finishPerformRequest(fired);
        action();
    });
    {
        std::lock_guard lock(mutex_);
        // Recorded so that the cancel calls can find the timer and invalidate it.
        performRequests_.push_back({target, std::move(selector), argument, timer});
    }
    addTimer(timer);
}

RunLoop::PerformRequest RunLoop::finishPerformRequest(const Timer& timer) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(performRequests_.begin(), performRequests_.end(),
                              [&](const PerformRequest& request) { return request.timer.get() == &timer; });
    // An empty request when it was already cancelled.
    if (found == performRequests_.end()) return {};
    PerformRequest finished = std::move(*found);
    performRequests_.erase(found);
    return finished;
}

void RunLoop::cancelPerformRequests(const Object& target) {
    std::vector<PerformRequest> cancelled;
    {
        std::lock_guard lock(mutex_);
        // The kept requests stay in their order; the others are moved to the end and taken out.
        auto kept =
            std::stable_partition(performRequests_.begin(), performRequests_.end(),
                                  [&](const PerformRequest& request) { return request.target.get() != &target; });
        std::move(kept, performRequests_.end(), std::back_inserter(cancelled));
        performRequests_.erase(kept, performRequests_.end());
    }
    // Invalidated outside the loop's lock, and the cancelled requests release their target and
    // argument after it too.
    for (auto& request : cancelled) request.timer->invalidate();
}

void RunLoop::cancelPerformRequests(const Object& target, std::string_view selector, const Id& argument) {
    std::vector<PerformRequest> cancelled;
    {
        std::lock_guard lock(mutex_);
        auto kept =
            std::stable_partition(performRequests_.begin(), performRequests_.end(), [&](const PerformRequest& request) {
                // A match needs the same target object, the same selector text and arguments that
                // ns::isEqual deems equal.
                return !(request.target.get() == &target && request.selector == selector &&
                         ns::isEqual(request.argument, argument));
            });
        std::move(kept, performRequests_.end(), std::back_inserter(cancelled));
        performRequests_.erase(kept, performRequests_.end());
    }
    for (auto& request : cancelled) request.timer->invalidate();
}

void performAfterDelay(const Id& target, std::string selector, const Id& argument, double delay, RunLoop::Task action) {
    // These act on the calling thread's loop, so a cancel reaches only requests made on that
    // thread.
    RunLoop::current()->performAfterDelay(target, std::move(selector), argument, delay, std::move(action));
}

void cancelPreviousPerformRequests(const Object& target) {
    RunLoop::current()->cancelPerformRequests(target);
}

void cancelPreviousPerformRequests(const Object& target, std::string_view selector, const Id& argument) {
    RunLoop::current()->cancelPerformRequests(target, selector, argument);
}

}  // namespace ns
