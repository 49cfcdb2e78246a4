// The application's program. With a display it opens in a desktop window; with --headless, or
// without a display, it launches on the manual clock and writes the screen to the PNG named by
// the last argument. --mode picks another registered way of running; --help and --version answer
// on standard output and exit.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program/RunMode.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/String.h"
#include "platform/host/desktop/DesktopWindow.h"

namespace {

constexpr const char* kUsage = "usage: %s [--headless] [--mode NAME] [--device WIDTHxHEIGHT@SCALE] [output]\n";

int usage(const char* program) {
    std::fprintf(stderr, kUsage, program);
    return 2;
}

int help(const char* program) {
    std::printf(kUsage, program);
    std::printf(
        "\n%s: practice for the TCF, the TEF and 专四.\n\n"
        "  (no option)             a desktop window when a display is there; closing it ends\n"
        "                          the program\n"
        "  --headless FILE         no window: the screen after the splash, written as a PNG\n"
        "  --headless --mode journey FOLDER\n"
        "                          no window: log in, do an exercise and read its analysis,\n"
        "                          each screen written as a PNG into the folder\n"
        "  --device WxH@S          the screen's size in points and its scale (375x667@2)\n"
        "  --help, --version       this text; the name and version\n\n"
        "The services are found through the LZ_SERVICE_ROOT_<name> variables (scripts/run starts\n"
        "the sample services and sets them); the application keeps its data in LZ_HOME_DIR.\n",
        ns::Bundle::mainBundle()->displayName().c_str());
    return 0;
}

int version() {
    const auto bundle = ns::Bundle::mainBundle();
    const auto number = ns::cast<ns::String>(bundle->objectForInfoDictionaryKey(ns::kBundleVersionKey));
    std::printf("%s %s\n", bundle->displayName().c_str(), number ? number->str().c_str() : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string mode;
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            return help(argv[0]);
        } else if (argument == "--version") {
            return version();
        } else if (argument == "--headless") {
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
