#include "platform/av/CaptureDevice.h"

#include "platform/ns/DeviceProfile.h"

namespace av {

const ns::Ref<CaptureDevice>& CaptureDevice::defaultVideoDevice() {
    static const ns::Ref<CaptureDevice> device = ns::make<CaptureDevice>();
    return device;
}

bool CaptureDevice::hasTorch() const {
    return ns::DeviceProfile::current().hasTorch;
}

TorchMode CaptureDevice::torchMode() const {
    if (!hasTorch()) return TorchMode::Off;
    std::lock_guard lock(mutex_);
    return torchMode_;
}

bool CaptureDevice::lockForConfiguration() {
    std::lock_guard lock(mutex_);
    if (locked_) return false;
    locked_ = true;
    return true;
}

void CaptureDevice::unlockForConfiguration() {
    std::lock_guard lock(mutex_);
    locked_ = false;
}

bool CaptureDevice::setTorchMode(TorchMode mode) {
    if (!hasTorch()) return false;
    std::lock_guard lock(mutex_);
    if (!locked_) return false;
    torchMode_ = mode;
    return true;
}

}  // namespace av
