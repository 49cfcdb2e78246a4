/*
 * Runs an application on the real clock: a Host launches the named delegate, then the main run
 * loop turns until the terminate notification's observer stops it.
 */
#include "platform/host/ApplicationMain.h"

#include <cstdio>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/NotificationCenter.h"

namespace host {

int applicationMain(const std::string& delegateClassName) {
    Host host(ClockMode::Real);
    auto loop = ns::RunLoop::main();
    // The loop is captured by value, so the observer can stop it.
    auto observer = ns::NotificationCenter::defaultCenter()->addObserverForName(
        ui::ApplicationWillTerminateNotification, nullptr, [loop](const auto&) { loop->stop(); });
    if (!host.launchDelegateNamed(delegateClassName)) {
        std::fprintf(stderr, "no application delegate class named %s\n", delegateClassName.c_str());
        return 1;
    }
    loop->run();
    ns::NotificationCenter::defaultCenter()->removeObserver(observer);
    return 0;
}

}  // namespace host
