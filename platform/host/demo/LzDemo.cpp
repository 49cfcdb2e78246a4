// Renders the toolkit's demonstration screen to the PNG file named by the first argument.

#include <cstdio>

#include "platform/host/DemoScreen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
        return 2;
    }
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    if (!host.writePNG(*demo.window, argv[1])) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
