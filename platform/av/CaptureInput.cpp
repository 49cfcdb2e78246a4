#include "platform/av/CaptureInput.h"

namespace av {

ns::Ref<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(const ns::Ref<CaptureDevice>& device,
                                                                      ns::Ref<ns::Error>* error) {
    const CameraSettings settings = CaptureDevice::cameraSettings();
    if (device && settings.rearCameraAvailable && !settings.refusesInput) return ns::make<CaptureDeviceInput>(device);
    // The platform's answer when the camera may not be used.
    if (error) *error = ns::Error::withDescription("AVFoundationErrorDomain", -11852, "Cannot use Back Camera");
    return {};
}

}  // namespace av
