#pragma once

// What the courier tests share beyond a fresh application home: the sample service answering as
// the courier service through the shared client, an account signed in on it, the application's
// chrome, and a screen pushed in a navigation controller of a key window on the headless host.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/KQLoginGate.h"
#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/host/Host.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/app/ApplicationHomeFixture.h"
#include "tests/support/RequestsSettled.h"
#include "shell/KQLoginViewController.h"
#include "ui/ApplicationChrome.h"
#include "ui/ColorSkin.h"
#include "ui/LZAlertView.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZViewController.h"

// Stands in for the application's delegate: the login screen in its own navigation stack over the
// window's root, as the application presents it.
class CourierTestApplicationDelegate final : public ns::Object, public ui::ApplicationDelegate, public KQLoginGate {
public:
    explicit CourierTestApplicationDelegate(ns::Ref<ui::Window> window) : window_(std::move(window)) {}
    void openLoginVC() override {
        ++loginsPresented;
        auto navigation = ns::make<ui::NavigationController>(ns::make<KQLoginViewController>());
        if (auto root = window_->rootViewController()) root->presentViewController(navigation, false);
    }
    int loginsPresented = 0;

private:
    ns::Ref<ui::Window> window_;
};

class CourierFixture : public ApplicationHomeFixture {
protected:
    void SetUp() override {
        ApplicationHomeFixture::SetUp();
        installApplicationChrome();
        setenv(courierRootVariable().c_str(), service_->roots().courier.c_str(), 1);
        // The shared client is made once per process: it follows this test's service.
        LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(service_->roots().courier));
    }

    void TearDown() override {
        ui::DialogWindow::closeAll();
        setApplicationDelegateWindowSource({});
        navigation_.reset();
        window_.reset();
        delegate_.reset();
        unsetenv(courierRootVariable().c_str());
        ApplicationHomeFixture::TearDown();
    }

    static std::string courierRootVariable() {
        return std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KQCourierService;
    }

    void signIn() { logIn("13800000001", "bonjour123"); }

    // The host on the manual clock with a key window whose root is a navigation controller over an
    // opener screen, and a delegate that presents the login screen over it.
    void startHost() {
        ns::DeviceProfile profile;
        profile.screenWidth = 375;
        profile.screenHeight = 667;
        ns::DeviceProfile::setCurrent(profile);
        host_ = std::make_unique<host::Host>();
        window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, host_->application()->screenSize()});
        // The opener, as the courier screens open the forms: the framework's back button for what
        // it pushes; the bar translucent, so that the screens' views start under it.
        auto opener = ns::make<LZViewController>();
        opener->addDefaultBackBarButtonItem();
        navigation_ = ns::make<ui::NavigationController>(opener);
        navigation_->navigationBar()->setBarTintColor(skinColorForKey("KVNMainNavigationbarBackgroundColor"));
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        delegate_ = ns::make<CourierTestApplicationDelegate>(window_);
        host_->application()->setDelegate(delegate_);
        const ns::Weak<ui::Window> window(window_);
        setApplicationDelegateWindowSource([window] { return window.lock(); });
        host_->runOnce();
    }

    void push(const ns::Ref<ui::ViewController>& screen) {
        navigation_->pushViewController(screen, false);
        host_->runOnce();
    }

    std::vector<sampleservice::LoggedRequest> requestsTo(const std::string& path) const {
        std::vector<sampleservice::LoggedRequest> found;
        for (auto& request : service_->log().entries()) {
            if (request.path == "/customer/" + path) found.push_back(request);
        }
        return found;
    }

    // Waits for the n-th request to the path and for its reply to be handled on the main loop.
    sampleservice::LoggedRequest waitForRequest(const std::string& path, std::size_t count = 1) {
        EXPECT_TRUE(runUntil([&] { return requestsTo(path).size() >= count; })) << path;
        EXPECT_TRUE(requestsSettled(*host_));
        auto found = requestsTo(path);
        return found.size() >= count ? found[count - 1] : sampleservice::LoggedRequest{};
    }

    static ns::Ref<ns::Dictionary> paramsOf(const sampleservice::LoggedRequest& request) {
        auto body = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(request.body));
        return body ? ns::cast<ns::Dictionary>(body->objectForKey("params")) : nullptr;
    }

    // The HUDs over the view, oldest first.
    static std::vector<ns::Ref<LZProgressHUD>> huds(const ns::Ref<ui::View>& view) {
        std::vector<ns::Ref<LZProgressHUD>> found;
        for (const auto& subview : view->subviews()) {
            if (auto hud = ns::cast<LZProgressHUD>(subview)) found.push_back(hud);
        }
        return found;
    }
    // The text of the newest HUD over the view; nothing when none is up.
    static std::optional<std::string> shownHUDText(const ns::Ref<ui::View>& view) {
        auto found = huds(view);
        if (found.empty()) return std::nullopt;
        return found.back()->text().value_or("");
    }

    // The alert on top of the screen, if one is up.
    static ns::Ref<LZAlertView> shownAlert() {
        auto shown = ui::DialogWindow::shown();
        if (shown.empty()) return {};
        return ns::Ref<LZAlertView>(dynamic_cast<LZAlertView*>(shown.back()->dialog().get()));
    }

    // Lets the clock run on by the seconds.
    void pass(double seconds) { host_->runFor(seconds); }

    ns::Ref<ui::Window> window_;
    ns::Ref<ui::NavigationController> navigation_;
    ns::Ref<CourierTestApplicationDelegate> delegate_;
};
