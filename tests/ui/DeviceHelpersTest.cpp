/*
 * Tests the device helpers through a substitutable device profile: screen classification from size
 * and scale, model-name mapping, system and network checks, the keychain-backed identifiers, and
 * the torch switch. Each test sets the profile it needs, and teardown resets it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/av/CaptureDevice.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Keychain.h"
#include "platform/ns/Paths.h"
#include "ui/DeviceHelpers.h"

namespace {

class DeviceHelpersTest : public testing::Test {
protected:
    void TearDown() override { ns::DeviceProfile::reset(); }
    // Builds a fresh profile, so fields other than the screen fall back to their defaults.
    static void screen(double width, double height, double scale) {
        ns::DeviceProfile profile;
        profile.screenWidth = width;
        profile.screenHeight = height;
        profile.scale = scale;
        ns::DeviceProfile::setCurrent(profile);
    }
};

TEST_F(DeviceHelpersTest, ScreenTypes) {
    struct Case {
        double width, height, scale;
        LZDeviceScreenType type;
    };
    // Swapped width and height give the same type, and scale separates the retina and non-retina
    // types at equal size.
    const Case cases[] = {
        {375, 667, 2, LZDeviceScreenType47Inch},       {667, 375, 2, LZDeviceScreenType47Inch},
        {320, 480, 2, LZDeviceScreenType35InchRetina}, {320, 480, 1, LZDeviceScreenType35Inch},
        {320, 568, 2, LZDeviceScreenType4Inch},        {414, 736, 3, LZDeviceScreenType55Inch},
        {768, 1024, 1, LZDeviceScreenTypePad},         {768, 1024, 2, LZDeviceScreenTypePadRetina},
        {1024, 1366, 2, LZDeviceScreenTypeUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.scale);
        screen(c.width, c.height, c.scale);
        EXPECT_EQ(screenType(), c.type);
        // A repeated call must give the same answer.
        EXPECT_EQ(screenType(), c.type);  // asked again: the same answer
        EXPECT_EQ(ack_isIPhone6(), c.type == LZDeviceScreenType47Inch);
        EXPECT_EQ(ack_is4InchDevice(), c.type == LZDeviceScreenType4Inch);
        EXPECT_EQ(is4InchRetinaDisplay(), c.type == LZDeviceScreenType4Inch);
        EXPECT_EQ(ack_isIPhone6Plus(), c.type == LZDeviceScreenType55Inch);
    }
    screen(320, 480, 2);
    EXPECT_TRUE(is35InchRetinaDisplay());
    EXPECT_FALSE(lzt_isLongScreen());
    EXPECT_TRUE(isRetinaDisplay());
    // A long screen at scale 1 is long but not retina.
    screen(320, 568, 1);
    EXPECT_FALSE(is35InchRetinaDisplay());
    EXPECT_TRUE(lzt_isLongScreen());
    EXPECT_FALSE(isRetinaDisplay());
}

TEST_F(DeviceHelpersTest, PlatformNamesAndSystem) {
    struct Case {
        const char* model;
        const char* name;
    };
    // Models not in the map, and the empty model, fall back to the same generic name.
    const Case cases[] = {{"iPhone6,2", "iphone4"},
                          {"iPhone7,2", "iphone6"},
                          {"iPhone7,1", "iphone6 plus"},
                          {"iPod4,1", "ipodtouch4"},
                          {"iPad2,1", "ipad2"},
                          {"iPad6,7", "iphone"},
                          {"", "iphone"}};
    for (const Case& c : cases) EXPECT_EQ(getReturnPlat(c.model), c.name) << c.model;

    ns::DeviceProfile profile;
    profile.modelIdentifier = "iPhone7,1";
    profile.systemVersion = "6.1.3";
    ns::DeviceProfile::setCurrent(profile);
    EXPECT_EQ(getStandardPlat(), "iphone6 plus");
    // The main version is the leading component of "6.1.3".
    EXPECT_EQ(systemMainVersion(), 6);
    EXPECT_FALSE(shouldApplyiOS7Appearence());
    EXPECT_FALSE(isWIFIConnected());
    EXPECT_FALSE(isNetworkConnected());
    // With the default network status neither check passes; status 1 makes both true.
    profile.networkStatus = 1;
    ns::DeviceProfile::setCurrent(profile);
    EXPECT_TRUE(isWIFIConnected());
    EXPECT_TRUE(isNetworkConnected());
    EXPECT_EQ(macAddress(), "02:00:00:00:00:00");
}

TEST_F(DeviceHelpersTest, UniqueIdentifierSurvivesAReinstall) {
    // The process id keeps concurrent runs from sharing a home directory.
    auto home = std::filesystem::temp_directory_path() / ("lz-device-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ns::setApplicationHomeDirectory(home.string());
    // An identifier already stored in the keychain is returned as is, so it survives removal of
    // the application's files.
    ASSERT_TRUE(ns::Keychain::addPassword("kKeyChainAuthService", "kKeyChainUDID", "STORED-BEFORE"));
    EXPECT_EQ(uniqueIdentifier(), "STORED-BEFORE");
    EXPECT_EQ(openUniqueIdentifier(), "STORED-BEFORE");
    // The global identifier is always 36 characters long.
    EXPECT_EQ(uniqueGlobalDeviceIdentifier().size(), 36u);
    ns::setApplicationHomeDirectory(std::nullopt);
    std::filesystem::remove_all(home);
}

TEST_F(DeviceHelpersTest, LedLightFollowsTheTorchAndIgnoresADeviceWithout) {
    EXPECT_FALSE(isLedLightOn());
    turnLedLightTo(true);
    EXPECT_TRUE(isLedLightOn());
    turnLedLightTo(true);
    EXPECT_TRUE(isLedLightOn());

    ns::DeviceProfile noTorch;
    noTorch.hasTorch = false;
    ns::DeviceProfile::setCurrent(noTorch);
    // A device without a torch reports the light as off.
    EXPECT_FALSE(isLedLightOn());
    // This call is ignored, so after the profile reset the light is still on.
    turnLedLightTo(false);  // no torch: nothing happens
    ns::DeviceProfile::reset();
    EXPECT_TRUE(isLedLightOn());

    turnLedLightTo(false);
    EXPECT_FALSE(isLedLightOn());
}

TEST_F(DeviceHelpersTest, LedLightIsLeftAloneWhileTheCameraIsBeingConfigured) {
    const auto& device = av::CaptureDevice::defaultVideoDevice();
    // While the camera is locked for configuration, the switch request is dropped rather than
    // queued.
    ASSERT_TRUE(device->lockForConfiguration());
    turnLedLightTo(true);
    EXPECT_FALSE(isLedLightOn());
    device->unlockForConfiguration();
    turnLedLightTo(true);
    EXPECT_TRUE(isLedLightOn());
    turnLedLightTo(false);
}

}  // namespace
