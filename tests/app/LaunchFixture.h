#pragma once

// What the launch and account-screen tests share: a fresh application home whose bundle holds
// the resources and the database template, the sample service as the exam service, the closed
// kits scripted by each test, and the headless host on the manual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exam/KVNScreenOpener.h"
#include "navigation/LZOpenUrlManager.h"
#include "network/LZServiceRoots.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/kits/KitCallLog.h"
#include "platform/net/NetworkActivityIndicatorManager.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Json.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "shell/KQAccountManager.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tools/sample_service/SampleService.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZProgressHUD.h"

class LaunchFixture : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(LZ_SOURCE_DIR) + "/resources")) {
            std::filesystem::copy_file(entry.path(),
                                       std::filesystem::path(resources_.path()) / entry.path().filename());
        }
        std::filesystem::copy_file(std::string(LZ_BUILT_RESOURCES_DIR) + "/morvadel.dat", resources_ / "morvadel.dat");
        ns::Bundle::setMainResourcePath(resources_.path());
        ns::UserDefaults::resetStandardUserDefaults();
        KQAccountManager::resetSharedManager();
        kits::resetKitsForTesting();
        // Counts the requests under way from here on, so that a test can wait for their end.
        net::NetworkActivityIndicatorManager::sharedManager();
        service_ = std::make_unique<sampleservice::SampleService>(
            sampleservice::SampleService::Options{.database = home_ / "service.sqlite"});
        setenv(rootVariable().c_str(), service_->roots().exam.c_str(), 1);
    }

    void TearDown() override {
        ui::DialogWindow::closeAll();
        registerScreenMaker(KQLoginViewControllerClass, {});
        setApplicationDelegateWindowSource({});
        host_.reset();
        service_->stop();
        unsetenv(rootVariable().c_str());
        ui::NavigationItem::setTitleSetter({});
        ui::NavigationBar::setDrawHook({});
        ui::Toolbar::setDrawHook({});
        LZOpenUrlManager::resetSharedManagerForTesting();
        KQAccountManager::resetSharedManager();
        kits::resetKitsForTesting();
        ns::UserDefaults::resetStandardUserDefaults();
        ns::Bundle::setMainResourcePath(std::nullopt);
        ns::DeviceProfile::reset();
    }

    static std::string rootVariable() { return std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KVNService; }

    static bool runUntil(const std::function<bool()>& done) {
        return ns::RunLoop::main()->runUntil(done, std::chrono::seconds(10));
    }

    void useProfile(double width, double height, const std::string& systemVersion = "8.0") {
        ns::DeviceProfile profile;
        profile.screenWidth = width;
        profile.screenHeight = height;
        profile.systemVersion = systemVersion;
        ns::DeviceProfile::setCurrent(profile);
    }

    void startHost() {
        host_ = std::make_unique<host::Host>();
        const auto profile = ns::DeviceProfile::current();
        host_->application()->setScreenSize({profile.screenWidth, profile.screenHeight});
    }

    std::vector<sampleservice::LoggedRequest> requestsTo(const std::string& path) const {
        std::vector<sampleservice::LoggedRequest> found;
        for (auto& request : service_->log().entries()) {
            if (request.path == "/api/" + path) found.push_back(request);
        }
        return found;
    }

    // Waits for the n-th request to the path and for every reply to be handled on the main loop.
    sampleservice::LoggedRequest waitForRequest(const std::string& path, std::size_t count = 1) {
        EXPECT_TRUE(runUntil([&] {
            return requestsTo(path).size() >= count &&
                   net::NetworkActivityIndicatorManager::sharedManager()->activityCount() == 0;
        })) << path;
        host_->runOnce();
        ns::RunLoop::main()->runUntil([] { return false; }, std::chrono::milliseconds(300));
        host_->runOnce();
        auto found = requestsTo(path);
        return found.size() >= count ? found[count - 1] : sampleservice::LoggedRequest{};
    }

    static std::optional<std::string> header(const sampleservice::LoggedRequest& request, const std::string& name) {
        for (const auto& [key, value] : request.headers) {
            if (key == name) return value;
        }
        return std::nullopt;
    }

    static ns::Ref<ns::Dictionary> bodyOf(const sampleservice::LoggedRequest& request) {
        return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(request.body));
    }

    // The text of the newest HUD shown over the view; nothing when none is up.
    static std::optional<std::string> shownHUDText(const ns::Ref<ui::View>& view) {
        std::optional<std::string> text;
        for (const auto& subview : view->subviews()) {
            if (auto hud = ns::cast<LZProgressHUD>(subview)) text = hud->text().value_or("");
        }
        return text;
    }

    TemporaryHome home_;
    TemporaryFolder resources_;
    std::unique_ptr<sampleservice::SampleService> service_;
    std::unique_ptr<host::Host> host_;
};
