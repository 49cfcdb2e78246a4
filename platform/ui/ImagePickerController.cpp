/*
 * Simulates an image picker for callers that play the user. Which sources are available lives in
 * one process-wide table, guarded by a mutex and indexed by the source type's enum value.
 * pickImage builds an info dictionary holding the media type and, when an image is given, the
 * original image, then hands it to the delegate. pickImageFromFile loads the file first and
 * reports nothing when the file holds no image. Each callback keeps the picker retained and
 * reaches the delegate only while its weak reference still resolves.
 */
#include "platform/ui/ImagePickerController.h"

#include <array>
#include <mutex>

#include "platform/av/CaptureDevice.h"
#include "platform/ns/String.h"

namespace ui {

namespace {

// Entries follow the enum values, so PhotoLibrary (0) and SavedPhotosAlbum (2) start available and
// Camera (1) does not.
struct Sources {
    std::mutex mutex;
    std::array<bool, 3> available{true, false, true};
};

Sources& sources() {
    // A function-local static is built on first use, and the language makes that first
    // construction thread-safe.
    static Sources s;
    return s;
}

}  // namespace

bool ImagePickerController::isCameraDeviceAvailable(ImagePickerControllerCameraDevice device) {
    // Front always answers false; only Rear consults the camera settings.
    return device == ImagePickerControllerCameraDevice::Rear && av::CaptureDevice::cameraSettings().rearCameraAvailable;
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType type) {
    std::lock_guard lock(sources().mutex);
    return sources().available[static_cast<std::size_t>(type)];
}

void ImagePickerController::setSourceTypeAvailable(ImagePickerControllerSourceType type, bool available) {
    std::lock_guard lock(sources().mutex);
    sources().available[static_cast<std::size_t>(type)] = available;
}

void ImagePickerController::pickImage(const ns::Ref<Image>& image) {
    // Keeps the picker alive through the callback even if the delegate drops its last reference to
    // it there.
    auto keep = ns::retained(this);
    auto info = ns::make<ns::MutableDictionary>();
    info->setObject(ns::str(kUTTypeImage), kImagePickerControllerMediaType);
    // A null image leaves only the media type in the dictionary.
    if (image) info->setObject(image, kImagePickerControllerOriginalImage);
    // With no delegate, or one already destroyed, the pick goes unreported.
    if (auto delegate = pickerDelegate_.lock())
        delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
}

bool ImagePickerController::pickImageFromFile(const std::string& path) {
    auto image = Image::withContentsOfFile(path);
    if (!image) return false;
    pickImage(image);
    return true;
}

void ImagePickerController::cancel() {
    auto keep = ns::retained(this);
    if (auto delegate = pickerDelegate_.lock()) delegate->imagePickerControllerDidCancel(*this);
}

}  // namespace ui
