#pragma once

// What the launch and account-screen tests share beyond a fresh application home: the closed kits
// scripted by each test, the device profile, and waiting for the requests the screens send.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exam/KVNScreenOpener.h"
#include "navigation/LZOpenUrlManager.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/kits/KitCallLog.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Json.h"
#include "platform/ui/DialogWindow.h"
#include "shell/KQAccountManager.h"
#include "tests/app/ApplicationHomeFixture.h"
#include "tests/support/RequestsSettled.h"
#include "tools/sample_service/SampleService.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZProgressHUD.h"

class LaunchFixture : public ApplicationHomeFixture {
protected:
    void SetUp() override {
        ApplicationHomeFixture::SetUp();
        kits::resetKitsForTesting();
    }

    void TearDown() override {
        ui::DialogWindow::closeAll();
        // The makers launch registers stay with the launch that registered them.
        for (const char* name : {KQLoginViewControllerClass, KQSettingViewControllerClass, KVNExamViewControllerClass,
                                 KVNQuestionListViewControllerClass, KVNAnalyzeViewControllerClass,
                                 KVNExamNotifycationListTableViewControllerClass}) {
            registerScreenMaker(name, {});
        }
        setApplicationDelegateWindowSource({});
        ApplicationHomeFixture::TearDown();
        LZOpenUrlManager::resetSharedManagerForTesting();
        kits::resetKitsForTesting();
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

    // A path under the exam service root, or a whole path from "/" ("/customer/mine/edit_name").
    std::vector<sampleservice::LoggedRequest> requestsTo(const std::string& path) const {
        const std::string whole = path.starts_with('/') ? path : "/api/" + path;
        std::vector<sampleservice::LoggedRequest> found;
        for (auto& request : service_->log().entries()) {
            if (request.path == whole) found.push_back(request);
        }
        return found;
    }

    // Waits for the n-th request to the path and for every reply to be handled on the main loop.
    sampleservice::LoggedRequest waitForRequest(const std::string& path, std::size_t count = 1) {
        EXPECT_TRUE(runUntil([&] { return requestsTo(path).size() >= count; })) << path;
        EXPECT_TRUE(requestsSettled(*host_)) << path;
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
};
