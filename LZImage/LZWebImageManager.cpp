/*
 * Files each request under its URL in requests_; the first request for a URL creates an
 * LZImageLoadOperation, records it in operations_ and queues it, while later askers join the list.
 * The operation reports through the delegate methods, which copy the URL's list under mutex_ and
 * answer on the main queue. A completion takes the list and the operation entry together, and
 * cancelling the last request may stop the download. An alternative URL already in the cache
 * answers a request at once with no download.
 */
#include "LZImage/LZWebImageManager.h"

#include <algorithm>

#include "platform/dispatch/Queue.h"

namespace {

// Caps only loadQueue_; suspending and resuming also touch only that queue.
constexpr std::int64_t kMaxNormalDownloads = 5;
// Cancelling the last request stops a download only below this fraction; at 0.8 or more it runs on
// and its completion still fills the cache.
constexpr float kKeepDownloadingProgress = 0.8f;

}  // namespace

NS_REGISTER_CLASS(LZWebImageManager);

LZWebImageManager::LZWebImageManager()
    : loadQueue_(ns::make<ns::OperationQueue>()),
      highPriorityQueue_(ns::make<ns::OperationQueue>()),
      cache_(LZImageCache::sharedCache()) {
    loadQueue_->setMaxConcurrentOperationCount(kMaxNormalDownloads);
}

ns::Ref<LZWebImageManager> LZWebImageManager::sharedManager() {
    // Made on the first call; a function-local static is initialised once even when several
    // threads race to it.
    static const ns::Ref<LZWebImageManager> shared = ns::make<LZWebImageManager>();
    return shared;
}

ns::Ref<LZImageLoadRequest> LZWebImageManager::loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                                         std::vector<std::string> alternativeUrls,
                                                         ImageLoadCompletedBlock complete,
                                                         ImageLoadProgressBlock progress, bool autoCancel,
                                                         std::int64_t options) {
    // No request is made, so nothing is queued and no block is kept.
    if (url.empty()) return {};
    auto request = ns::make<LZImageLoadRequest>(url);
    request->setMinNotifiProgressInterval(0.05f);
    request->setCompletedBlock(std::move(complete));
    request->setProgressBlock(std::move(progress));
    request->setAlternativeUrls(std::move(alternativeUrls));
    request->setOwner(owner);
    request->setCancelForOwnerDealloc(autoCancel);
    request->setOptions(options);
    addRequest(request);
    return request;
}

ns::Ref<LZImageLoadRequest> LZWebImageManager::loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                                         std::vector<std::string> alternativeUrls,
                                                         ImageLoadCompletedBlock complete,
                                                         ImageLoadProgressBlock progress, bool autoCancel) {
    return loadImage(url, owner, std::move(alternativeUrls), std::move(complete), std::move(progress), autoCancel, 0);
}

ns::Ref<LZImageLoadRequest> LZWebImageManager::loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                                         ImageLoadCompletedBlock complete,
                                                         ImageLoadProgressBlock progress, bool autoCancel) {
    return loadImage(url, owner, {}, std::move(complete), std::move(progress), autoCancel);
}

ns::Ref<LZImageLoadRequest> LZWebImageManager::loadImage(const std::string& url, const ns::Ref<ns::Object>& owner,
                                                         ImageLoadCompletedBlock complete,
                                                         ImageLoadProgressBlock progress) {
    // The shorter forms default autoCancel to true; with no owner, as below, there is nothing for
    // it to watch.
    return loadImage(url, owner, std::move(complete), std::move(progress), true);
}

ns::Ref<LZImageLoadRequest> LZWebImageManager::loadImage(const std::string& url, ImageLoadCompletedBlock complete,
                                                         ImageLoadProgressBlock progress) {
    return loadImage(url, {}, std::move(complete), std::move(progress), true);
}

void LZWebImageManager::addRequest(const ns::Ref<LZImageLoadRequest>& request) {
    // Alternatives are tried in order; the first cached one answers synchronously on the caller's
    // thread, and the request never enters requests_.
    for (const std::string& alternative : request->alternativeUrls()) {
        if (ns::Ref<ui::Image> image = cache_->imageForURL(alternative)) {
            request->setImage(image);
            request->setProgress(1.0f);
            request->requestDidFinish();
            return;
        }
    }
    ns::Ref<LZImageLoadOperation> operation;
    bool created = false;
    {
        std::lock_guard lock(mutex_);
        requests_[request->imageUrl()].push_back(request);
        ns::Ref<LZImageLoadOperation>& running = operations_[request->imageUrl()];
        if (!running) {
            running = LZImageLoadOperation::operationWithUrl(request->imageUrl());
            // Starts at 1.0 and falls to the smallest asker's interval: askers at 0.1 and 0.05
            // leave it at 0.05.
            running->setMinNotifiProgressInterval(1.0f);
            running->setDelegate(ns::retained(this));
            created = true;
        }
        operation = running;
        operation->setMinNotifiProgressInterval(
            std::min(operation->minNotifiProgressInterval(), request->minNotifiProgressInterval()));
    }
    // Only the creating request's options pick the queue; a later high-priority asker joins the
    // queued download without moving it.
    if (created) {
        ((request->options() & LZImageLoadOptionHighPriority) ? highPriorityQueue_ : loadQueue_)
            ->addOperation(operation);
    }
}

void LZWebImageManager::cancelRequest(const ns::Ref<LZImageLoadRequest>& request) {
    if (!request) return;
    // Runs even when the request is in no list, such as one already answered, so its blocks are
    // dropped anyway.
    request->requestDidCancel();
    ns::Ref<LZImageLoadOperation> stop;
    {
        std::lock_guard lock(mutex_);
        const auto list = requests_.find(request->imageUrl());
        if (list == requests_.end()) return;
        // Removes every copy of the request, so one started twice leaves fully.
        std::erase(list->second, request);
        if (!list->second.empty()) return;
        requests_.erase(list);
        const auto running = operations_.find(request->imageUrl());
        if (running == operations_.end()) return;
        // At 0.5 the download is cancelled and its entry removed; at 0.9 the entry stays, a new
        // request for the URL joins it, and its completion answers whoever is listed then.
        if (running->second->progress() < kKeepDownloadingProgress) {
            stop = running->second;
            operations_.erase(running);
        }
    }
    if (stop) stop->cancel();
}

void LZWebImageManager::cancelRequestForUrl(const std::string& url) {
    ns::Ref<LZImageLoadOperation> stop;
    {
        std::lock_guard lock(mutex_);
        if (const auto list = requests_.find(url); list != requests_.end()) {
            // Unlike cancel(), this keeps each request's owner and dealloc callback; a later
            // cancel finds no list and only repeats requestDidCancel.
            for (const auto& request : list->second) request->requestDidCancel();
            requests_.erase(list);
        }
        if (const auto running = operations_.find(url); running != operations_.end()) {
            // Stopped whatever its progress, unlike the last-request case of cancelRequest.
            stop = running->second;
            operations_.erase(running);
        }
    }
    if (stop) stop->cancel();
}

void LZWebImageManager::cancelRequestForDelegate(const ns::Object* owner) {
    if (!owner) return;
    std::vector<ns::Ref<LZImageLoadRequest>> owned;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [url, list] : requests_) {
            for (const auto& request : list) {
                // Compared by address, so the owner is never retained here.
                if (request->ownerAddress() == owner) owned.push_back(request);
            }
        }
    }
    // Cancelled outside the lock, since each cancel reaches cancelRequest, which takes mutex_
    // again.
    for (const auto& request : owned) request->cancel();
}

void LZWebImageManager::suspendImageLoad() {
    loadQueue_->setSuspended(true);
}

void LZWebImageManager::resumeImageLoad() {
    loadQueue_->setSuspended(false);
}

bool LZWebImageManager::imageLoadSuspended() const {
    return loadQueue_->isSuspended();
}

ns::Ref<LZImageLoadOperation> LZWebImageManager::operationForURL(const std::string& url) const {
    // Searches the queues rather than operations_, so it also finds a download kept running after
    // its last asker left; high priority is searched first.
    for (const auto& queue : {highPriorityQueue_, loadQueue_}) {
        for (const auto& operation : queue->operations()) {
            auto load = ns::cast<LZImageLoadOperation>(operation);
            if (load && !load->isFinished() && load->imageUrl() == url) return load;
        }
    }
    return {};
}

void LZWebImageManager::imageLoadCompleted(LZImageLoadOperation& operation, const ns::Ref<ui::Image>& image,
                                           const ns::Ref<ns::Data>& data, const ns::Ref<ns::Error>& error,
                                           bool isCache) {
    const std::string& url = operation.imageUrl();
    // Caching comes before the stale check, so a download nobody waits for still fills the cache;
    // an image that came from the cache is only reported as on disk.
    if (image) {
        if (isCache) {
            cache_->notifiImageDidCacheToDisk(url);
        } else {
            cache_->cacheImage(image, data, url, LZImageCacheTypeDisk | LZImageCacheTypeMemory);
        }
    }
    std::vector<ns::Ref<LZImageLoadRequest>> answered;
    {
        std::lock_guard lock(mutex_);
        const auto running = operations_.find(url);
        // A download that was cancelled and replaced answers nobody: its askers were told already.
        if (running == operations_.end() || running->second.get() != &operation) return;
        operations_.erase(running);
        if (const auto list = requests_.find(url); list != requests_.end()) {
            answered = std::move(list->second);
            requests_.erase(list);
        }
    }
    // Every asker gets the same image, data and error; one cancelled after the list was taken has
    // lost its blocks, so its finish calls nothing.
    dispatch::async(dispatch::mainQueue(), [answered = std::move(answered), image, data, error] {
        for (const auto& request : answered) {
            request->setImage(image);
            request->setData(data);
            request->setError(error);
            request->requestDidFinish();
        }
    });
}

bool LZWebImageManager::imageLoadOperationShouldHandleProgressImage(LZImageLoadOperation& operation) {
    std::vector<ns::Ref<LZImageLoadRequest>> list;
    {
        std::lock_guard lock(mutex_);
        // Copied so that each request's owner is asked outside mutex_; any_of stops at the first
        // owner that wants partial images.
        if (const auto found = requests_.find(operation.imageUrl()); found != requests_.end()) list = found->second;
    }
    return std::any_of(list.begin(), list.end(),
                       [](const auto& request) { return request->shouldHandleProgressImage(); });
}

void LZWebImageManager::imageLoadOperationDidReceivedSize(LZImageLoadOperation& operation, std::uint64_t receivedSize,
                                                          std::uint64_t expectedSize, const ns::Ref<ui::Image>& image) {
    std::vector<ns::Ref<LZImageLoadRequest>> list;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = requests_.find(operation.imageUrl()); found != requests_.end()) list = found->second;
    }
    // Each request then thins these reports by its own interval on the main queue.
    dispatch::async(dispatch::mainQueue(), [list = std::move(list), receivedSize, expectedSize, image] {
        for (const auto& request : list) request->didReceiveDataSize(receivedSize, expectedSize, image);
    });
}
