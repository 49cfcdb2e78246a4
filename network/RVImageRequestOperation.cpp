/*
 * Registers the image operation classes with the operation layer and builds the response object of
 * an image load. The load's cache key comes from the settings passed to configWithSettings, else
 * from the request URL. responseImage makes the image or data once, under the mutex, stores it in
 * the shared image cache and returns the same object on every later call.
 */
#include "network/RVImageRequestOperation.h"

#include "network/RVNetworkBaseClient.h"
#include "network/RVNetworkImageCache.h"
#include "platform/ns/String.h"

const ns::ClassInfo& RVImageRequestOperation::registeredClass() {
    // The function-local static registers each class once, even when the first calls come from
    // several threads.
    static const bool registered = net::HTTPOperationClass::add<RVImageRequestOperation>();
    (void)registered;
    return staticClass();
}

const ns::ClassInfo& LZImageRequestOperation::registeredClass() {
    static const bool registered = net::HTTPOperationClass::add<LZImageRequestOperation>();
    (void)registered;
    return staticClass();
}

bool RVImageRequestOperation::canProcessRequest(const ns::URLRequest& request) {
    // A request without the tag header compares unequal and is not taken.
    return request.valueForHTTPHeaderField(kRVNetworkingRequestTagHeader) == std::optional<std::string>("image");
}

void RVImageRequestOperation::configWithSettings(const ns::Ref<ns::Dictionary>& settings) {
    // Missing settings, or a value that is not a string, clear the stored path.
    auto path = settings ? ns::cast<ns::String>(settings->objectForKey(RVImageResponseOriginalPathKey)) : nullptr;
    std::lock_guard lock(mutex_);
    originalPath_ = path ? std::optional<std::string>(path->str()) : std::nullopt;
}

std::optional<std::string> RVImageRequestOperation::originalPath() const {
    std::lock_guard lock(mutex_);
    return originalPath_;
}

ns::Id RVImageRequestOperation::responseImage() {
    std::lock_guard lock(mutex_);
    // Before the operation has finished, or after an error, the stored object is returned
    // unchanged and nothing is marked computed, so a later call can still build it.
    if (computed_ || !isFinished() || error()) return responseObject_;
    computed_ = true;
    // The key is the original path when set, else the URL's absolute string, else an empty string.
    const std::string key =
        originalPath_ ? *originalPath_ : (request()->URL() ? request()->URL()->absoluteString() : std::string());
    const auto data = responseData();
    const auto cache = RVNetworkImageCache::sharedCache();
    if (encodeAsImage_) {
        // If the data does not decode as an image, the response object stays nil and nothing is
        // stored.
        if (auto image = ui::Image::withData(*data)) {
            responseObject_ = image;
            cache->storeImage(image, data, key, callbackAfterImageFileSaved_);
        }
    } else {
        responseObject_ = data;
        // Each store is told whether to wait for the file; the mutex is held through both stores.
        cache->storeImageData(data, key, callbackAfterImageFileSaved_);
    }
    return responseObject_;
}
