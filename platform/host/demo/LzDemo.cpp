// The toolkit's demonstration screen. With a display it opens in a desktop window that a person
// can tap, scroll and type into (--screenshot writes what the window shows once its first frame
// is up, and closes it); with --headless, or without a display, it is rendered to the PNG file
// named by the last argument.

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <string>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/ns/DeviceProfile.h"

namespace {

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--headless] [--device WIDTHxHEIGHT@SCALE] [--screenshot window.png] [output.png]\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string output;
    std::string screenshot;
    ns::DeviceProfile profile;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--headless") {
            headless = true;
        } else if (argument == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (argument == "--device" && i + 1 < argc) {
            if (!profile.setScreenFromText(argv[++i])) return usage(argv[0]);
        } else if (!argument.empty() && argument[0] != '-' && output.empty()) {
            output = argument;
        } else {
            return usage(argv[0]);
        }
    }
    ns::DeviceProfile::setCurrent(profile);
    const bool windowed = !headless && std::getenv("DISPLAY") && host::DesktopWindow::displayAvailable();
    if (!windowed && output.empty()) return usage(argv[0]);

    host::Host host(windowed ? host::ClockMode::Real : host::ClockMode::Manual);
    host.application()->setScreenSize({profile.screenWidth, profile.screenHeight});
    auto demo = host::buildDemoScreen(host);
    if (windowed) {
        host::DesktopWindow window(host, profile.scale);
        window.show();
        if (screenshot.empty()) {
            window.runUntilClosed();
            return 0;
        }
        ns::RunLoop::main()->runUntil([&] { return window.framesPresented() > 0; }, std::chrono::seconds(10));
        if (!host::writeImagePNG(window.capture(), screenshot)) {
            std::fprintf(stderr, "could not write %s\n", screenshot.c_str());
            return 1;
        }
        return 0;
    }
    if (!host.writePNG(*demo.window, output, profile.scale)) {
        std::fprintf(stderr, "could not write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
