#pragma once

// The back camera. Whether it has a torch comes from the device profile in force; what else the
// camera is (whether it is there at all, whether an input may be made on it, which focus, exposure
// and white-balance modes it has, whether it is adjusting, and the source of its pictures) comes
// from the camera settings, which tests and the programs set. Modes and points of interest may
// only be changed while the device is locked for configuration.

#include <mutex>
#include <set>

#include "platform/av/CaptureFrameSource.h"
#include "platform/geometry/Geometry.h"
#include "platform/ns/Object.h"

namespace av {

enum class TorchMode { Off = 0, On = 1, Auto = 2 };
// The platform's numbering, shared by focus, exposure and white balance: 0 locked, 1 one-shot
// automatic, 2 continuous automatic.
enum class CaptureMode { Locked = 0, Auto = 1, ContinuousAuto = 2 };

inline constexpr const char* CaptureDeviceSubjectAreaDidChangeNotification =
    "AVCaptureDeviceSubjectAreaDidChangeNotification";

struct CameraSettings {
    // The rear camera; without it there is no default video device worth an input.
    bool rearCameraAvailable = false;
    // The platform refuses a device input (as when the user denied the camera).
    bool refusesInput = false;
    bool supports1280x720 = true;
    std::set<CaptureMode> focusModes{CaptureMode::Locked, CaptureMode::Auto, CaptureMode::ContinuousAuto};
    std::set<CaptureMode> exposureModes{CaptureMode::Locked, CaptureMode::Auto, CaptureMode::ContinuousAuto};
    std::set<CaptureMode> whiteBalanceModes{CaptureMode::Locked, CaptureMode::Auto, CaptureMode::ContinuousAuto};
    bool focusPointOfInterestSupported = true;
    bool exposurePointOfInterestSupported = true;
    bool adjustingFocus = false;
    bool adjustingExposure = false;
    bool adjustingWhiteBalance = false;
    // What the camera sees; nothing (a black picture, no frames) when empty.
    ns::Ref<CaptureFrameSource> frameSource;
};

class CaptureDevice : public ns::Object {
    NS_OBJECT_NAMED(CaptureDevice, "AVCaptureDevice", ns::Object)
public:
    // The back camera, the same object for the life of the process.
    static const ns::Ref<CaptureDevice>& defaultVideoDevice();

    static CameraSettings cameraSettings();
    // Also puts the device's modes and points back to their defaults.
    static void setCameraSettings(CameraSettings settings);

    bool hasTorch() const;
    // Off whenever the device has no torch.
    TorchMode torchMode() const;
    // NO while another caller holds the lock.
    bool lockForConfiguration();
    void unlockForConfiguration();
    // Changes the mode only for a device with a torch that the caller has locked; answers whether
    // it did.
    bool setTorchMode(TorchMode mode);

    bool supportsAVCaptureSessionPreset(const std::string& preset) const;

    bool isFocusModeSupported(CaptureMode mode) const;
    bool isExposureModeSupported(CaptureMode mode) const;
    bool isWhiteBalanceModeSupported(CaptureMode mode) const;
    bool isFocusPointOfInterestSupported() const;
    bool isExposurePointOfInterestSupported() const;
    bool isAdjustingFocus() const;
    bool isAdjustingExposure() const;
    bool isAdjustingWhiteBalance() const;

    // The setters change nothing unless the device is locked and the mode or point is supported;
    // they answer whether they did.
    CaptureMode focusMode() const;
    bool setFocusMode(CaptureMode mode);
    cg::Point focusPointOfInterest() const;
    bool setFocusPointOfInterest(cg::Point point);
    CaptureMode exposureMode() const;
    bool setExposureMode(CaptureMode mode);
    cg::Point exposurePointOfInterest() const;
    bool setExposurePointOfInterest(cg::Point point);
    CaptureMode whiteBalanceMode() const;
    bool setWhiteBalanceMode(CaptureMode mode);
    bool isSubjectAreaChangeMonitoringEnabled() const;
    bool setSubjectAreaChangeMonitoringEnabled(bool enabled);

    // The scene changed in front of the camera: posts the subject-area notification (with the
    // device as sender) when monitoring is on; answers whether it did.
    bool subjectAreaDidChange();

private:
    struct Configuration {
        TorchMode torch = TorchMode::Off;
        CaptureMode focus = CaptureMode::ContinuousAuto;
        CaptureMode exposure = CaptureMode::ContinuousAuto;
        CaptureMode whiteBalance = CaptureMode::ContinuousAuto;
        cg::Point focusPoint{0.5, 0.5};
        cg::Point exposurePoint{0.5, 0.5};
        bool subjectAreaMonitoring = false;
    };
    // Runs the change under the device's mutex when the device is locked and `allowed`.
    template <class Change>
    bool configure(bool allowed, Change change);

    mutable std::mutex mutex_;
    bool locked_ = false;
    Configuration configuration_;
};

}  // namespace av
