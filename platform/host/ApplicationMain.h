#pragma once

// The program entry of an application: the application object with a delegate made from its
// class name, driven by the main run loop on the real clock.

#include <string>

namespace host {

// Launches a delegate of the named class and runs the main loop until the application
// terminates; answers 0, or 1 when no class of that name makes an application delegate.
int applicationMain(const std::string& delegateClassName);

}  // namespace host
