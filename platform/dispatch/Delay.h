#pragma once

// The timer behind `after` and timer sources: due on the main loop for the main queue, on the
// dispatch timer thread for the others (which then hands the task to its queue).

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"

namespace dispatch::detail {

// The scheduled timer, or empty when the task went to the queue at once (no delay) or was
// dropped (a delay that never comes).
ns::Ref<ns::Timer> scheduleAfter(double seconds, const ns::Ref<Queue>& queue, Task task);

}  // namespace dispatch::detail
