#pragma once

// The screens of a signed-in user: the fixture account logged in on the sample service, which
// also answers as the courier service; a key window with a plain root; the application delegate
// in place, so that a logout presents the login screen from that root as the application does.

#include <string>

#include "app/QadixAppDelegate.h"
#include "foundation/DictionaryTypeCast.h"
#include "network/LZNetworkClient.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"
#include "shell/KQLoginViewController.h"
#include "tests/app/LaunchFixture.h"
#include "ui/ApplicationChrome.h"
#include "ui/ColorSkin.h"
#include "ui/DrawerNavigationController.h"

class SignedInScreenFixture : public LaunchFixture {
protected:
    static constexpr const char* kPhone = "13800000001";
    static constexpr const char* kPassword = "bonjour123";

    void SetUp() override {
        LaunchFixture::SetUp();
        installApplicationChrome();
        pointCourierClientAt(service_->roots().courier);
        logIn(kPhone, kPassword);
        useProfile(375, 667);
        startHost();
        window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, host_->application()->screenSize()});
        root_ = ns::make<ui::ViewController>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        delegate_ = ns::make<QadixAppDelegate>();
        delegate_->setWindow(window_);
        host_->application()->setDelegate(delegate_);
        host_->runOnce();
    }

    void TearDown() override {
        navigation_.reset();
        root_.reset();
        window_.reset();
        delegate_.reset();
        unsetenv(courierVariable().c_str());
        LaunchFixture::TearDown();
    }

    static std::string courierVariable() { return std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KQCourierService; }

    // The shared courier client is made once per process: each test points it at its own server.
    static void pointCourierClientAt(const std::string& root) {
        setenv(courierVariable().c_str(), root.c_str(), 1);
        LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(root));
    }

    // The screen as the root of a presented stack, as the exam home presents the settings.
    void presentInNavigation(const ns::Ref<ui::ViewController>& screen) {
        navigation_ = ns::make<DrawerNavigationController>(screen);
        navigation_->navigationBar()->setTranslucent(false);
        navigation_->navigationBar()->setBarTintColor(skinColorForKey("KVNMainNavigationbarBackgroundColor"));
        root_->presentViewController(navigation_, false);
        host_->runOnce();
    }

    // Pushes from the top of the stack and lets the push animation end.
    void pushAndSettle(const ns::Ref<ui::ViewController>& screen) {
        navigation_->pushViewController(screen, false);
        host_->runFor(0.5);
    }

    // Taps a view the window shows once laid out, as a bar's buttons are.
    bool tapLaidOut(const ui::View& view) {
        window_->layoutIfNeeded();
        return host_->tap(view);
    }

    ns::Ref<ui::ViewController> topScreen() const { return navigation_->topViewController(); }

    // The login screen presented over the root, when one is.
    ns::Ref<KQLoginViewController> presentedLogin() const {
        auto stack = ns::cast<ui::NavigationController>(root_->presentedViewController());
        return stack ? ns::cast<KQLoginViewController>(stack->topViewController()) : nullptr;
    }

    // What the saved entry of the fixture account holds under the key.
    static std::optional<std::string> savedMember(const char* key) {
        return lz_stringForKey(KQAccountManager::sharedManager()->savedAccountDict(kPhone), key);
    }

    ns::Ref<ui::Window> window_;
    ns::Ref<ui::ViewController> root_;
    ns::Ref<QadixAppDelegate> delegate_;
    ns::Ref<DrawerNavigationController> navigation_;
};
