#pragma once

// The legacy shop screens on the headless host: the sample service answering as the shop service
// (and its origin holding the press page), the application's error handler with the test's window
// as the application's window, and a navigation stack the screen is pushed on.

#include <cstdlib>
#include <string>

#include "network/LZServiceRoots.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/legacy/QadixShopSettings.h"
#include "tests/app/LaunchFixture.h"
#include "ui/ApplicationChrome.h"
#include "ui/DrawerNavigationController.h"
#include "ui/LZApplicationNetworkErrorHandler.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZViewController.h"

class ShopScreenFixture : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        installApplicationChrome();
        LZApplicationNetworkErrorHandler::install();
        setApplicationDelegateWindowSource([this] { return window_; });
        setenv(variable(LZServiceRoots::QadixShopService).c_str(), service_->roots().shop.c_str(), 1);
        setenv(variable(QadixShopSettings::kPressPageName).c_str(), pressPage().c_str(), 1);
    }

    void TearDown() override {
        navigation_.reset();
        first_.reset();
        window_.reset();
        unsetenv(variable(LZServiceRoots::QadixShopService).c_str());
        unsetenv(variable(QadixShopSettings::kPressPageName).c_str());
        LaunchFixture::TearDown();
    }

    static std::string variable(const char* name) { return std::string("LZ_SERVICE_ROOT_") + name; }
    std::string pressPage() const { return service_->roots().origin + "/mobile-press.php"; }

    // The host on the phone of that size, with a key window holding a stack on a first screen.
    // The pages lay themselves out under a translucent bar from system 7; the list leaves the
    // bar's room to it, as under the launch's opaque bar.
    void startPhone(double width = 375, double height = 667, bool translucentBar = true,
                    const std::string& systemVersion = "8.0") {
        useProfile(width, height, systemVersion);
        startHost();
        window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, host_->application()->screenSize()});
        first_ = ns::make<LZViewController>();
        first_->addDefaultBackBarButtonItem();
        navigation_ = ns::make<DrawerNavigationController>(first_);
        navigation_->navigationBar()->setTranslucent(translucentBar);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        host_->runOnce();
    }

    // Pushes the screen over the first one and lets the push end.
    void push(const ns::Ref<ui::ViewController>& screen) {
        navigation_->pushViewController(screen, false);
        host_->runFor(0.5);
    }

    ns::Ref<ui::ViewController> topScreen() const { return navigation_->topViewController(); }

    // Taps a view the window shows once laid out, as a bar's buttons are.
    bool tapLaidOut(const ui::View& view) {
        window_->layoutIfNeeded();
        return host_->tap(view);
    }

    ns::Ref<ui::Window> window_;
    ns::Ref<LZViewController> first_;
    ns::Ref<DrawerNavigationController> navigation_;
};
