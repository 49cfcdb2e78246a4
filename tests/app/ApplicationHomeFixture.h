#pragma once

// A fresh application home, as the launch, account-screen and exam-screen tests start from: its
// bundle holds the resources and the database template, the sample service answers as the exam
// service, the user defaults and the account store start empty, and each test starts the headless
// host on the manual clock when its screens are ready to be made. Tests log the fixture accounts in
// on the service and read the alert shown.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/net/NetworkActivityIndicatorManager.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ns/String.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "shell/KQAccountManager.h"
#include "tests/app/ProgramBundle.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tools/sample_service/SampleService.h"
#include "ui/LZAlertView.h"

class ApplicationHomeFixture : public testing::Test {
protected:
    void SetUp() override {
        fillProgramBundle(resources_.path());
        ns::Bundle::setMainResourcePath(resources_.path());
        ns::UserDefaults::resetStandardUserDefaults();
        KQAccountManager::resetSharedManager();
        // Counts the requests under way from here on, so that a test can wait for their end.
        net::NetworkActivityIndicatorManager::sharedManager();
        service_ = std::make_unique<sampleservice::SampleService>(
            sampleservice::SampleService::Options{.database = home_ / "service.sqlite"});
        setenv(rootVariable().c_str(), service_->roots().exam.c_str(), 1);
    }

    // Fixtures that hold screens let them go first, then call this.
    void TearDown() override {
        host_.reset();
        service_->stop();
        unsetenv(rootVariable().c_str());
        ui::NavigationItem::setTitleSetter({});
        ui::NavigationBar::setDrawHook({});
        ui::Toolbar::setDrawHook({});
        KQAccountManager::resetSharedManager();
        ns::UserDefaults::resetStandardUserDefaults();
        ns::Bundle::setMainResourcePath(std::nullopt);
        ns::DeviceProfile::reset();
    }

    // Logs the fixture account in on the service and makes it the current, logged-in account.
    void logIn(const std::string& phone, const std::string& password) {
        auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
        ns::Id reply;
        bool done = false;
        client->postPath("user/login",
                         ns::Dictionary::of({{"phone_number", ns::str(phone)}, {"password", ns::str(password)}}),
                         [&](const auto&, const ns::Id& answer, const ns::Ref<ns::Error>&) {
                             reply = answer;
                             done = true;
                         });
        ASSERT_TRUE(runUntil([&] { return done; }));
        auto account = ns::cast<ns::Dictionary>(reply);
        ASSERT_TRUE(account && account->objectForKey("access_token")) << (reply ? reply->description() : "no reply");
        KQAccountManager::sharedManager()->saveAccountDict(account, false);
        KQAccountManager::sharedManager()->markAsIfLogin(true);
        token_ = account->objectForKey("access_token")->description();
        service_->log().clear();
    }

    static ns::Ref<LZAlertView> shownAlert() {
        auto shown = ui::DialogWindow::shown();
        if (shown.empty()) return {};
        return ns::Ref<LZAlertView>(dynamic_cast<LZAlertView*>(shown.back()->dialog().get()));
    }

    static std::string rootVariable() { return std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KVNService; }

    // The limit is only reached by a fault: a sanitized run on a busy machine has taken more than
    // ten seconds over a huge reply.
    static bool runUntil(const std::function<bool()>& done) {
        return ns::RunLoop::main()->runUntil(done, std::chrono::seconds(60));
    }

    std::string token_;
    TemporaryHome home_;
    TemporaryFolder resources_;
    std::unique_ptr<sampleservice::SampleService> service_;
    std::unique_ptr<host::Host> host_;
};
