#pragma once

// The one image loader of the process: one download per URL however many ask, at most 5 normal
// downloads at a time and unlimited high-priority ones, results fed into the image cache and
// answered to every asker on the main queue.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LZImage/LZImageCache.h"
#include "LZImage/LZImageLoadOperation.h"
#include "LZImage/LZImageLoadRequest.h"
#include "platform/net/OperationQueue.h"

class LZWebImageManager : public ns::Object, public LZImageLoadOperationDelegate {
    NS_OBJECT(LZWebImageManager, ns::Object)
public:
    LZWebImageManager();

    static ns::Ref<LZWebImageManager> sharedManager();

    // Nil for an empty URL, and then no block is ever called.
    ns::Ref<LZImageLoadRequest> loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                          std::vector<std::string> alternativeUrls, ImageLoadCompletedBlock complete,
                                          ImageLoadProgressBlock progress, bool autoCancel, std::int64_t options);
    ns::Ref<LZImageLoadRequest> loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                          std::vector<std::string> alternativeUrls, ImageLoadCompletedBlock complete,
                                          ImageLoadProgressBlock progress, bool autoCancel);
    ns::Ref<LZImageLoadRequest> loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                          ImageLoadCompletedBlock complete, ImageLoadProgressBlock progress,
                                          bool autoCancel);
    ns::Ref<LZImageLoadRequest> loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                          ImageLoadCompletedBlock complete, ImageLoadProgressBlock progress);
    ns::Ref<LZImageLoadRequest> loadImage(const std::string& url, ImageLoadCompletedBlock complete,
                                          ImageLoadProgressBlock progress);

    void addRequest(const ns::Ref<LZImageLoadRequest>& request);
    // The request hears nothing more; the download stops when nobody else waits for it and it is
    // below 80 %.
    void cancelRequest(const ns::Ref<LZImageLoadRequest>& request);
    void cancelRequestForUrl(const std::string& url);
    void cancelRequestForDelegate(const ns::Object* owner);

    void suspendImageLoad();
    void resumeImageLoad();
    bool imageLoadSuspended() const;

    const ns::Ref<LZImageCache>& cache() const { return cache_; }
    ns::Ref<LZImageLoadOperation> operationForURL(const std::string& url) const;

    void imageLoadCompleted(LZImageLoadOperation& operation, const ns::Ref<ui::Image>& image,
                            const ns::Ref<ns::Data>& data, const ns::Ref<ns::Error>& error, bool isCache) override;
    bool imageLoadOperationShouldHandleProgressImage(LZImageLoadOperation& operation) override;
    void imageLoadOperationDidReceivedSize(LZImageLoadOperation& operation, std::uint64_t receivedSize,
                                           std::uint64_t expectedSize, const ns::Ref<ui::Image>& image) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<ns::Ref<LZImageLoadRequest>>> requests_;
    // The download serving each URL's list; an entry leaves together with its list, so a request
    // that arrives after a completion has taken the list starts a new download instead of
    // joining one that will never answer it.
    std::map<std::string, ns::Ref<LZImageLoadOperation>> operations_;
    ns::Ref<ns::OperationQueue> loadQueue_;
    ns::Ref<ns::OperationQueue> highPriorityQueue_;
    ns::Ref<LZImageCache> cache_;
};
