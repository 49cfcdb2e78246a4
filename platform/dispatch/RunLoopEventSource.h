#pragma once

#include <chrono>

namespace ns {

// Work that reaches a run loop from outside it: another library's own event loop whose
// descriptors the run loop polls while it sleeps, so that neither loop has to spin.
class RunLoopEventSource {
public:
    virtual ~RunLoopEventSource() = default;
    // Runs the work that is ready now, without waiting.
    virtual void dispatchReady() = 0;
    // Sleeps until the source has work (and runs it), `wake` is called, or `until` passes.
    virtual void waitUntil(std::chrono::steady_clock::time_point until) = 0;
    // Ends a `waitUntil` under way, or the next one, at once. Any thread.
    virtual void wake() = 0;
};

}  // namespace ns
