#pragma once

// The attachment store: downloads files by URL into the folder "Attachments" of the user's
// Library, one file per key, with one download per URL shared by all its askers. The folder is
// reached from the home down at each use, and its files moved in, looked for and removed through
// its descriptor (ns::HomeFolder): a link in place of it, or of "Library", is moved aside and never
// followed, even one put there while the store runs. The paths it gives (diskCachePath,
// cachePathForKey, the finished file's) name the files for whoever reads them by their path, as a
// path does. A reply with a
// JSON content type or an HTTP error status counts as a failed download. Used from the main
// thread, where every delegate message arrives.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "attachments/LZFileRequest.h"
#include "platform/net/NetworkQueue.h"
#include "platform/ns/HomeFolder.h"

class LZFileManager;

// Implemented by ns::Object subclasses; every message is optional.
class LZFileManagerDelegate {
public:
    virtual ~LZFileManagerDelegate() = default;
    virtual void fileManagerDidFinishWithFile(LZFileManager& /*manager*/, const std::string& /*path*/,
                                              const std::string& /*key*/) {}
    // The error is nil when the reply arrived but was refused, and when nothing was downloaded.
    virtual void fileManagerDidFailWithKey(LZFileManager& /*manager*/, const std::string& /*key*/,
                                           const ns::Ref<ns::Error>& /*error*/) {}
    virtual void fileManagerDidUpdateDownloadProgressForKey(LZFileManager& /*manager*/, const std::string& /*key*/,
                                                            double /*receivedBytes*/, double /*totalBytes*/,
                                                            double /*progress*/) {}
    // Only delegates that answer YES are told of progress.
    virtual bool respondsToDidUpdateDownloadProgress() const { return false; }
};

class LZFileManager : public ns::Object, public net::NetworkQueueDelegate, public net::FormDataRequestProgressDelegate {
    NS_OBJECT(LZFileManager, ns::Object)
public:
    LZFileManager();

    // The one store of the process, made on first use.
    static const ns::Ref<LZFileManager>& sharedManager();

    // The file requests are not signed, so there is no token to set up.
    void setupOAuthToken() {}
    // Empties the cache folder.
    void clearCache();
    const std::string& diskCachePath() const { return diskCachePath_; }
    // Nil for a key that is not a plain file name: empty, "." or "..", or holding "/" or NUL.
    std::optional<std::string> cachePathForKey(const std::string& key) const;
    // Moves the file to the key's cache path; NO when the key is refused or the move fails.
    bool moveFileAtPath(const std::string& path, const std::string& key);

    // Delegates are retained while they wait; each hears about its key once.
    void downloadWithURL(const std::string& url, const std::string& key, const ns::Id& delegate);
    // Serves the key's cached file, or fails with a nil error; downloads nothing.
    void downloadWithFileID(const std::optional<std::string>& fileID, const std::string& key, const ns::Id& delegate);
    // The delegate hears nothing more; a download nobody else waits for stops.
    void cancelForDelegate(const ns::Object* delegate);

    // The network queue's and the requests' messages.
    void requestDidReceiveBytes(net::FormDataRequest& request, std::int64_t bytes) override;
    void requestWillRedirectToURL(const ns::Ref<net::FormDataRequest>& request, const ns::Ref<ns::URL>& url) override;
    void requestDidFinish(const ns::Ref<net::FormDataRequest>& request) override;
    void requestDidFail(const ns::Ref<net::FormDataRequest>& request) override;

private:
    struct Waiter {
        ns::Ref<LZFileRequest> request;
        ns::Id delegate;
    };
    // Takes the waiters of the request off the list, last asker first, and forgets its URL.
    std::vector<ns::Id> takeDelegates(const LZFileRequest* request);
    void fail(LZFileRequest& request, const ns::Ref<ns::Error>& error);
    bool isListed(const LZFileRequest* request) const;
    // The store's folder, open (see ns::HomeFolder); not open when missing and not to be made.
    ns::HomeFolder openFolder(ns::HomeFolder::Missing missing) const;
    bool holdsFileForKey(const std::string& key) const;
    // Moves the file at `path` into the folder as the key's file, replacing nothing.
    bool moveIntoFolder(const std::string& path, const std::string& key, ns::Ref<ns::Error>* error);

    ns::Ref<net::NetworkQueue> networkQueue_;
    std::vector<Waiter> requests_;
    std::map<std::string, ns::Ref<LZFileRequest>> requestForURL_;
    std::string home_;
    std::string diskCachePath_;
};
