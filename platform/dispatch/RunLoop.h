#pragma once

// A thread's run loop: tasks posted from any thread, timers on the process clock (ns::Clock) and
// delayed messages, run by the loop's own thread. The main thread's loop carries the main queue,
// every timer of the screens and the wake-ups from other threads.
//
// Time is always the installed ns::Clock. With a ManualClock nothing becomes due until the test
// advances the clock; an advance wakes every sleeping loop, and the due timers fire when the loop
// next runs. Waits that guard against a hung test (`runUntil`) are bounded in real time.
//
// A task or timer block must not throw: one that does ends the process, since the loop could
// not tell which of the remaining work to keep.

#include "platform/dispatch/RunLoopEventSource.h"
#include "platform/dispatch/WakeSignal.h"
#include "platform/ns/Clock.h"
#include "platform/ns/Object.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace ns {

class Thread;
class Timer;

class RunLoop : public Object {
    NS_OBJECT_NAMED(RunLoop, "NSRunLoop", Object)
    struct Private {};

public:
    using Task = std::function<void()>;

    // `ownerTid` 0 stands for the main thread.
    RunLoop(Private, pid_t ownerTid);
    ~RunLoop() override;

    // The main thread's loop; any thread may ask for it.
    static Ref<RunLoop> main();
    // The calling thread's loop, made on first use.
    static Ref<RunLoop> current();
    // True when called on the thread that owns this loop.
    bool isCurrent() const;

    // Queues a task to run on the loop's thread, after the tasks queued before it. Any thread.
    void perform(Task task);
    // Schedules a timer on this loop (a timer lives on one loop at a time). Any thread.
    void addTimer(const Ref<Timer>& timer);

    // Runs, in this order, the tasks queued before the call and the timers due now, each once,
    // without waiting; work they queue waits for the next pass. Answers whether anything ran.
    bool runOnce();
    // Runs the loop, sleeping while there is nothing to do, until `stop`.
    void run();
    // Ends `run` after the work in hand. A stop that arrives while the loop is not running ends
    // its next `run` at once, so a thread can be told to stop before it has started its loop.
    void stop();
    // Runs the loop until `done` answers true or `realTimeout` of real time has passed; answers the
    // last answer of `done`. `done` is asked before each pass and every few milliseconds while
    // the loop is idle. Tests wait for real I/O with it.
    bool runUntil(const std::function<bool()>& done, std::chrono::duration<double> realTimeout);
    // Makes a sleeping loop look at its work again.
    void wakeUp();
    // Makes the loop run the source's ready work on every pass and sleep in the source's wait
    // (which the loop's wake-ups end); nil goes back to the loop's own sleep.
    void setEventSource(std::shared_ptr<RunLoopEventSource> source);

    // While one lives on a thread, the wake-ups that the thread's `perform` calls owe to other
    // sleeping loops wait until it ends, so that a burst of posts from a busy thread (the network
    // thread finishing many transfers in one pass) wakes each loop once instead of once per post.
    // The thread must not wait for another loop while one lives; a `sync` gives the held wake-ups
    // first.
    class HeldWakeUps {
    public:
        HeldWakeUps();
        ~HeldWakeUps();
        HeldWakeUps(const HeldWakeUps&) = delete;
        HeldWakeUps& operator=(const HeldWakeUps&) = delete;
        // Gives the wake-ups held on this thread so far; nothing when none are held.
        static void give();
    };

    // Delayed messages (performSelector:withObject:afterDelay:): runs `action` on this loop after
    // `delay` seconds. The request keeps `target` and `argument` alive until it has run or been
    // cancelled, so the action may use them freely. `selector` names the message for cancelling.
    void performAfterDelay(const Id& target, std::string selector, const Id& argument, double delay, Task action);
    // Cancels this loop's pending requests for the target (all of them, or those with the same
    // selector and an equal argument, nil matching nil).
    void cancelPerformRequests(const Object& target);
    void cancelPerformRequests(const Object& target, std::string_view selector, const Id& argument);

private:
    friend class Thread;
    friend class Timer;
    struct TimerKey {
        Clock::Duration fire;
        std::uint64_t order;
        bool operator<(const TimerKey& other) const {
            return fire != other.fire ? fire < other.fire : order < other.order;
        }
    };
    struct PerformRequest {
        Id target;
        std::string selector;
        Id argument;
        Ref<Timer> timer;
    };

    void removeTimer(Timer& timer);
    void moveTimer(Timer& timer, Clock::Duration fire);
    void scheduleLocked(const Ref<Timer>& timer, Clock::Duration fire);
    bool runTasks();
    bool runTimers();
    // Sleeps until there is work, the next timer is due, the loop is woken or `until` passes.
    void sleep(std::chrono::steady_clock::time_point until);
    PerformRequest finishPerformRequest(const Timer& timer);

    // Wakes the loop's thread once per sleep: whoever finds `sleeping_` set clears it and signals.
    // `mayHold`: the caller keeps the loop alive, so a HeldWakeUps of its thread may keep the
    // signal for later.
    void wakeLocked(std::unique_lock<std::mutex>& lock, bool mayHold = false);
    void signalWake(const std::shared_ptr<RunLoopEventSource>& source);

    const pid_t ownerTid_;
    mutable std::mutex mutex_;
    dispatch::detail::WakeSignal wake_;
    std::vector<Task> tasks_;
    std::vector<Task> spare_;
    std::map<TimerKey, Ref<Timer>> timers_;
    std::vector<PerformRequest> performRequests_;
    bool sleeping_ = false;
    bool woken_ = false;
    bool stopRequested_ = false;
    std::shared_ptr<RunLoopEventSource> eventSource_;
};

// performSelector:withObject:afterDelay: and cancelPreviousPerformRequestsWithTarget: on the
// calling thread's run loop.
void performAfterDelay(const Id& target, std::string selector, const Id& argument, double delay, RunLoop::Task action);
void cancelPreviousPerformRequests(const Object& target);
void cancelPreviousPerformRequests(const Object& target, std::string_view selector, const Id& argument);

}  // namespace ns
