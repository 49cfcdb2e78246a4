#pragma once

// What the exam benchmarks start from: a fresh home, the bundle resources of the source tree, the
// application's chrome on the 4.7-inch phone, and the exam service at a closed loopback port, so
// that its requests are refused at once and only the screens' own work is measured.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/cg/Context.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/Window.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "ui/ApplicationChrome.h"

struct ExamBenchWindow {
    ExamBenchWindow() {
        ns::Bundle::setMainResourcePath(std::string(LZ_SOURCE_DIR) + "/resources");
        setenv("LZ_SERVICE_ROOT_KVNService", "http://127.0.0.1:9/api/", 1);
        ns::DeviceProfile::setCurrent(ns::DeviceProfile{});
        installApplicationChrome();
        window = ns::make<ui::Window>(cg::Rect{{0, 0}, host.application()->screenSize()});
        context = cg::Context::createImageContext(window->bounds().size, true, 2);
    }
    ~ExamBenchWindow() { unsetenv("LZ_SERVICE_ROOT_KVNService"); }

    // Puts `root` on screen and lets it load.
    void show(const ns::Ref<ui::ViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        host.runOnce();
    }

    // One frame at scale 2, as the screen would draw it.
    void renderFrame() {
        window->layoutIfNeeded();
        ui::renderViewTree(*window, *context);
        benchmark::DoNotOptimize(context->data());
    }

    TemporaryHome home_folder;
    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<cg::Context> context;
};
