#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "platform/dispatch/RunLoopEventSource.h"

typedef struct _GMainContext GMainContext;
typedef struct _GPollFD GPollFD;

namespace web {

// GLib's default main context as work of the main run loop: its ready sources run on each pass
// and its descriptors are polled while the loop sleeps, so the web engine and the desktop window
// live on the same thread as the screens without either loop spinning.
class GLibEventSource : public ns::RunLoopEventSource {
public:
    GLibEventSource();

    // Keeps the context polled by the main run loop while any answer of this call is held: the
    // web engines and the desktop window each hold one, and the last to go gives the loop its own
    // sleep back.
    static std::shared_ptr<void> attachToMainRunLoop();

    void dispatchReady() override;
    void waitUntil(std::chrono::steady_clock::time_point until) override;
    void wake() override;

private:
    GMainContext* context_;
    std::vector<GPollFD> fds_;
};

}  // namespace web
