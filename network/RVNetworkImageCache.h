#pragma once

// The networking library's own two-level image cache, keyed by the image URL: decoded images or
// raw data in memory, and one file per URL (the data as received) in a folder under the process's
// temporary directory, named by the lowercase hexadecimal MD5 of the URL. Files are never
// replaced: the first one stored for a URL stays until it is removed, cleared or expires.
// Every file write, removal, clearing and expiry runs on one serial queue shared by all caches,
// in submission order. Usable from any thread. The folder is reached from the home down at each
// use, its files written, read, looked for and removed through its descriptor (ns::HomeFolder): a
// link in place of it, or of the home's "tmp", is moved aside and never followed, even one put
// there while the cache runs. The paths it gives (diskCachePath, cachePathForURL) name the files
// for whoever reads them by their path, as a path does.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/cg/UIImage.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Cache.h"
#include "platform/ns/Data.h"
#include "platform/ns/HomeFolder.h"
#include "platform/ns/Object.h"

class RVNetworkImageCache : public ns::Object {
    NS_OBJECT(RVNetworkImageCache, ns::Object)
public:
    // Files older than this go when the application is about to terminate.
    static constexpr double kMaxFileAge = 604'800;  // 7 days

    // The folder is the temporary directory followed by the name ("RVImageCache" without one), a
    // plain name; it is created (the owner's alone) when missing.
    explicit RVNetworkImageCache(const std::optional<std::string>& directoryName);
    ~RVNetworkImageCache() override;

    // The one shared cache, in "Mivra".
    static ns::Ref<RVNetworkImageCache> sharedCache();
    static const ns::Ref<dispatch::Queue>& diskQueue();

    std::string cachePathForURL(const std::string& url) const;

    // Writes the file unless one exists for the URL; `sync` waits until it is written.
    void storeImageDataToDisk(const ns::Ref<ns::Data>& data, const std::string& url, bool sync);
    // Keeps the image (or, without one, the non-empty data) in memory and writes the data, or the
    // image's JPEG encoding when no data is given, to disk.
    void storeImage(const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>& data,
                    const std::optional<std::string>& url, bool sync);
    void storeImage(const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>& data,
                    const std::optional<std::string>& url) {
        storeImage(image, data, url, false);
    }
    void storeImage(const ns::Ref<ui::Image>& image, const std::optional<std::string>& url, bool sync) {
        storeImage(image, nullptr, url, sync);
    }
    void storeImage(const ns::Ref<ui::Image>& image, const std::optional<std::string>& url) {
        storeImage(image, nullptr, url, false);
    }
    void storeImageData(const ns::Ref<ns::Data>& data, const std::optional<std::string>& url, bool sync) {
        storeImage(nullptr, data, url, sync);
    }
    void storeImageData(const ns::Ref<ns::Data>& data, const std::optional<std::string>& url) {
        storeImage(nullptr, data, url, false);
    }

    // Forgets the memory entry at once and the file on the disk queue.
    void removeImageForURL(const std::optional<std::string>& url);

    // From memory (data there is decoded, and stays data), else from the file, which is then kept
    // in memory decoded; a file that does not decode is removed.
    ns::Ref<ui::Image> imageFromURL(const std::optional<std::string>& url);
    // The data in memory, else the file's contents.
    ns::Ref<ns::Data> imageDataFromURL(const std::optional<std::string>& url);

    bool hasMemoryCachedURL(const std::optional<std::string>& url);
    bool hasDiskCachedURL(const std::optional<std::string>& url) const;
    bool hasCachedURL(const std::optional<std::string>& url);

    // The disk only, as clearDisk.
    void clearCache();
    void clearMemory();
    // Removes the folder and creates it again, on the disk queue.
    void clearDisk();
    // Removes, on the disk queue, every file last modified no later than kMaxFileAge ago.
    void cleanDisk();

    const ns::Ref<ns::Cache>& memCache() const { return memCache_; }
    const std::string& diskCachePath() const { return diskCachePath_; }

private:
    void keepInMemory(const ns::Ref<ui::Image>& image, const std::string& url);
    // The cache's folder, open (see ns::HomeFolder); not open when missing and not to be made.
    ns::HomeFolder openFolder(ns::HomeFolder::Missing missing) const;
    static std::string fileNameForURL(const std::string& url);
    ns::Ref<ns::Data> fileDataForURL(const std::string& url) const;
    // Removes the URL's file, on the disk queue.
    void removeFileForURL(const std::string& url);

    ns::Ref<ns::Cache> memCache_;
    std::string home_;
    std::string folder_;  // relative to the home
    std::string diskCachePath_;
};
