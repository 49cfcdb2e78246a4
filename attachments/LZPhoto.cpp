/*
 * A photo that starts from an image, a file path, a URL, or a file ID with a key, and loads its
 * image when asked. obtainImageInBackgroundAndNotify picks its source in that order: a path is
 * read on a global queue, a file attachment goes to the attachment store, and anything else goes
 * to the web image loader. Each route ends in imageObtainedWithImage, or in a failure message,
 * which tells the delegate kept in delegate_ on the main queue and then clears it. Destroying the
 * photo cancels its loads with both managers.
 */
#include "attachments/LZPhoto.h"

#include <algorithm>
#include <cctype>

#include "LZImage/LZImage.h"
#include "LZImage/LZWebImageManager.h"
#include "platform/dispatch/Queue.h"

namespace {

bool endsWithGifIgnoringCase(const std::optional<std::string>& text) {
    // Text shorter than three characters cannot end in "gif"; "photo.GIF" matches.
    if (!text || text->size() < 3) return false;
    std::string tail = text->substr(text->size() - 3);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == "gif";
}

}  // namespace

LZPhoto::~LZPhoto() {
    cancelConnectionAndRemoveDelegate();
}

ns::Ref<LZPhoto> LZPhoto::photoWithImage(ns::Ref<ui::Image> image) {
    auto photo = ns::make<LZPhoto>();
    photo->photoImage_ = std::move(image);
    return photo;
}

ns::Ref<LZPhoto> LZPhoto::photoWithFilePath(std::string path) {
    auto photo = ns::make<LZPhoto>();
    photo->photoPath_ = std::move(path);
    return photo;
}

ns::Ref<LZPhoto> LZPhoto::photoWithURL(std::string url) {
    auto photo = ns::make<LZPhoto>();
    photo->photoURL_ = std::move(url);
    return photo;
}

ns::Ref<LZPhoto> LZPhoto::photoWithFileID(std::string fileID, std::string key) {
    auto photo = ns::make<LZPhoto>();
    photo->fileID_ = std::move(fileID);
    photo->fileKey_ = std::move(key);
    return photo;
}

void LZPhoto::releasePhoto() {
    // Only an image that can be loaded again from its path or URL is dropped; one given directly,
    // or from a file ID, stays.
    if (photoImage_ && (photoPath_ || photoURL_)) photoImage_.reset();
}

bool LZPhoto::isGIF() const {
    // Judged by the last three characters of the URL or key alone, so "x.gif" matches and
    // "x.gif?size=2" does not.
    return endsWithGifIgnoringCase(photoURL_) || endsWithGifIgnoringCase(fileKey_);
}

void LZPhoto::obtainImageInBackgroundAndNotify(const ns::Id& delegate) {
    // A photo that already holds its image neither loads nor tells the delegate.
    if (photoImage_) return;
    delegate_.setObject(delegate);
    auto self = ns::retained(this);
    if (photoPath_) {
        // The path is copied into the block, and self keeps the photo alive until the main-queue
        // callback has run.
        dispatch::async(dispatch::globalQueue(dispatch::Priority::Default), [self, path = *photoPath_] {
            ns::Ref<ui::Image> image = LZImage::imageWithContentsOfFile(path);
            dispatch::async(dispatch::mainQueue(), [self, image] { self->imageObtainedWithImage(image); });
        });
    } else if (isFileAttachment()) {
        // The store only serves a cached file or fails, and its answer arrives through the
        // fileManager messages below.
        LZFileManager::sharedManager()->downloadWithFileID(fileID_, fileKey_.value_or(""), self);
    } else {
        // The loader cancels the load when the photo goes, so its blocks must not keep it.
        ns::Weak<LZPhoto> weak(self);
        auto complete = [weak](const ns::Ref<LZImageLoadRequest>&, const ns::Ref<ui::Image>& image,
                               const ns::Ref<ns::Data>&, const ns::Ref<ns::Error>&) {
            if (auto photo = weak.lock()) photo->imageObtainedWithImage(image);
        };
        auto progress = [weak](float fraction, std::uint64_t received, std::uint64_t expected,
                               const ns::Ref<ui::Image>&) {
            if (auto photo = weak.lock()) {
                photo->tellProgress(static_cast<double>(received), static_cast<double>(expected), fraction);
            }
        };
        auto load =
            LZWebImageManager::sharedManager()->loadImage(photoURL_.value_or(""), self, complete, progress, true);
        // Without a URL nothing is loaded and no block would ever answer.
        if (!load) imageObtainedWithImage({});
    }
}

void LZPhoto::imageObtainedWithImage(const ns::Ref<ui::Image>& image) {
    // The delegate is taken before delegate_ is reset at the end, so the queued message still
    // reaches it.
    auto delegate = delegate_.lock();
    auto self = ns::retained(this);
    if (image) {
        photoImage_ = image;
        // The message is posted to the main queue even when this already runs there, so the
        // delegate hears it only after this call returns.
        dispatch::async(dispatch::mainQueue(), [delegate, self] {
            if (delegate) delegate->photoDidFinishLoading(*self);
        });
    } else {
        dispatch::async(dispatch::mainQueue(), [delegate, self] {
            if (delegate) delegate->photoDidFailToLoad(*self, {});
        });
    }
    delegate_.reset();
}

// Runs from the destructor as well; both managers match the photo by its address.
void LZPhoto::cancelConnectionAndRemoveDelegate() {
    delegate_.reset();
    LZWebImageManager::sharedManager()->cancelRequestForDelegate(this);
    LZFileManager::sharedManager()->cancelForDelegate(this);
}

void LZPhoto::fileManagerDidFinishWithFile(LZFileManager&, const std::string& path, const std::string&) {
    // The file is read on the thread that delivers the store's message.
    imageObtainedWithImage(LZImage::imageWithContentsOfFile(path));
}

void LZPhoto::fileManagerDidFailWithKey(LZFileManager&, const std::string&, const ns::Ref<ns::Error>& error) {
    // The current queue is remembered so that delegate_ is reset back on it after the main-queue
    // message.
    auto queue = dispatch::currentQueue();
    dispatch::async(dispatch::mainQueue(), [self = ns::retained(this), error, queue] {
        if (auto delegate = self->delegate_.lock()) delegate->photoDidFailToLoad(*self, error);
        dispatch::async(queue, [self] { self->delegate_.reset(); });
    });
}

void LZPhoto::fileManagerDidUpdateDownloadProgressForKey(LZFileManager&, const std::string&, double receivedBytes,
                                                         double totalBytes, double progress) {
    tellProgress(receivedBytes, totalBytes, progress);
}

void LZPhoto::tellProgress(double receivedBytes, double totalBytes, double progress) {
    // Progress reaches only a delegate that answers YES to respondsToDidReceiveBytes.
    const auto delegate = delegate_.lock();
    if (delegate && delegate->respondsToDidReceiveBytes())
        delegate->photoDidReceiveBytes(*this, receivedBytes, totalBytes, progress);
}
