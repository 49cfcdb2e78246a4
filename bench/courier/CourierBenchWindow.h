#pragma once

// What the courier benchmarks share: a signed-in account in a fresh home, the bundle's images, the
// courier service at a closed loopback port (its requests are refused at once), and a window on
// the 4.7-inch phone that a screen is shown in and drawn.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "network/LZNetworkClient.h"
#include "platform/cg/Context.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/Window.h"
#include "shell/KQAccountManager.h"
#include "tests/shell/AccountHome.h"
#include "ui/ApplicationChrome.h"
#include "tests/support/TreePaths.h"

inline constexpr const char* kCourierBenchRoot = "http://127.0.0.1:9/customer/";

// Made once per benchmark, before its loop.
struct CourierBenchWindow {
    CourierBenchWindow() {
        auto account = ns::make<KQAccount>();
        account->setPhoneNumber(std::string("13800000001"));
        KQAccountManager::sharedManager()->setCurrentAccount(account);
        // The account's database is made from the built template; the images come from the sources.
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        setenv("LZ_SERVICE_ROOT_KQCourierService", kCourierBenchRoot, 1);
        LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(kCourierBenchRoot));
        ns::DeviceProfile::setCurrent(ns::DeviceProfile{});
        installApplicationChrome();
        window = ns::make<ui::Window>(cg::Rect{{0, 0}, host.application()->screenSize()});
        window->makeKeyAndVisible();
        context = cg::Context::createImageContext(window->bounds().size, true, 2);
    }
    ~CourierBenchWindow() { unsetenv("LZ_SERVICE_ROOT_KQCourierService"); }

    void renderFrame() {
        window->layoutIfNeeded();
        ui::renderViewTree(*window, *context);
        benchmark::DoNotOptimize(context->data());
    }

    AccountHome home;
    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<cg::Context> context;
};
