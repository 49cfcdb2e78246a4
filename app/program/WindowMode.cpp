// With a display: the application in a desktop window on the real clock, until it is closed.

#include <cstdio>

#include "app/program/RunMode.h"
#include "platform/host/Host.h"
#include "platform/host/desktop/DesktopWindow.h"

namespace {

int runInWindow(const RunOptions& options) {
    host::Host host(host::ClockMode::Real);
    // Question pages and the browser are laid out by the web engine; without it they load but
    // show nothing.
    useWebEngine();
    host.application()->setScreenSize({options.profile.screenWidth, options.profile.screenHeight});
    // Made before the launch: the first frame the application hears of is the window's first.
    host::DesktopWindow window(host, options.profile.scale);
    if (!host.launchDelegateNamed(kApplicationDelegateClass)) {
        std::fprintf(stderr, "no application delegate %s\n", kApplicationDelegateClass);
        return 1;
    }
    window.show();
    window.runUntilClosed();
    return 0;
}

const bool registeredWindow = registerRunMode("window", runInWindow);

}  // namespace
