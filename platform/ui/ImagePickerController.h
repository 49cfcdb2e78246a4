#pragma once

#include <string>
#include <vector>

#include "platform/cg/UIImage.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class ImagePickerController;

enum class ImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerControllerCameraDevice { Rear = 0, Front = 1 };

// Keys of the picked-media dictionary.
inline constexpr const char* kImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* kImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
// The public image type.
inline constexpr const char* kUTTypeImage = "public.image";

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                    const ns::Ref<ns::Dictionary>& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

// The platform's picker of stills from the camera or the photo library. No camera or library
// stands behind it: which sources exist is a setting, and the picture the user picks is handed
// in (an image or an image file) by whoever plays the user.
class ImagePickerController final : public NavigationController {
    NS_OBJECT_NAMED(ImagePickerController, "UIImagePickerController", NavigationController)
public:
    ImagePickerController() = default;

    // The library and the saved album are there unless a setting says otherwise; a camera only
    // when one is set available.
    static bool isSourceTypeAvailable(ImagePickerControllerSourceType type);
    static void setSourceTypeAvailable(ImagePickerControllerSourceType type, bool available);
    // The rear camera is there when the camera settings say so; this device has no front camera.
    static bool isCameraDeviceAvailable(ImagePickerControllerCameraDevice device);

    ImagePickerControllerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerControllerSourceType type) { sourceType_ = type; }
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool value) { allowsEditing_ = value; }

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        pickerDelegate_.set(delegate.get(), static_cast<ImagePickerControllerDelegate*>(delegate.get()));
    }
    ns::Id delegate() const { return pickerDelegate_.object(); }

    // The user picks this still: the delegate gets its media type and the original image.
    void pickImage(const ns::Ref<Image>& image);
    // The same with the picture in an image file; answers NO (and tells nobody) when the file
    // holds no image.
    bool pickImageFromFile(const std::string& path);
    // The user cancels.
    void cancel();

private:
    ImagePickerControllerSourceType sourceType_ = ImagePickerControllerSourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_{kUTTypeImage};
    bool allowsEditing_ = false;
    ns::WeakProtocol<ImagePickerControllerDelegate> pickerDelegate_;
};

}  // namespace ui
