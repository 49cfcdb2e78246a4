#include "platform/av/CaptureDevice.h"
#include "ui/DeviceHelpers.h"

bool isLedLightOn() {
    const auto& device = av::CaptureDevice::defaultVideoDevice();
    return device->hasTorch() && device->torchMode() == av::TorchMode::On;
}

void turnLedLightTo(bool on) {
    const auto& device = av::CaptureDevice::defaultVideoDevice();
    if (!device->hasTorch()) return;
    // Someone else configuring the camera keeps the lock; the torch is then left as it is.
    if (!device->lockForConfiguration()) return;
    device->setTorchMode(on ? av::TorchMode::On : av::TorchMode::Off);
    device->unlockForConfiguration();
}
