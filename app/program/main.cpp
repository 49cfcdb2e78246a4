// The application's program. With a display it opens in a desktop window; with --headless, or
// without a display, it launches on the manual clock and writes the screen to the PNG named by
// the last argument. --mode picks another registered way of running.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program/RunMode.h"
#include "platform/host/desktop/DesktopWindow.h"

namespace {

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--headless] [--mode NAME] [--device WIDTHxHEIGHT@SCALE] [output.png]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string mode;
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--headless") {
            headless = true;
        } else if (argument == "--mode" && i + 1 < argc) {
            mode = argv[++i];
        } else if (argument == "--device" && i + 1 < argc) {
            if (!options.profile.setScreenFromText(argv[++i])) return usage(argv[0]);
        } else if (!argument.empty() && argument[0] != '-' && options.output.empty()) {
            options.output = argument;
        } else {
            options.arguments.push_back(argument);
        }
    }
    ns::DeviceProfile::setCurrent(options.profile);
    if (mode.empty()) {
        const bool windowed = !headless && std::getenv("DISPLAY") && host::DesktopWindow::displayAvailable();
        mode = windowed ? "window" : "launch-shot";
    }
    const RunMode run = runModeNamed(mode);
    if (!run || (mode != "window" && options.output.empty())) return usage(argv[0]);
    return run(options);
}
