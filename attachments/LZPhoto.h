#pragma once

// One picture for a photo viewer, from an image in memory, a local file, a URL or a file
// attachment (id and key), obtained in the background and announced to a delegate on the main
// thread.

#include <optional>
#include <string>

#include "attachments/LZFileManager.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/WeakProtocol.h"

class LZPhoto;

// Implemented by ns::Object subclasses.
class LZPhotoDelegate {
public:
    virtual ~LZPhotoDelegate() = default;
    virtual void photoDidFinishLoading(LZPhoto& photo) = 0;
    virtual void photoDidFailToLoad(LZPhoto& photo, const ns::Ref<ns::Error>& error) = 0;
    // Download progress; only delegates that answer YES below are told.
    virtual void photoDidReceiveBytes(LZPhoto& /*photo*/, double /*receivedBytes*/, double /*totalBytes*/,
                                      double /*progress*/) {}
    virtual bool respondsToDidReceiveBytes() const { return false; }
};

class LZPhoto : public ns::Object, public LZFileManagerDelegate {
    NS_OBJECT(LZPhoto, ns::Object)
public:
    LZPhoto() = default;
    ~LZPhoto() override;

    static ns::Ref<LZPhoto> photoWithImage(ns::Ref<ui::Image> image);
    static ns::Ref<LZPhoto> photoWithFilePath(std::string path);
    static ns::Ref<LZPhoto> photoWithURL(std::string url);
    static ns::Ref<LZPhoto> photoWithFileID(std::string fileID, std::string key);

    bool isImageAvailable() const { return static_cast<bool>(photoImage_); }
    const ns::Ref<ui::Image>& image() const { return photoImage_; }
    const ns::Ref<ui::Image>& photoImage() const { return photoImage_; }
    void setPhotoImage(ns::Ref<ui::Image> image) { photoImage_ = std::move(image); }
    const std::optional<std::string>& photoPath() const { return photoPath_; }
    const std::optional<std::string>& photoURL() const { return photoURL_; }
    const std::optional<std::string>& fileID() const { return fileID_; }
    const std::optional<std::string>& fileKey() const { return fileKey_; }
    ns::Id delegate() const { return delegate_.object(); }

    // Drops the image when the photo can fetch it again from its file or URL.
    void releasePhoto();
    bool isGIF() const;
    bool isFileAttachment() const { return fileID_.has_value(); }

    // Does nothing when the image is there already. The delegate (not retained; an
    // LZPhotoDelegate) hears once, on the main thread, and is then let go.
    void obtainImageInBackgroundAndNotify(const ns::Id& delegate);
    void imageObtainedWithImage(const ns::Ref<ui::Image>& image);
    // Forgets the delegate and stops what the photo started; dealloc does it too.
    void cancelConnectionAndRemoveDelegate();

    void fileManagerDidFinishWithFile(LZFileManager& manager, const std::string& path, const std::string& key) override;
    void fileManagerDidFailWithKey(LZFileManager& manager, const std::string& key,
                                   const ns::Ref<ns::Error>& error) override;
    void fileManagerDidUpdateDownloadProgressForKey(LZFileManager& manager, const std::string& key,
                                                    double receivedBytes, double totalBytes, double progress) override;
    bool respondsToDidUpdateDownloadProgress() const override { return true; }

private:
    void tellProgress(double receivedBytes, double totalBytes, double progress);

    ns::Ref<ui::Image> photoImage_;
    std::optional<std::string> photoPath_;
    std::optional<std::string> photoURL_;
    std::optional<std::string> fileID_;
    std::optional<std::string> fileKey_;
    ns::WeakProtocol<LZPhotoDelegate> delegate_;
};
