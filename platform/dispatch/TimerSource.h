#pragma once

// A one-shot dispatch timer source: runs its handler once on a queue after a delay on the
// process clock, unless cancelled first. While pending, the source keeps itself alive; the
// handler should hold its owner weakly when the owner holds the source.

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"

#include <mutex>

namespace dispatch {

class TimerSource : public ns::Object {
    NS_OBJECT_NAMED(TimerSource, "DispatchTimerSource", ns::Object)
    struct Private {};

public:
    explicit TimerSource(Private) {}

    // Starts at once. An infinite or NaN delay never fires.
    static ns::Ref<TimerSource> oneShot(double seconds, const ns::Ref<Queue>& queue, Task handler);

    // The handler will not run (unless it already has) and is released now.
    void cancel();
    bool isCancelled() const;

private:
    void fire();

    mutable std::mutex mutex_;
    Task handler_;
    bool cancelled_ = false;
    ns::Ref<ns::Timer> timer_;
};

}  // namespace dispatch
