#pragma once

// The camera's torch. Whether the device has one comes from the device profile in force; its mode
// is kept here and may only be changed while the device is locked for configuration.

#include <mutex>

#include "platform/ns/Object.h"

namespace av {

enum class TorchMode { Off = 0, On = 1, Auto = 2 };

class CaptureDevice : public ns::Object {
    NS_OBJECT_NAMED(CaptureDevice, "AVCaptureDevice", ns::Object)
public:
    // The back camera, the same object for the life of the process.
    static const ns::Ref<CaptureDevice>& defaultVideoDevice();

    bool hasTorch() const;
    // Off whenever the device has no torch.
    TorchMode torchMode() const;
    // NO while another caller holds the lock.
    bool lockForConfiguration();
    void unlockForConfiguration();
    // Changes the mode only for a device with a torch that the caller has locked; answers whether
    // it did.
    bool setTorchMode(TorchMode mode);

private:
    mutable std::mutex mutex_;
    bool locked_ = false;
    TorchMode torchMode_ = TorchMode::Off;
};

}  // namespace av
