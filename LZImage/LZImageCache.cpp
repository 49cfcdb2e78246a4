/*
 * Keeps downloaded images at two levels: decoded images in an ns::Cache limited by count and by
 * decoded-pixel bytes, and one file per URL key in the cache folder. Lookups try memory first,
 * then decode the file and admit the result to memory. Writes, clearing, the existence checks
 * behind the announcement and disk clean-up all run on the serial io queue, in the order they were
 * queued. Every disk access opens the folder again through openFolder and works on its descriptor,
 * and only keys passing isFileKey ever name a file.
 */
#include "LZImage/LZImageCache.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "LZImage/LZImage.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Date.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Digest.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Hex.h"
#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/KeyValueObserving.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/Paths.h"

namespace {

constexpr double kDefaultMaxCacheAge = 604'800;              // 7 days
constexpr std::uint64_t kDefaultMaxCacheSize = 314'572'800;  // 300 MB
// Given to the memory store as its count limit (setCountLimit), not as a byte size; the byte
// budget is kDefaultMaxMemoryCost.
constexpr std::uint64_t kDefaultMaxMemorySize = 20'971'520;
// Decoded pixels kept in memory; the count limit alone would let the store grow without bound.
constexpr std::uint64_t kDefaultMaxMemoryCost = 64ull * 1024 * 1024;
// Upper bound on width times height, in points, for memory admission: 1024 x 1024 = 1,048,576 is
// admitted, 1025 x 1024 is not.
constexpr double kMaxMemoryArea = 1024.0 * 1024.0;
// Seconds after creation before the first disk clean-up is queued.
constexpr double kFirstCleanUpDelay = 5;
constexpr const char* kMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";
// The cache's folder in the application home, walked down to at each use (ns::HomeFolder): a link
// in place of it, or of a folder above it, is moved aside, never followed.
constexpr const char* kImageCacheFolder = "Library/Caches/ImageCache";

// The cost charged to the memory store is four bytes per pixel of the backing bitmap, so a 500 x
// 400 bitmap costs 800,000 bytes whatever its point size.
std::uint64_t bitmapBytes(const ui::Image& image) {
    const auto& bitmap = image.cgImage();
    return static_cast<std::uint64_t>(bitmap->width()) * static_cast<std::uint64_t>(bitmap->height()) * 4;
}

// Only a key of the MD5 form names a file: any other text could hold "/" or "..", and the file
// would land outside the cache folder.
bool isFileKey(std::string_view key) {
    // Exactly 32 characters, each a digit or a lowercase a-f, as keyWithURL produces; uppercase
    // hex or a 33rd character fails.
    return key.size() == 32 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A file that survived expiry, kept so the trim pass can sort by last access and subtract its
// allocated size once it is removed.
struct CachedFile {
    std::string relative;
    double accessed;
    std::uint64_t allocated;
};

}  // namespace

NS_REGISTER_CLASS(LZImageCache);

// Exposes maxMemorySize to key-value coding, with the setter that reports the change.
void LZImageCache::declareProperties(ns::Properties<LZImageCache>& properties) {
    properties.add("maxMemorySize", &LZImageCache::maxMemorySize, &LZImageCache::setMaxMemorySize);
}

// The count limit and maxMemorySize_ are set from the same constant, so the getter and the store
// agree; home_ is read once, so the folder stays under the home seen at creation.
LZImageCache::LZImageCache()
    : memoryCache_(ns::make<ns::Cache>()), maxCacheAge_(kDefaultMaxCacheAge), maxCacheSize_(kDefaultMaxCacheSize) {
    memoryCache_->setName("com.tolv.imageCache.mivraCache");
    memoryCache_->setTotalCostLimit(kDefaultMaxMemoryCost);
    maxMemorySize_ = kDefaultMaxMemorySize;
    memoryCache_->setCountLimit(kDefaultMaxMemorySize);
    home_ = ns::HomeDirectory();
    cachePath_ = home_ + "/" + kImageCacheFolder;
    ioQueue_ = dispatch::Queue::createSerial("com.tolv.LZImageCache.ioQueue");
    // The memory-warning observer and the delayed clean-up both hold only a weak reference, so
    // neither keeps the cache alive and each does nothing once it is gone.
    ns::Weak<LZImageCache> weak(this);
    ns::NotificationCenter::defaultCenter()->addObserver(this, kMemoryWarningNotification, {},
                                                         [weak](const ns::Ref<ns::Notification>& notification) {
                                                             if (auto self = weak.lock())
                                                                 self->receiveMemoryWarning(notification);
                                                         });
    // The first clean-up goes through the main queue; cleanDiskCache then moves the work onto the
    // io queue.
    dispatch::after(kFirstCleanUpDelay, dispatch::mainQueue(), [weak] {
        if (auto self = weak.lock()) self->cleanDiskCache();
    });
}

LZImageCache::~LZImageCache() {
    // Removes the observer added in the constructor, so the notification center no longer calls
    // into this object.
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

ns::Ref<LZImageCache> LZImageCache::sharedCache() {
    // Created on the first call; the function-local static gives concurrent first callers the same
    // instance.
    static const ns::Ref<LZImageCache> shared = ns::make<LZImageCache>();
    return shared;
}

// A memory warning empties only the memory store; files on disk stay.
void LZImageCache::receiveMemoryWarning(const ns::Ref<ns::Notification>&) {
    cleanMemoryCache();
}

void LZImageCache::cleanMemoryCache() {
    memoryCache_->removeAllObjects();
}

ns::HomeFolder LZImageCache::openFolder(ns::HomeFolder::Missing missing) const {
    return ns::HomeFolder::open(home_, kImageCacheFolder, missing);
}

void LZImageCache::clearDisk() {
    // Makes the folder if it is missing, then removes the entries inside it; the folder itself
    // stays.
    dispatch::async(ioQueue_, [self = ns::retained(this)] {
        const auto folder = self->openFolder(ns::HomeFolder::Missing::Make);
        if (folder.isOpen()) ns::removeEntriesIn(folder.fd());
    });
}

void LZImageCache::cleanDiskCache() {
    // Nothing is queued when the device reports a system version below 5.0.
    if (ns::DeviceProfile::current().systemVersionNumber() < 5.0) return;
    dispatch::async(ioQueue_, [self = ns::retained(this)] { self->cleanDiskCacheNow(); });
}

void LZImageCache::cleanDiskCacheNow() {
    // Through the folder's descriptor: what lies in the real folder alone is looked at and removed.
    const auto folder = openFolder(ns::HomeFolder::Missing::Fail);
    if (!folder.isOpen()) return;
    // Files last accessed at or before this moment expire; with the default age, that is anything
    // untouched for 604,800 seconds or more.
    const double expiry = ns::Date::now()->timeIntervalSince1970() - maxCacheAge_.load();
    std::vector<CachedFile> kept;
    std::uint64_t total = 0;
    for (const ns::EntryBelow& entry : ns::entriesBelow(folder.fd(), true)) {
        if (entry.isFolder) continue;
        if (entry.accessed <= expiry) {
            ns::removeEntryBelow(folder.fd(), entry.relative);
            continue;
        }
        total += entry.allocatedSize;
        kept.push_back({entry.relative, entry.accessed, entry.allocatedSize});
    }
    const std::uint64_t limit = maxCacheSize_.load();
    // A limit of 0 turns trimming off, and a total at or under the limit keeps every file.
    if (limit == 0 || total <= limit) return;
    // Removal continues while the total is at or above half the limit. Example: limit 100, total
    // 130, target 50, files of 40, 30 and 60 in access order: 130 → 90 → 60 → 0.
    const std::uint64_t target = limit / 2;
    // stable_sort keeps the listing order among files with equal access times.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CachedFile& a, const CachedFile& b) { return a.accessed < b.accessed; });
    for (const CachedFile& file : kept) {
        if (total < target) break;
        // A file that fails to be removed is not subtracted, and the loop moves on to the next
        // oldest.
        if (ns::removeEntryBelow(folder.fd(), file.relative)) total -= file.allocated;
    }
}

std::optional<std::string> LZImageCache::keyWithURL(std::string_view url) {
    // An empty URL has no key, and every lookup or store given that key misses or does nothing.
    if (url.empty()) return std::nullopt;
    return ns::lowercaseHex(ns::md5Digest(url));
}

ns::Ref<ui::Image> LZImageCache::imageForURL(std::string_view url) {
    return imageForKey(keyWithURL(url));
}

ns::Ref<ui::Image> LZImageCache::decodeFile(const std::string& key) const {
    // A key of any other form misses without touching the disk; a read never creates the folder.
    if (!isFileKey(key)) return {};
    const auto folder = openFolder(ns::HomeFolder::Missing::Fail);
    if (!folder.isOpen()) return {};
    const auto data = ns::dataWithContentsOfFileIn(folder.fd(), key, cachePath_ + "/" + key);
    // Bytes that neither decoder reads give nil, the same as a missing file.
    return data ? LZImage::imageWithData(*data) : ns::Ref<LZImage>();
}

ns::Ref<ui::Image> LZImageCache::imageForKey(const std::optional<std::string>& key) {
    if (!key) return {};
    // A memory hit returns without any disk access; an object of another type under the key counts
    // as a miss.
    if (auto image = ns::cast<ui::Image>(memoryCache_->objectForKey(*key))) return image;
    ns::Ref<ui::Image> image = decodeFile(*key);
    // A decoded file is admitted to memory, subject to the area limit in cacheImageForKey.
    if (image) cacheImageForKey(image, key);
    return image;
}

std::string LZImageCache::diskCachePathForImageURL(std::string_view url) const {
    return cachePath_ + "/" + keyWithURL(url).value_or("");
}

void LZImageCache::imageForKey(const std::optional<std::string>& key, ImageCacheQueryBlock callback) {
    // Even a missing key is answered asynchronously on the main queue, so the callback always
    // comes after this returns.
    if (!key) {
        dispatch::async(dispatch::mainQueue(), [callback] { callback({}, 0); });
        return;
    }
    if (auto image = ns::cast<ui::Image>(memoryCache_->objectForKey(*key))) {
        dispatch::async(dispatch::mainQueue(), [callback, image] { callback(image, LZImageCacheTypeMemory); });
        return;
    }
    // The key is copied into the job; unlike the synchronous lookup, a disk hit here is not added
    // to the memory store.
    dispatch::async(ioQueue_, [self = ns::retained(this), key = *key, callback] {
        ns::Ref<ui::Image> image = self->decodeFile(key);
        const LZImageCacheType type = image ? LZImageCacheTypeDisk : 0;
        dispatch::async(dispatch::mainQueue(), [callback, image, type] { callback(image, type); });
    });
}

void LZImageCache::imageForURL(std::string_view url, ImageCacheQueryBlock callback) {
    imageForKey(keyWithURL(url), std::move(callback));
}

void LZImageCache::cacheImage(const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>& data, std::string_view url,
                              LZImageCacheType cacheType) {
    // An empty URL or a type with no bits stores nothing.
    if (url.empty() || cacheType == 0) return;
    if (cacheType & LZImageCacheTypeMemory) cacheImageForUrl(image, url);
    if (cacheType & LZImageCacheTypeDisk) {
        // The JPEG encoding runs on a global queue, off the caller and off the io queue; the write
        // is then queued on the io queue.
        dispatch::async(dispatch::globalQueue(dispatch::Priority::Default),
                        [self = ns::retained(this), image, data, url = std::string(url)] {
                            ns::Ref<ns::Data> bytes = data;
                            // Without bytes, the image is encoded as JPEG at quality 1.0; with
                            // neither bytes nor an image, no file is written.
                            if (!bytes && image) bytes = ui::jpegRepresentation(*image, 1.0);
                            self->cacheImageDataForUrl(bytes, url);
                        });
    }
}

void LZImageCache::setMaxMemorySize(std::uint64_t count) {
    // Setting the same count again changes nothing and notifies no observer.
    if (count == maxMemorySize_) return;
    ns::ChangeScope change(*this, "maxMemorySize");
    maxMemorySize_ = count;
    memoryCache_->setCountLimit(count);
}

void LZImageCache::cacheImageForKey(const ns::Ref<ui::Image>& image, const std::optional<std::string>& key) {
    if (!image || !key) return;
    const cg::Size size = image->size();
    // The area comes from the point size with fractions dropped, while the cost is the bitmap's
    // pixel bytes; an image over the limit is not stored, and any earlier entry under the key
    // stays.
    const double area = std::trunc(size.width) * std::trunc(size.height);
    if (area > kMaxMemoryArea) return;
    memoryCache_->setObject(image, *key, bitmapBytes(*image));
}

void LZImageCache::cacheImageForUrl(const ns::Ref<ui::Image>& image, std::string_view url) {
    if (url.empty()) return;
    cacheImageForKey(image, keyWithURL(url));
}

void LZImageCache::cacheImageDataForKey(const ns::Ref<ns::Data>& data, const std::optional<std::string>& key) {
    // Missing data, a missing key or a key not of the MD5 form writes nothing.
    if (!data || !key || !isFileKey(*key)) return;
    dispatch::async(ioQueue_, [self = ns::retained(this), data, key = *key] {
        const auto folder = self->openFolder(ns::HomeFolder::Missing::Make);
        // A reader sees the old file or the whole new one, never a part of it.
        if (folder.isOpen()) ns::writeToFileIn(folder.fd(), key, folder.path() + "/" + key, data->view());
    });
}

void LZImageCache::cacheImageDataForUrl(const ns::Ref<ns::Data>& data, std::string_view url) {
    // The announcement check is queued on the same serial io queue after the write, so it sees the
    // file just written; if no write happened, it still posts when an older file for the URL
    // exists.
    cacheImageDataForKey(data, keyWithURL(url));
    notifiImageDidCacheToDisk(url);
}

void LZImageCache::notifiImageDidCacheToDisk(std::string_view url) {
    if (url.empty()) return;
    // The path and URL are captured now, on the calling thread, so the main-queue post needs
    // nothing from the cache.
    auto announce = [path = diskCachePathForImageURL(url), url = std::string(url)] {
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            LZImageCacheDidCacheImageToDiskNotification, {},
            ns::Dictionary::of({{"originalUrl", ns::str(url)}, {"imageFilePath", ns::str(path)}}));
    };
    // The existence check runs on the io queue after any write queued before it, and only a file
    // that is found leads to the post.
    dispatch::async(ioQueue_, [self = ns::retained(this), key = keyWithURL(url).value_or(""), announce] {
        const auto folder = self->openFolder(ns::HomeFolder::Missing::Fail);
        if (folder.isOpen() && ns::holdsEntryIn(folder.fd(), key)) dispatch::async(dispatch::mainQueue(), announce);
    });
}

bool LZImageCache::imageCachedForKey(const std::optional<std::string>& key, LZImageCacheType* type) {
    LZImageCacheType found = 0;
    if (key) {
        // Any object under the key counts as a memory hit and the disk is not checked, so a key
        // held in both places reports only 2.
        if (memoryCache_->objectForKey(*key)) {
            found = LZImageCacheTypeMemory;
        } else if (isFileKey(*key)) {
            const auto folder = openFolder(ns::HomeFolder::Missing::Fail);
            if (folder.isOpen() && ns::holdsEntryIn(folder.fd(), *key)) found = LZImageCacheTypeDisk;
        }
    }
    // A null type pointer is allowed; the returned bool is then the only answer.
    if (type) *type = found;
    return found != 0;
}

bool LZImageCache::imageCachedForUrl(std::string_view url, LZImageCacheType* type) {
    return imageCachedForKey(keyWithURL(url), type);
}

bool LZImageCache::imageCachedForUrl(std::string_view url) {
    return imageCachedForUrl(url, nullptr);
}

bool LZImageCache::imageHasDiskCachedForUrl(std::string_view url) {
    LZImageCacheType type = 0;
    imageCachedForUrl(url, &type);
    // True only when the disk bit was reported, which happens only when the memory store misses.
    return (type & LZImageCacheTypeDisk) != 0;
}

std::uint64_t LZImageCache::cacheSize() const {
    std::uint64_t total = 0;
    const auto folder = openFolder(ns::HomeFolder::Missing::Fail);
    if (!folder.isOpen()) return 0;
    // Sums entry sizes, not allocated sizes, on the calling thread rather than the io queue; a
    // missing folder gives 0.
    for (const ns::EntryBelow& entry : ns::entriesBelow(folder.fd(), false)) total += entry.size;
    return total;
}
