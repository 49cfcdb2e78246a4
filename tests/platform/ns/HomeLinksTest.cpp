// A folder of the application home replaced by a link into a folder anyone may write, as another
// user could leave it: what the platform keeps goes into a fresh folder of the owner's in the real
// home, the link's target is neither written nor changed, and the link is moved aside and logged.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "platform/ns/SecretFile.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "tests/platform/ns/HomeLinks.h"

namespace {

using homelinks::LinkedHome;
using homelinks::Planted;

class HomeLinks : public ::testing::Test {
protected:
    void SetUp() override { resetStores(); }
    void TearDown() override {
        resetStores();
        ns::setApplicationHomeDirectory(std::nullopt);
    }
    static void resetStores() {
        ns::UserDefaults::resetStandardUserDefaults();
        ns::DeviceProfile::reset();
    }
};

TEST_F(HomeLinks, WhatThePlatformKeepsStaysInTheRealHome) {
    const std::string preferences = "Library/Preferences/" + ns::Bundle::mainBundle()->bundleIdentifier() + ".plist";
    const std::function<void()> layOut = [] { ns::HomeDirectory(); };
    const std::function<void()> keepSecret = [] {
        EXPECT_TRUE(ns::SecretFile::addPassword("service", "account", "token"));
    };
    const std::function<void()> keepPreference = [] {
        EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->setObject(ns::str("value"), "key"));
    };
    const std::function<void()> keepVendorIdentifier = [] { ns::DeviceProfile::vendorIdentifier(); };
    struct Case {
        const char* link;
        std::string kept;  // what the step keeps, relative to the home
        const std::function<void()>& keep;
        Planted planted;
    };
    const Case cases[] = {
        {"Library", "Library/Caches", layOut, Planted::BeforeLaunch},
        {"Library/Caches", "Library/Caches", layOut, Planted::BeforeLaunch},
        {"Documents", "Documents", layOut, Planted::BeforeLaunch},
        {"tmp", "tmp", layOut, Planted::BeforeLaunch},
        {"Library", "Library/Secrets/secrets.json", keepSecret, Planted::BeforeLaunch},
        {"Library", "Library/Secrets/secrets.json", keepSecret, Planted::WhileRunning},
        {"Library", preferences, keepPreference, Planted::BeforeLaunch},
        {"Library", preferences, keepPreference, Planted::WhileRunning},
        {"Library/Preferences", preferences, keepPreference, Planted::WhileRunning},
        {"Library", "Library/Device/identifierForVendor", keepVendorIdentifier, Planted::BeforeLaunch},
        {"Library", "Library/Device/identifierForVendor", keepVendorIdentifier, Planted::WhileRunning},
        {"Library/Device", "Library/Device/identifierForVendor", keepVendorIdentifier, Planted::WhileRunning},
    };
    for (const Case& c : cases) {
        resetStores();
        LinkedHome linked(c.link, c.planted);
        SCOPED_TRACE(linked.description() + " -> " + c.kept);
        ns::log::Capture log;
        linked.launch([] { ns::HomeDirectory(); });
        c.keep();

        linked.expectInRealHome(c.kept);
        linked.expectLeftAlone(log);
    }
}

}  // namespace
