/*
 * Tests torch control on the shared default video device: setTorchMode succeeds only while
 * lockForConfiguration is held, and a profile without a torch reads as Off while the stored mode
 * is kept. Every test uses the same device and a global profile, so SetUp and TearDown reset the
 * profile and switch the torch off again.
 */
#include "platform/av/CaptureDevice.h"

#include <gtest/gtest.h>

#include "platform/ns/DeviceProfile.h"

namespace {

class CaptureDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ns::DeviceProfile::reset(); }
    void TearDown() override {
        // Unlocking first frees a lock that a failed test left held; otherwise the relock below
        // fails.
        device->unlockForConfiguration();
        if (device->lockForConfiguration()) {
            device->setTorchMode(av::TorchMode::Off);
            device->unlockForConfiguration();
        }
        ns::DeviceProfile::reset();
    }
    static void withTorch(bool torch) {
        ns::DeviceProfile profile;
        profile.hasTorch = torch;
        ns::DeviceProfile::setCurrent(profile);
    }

    const ns::Ref<av::CaptureDevice>& device = av::CaptureDevice::defaultVideoDevice();
};

TEST_F(CaptureDeviceTest, TheTorchModeChangesOnlyUnderTheConfigurationLock) {
    EXPECT_EQ(device->torchMode(), av::TorchMode::Off);
    EXPECT_FALSE(device->setTorchMode(av::TorchMode::On));
    EXPECT_EQ(device->torchMode(), av::TorchMode::Off);

    ASSERT_TRUE(device->lockForConfiguration());
    EXPECT_FALSE(device->lockForConfiguration());  // held already
    EXPECT_TRUE(device->setTorchMode(av::TorchMode::On));
    device->unlockForConfiguration();
    EXPECT_EQ(device->torchMode(), av::TorchMode::On);
    EXPECT_FALSE(device->setTorchMode(av::TorchMode::Off));
    EXPECT_EQ(device->torchMode(), av::TorchMode::On);
}

TEST_F(CaptureDeviceTest, ADeviceWithoutTorchIsAlwaysOff) {
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setTorchMode(av::TorchMode::On));
    withTorch(false);
    EXPECT_FALSE(device->hasTorch());
    EXPECT_EQ(device->torchMode(), av::TorchMode::Off);
    EXPECT_FALSE(device->setTorchMode(av::TorchMode::Auto));
    withTorch(true);
    // The On set earlier was kept while the profile had no torch, and it reads again once the
    // profile has one.
    EXPECT_EQ(device->torchMode(), av::TorchMode::On);
}

}  // namespace
