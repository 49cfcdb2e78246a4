#pragma once

// The two-level cache of downloaded images, keyed by the image's URL: decoded images in memory
// and one file per URL in "<Caches>/ImageCache", named by the lowercase hexadecimal MD5 of the
// URL. Files expire after their last access and the folder is trimmed to half its limit, oldest
// access first. The folder is reached from the home down at each use, its files written, read,
// looked for and removed through its descriptor (ns::HomeFolder): a link in place of it, or of a
// folder above it, is moved aside and never followed, even one put there while the cache runs. The
// paths it gives (cachePath, diskCachePathForImageURL, the announcement's "imageFilePath") name
// the file for whoever reads it by its path, as a path does.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cg/UIImage.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Cache.h"
#include "platform/ns/Data.h"
#include "platform/ns/HomeFolder.h"
#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/Notification.h"
#include "platform/ns/Object.h"

// Where an image is or is to go; a bit set.
using LZImageCacheType = std::int64_t;
inline constexpr LZImageCacheType LZImageCacheTypeDisk = 1;
inline constexpr LZImageCacheType LZImageCacheTypeMemory = 2;

using ImageCacheQueryBlock = std::function<void(const ns::Ref<ui::Image>& image, LZImageCacheType cacheType)>;

inline constexpr const char* LZImageCacheDidCacheImageToDiskNotification =
    "LZImageCacheDidCacheImageToDiskNotification";

class LZImageCache : public ns::Object {
    NS_OBJECT(LZImageCache, ns::Object)
public:
    // The cache folder is "ImageCache" in the Caches directory of the application home at the
    // time of creation; it is made (the owner's alone) by the first write.
    LZImageCache();
    ~LZImageCache() override;

    static ns::Ref<LZImageCache> sharedCache();

    void receiveMemoryWarning(const ns::Ref<ns::Notification>& notification);
    void cleanMemoryCache();
    // Removes the folder and makes it again, on the io queue.
    void clearDisk();
    // Expiry and trimming, on the io queue.
    void cleanDiskCache();

    // The MD5 of the URL's bytes as 32 lowercase hexadecimal digits; nothing for an empty URL.
    static std::optional<std::string> keyWithURL(std::string_view url);

    // Memory first, then the file decoded on the calling thread.
    ns::Ref<ui::Image> imageForURL(std::string_view url);
    ns::Ref<ui::Image> imageForKey(const std::optional<std::string>& key);
    std::string diskCachePathForImageURL(std::string_view url) const;
    // Answers on the main queue: (image, memory) or, decoded on the io queue, (image, disk); (nil, 0) on a miss.
    void imageForKey(const std::optional<std::string>& key, ImageCacheQueryBlock callback);
    void imageForURL(std::string_view url, ImageCacheQueryBlock callback);

    // Memory admission on the calling thread when the type has the memory bit; a disk write of
    // the bytes (or, without bytes, a JPEG of the image) when it has the disk bit.
    void cacheImage(const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>& data, std::string_view url,
                    LZImageCacheType cacheType);

    // Images of at most 1024 x 1024 points enter the memory store.
    void cacheImageForKey(const ns::Ref<ui::Image>& image, const std::optional<std::string>& key);
    void cacheImageForUrl(const ns::Ref<ui::Image>& image, std::string_view url);
    // Writes through a temporary file and a rename, on the io queue. Only keys of the MD5 form
    // (keyWithURL) name files: the disk ignores any other key, here and in the lookups.
    void cacheImageDataForKey(const ns::Ref<ns::Data>& data, const std::optional<std::string>& key);
    void cacheImageDataForUrl(const ns::Ref<ns::Data>& data, std::string_view url);
    // Posts LZImageCacheDidCacheImageToDiskNotification on the main queue when the URL's file exists.
    void notifiImageDidCacheToDisk(std::string_view url);

    // Memory reports type 2 without looking at the disk; otherwise an existing file reports 1.
    bool imageCachedForKey(const std::optional<std::string>& key, LZImageCacheType* type);
    bool imageCachedForUrl(std::string_view url, LZImageCacheType* type);
    bool imageCachedForUrl(std::string_view url);
    bool imageHasDiskCachedForUrl(std::string_view url);

    // Sum of the sizes of everything in the folder.
    std::uint64_t cacheSize() const;

    const std::string& cachePath() const { return cachePath_; }
    double maxCacheAge() const { return maxCacheAge_; }
    void setMaxCacheAge(double seconds) { maxCacheAge_ = seconds; }
    std::uint64_t maxCacheSize() const { return maxCacheSize_; }
    void setMaxCacheSize(std::uint64_t bytes) { maxCacheSize_ = bytes; }
    // The memory store's count limit.
    std::uint64_t maxMemorySize() const { return maxMemorySize_; }
    void setMaxMemorySize(std::uint64_t count);
    // The memory store's budget in bytes of decoded pixels; 0 means no limit.
    std::uint64_t maxMemoryCost() const { return memoryCache_->totalCostLimit(); }
    void setMaxMemoryCost(std::uint64_t bytes) { memoryCache_->setTotalCostLimit(bytes); }

    // The serial queue of every disk write, clean-up and clearing (tests wait on it).
    const ns::Ref<dispatch::Queue>& ioQueue() const { return ioQueue_; }

    static void declareProperties(ns::Properties<LZImageCache>& properties);

private:
    // The cache's folder, open (see ns::HomeFolder); not open when missing and not to be made.
    ns::HomeFolder openFolder(ns::HomeFolder::Missing missing) const;
    ns::Ref<ui::Image> decodeFile(const std::string& key) const;
    void cleanDiskCacheNow();

    ns::Ref<ns::Cache> memoryCache_;
    std::string home_;
    std::string cachePath_;
    ns::Ref<dispatch::Queue> ioQueue_;
    std::atomic<double> maxCacheAge_;
    std::atomic<std::uint64_t> maxCacheSize_;
    std::uint64_t maxMemorySize_ = 0;
};
