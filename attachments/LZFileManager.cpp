/*
 * The attachment store, built around one network queue that reports back to this object.
 * downloadWithURL answers at once for a cached key; otherwise it joins or starts one GET per
 * absolute URL, and records each asker as a Waiter in requests_ and the request in requestForURL_.
 * The queue's messages then report progress, redirects, finishing and failing. Finishing and
 * failing hand each waiting delegate its answer through takeDelegates. Every access to the cache
 * folder opens it again from home_ through ns::HomeFolder, and files enter it by a move made
 * through the folder's descriptor.
 */
#include "attachments/LZFileManager.h"

#include <algorithm>
#include <cctype>

#include "platform/ns/FileErrors.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Paths.h"
#include "platform/ns/Uuid.h"

namespace {

// The store's folder in the application home, walked down to at each use (ns::HomeFolder): a link
// in place of it, or of "Library", is moved aside, never followed.
constexpr const char* kAttachmentsFolder = "Library/Attachments";
// Passed to every request as its timeout and as its number of retries after a timeout.
constexpr double kDownloadTimeoutSeconds = 15;
constexpr int kRetriesAfterTimeout = 2;

// A key names one file directly inside the cache folder, never anything beside or above it.
bool isPlainFileName(const std::string& key) {
    // "a.png" passes, while "", "..", "dir/a.png" and a key with an embedded NUL are refused, so a
    // key cannot reach outside the folder.
    return !key.empty() && key != "." && key != ".." && key.find('/') == std::string::npos &&
           key.find('\0') == std::string::npos;
}

// Null when the object does not implement the delegate interface; callers then skip the message.
LZFileManagerDelegate* asDelegate(const ns::Id& object) {
    return dynamic_cast<LZFileManagerDelegate*>(object.get());
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// diskCachePath_ is built from home_, which works only because home_ is declared before it;
// reordering those fields would read home_ before it is set.
LZFileManager::LZFileManager()
    : networkQueue_(ns::make<net::NetworkQueue>()),
      home_(ns::HomeDirectory()),
      diskCachePath_(home_ + "/" + kAttachmentsFolder) {
    // The folder is made here, so the first download finds it present.
    networkQueue_->setDelegate(ns::retained(this));
    openFolder(ns::HomeFolder::Missing::Make);
    setupOAuthToken();
}

// Returned by value and opened on each call, never kept.
ns::HomeFolder LZFileManager::openFolder(ns::HomeFolder::Missing missing) const {
    return ns::HomeFolder::open(home_, kAttachmentsFolder, missing);
}

bool LZFileManager::holdsFileForKey(const std::string& key) const {
    const auto folder = openFolder(ns::HomeFolder::Missing::Fail);
    // Answers NO when the folder is absent instead of making it, so a lookup creates nothing.
    return folder.isOpen() && ns::holdsEntryIn(folder.fd(), key);
}

const ns::Ref<LZFileManager>& LZFileManager::sharedManager() {
    static const ns::Ref<LZFileManager> manager = ns::make<LZFileManager>();
    return manager;
}

void LZFileManager::clearCache() {
    // Through the folder's descriptor: what lies in the real folder alone is removed.
    const auto folder = openFolder(ns::HomeFolder::Missing::Make);
    if (folder.isOpen()) ns::removeEntriesIn(folder.fd());
}

std::optional<std::string> LZFileManager::cachePathForKey(const std::string& key) const {
    // With home "/h", key "a.png" gives "/h/Library/Attachments/a.png".
    if (!isPlainFileName(key)) return std::nullopt;
    return diskCachePath_ + "/" + key;
}

bool LZFileManager::moveFileAtPath(const std::string& path, const std::string& key) {
    return moveIntoFolder(path, key, nullptr);
}

bool LZFileManager::moveIntoFolder(const std::string& path, const std::string& key, ns::Ref<ns::Error>* error) {
    const auto destination = cachePathForKey(key);
    if (!destination) return false;
    const auto folder = openFolder(ns::HomeFolder::Missing::Make);
    // The open failure goes out with errno through error, and ns::fail's answer is returned.
    if (!folder.isOpen()) return ns::fail(error, ns::fileError(false, "open the folder", folder.path(), errno));
    // The move targets the folder's descriptor with the bare key as the name; the full path goes
    // along as well.
    return ns::FileManager::defaultManager()->moveItemAtPath(path, folder.fd(), key, *destination, error);
}

void LZFileManager::downloadWithURL(const std::string& url, const std::string& key, const ns::Id& delegate) {
    auto* receiver = asDelegate(delegate);
    auto cachePath = cachePathForKey(key);
    // A refused key fails with a nil error before any cache lookup or network use.
    if (!cachePath) {
        if (receiver) receiver->fileManagerDidFailWithKey(*this, key, {});
        return;
    }
    // A cached file answers at once; no request is made and the delegate is not kept.
    if (holdsFileForKey(key)) {
        if (receiver) receiver->fileManagerDidFinishWithFile(*this, *cachePath, key);
        return;
    }
    auto address = ns::URL::withString(url);
    if (!address) {
        if (receiver) receiver->fileManagerDidFailWithKey(*this, key, {});
        return;
    }
    // Requests are shared by the URL's absolute string. A later asker for the same address joins
    // the existing request even under another key, and the file then lands at the first asker's
    // key.
    auto& request = requestForURL_[address->absoluteString()];
    if (!request) {
        request = ns::make<LZFileRequest>(address, key);
        request->setRequestMethod("GET");
        request->setShouldNotBuildOAuthHeaders(true);
        request->setTimeOutSeconds(kDownloadTimeoutSeconds);
        request->setNumberOfTimesToRetryOnTimeout(kRetriesAfterTimeout);
        // The body waits outside the cache folder until the reply has been accepted, so that a
        // file at a key's path is always a whole, accepted download.
        request->setDownloadDestinationPath(ns::TemporaryDirectory() + "Attachment-" + ns::newUUIDString());
        request->setAllowCompressedResponse(false);
        networkQueue_->addOperation(request);
        networkQueue_->go();
    }
    // Every asker is listed, the one that started the request included; both lists hold the
    // request until takeDelegates or cancelForDelegate drops it.
    requests_.push_back({request, delegate});
}

void LZFileManager::downloadWithFileID(const std::optional<std::string>& fileID, const std::string& key,
                                       const ns::Id& delegate) {
    if (!fileID) return;
    auto* receiver = asDelegate(delegate);
    if (!receiver) return;
    auto cachePath = cachePathForKey(key);
    if (cachePath && holdsFileForKey(key)) {
        receiver->fileManagerDidFinishWithFile(*this, *cachePath, key);
    } else {
        receiver->fileManagerDidFailWithKey(*this, key, {});
    }
}

bool LZFileManager::isListed(const LZFileRequest* request) const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [request](const Waiter& waiter) { return waiter.request.get() == request; });
}

void LZFileManager::cancelForDelegate(const ns::Object* delegate) {
    // Searches again from the start after each removal, since erasing invalidates the iterator;
    // each pass takes one of this delegate's waiters.
    for (;;) {
        auto found = std::find_if(requests_.begin(), requests_.end(),
                                  [delegate](const Waiter& waiter) { return waiter.delegate.get() == delegate; });
        if (found == requests_.end()) return;
        Waiter waiter = std::move(*found);
        requests_.erase(found);
        // A request still listed for another waiter keeps running. Only once its last waiter is
        // gone is it cancelled and its URL forgotten, so a later ask starts a new request.
        if (isListed(waiter.request.get())) continue;
        waiter.request->cancel();
        std::erase_if(requestForURL_, [&waiter](const auto& item) { return item.second == waiter.request; });
    }
}

std::vector<ns::Id> LZFileManager::takeDelegates(const LZFileRequest* request) {
    std::vector<ns::Id> delegates;
    // Walked from the back, so the most recent asker comes first.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->request.get() == request) delegates.push_back(it->delegate);
    }
    // Both lists drop the request before any delegate is told, so a delegate that asks again from
    // inside its message starts a new download.
    std::erase_if(requests_, [request](const Waiter& waiter) { return waiter.request.get() == request; });
    std::erase_if(requestForURL_, [request](const auto& item) { return item.second.get() == request; });
    return delegates;
}

void LZFileManager::requestWillRedirectToURL(const ns::Ref<net::FormDataRequest>& request,
                                             const ns::Ref<ns::URL>& url) {
    auto fileRequest = ns::cast<LZFileRequest>(request);
    if (!fileRequest) return;
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        auto* receiver = asDelegate(it->delegate);
        // One waiter of this request that wants progress is enough to route progress to this
        // store.
        if (it->request == fileRequest && receiver && receiver->respondsToDidUpdateDownloadProgress()) {
            fileRequest->setDownloadProgressDelegate(ns::retained(this));
            break;
        }
    }
    // Set again before the redirect, so the new address also gets no OAuth headers.
    fileRequest->setShouldNotBuildOAuthHeaders(true);
    fileRequest->redirectToURL(url);
}

void LZFileManager::requestDidReceiveBytes(net::FormDataRequest& request, std::int64_t) {
    auto* fileRequest = dynamic_cast<LZFileRequest*>(&request);
    if (!fileRequest) return;
    // No download resumes an earlier partial one, so the counts are those of this download.
    const double received = static_cast<double>(request.totalBytesRead());
    const double total = static_cast<double>(request.contentLength());
    // A total of zero or less gives progress 0 rather than a division by zero; 512 of 2048 bytes
    // gives 0.25.
    const double progress = total > 0 ? received / total : 0;
    std::vector<ns::Id> delegates;
    // The delegates are copied first, so a handler that cancels or asks again does not disturb
    // this walk.
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->request.get() == fileRequest) delegates.push_back(it->delegate);
    }
    const std::string key = fileRequest->key();
    for (const auto& delegate : delegates) {
        auto* receiver = asDelegate(delegate);
        if (receiver && receiver->respondsToDidUpdateDownloadProgress()) {
            receiver->fileManagerDidUpdateDownloadProgressForKey(*this, key, received, total, progress);
        }
    }
}

void LZFileManager::requestDidFinish(const ns::Ref<net::FormDataRequest>& request) {
    auto fileRequest = ns::cast<LZFileRequest>(request);
    if (!fileRequest) return;
    auto files = ns::FileManager::defaultManager();
    const std::string download = fileRequest->downloadDestinationPath().value_or("");
    const std::string contentType = lowercased(fileRequest->responseHeader("Content-Type").value_or(""));
    const auto cachePath = cachePathForKey(fileRequest->key());
    // A content type containing "json" in any case, any status of 400 or above, or a refused key
    // discards the body; a 404 reply or "Application/JSON; charset=utf-8" fails with a nil error.
    if (contentType.find("json") != std::string::npos || fileRequest->responseStatusCode() >= 400 || !cachePath) {
        files->removeItemAtPath(download);
        fail(*fileRequest, {});
        return;
    }
    ns::Ref<ns::Error> error;
    if (const auto folder = openFolder(ns::HomeFolder::Missing::Make); folder.isOpen()) {
        // Anything already at the key is removed first, since the move replaces nothing.
        ns::removeEntryBelow(folder.fd(), fileRequest->key());
    }
    // A failed move deletes the temporary body, and the move's error goes to every waiter.
    if (!moveIntoFolder(download, fileRequest->key(), &error)) {
        files->removeItemAtPath(download);
        fail(*fileRequest, error);
        return;
    }
    const std::string key = fileRequest->key();
    // The waiters are taken and told only after the file is in place, each with the same cache
    // path.
    for (const auto& delegate : takeDelegates(fileRequest.get())) {
        if (auto* receiver = asDelegate(delegate)) receiver->fileManagerDidFinishWithFile(*this, *cachePath, key);
    }
}

void LZFileManager::requestDidFail(const ns::Ref<net::FormDataRequest>& request) {
    // Carries the request's own error, unlike a refused reply, which fails with nil.
    if (auto fileRequest = ns::cast<LZFileRequest>(request)) fail(*fileRequest, fileRequest->error());
}

void LZFileManager::fail(LZFileRequest& request, const ns::Ref<ns::Error>& error) {
    const std::string key = request.key();
    for (const auto& delegate : takeDelegates(&request)) {
        if (auto* receiver = asDelegate(delegate)) receiver->fileManagerDidFailWithKey(*this, key, error);
    }
}
