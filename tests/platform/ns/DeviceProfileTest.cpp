/*
 * Tests the simulated device profile: its defaults, the parsing of the system version and of a
 * screen text, and the vendor identifier, which is created on first request and kept in a file
 * under the application home directory. The fixture points that directory at a temporary folder
 * and resets the profile before and after each test. Every test then starts from the defaults, and
 * no file written leaks into the next.
 */
#include "platform/ns/DeviceProfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using ns::DeviceProfile;

class DeviceProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ns::setApplicationHomeDirectory(home_.path());
        DeviceProfile::reset();
    }
    void TearDown() override {
        DeviceProfile::reset();
        ns::setApplicationHomeDirectory(std::nullopt);
    }
    TemporaryFolder home_;
};

TEST_F(DeviceProfileTest, DefaultIsTheFourPointSevenInchPhoneOnVersionEight) {
    auto profile = DeviceProfile::current();
    EXPECT_EQ(profile.screenWidth, 375);
    EXPECT_EQ(profile.screenHeight, 667);
    EXPECT_EQ(profile.scale, 2);
    EXPECT_EQ(profile.systemVersion, "8.0");
    EXPECT_EQ(profile.systemVersionNumber(), 8.0);
    EXPECT_EQ(profile.modelIdentifier, "iPhone7,2");
    EXPECT_EQ(profile.en0Address, "02:00:00:00:00:00");
}

TEST_F(DeviceProfileTest, SystemVersionNumberIsTheLeadingNumber) {
    // The number is the leading decimal: "7.1.2" gives 7.1, trailing text is ignored, and text
    // without a leading number gives 0.
    const std::vector<std::pair<std::string, double>> cases = {{"8.0", 8.0},      {"7.1.2", 7.1}, {"10", 10.0},
                                                               {"6.1 beta", 6.1}, {"", 0.0},      {"x", 0.0}};
    for (const auto& [text, number] : cases) {
        DeviceProfile profile;
        profile.systemVersion = text;
        EXPECT_DOUBLE_EQ(profile.systemVersionNumber(), number) << text;
    }
}

TEST_F(DeviceProfileTest, TheScreenTextSetsPointsAndScaleOrNothing) {
    struct Case {
        std::string text;
        bool taken;
        double width, height, scale;
    };
    // The form is width x height @ scale, and a refused text leaves the default 375x667@2
    // untouched. Zero, 5000 points and scale 5 are refused, 4096 and scale 4 are taken, and
    // leading zeros are allowed.
    const std::vector<Case> cases = {
        {"320x568@2", true, 320, 568, 2},
        {"414x736@3", true, 414, 736, 3},
        {"375.5x667@1.5", true, 375.5, 667, 1.5},
        {"320x568", false, 375, 667, 2},
        {"320x568@2 ", false, 375, 667, 2},
        {"320*568@2", false, 375, 667, 2},
        {"0x568@2", false, 375, 667, 2},
        {"320x5000@2", false, 375, 667, 2},
        {"320x568@5", false, 375, 667, 2},
        {"320x568@nan", false, 375, 667, 2},
        {"", false, 375, 667, 2},
        // Plain decimals only: no hexadecimal number, exponent, sign, blank or bare point.
        {"0x10x10@2", false, 375, 667, 2},
        {"320x568@0x2", false, 375, 667, 2},
        {"1e3x568@2", false, 375, 667, 2},
        {"+320x568@2", false, 375, 667, 2},
        {" 320x568@2", false, 375, 667, 2},
        {"320x 568@2", false, 375, 667, 2},
        {"320.x568@2", false, 375, 667, 2},
        {"320x568@2.", false, 375, 667, 2},
        {"320x568x2@2", false, 375, 667, 2},
        {"320@2x568", false, 375, 667, 2},
        {"0320x0568@02", true, 320, 568, 2},
        {"4096x4096@4", true, 4096, 4096, 4},
    };
    for (const auto& c : cases) {
        DeviceProfile profile;
        // A version set beforehand shows that only the screen fields change.
        profile.systemVersion = "7.1";
        EXPECT_EQ(profile.setScreenFromText(c.text), c.taken) << c.text;
        EXPECT_EQ(profile.screenWidth, c.width) << c.text;
        EXPECT_EQ(profile.screenHeight, c.height) << c.text;
        EXPECT_EQ(profile.scale, c.scale) << c.text;
        EXPECT_EQ(profile.systemVersion, "7.1") << "the rest of the profile stays";
    }
}

TEST_F(DeviceProfileTest, VendorIdentifierSurvivesARestartUnlessConfigured) {
    // The rest of the profile is read without the identifier's file: a launch does not wait for it.
    EXPECT_TRUE(DeviceProfile::current().identifierForVendor.empty());
    EXPECT_FALSE(std::filesystem::exists(home_.path() + "/Library/Device/identifierForVendor"));

    // The first request generates a 36-character version-4 UUID and stores it under
    // Library/Device/identifierForVendor in the home directory.
    std::string first = DeviceProfile::vendorIdentifier();
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[14], '4') << "a version-4 UUID";

    // After a reset the same value is read back from that file.
    DeviceProfile::reset();  // as a new process would start
    EXPECT_EQ(DeviceProfile::vendorIdentifier(), first);
    EXPECT_EQ(home_.read("Library/Device/identifierForVendor"), first);

    DeviceProfile configured;
    configured.identifierForVendor = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    configured.hasTorch = false;
    // A profile set explicitly supplies the identifier, which then wins over the stored one, along
    // with its other fields.
    DeviceProfile::setCurrent(configured);
    EXPECT_EQ(DeviceProfile::vendorIdentifier(), configured.identifierForVendor);
    EXPECT_FALSE(DeviceProfile::current().hasTorch);
}

}  // namespace
