#pragma once

// The ways the program runs the application. Each mode lives in its own file and registers itself
// by name; the entry point parses the options, refuses any it does not know, and hands them to
// the chosen mode.

#include <functional>
#include <string>
#include <vector>

#include "platform/ns/DeviceProfile.h"

struct RunOptions {
    ns::DeviceProfile profile;
    // Where a headless mode writes its picture.
    std::string output;
};

using RunMode = std::function<int(const RunOptions& options)>;

// Registers a mode at start-up: `const bool registered = registerRunMode("name", run);`.
bool registerRunMode(const std::string& name, RunMode mode);
// The mode of that name; empty when none.
RunMode runModeNamed(const std::string& name);
// The names of the registered modes, in order.
std::vector<std::string> runModeNames();

// Makes every web view from now on lay its pages out in the web engine, when the engine can run
// here (it needs a display), with engines started ahead so that a question page opened alone
// does not wait for one; says on standard error that stems stay blank when it cannot.
bool useWebEngine();

// The application's delegate class, for every mode.
inline constexpr const char* kApplicationDelegateClass = "QadixAppDelegate";
