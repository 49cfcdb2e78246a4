/*
 * Models one camera object with two layers of state: process-wide camera settings behind their own
 * mutex, and the shared device's configuration behind the device's mutex. Capability queries copy
 * the settings on every call. Every setter goes through configure, which applies the change only
 * while the configuration flag is set and the value is supported. New settings reset the device's
 * configuration to its defaults but leave the lock flag as it is.
 */
#include "platform/av/CaptureDevice.h"

#include "platform/av/CaptureSession.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/NotificationCenter.h"

namespace av {

namespace {

// Function-local statics, made on first use, so the settings exist before any device reads them.
std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

CameraSettings& storedSettings() {
    static CameraSettings settings;
    return settings;
}

}  // namespace

const ns::Ref<CaptureDevice>& CaptureDevice::defaultVideoDevice() {
    static const ns::Ref<CaptureDevice> device = ns::make<CaptureDevice>();
    return device;
}

// A copy, so each query reads a snapshot and no caller keeps the lock while using it.
CameraSettings CaptureDevice::cameraSettings() {
    std::lock_guard lock(settingsMutex());
    return storedSettings();
}

// The settings lock is released before the device's mutex is taken, so the two are never held at
// once.
void CaptureDevice::setCameraSettings(CameraSettings settings) {
    {
        std::lock_guard lock(settingsMutex());
        storedSettings() = std::move(settings);
    }
    auto& device = *defaultVideoDevice();
    std::lock_guard lock(device.mutex_);
    device.configuration_ = Configuration();
}

bool CaptureDevice::hasTorch() const {
    return ns::DeviceProfile::current().hasTorch;
}

TorchMode CaptureDevice::torchMode() const {
    if (!hasTorch()) return TorchMode::Off;
    std::lock_guard lock(mutex_);
    return configuration_.torch;
}

// A flag, not a held lock: a second call before unlockForConfiguration answers false, and any
// caller's unlock clears it.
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

// `allowed` is worked out by the caller before this runs, so the settings mutex is never taken
// under mutex_. For example, setFocusMode(Locked) with focusModes {Auto} passes false and leaves
// the focus as it was.
template <class Change>
bool CaptureDevice::configure(bool allowed, Change change) {
    std::lock_guard lock(mutex_);
    if (!locked_ || !allowed) return false;
    change(configuration_);
    return true;
}

bool CaptureDevice::setTorchMode(TorchMode mode) {
    return configure(hasTorch(), [&](Configuration& c) { c.torch = mode; });
}

// The 1280x720 preset follows the settings, the high preset is always supported, and any other
// preset is not.
bool CaptureDevice::supportsAVCaptureSessionPreset(const std::string& preset) const {
    if (preset == CaptureSessionPreset1280x720) return cameraSettings().supports1280x720;
    return preset == CaptureSessionPresetHigh;
}

bool CaptureDevice::isFocusModeSupported(CaptureMode mode) const {
    return cameraSettings().focusModes.contains(mode);
}
bool CaptureDevice::isExposureModeSupported(CaptureMode mode) const {
    return cameraSettings().exposureModes.contains(mode);
}
bool CaptureDevice::isWhiteBalanceModeSupported(CaptureMode mode) const {
    return cameraSettings().whiteBalanceModes.contains(mode);
}
bool CaptureDevice::isFocusPointOfInterestSupported() const {
    return cameraSettings().focusPointOfInterestSupported;
}
bool CaptureDevice::isExposurePointOfInterestSupported() const {
    return cameraSettings().exposurePointOfInterestSupported;
}
bool CaptureDevice::isAdjustingFocus() const {
    return cameraSettings().adjustingFocus;
}
bool CaptureDevice::isAdjustingExposure() const {
    return cameraSettings().adjustingExposure;
}
bool CaptureDevice::isAdjustingWhiteBalance() const {
    return cameraSettings().adjustingWhiteBalance;
}

CaptureMode CaptureDevice::focusMode() const {
    std::lock_guard lock(mutex_);
    return configuration_.focus;
}
bool CaptureDevice::setFocusMode(CaptureMode mode) {
    return configure(isFocusModeSupported(mode), [&](Configuration& c) { c.focus = mode; });
}
cg::Point CaptureDevice::focusPointOfInterest() const {
    std::lock_guard lock(mutex_);
    return configuration_.focusPoint;
}
bool CaptureDevice::setFocusPointOfInterest(cg::Point point) {
    return configure(isFocusPointOfInterestSupported(), [&](Configuration& c) { c.focusPoint = point; });
}
CaptureMode CaptureDevice::exposureMode() const {
    std::lock_guard lock(mutex_);
    return configuration_.exposure;
}
bool CaptureDevice::setExposureMode(CaptureMode mode) {
    return configure(isExposureModeSupported(mode), [&](Configuration& c) { c.exposure = mode; });
}
cg::Point CaptureDevice::exposurePointOfInterest() const {
    std::lock_guard lock(mutex_);
    return configuration_.exposurePoint;
}
bool CaptureDevice::setExposurePointOfInterest(cg::Point point) {
    return configure(isExposurePointOfInterestSupported(), [&](Configuration& c) { c.exposurePoint = point; });
}
CaptureMode CaptureDevice::whiteBalanceMode() const {
    std::lock_guard lock(mutex_);
    return configuration_.whiteBalance;
}
bool CaptureDevice::setWhiteBalanceMode(CaptureMode mode) {
    return configure(isWhiteBalanceModeSupported(mode), [&](Configuration& c) { c.whiteBalance = mode; });
}
bool CaptureDevice::isSubjectAreaChangeMonitoringEnabled() const {
    std::lock_guard lock(mutex_);
    return configuration_.subjectAreaMonitoring;
}
bool CaptureDevice::setSubjectAreaChangeMonitoringEnabled(bool enabled) {
    // Monitoring needs only the configuration lock, no capability.
    return configure(true, [&](Configuration& c) { c.subjectAreaMonitoring = enabled; });
}

bool CaptureDevice::subjectAreaDidChange() {
    // The flag is read under mutex_, but the notification is posted without it.
    if (!isSubjectAreaChangeMonitoringEnabled()) return false;
    ns::NotificationCenter::defaultCenter()->postNotificationName(CaptureDeviceSubjectAreaDidChangeNotification,
                                                                  ns::retained(this));
    return true;
}

}  // namespace av
