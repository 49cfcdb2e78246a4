// Headless: launches on the manual clock, lets the splash end and writes the screen (the login
// screen over the drawer root on a first launch) as a PNG.

#include <chrono>
#include <cstdio>

#include "app/program/RunMode.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/UserDefaults.h"

namespace {

// Past the 1.5 s splash and its 0.5 s fade.
constexpr double kSettledTime = 2.5;

int runLaunchShot(const RunOptions& options) {
    host::Host host(host::ClockMode::Manual);
    host.application()->setScreenSize({options.profile.screenWidth, options.profile.screenHeight});
    if (!host.launchDelegateNamed(kApplicationDelegateClass)) {
        std::fprintf(stderr, "no application delegate %s\n", kApplicationDelegateClass);
        return 1;
    }
    // The login screen reads the site defaults once, as the splash ends: let their reply arrive
    // first, so that the picture shows what the service asked for.
    ns::RunLoop::main()->runUntil(
        [] { return static_cast<bool>(ns::UserDefaults::standardUserDefaults()->objectForKey("hide_trial_button")); },
        std::chrono::seconds(5));
    host.runFor(kSettledTime);
    if (!host.writeScreenPNG(options.output, options.profile.scale)) {
        std::fprintf(stderr, "could not write %s\n", options.output.c_str());
        return 1;
    }
    return 0;
}

const bool registeredLaunchShot = registerRunMode("launch-shot", runLaunchShot);

}  // namespace
