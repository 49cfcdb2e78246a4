/*
 * Checks how LZNetworkClient::ua() picks its platform text from the stored "machinePlatForm"
 * default. SetUp resets the standard defaults and pins the device model to "iPhone7,2". It saves
 * the previous profile so TearDown can restore it and reset the defaults again. Each case stores,
 * blanks or removes the default. It then expects ua() to return the stored value or "iphone6", to
 * write that result back, and LZUniversalNetworkClient::ua() to stay empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "network/LZNetworkClient.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

class LZNetworkClientUA : public ::testing::Test {
protected:
    void SetUp() override {
        ns::UserDefaults::resetStandardUserDefaults();
        ns::DeviceProfile profile = ns::DeviceProfile::current();
        // The profile is copied before its model changes, so TearDown puts back the real device
        // profile.
        previous_ = profile;
        profile.modelIdentifier = "iPhone7,2";
        ns::DeviceProfile::setCurrent(profile);
    }
    void TearDown() override {
        ns::DeviceProfile::setCurrent(previous_);
        ns::UserDefaults::resetStandardUserDefaults();
    }

    TemporaryHome home_;
    ns::DeviceProfile previous_;
};

TEST_F(LZNetworkClientUA, StoredPlatformWinsUnlessBlankWhichTheDeviceNameReplaces) {
    struct Case {
        std::optional<std::string> stored;
        std::string expected;
    };
    // Blank means empty or whitespace only: the missing, "" and " \n\t" cases all fall back to the
    // device name, while "ipad2" is returned unchanged.
    const Case cases[] = {
        {std::nullopt, "iphone6"},
        {"", "iphone6"},
        {" \n\t", "iphone6"},
        {"ipad2", "ipad2"},
    };
    auto defaults = ns::UserDefaults::standardUserDefaults();
    for (const Case& c : cases) {
        // Failures are labelled with the stored value, or "(none)" when the key was removed.
        SCOPED_TRACE(c.stored.value_or("(none)"));
        if (c.stored) {
            defaults->setObject(ns::str(*c.stored), "machinePlatForm");
        } else {
            defaults->removeObjectForKey("machinePlatForm");
        }
        EXPECT_EQ(LZNetworkClient::ua(), c.expected);
        // ua() writes its result back, so a blank or missing default reads "iphone6" afterwards.
        EXPECT_EQ(defaults->stringForKey("machinePlatForm"), c.expected);
        EXPECT_EQ(LZUniversalNetworkClient::ua(), "");
    }
}

}  // namespace
