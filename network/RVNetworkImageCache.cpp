/*
 * Stores images per URL in a memory ns::Cache and in files in one folder under the home's "tmp",
 * each file named by the MD5 hex of its URL. Reads go memory first and then disk, and a decoded
 * disk hit is promoted to memory. Every disk change is posted to one static serial queue, each
 * block holding a strong reference to the cache until it runs. Disk reads and existence checks,
 * however, run on the caller's thread. A terminate notification triggers cleanDisk through a weak
 * reference.
 */
#include "network/RVNetworkImageCache.h"

#include "platform/ns/DataFile.h"
#include "platform/ns/Date.h"
#include "platform/ns/Digest.h"
#include "platform/ns/Hex.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
#include "platform/ui/Application.h"

namespace {

constexpr std::uint64_t kMemoryCostLimit = 0xA00000;  // 10 MB
constexpr std::uint64_t kMemoryCountLimit = 200;

// Estimates four bytes per pixel of the reported size: 100 by 50 costs 100 × 50 × 4 = 20,000. The
// product is computed in floating point and truncated to an integer.
std::uint64_t costOfImage(const ui::Image& image) {
    const cg::Size size = image.size();
    return static_cast<std::uint64_t>(size.width * size.height * 4);
}

}  // namespace

NS_REGISTER_CLASS(RVNetworkImageCache);

// With no name the folder is "tmp/RVImageCache", and diskCachePath_ is the home, a slash, and
// that.
RVNetworkImageCache::RVNetworkImageCache(const std::optional<std::string>& directoryName)
    : memCache_(ns::make<ns::Cache>()),
      home_(ns::HomeDirectory()),
      folder_("tmp/" + directoryName.value_or("RVImageCache")),
      diskCachePath_(home_ + "/" + folder_) {
    // The memory cache evicts entries once either the total cost or the entry count passes its
    // limit.
    memCache_->setTotalCostLimit(kMemoryCostLimit);
    memCache_->setCountLimit(kMemoryCountLimit);
    openFolder(ns::HomeFolder::Missing::Make);
    // The observer holds the cache only weakly, so registering it does not keep the cache alive;
    // the destructor removes it.
    ns::Weak<RVNetworkImageCache> weak(this);
    ns::NotificationCenter::defaultCenter()->addObserver(this, ui::ApplicationWillTerminateNotification, {},
                                                         [weak](const ns::Ref<ns::Notification>&) {
                                                             if (auto self = weak.lock()) self->cleanDisk();
                                                         });
}

RVNetworkImageCache::~RVNetworkImageCache() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

ns::Ref<RVNetworkImageCache> RVNetworkImageCache::sharedCache() {
    // A function-local static, so it is built once even under concurrent first calls.
    static const ns::Ref<RVNetworkImageCache> shared = ns::make<RVNetworkImageCache>("Mivra");
    return shared;
}

const ns::Ref<dispatch::Queue>& RVNetworkImageCache::diskQueue() {
    // One serial queue for all caches, so a write, a removal and an expiry for the same file never
    // overlap.
    static const ns::Ref<dispatch::Queue> queue =
        dispatch::Queue::createSerial("com.tolv.mivra.image_disk_cache_operation_queue");
    return queue;
}

ns::HomeFolder RVNetworkImageCache::openFolder(ns::HomeFolder::Missing missing) const {
    return ns::HomeFolder::open(home_, folder_, missing);
}

std::string RVNetworkImageCache::fileNameForURL(const std::string& url) {
    // Always 32 lowercase hex characters, so any URL becomes a plain file name with no slashes.
    return ns::lowercaseHex(ns::md5Digest(url));
}

std::string RVNetworkImageCache::cachePathForURL(const std::string& url) const {
    return diskCachePath_ + "/" + fileNameForURL(url);
}

ns::Ref<ns::Data> RVNetworkImageCache::fileDataForURL(const std::string& url) const {
    // Opening with Fail means a read never creates the folder; no folder reads as no file.
    const auto folder = openFolder(ns::HomeFolder::Missing::Fail);
    if (!folder.isOpen()) return {};
    return ns::dataWithContentsOfFileIn(folder.fd(), fileNameForURL(url), cachePathForURL(url));
}

void RVNetworkImageCache::removeFileForURL(const std::string& url) {
    // The file name is computed before dispatch, and the retained self keeps the cache alive until
    // the block runs.
    dispatch::async(diskQueue(), [self = ns::retained(this), name = fileNameForURL(url)] {
        const auto folder = self->openFolder(ns::HomeFolder::Missing::Fail);
        if (folder.isOpen()) ns::removeEntryBelow(folder.fd(), name);
    });
}

void RVNetworkImageCache::storeImageDataToDisk(const ns::Ref<ns::Data>& data, const std::string& url, bool sync) {
    if (!data) return;
    auto write = [self = ns::retained(this), name = fileNameForURL(url), data] {
        const auto folder = self->openFolder(ns::HomeFolder::Missing::Make);
        // The first file stored for a URL wins: a later store for the same URL writes nothing.
        if (!folder.isOpen() || ns::holdsEntryIn(folder.fd(), name)) return;
        // A reader sees no file or the whole one, never a part of it.
        ns::writeToFileIn(folder.fd(), name, folder.path() + "/" + name, data->view());
    };
    // Must not be called with sync from a block already running on diskQueue, because a
    // synchronous dispatch onto the serial queue it is running on would wait on itself.
    if (sync) {
        dispatch::sync(diskQueue(), write);
    } else {
        dispatch::async(diskQueue(), write);
    }
}

void RVNetworkImageCache::storeImage(const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>& data,
                                     const std::optional<std::string>& url, bool sync) {
    // Needs a URL and at least one of image or data; anything less stores nothing.
    if (!url || (!image && !data)) return;
    ns::Ref<ns::Data> bytes = data;
    if (image) {
        keepInMemory(image, *url);
        // Given data is written as is; only when it is absent is the image encoded as JPEG at
        // quality 1.0.
        if (!bytes) bytes = ui::jpegRepresentation(*image, 1.0);
        // The image is already in memory here, so an encoding that fails leaves a memory entry
        // with no file.
        if (!bytes || bytes->length() == 0) return;
    } else {
        if (data->length() == 0) return;
        // Without an image the raw bytes are kept, at a cost equal to their length.
        memCache_->setObject(data, *url, data->length());
    }
    storeImageDataToDisk(bytes, *url, sync);
}

void RVNetworkImageCache::keepInMemory(const ns::Ref<ui::Image>& image, const std::string& url) {
    memCache_->setObject(image, url, costOfImage(*image));
}

void RVNetworkImageCache::removeImageForURL(const std::optional<std::string>& url) {
    if (!url) return;
    memCache_->removeObjectForKey(*url);
    removeFileForURL(*url);
}

ns::Ref<ui::Image> RVNetworkImageCache::imageFromURL(const std::optional<std::string>& url) {
    if (!url) return {};
    if (ns::Id entry = memCache_->objectForKey(*url)) {
        // Memory data is decoded again on every call and is not replaced by the image.
        if (auto data = ns::cast<ns::Data>(entry)) return ui::Image::withData(*data);
        return ns::cast<ui::Image>(entry);
    }
    auto data = fileDataForURL(*url);
    if (!data) return {};
    auto image = ui::Image::withData(*data);
    // An undecodable file is removed later on the disk queue, and nil is returned now.
    if (!image) {
        removeFileForURL(*url);
        return {};
    }
    keepInMemory(image, *url);
    return image;
}

ns::Ref<ns::Data> RVNetworkImageCache::imageDataFromURL(const std::optional<std::string>& url) {
    if (!url) return {};
    // A decoded image in memory is no data; the file holds the bytes it came from.
    if (auto data = ns::cast<ns::Data>(memCache_->objectForKey(*url))) return data;
    return fileDataForURL(*url);
}

bool RVNetworkImageCache::hasMemoryCachedURL(const std::optional<std::string>& url) {
    return url && memCache_->objectForKey(*url);
}

bool RVNetworkImageCache::hasDiskCachedURL(const std::optional<std::string>& url) const {
    if (!url) return false;
    const auto folder = openFolder(ns::HomeFolder::Missing::Fail);
    return folder.isOpen() && ns::holdsEntryIn(folder.fd(), fileNameForURL(*url));
}

bool RVNetworkImageCache::hasCachedURL(const std::optional<std::string>& url) {
    return hasMemoryCachedURL(url) || hasDiskCachedURL(url);
}

void RVNetworkImageCache::clearCache() {
    clearDisk();
}

void RVNetworkImageCache::clearMemory() {
    memCache_->removeAllObjects();
}

void RVNetworkImageCache::clearDisk() {
    dispatch::async(diskQueue(), [self = ns::retained(this)] {
        // Opens with Make, so after clearing the folder exists and is empty.
        const auto folder = self->openFolder(ns::HomeFolder::Missing::Make);
        if (folder.isOpen()) ns::removeEntriesIn(folder.fd());
    });
}

void RVNetworkImageCache::cleanDisk() {
    // The cutoff is fixed at call time, not when the block runs: at now = 1,000,000 it is 395,200,
    // and a file modified at exactly 395,200 is removed because of the <=.
    const double limit = ns::Date::now()->timeIntervalSince1970() - kMaxFileAge;
    dispatch::async(diskQueue(), [self = ns::retained(this), limit] {
        // Through the folder's descriptor: what lies in the real folder alone is looked at and removed.
        const auto folder = self->openFolder(ns::HomeFolder::Missing::Fail);
        if (!folder.isOpen()) return;
        for (const ns::EntryBelow& entry : ns::entriesBelow(folder.fd(), false)) {
            // Folders are skipped; only files are aged out.
            if (!entry.isFolder && entry.modified <= limit) ns::removeEntryBelow(folder.fd(), entry.relative);
        }
    });
}
