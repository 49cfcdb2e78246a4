// The application's program. With a display it opens in a desktop window; with --headless, or
// without a display, it launches on the manual clock and writes the screen to the PNG named by
// its one argument. --mode picks another registered way of running; --help and --version answer
// on standard output and exit. A command line it cannot follow as given (an unknown option, a
// bad value, a window without a display) gets one line saying what is wrong, and exit status 2.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program/RunMode.h"
#include "platform/cg/Context.h"
#include "platform/cg/PixelBudget.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/String.h"
#include "platform/host/desktop/DesktopWindow.h"

namespace {

constexpr const char* kUsage = "usage: %s [--headless] [--mode NAME] [--device WIDTHxHEIGHT@SCALE] [output]\n";

// What is wrong with the command line, in one line, and the status a wrong command line exits with.
int refuse(const char* program, const std::string& what) {
    std::fprintf(stderr, "%s: %s (see --help)\n", program, what.c_str());
    return 2;
}

std::string modeNames() {
    std::string names;
    for (const std::string& name : runModeNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Every mode draws the screen into one image of its pixels (the window's frame, the pictures
// written): one past the renderer's budget would stop the window as it opens, and leave a
// headless run nothing to write into after the whole launch.
bool screenCanBeDrawn(const ns::DeviceProfile& profile) {
    return cg::Context::imageContextFits({profile.screenWidth, profile.screenHeight}, profile.scale);
}

std::string screenPixels(const ns::DeviceProfile& profile) {
    const auto pixels = [&](double points) {
        return std::to_string(static_cast<long long>(std::ceil(points * profile.scale)));
    };
    return pixels(profile.screenWidth) + "x" + pixels(profile.screenHeight);
}

bool displayThere() {
    return std::getenv("DISPLAY") && host::DesktopWindow::displayAvailable();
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
        "                          then do a past paper and read its report, each screen\n"
        "                          written as a PNG into the folder\n"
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
    const char* program = argv[0];
    bool headless = false;
    std::string mode;
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--help") {
            return help(program);
        } else if (argument == "--version") {
            return version();
        } else if (argument == "--headless") {
            headless = true;
        } else if (argument == "--mode") {
            if (!hasValue) return refuse(program, "--mode needs a name: " + modeNames());
            mode = argv[++i];
            if (!runModeNamed(mode)) return refuse(program, "no mode \"" + mode + "\": the modes are " + modeNames());
        } else if (argument == "--device") {
            if (!hasValue) return refuse(program, "--device needs a screen, WIDTHxHEIGHT@SCALE such as 375x667@2");
            const std::string screen = argv[++i];
            if (!options.profile.setScreenFromText(screen)) {
                return refuse(program, "--device takes WIDTHxHEIGHT@SCALE such as 375x667@2, not \"" + screen + "\"");
            }
            if (!screenCanBeDrawn(options.profile)) {
                return refuse(program, "--device " + screen + " is " + screenPixels(options.profile) +
                                           " pixels, past what a screen is drawn at (" +
                                           std::to_string(cg::kMaxImagePixels) + " pixels, " +
                                           std::to_string(cg::kMaxImageSide) + " a side)");
            }
        } else if (argument.empty() || argument[0] == '-') {
            return refuse(program, "unknown option \"" + argument + "\"");
        } else if (!options.output.empty()) {
            return refuse(program, "one output only: \"" + argument + "\" comes after \"" + options.output + "\"");
        } else {
            options.output = argument;
        }
    }
    ns::DeviceProfile::setCurrent(options.profile);
    if (mode == "window") {
        if (headless) return refuse(program, "--headless and --mode window exclude each other");
        if (!displayThere()) return refuse(program, "--mode window needs a display, and none can be opened");
        if (!options.output.empty()) return refuse(program, "--mode window writes nothing: no output is taken");
    } else if (mode.empty()) {
        mode = !headless && displayThere() ? "window" : "launch-shot";
    }
    if (mode != "window" && options.output.empty()) {
        return refuse(program, "nothing to write into: the " + mode + " run needs an output");
    }
    return runModeNamed(mode)(options);
}
