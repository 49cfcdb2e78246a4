#pragma once

// One asker's wish to show the image at a URL: its blocks, its owner and its options. The
// manager answers it on the main queue, at most once.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cg/UIImage.h"
#include "platform/ns/Data.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

class LZImageLoadRequest;

using ImageLoadCompletedBlock =
    std::function<void(const ns::Ref<LZImageLoadRequest>& request, const ns::Ref<ui::Image>& image,
                       const ns::Ref<ns::Data>& data, const ns::Ref<ns::Error>& error)>;
using ImageLoadProgressBlock = std::function<void(float progress, std::uint64_t receivedSize,
                                                  std::uint64_t expectedSize, const ns::Ref<ui::Image>& image)>;

inline constexpr const char* LZImageRequestErrorDomainCanceled = "LZImageRequestErrorDomainCanceled";
inline constexpr const char* LZImageRequestErrorDomainBadImageData = "LZImageRequestErrorDomainBadImageData";
inline constexpr std::int64_t LZImageRequestErrorCanceled = 7001;
inline constexpr std::int64_t LZImageRequestErrorBadImageData = 7004;

// Option bit: the download goes to the high-priority queue.
inline constexpr std::int64_t LZImageLoadOptionHighPriority = 1;

// An owner that wants partial images of progressive JPEGs implements this.
class LZImageLoadRequestOwner {
public:
    virtual ~LZImageLoadRequestOwner() = default;
    virtual bool requestShouldHandleProgressImage(const LZImageLoadRequest& request) = 0;
};

class LZImageLoadRequest : public ns::Object {
    NS_OBJECT(LZImageLoadRequest, ns::Object)
public:
    explicit LZImageLoadRequest(std::string url);
    ~LZImageLoadRequest() override;

    // Registers the request with the shared manager.
    void start();
    // Clears the owner and cancels through the manager; the completion block is never called.
    void cancel();

    const std::string& imageUrl() const { return imageUrl_; }
    // "com.tolv.imageRequest-<n>", n counted per process.
    const std::string& identifier() const { return identifier_; }

    ns::Ref<ns::Object> owner() const;
    const void* ownerAddress() const;
    void setOwner(const ns::Ref<ns::Object>& owner);
    bool cancelForOwnerDealloc() const { return cancelForOwnerDealloc_; }
    void setCancelForOwnerDealloc(bool cancel);

    std::int64_t options() const { return options_; }
    void setOptions(std::int64_t options) { options_ = options; }
    const std::vector<std::string>& alternativeUrls() const { return alternativeUrls_; }
    void setAlternativeUrls(std::vector<std::string> urls) { alternativeUrls_ = std::move(urls); }
    void setProgressBlock(ImageLoadProgressBlock block);
    void setCompletedBlock(ImageLoadCompletedBlock block);

    float progress() const { return progress_; }
    void setProgress(float progress) { progress_ = progress; }
    float minNotifiProgressInterval() const { return minNotifiProgressInterval_; }
    void setMinNotifiProgressInterval(float interval) { minNotifiProgressInterval_ = interval; }

    const ns::Ref<ui::Image>& image() const { return image_; }
    void setImage(ns::Ref<ui::Image> image) { image_ = std::move(image); }
    const ns::Ref<ns::Data>& data() const { return data_; }
    void setData(ns::Ref<ns::Data> data) { data_ = std::move(data); }
    const ns::Ref<ns::Error>& error() const { return error_; }
    void setError(ns::Ref<ns::Error> error) { error_ = std::move(error); }

    // Calls the completion block (when still set) and lets go of both blocks.
    void requestDidFinish();
    // Sets the cancel error and lets go of both blocks without calling them.
    void requestDidCancel();
    // Asked on the loader's thread; the owner is let go on the main thread.
    bool shouldHandleProgressImage() const;
    void didReceiveDataSize(std::uint64_t receivedSize, std::uint64_t expectedSize,
                            const ns::Ref<ui::Image>& progressImage);
    void addOwnerDeallocedCallback();

private:
    void removeOwnerDeallocedCallback(const ns::Ref<ns::Object>& owner);

    std::string imageUrl_;
    std::string identifier_;
    // The loader's thread asks the owner about partial images while the main thread may change
    // or clear it.
    mutable std::mutex ownerMutex_;
    ns::Weak<ns::Object> owner_;
    bool cancelForOwnerDealloc_ = false;
    std::int64_t options_ = 0;
    std::vector<std::string> alternativeUrls_;
    mutable std::mutex blocksMutex_;
    ImageLoadProgressBlock progressBlock_;
    ImageLoadCompletedBlock completedBlock_;
    float progress_ = 0;
    float minNotifiProgressInterval_ = 0.05f;
    float lastNotifiedProgress_ = 0;
    ns::Ref<ui::Image> image_;
    ns::Ref<ns::Data> data_;
    ns::Ref<ns::Error> error_;
};
