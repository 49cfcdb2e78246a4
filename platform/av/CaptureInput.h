#pragma once

// The input that takes a device's pictures into a session.

#include "platform/av/CaptureDevice.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

namespace av {

class CaptureDeviceInput final : public ns::Object {
    NS_OBJECT_NAMED(CaptureDeviceInput, "AVCaptureDeviceInput", ns::Object)
public:
    explicit CaptureDeviceInput(ns::Ref<CaptureDevice> device) : device_(std::move(device)) {}

    // Nil, with the error, when the camera settings refuse an input or there is no rear camera.
    static ns::Ref<CaptureDeviceInput> deviceInputWithDevice(const ns::Ref<CaptureDevice>& device,
                                                             ns::Ref<ns::Error>* error = nullptr);

    const ns::Ref<CaptureDevice>& device() const { return device_; }

private:
    ns::Ref<CaptureDevice> device_;
};

}  // namespace av
