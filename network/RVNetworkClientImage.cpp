/*
 * Serves image loads, from the shared RVNetworkImageCache when it can and from a GET of kind
 * "image" when it cannot. The path helper and the wrapper helper share the same order: check
 * memory or disk, read the cached object, and fall through to a request when that read yields
 * nothing. imageOperationForWrapper must run before enqueueHTTPRequestOperation, since it puts the
 * request on the wrapper and sets the flags on the operation.
 */
#include "network/RVImageRequestOperation.h"
#include "network/RVNetworkClient.h"
#include "network/RVNetworkImageCache.h"
#include "platform/ns/String.h"

namespace {

// Memory is checked first; the disk check opens the cache folder and looks for the URL's file on
// every call.
bool isCached(const std::string& path) {
    const auto cache = RVNetworkImageCache::sharedCache();
    return cache->hasMemoryCachedURL(path) || cache->hasDiskCachedURL(path);
}

}  // namespace

ns::Id RVNetworkClient::cachedImageResponseObjectOfPath(const std::string& path, bool encodeAsImage) {
    const auto cache = RVNetworkImageCache::sharedCache();
    // Chooses a decoded image or the raw bytes, so the same cached path answers either kind of
    // load.
    if (encodeAsImage) return cache->imageFromURL(path);
    return cache->imageDataFromURL(path);
}

ns::Ref<net::HTTPRequestOperation> RVNetworkClient::imageOperationForWrapper(
    const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper, const std::string& path, bool callbackAfterImageFileSaved,
    bool encodeAsImage) {
    // Replaces whatever request the wrapper held, so a wrapper reused for another path is
    // retargeted here.
    wrapper->resetRequest(requestWithMethod("GET", path, nullptr, "image", false));
    // Keeps the requested path with the wrapper, which is how the reply can be stored in the cache
    // under that path.
    wrapper->setSettings(ns::Dictionary::of({{RVImageResponseOriginalPathKey, ns::str(path)}}));
    auto operation = HTTPRequestOperationWithRequest(wrapper->request(), wrapper);
    // Set before the operation is queued, so that even the quickest reply is handled with them.
    if (auto image = ns::cast<RVImageRequestOperation>(operation)) {
        image->setEncodeAsImage(encodeAsImage);
        image->setCallbackAfterImageFileSaved(callbackAfterImageFileSaved);
    }
    return operation;
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::_loadImageWithPath(const std::optional<std::string>& path,
                                                                           bool callbackAfterImageFileSaved,
                                                                           bool encodeAsImage,
                                                                           RVWrapperSuccessBlock success,
                                                                           RVWrapperFailureBlock failure) {
    // An absent path returns nil without calling any block.
    if (!path) return {};
    if (isCached(*path)) {
        if (!success) return {};
        // A cached file that can no longer be read is loaded again rather than left unanswered.
        if (ns::Id object = cachedImageResponseObjectOfPath(*path, encodeAsImage)) {
            success(nullptr, object);
            return {};
        }
    }
    // Created with no request: imageOperationForWrapper sets it on the next line.
    auto wrapper = wrapperWithRequest(nullptr, std::move(success), std::move(failure));
    enqueueHTTPRequestOperation(imageOperationForWrapper(wrapper, *path, callbackAfterImageFileSaved, encodeAsImage));
    return wrapper;
}

void RVNetworkClient::_loadImageWithWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper,
                                            const std::optional<std::string>& path, bool callbackAfterImageFileSaved,
                                            bool encodeAsImage) {
    // A nil wrapper or absent path returns silently, with no block called.
    if (!wrapper || !path) return;
    if (isCached(*path)) {
        if (ns::Id object = cachedImageResponseObjectOfPath(*path, encodeAsImage)) {
            // Answered through the wrapper's success queue rather than directly, unlike the path
            // helper.
            wrapper->callbackSuccessBlockInSuccessQueueWithResponseObject(object);
            return;
        }
    }
    enqueueHTTPRequestOperation(imageOperationForWrapper(wrapper, *path, callbackAfterImageFileSaved, encodeAsImage));
}
