#include "network/RVNetworkImageCache.h"

#include "platform/ns/DataFile.h"
#include "platform/ns/Date.h"
#include "platform/ns/Digest.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Hex.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
#include "platform/ui/Application.h"

namespace {

constexpr std::uint64_t kMemoryCostLimit = 0xA00000;  // 10 MB
constexpr std::uint64_t kMemoryCountLimit = 200;

std::uint64_t costOfImage(const ui::Image& image) {
    const cg::Size size = image.size();
    return static_cast<std::uint64_t>(size.width * size.height * 4);
}

}  // namespace

NS_REGISTER_CLASS(RVNetworkImageCache);

RVNetworkImageCache::RVNetworkImageCache(const std::optional<std::string>& directoryName)
    : memCache_(ns::make<ns::Cache>()),
      diskCachePath_(ns::TemporaryDirectory() + directoryName.value_or("RVImageCache")) {
    memCache_->setTotalCostLimit(kMemoryCostLimit);
    memCache_->setCountLimit(kMemoryCountLimit);
    const auto files = ns::FileManager::defaultManager();
    if (!files->fileExistsAtPath(diskCachePath_)) files->createDirectoryAtPath(diskCachePath_, true);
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
    static const ns::Ref<RVNetworkImageCache> shared = ns::make<RVNetworkImageCache>("Mivra");
    return shared;
}

const ns::Ref<dispatch::Queue>& RVNetworkImageCache::diskQueue() {
    static const ns::Ref<dispatch::Queue> queue =
        dispatch::Queue::createSerial("com.tolv.mivra.image_disk_cache_operation_queue");
    return queue;
}

std::string RVNetworkImageCache::cachePathForURL(const std::string& url) const {
    return diskCachePath_ + "/" + ns::lowercaseHex(ns::md5Digest(url));
}

void RVNetworkImageCache::storeImageDataToDisk(const ns::Ref<ns::Data>& data, const std::string& url, bool sync) {
    if (!data) return;
    auto write = [folder = diskCachePath_, path = cachePathForURL(url), data] {
        const auto files = ns::FileManager::defaultManager();
        if (files->fileExistsAtPath(path)) return;
        if (!files->fileExistsAtPath(folder)) files->createDirectoryAtPath(folder, true);
        // A reader sees no file or the whole one, never a part of it.
        ns::writeToFile(*data, path, true);
    };
    if (sync) {
        dispatch::sync(diskQueue(), write);
    } else {
        dispatch::async(diskQueue(), write);
    }
}

void RVNetworkImageCache::storeImage(const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>& data,
                                     const std::optional<std::string>& url, bool sync) {
    if (!url || (!image && !data)) return;
    ns::Ref<ns::Data> bytes = data;
    if (image) {
        keepInMemory(image, *url);
        if (!bytes) bytes = ui::jpegRepresentation(*image, 1.0);
        if (!bytes || bytes->length() == 0) return;
    } else {
        if (data->length() == 0) return;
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
    dispatch::async(diskQueue(),
                    [path = cachePathForURL(*url)] { ns::FileManager::defaultManager()->removeItemAtPath(path); });
}

ns::Ref<ui::Image> RVNetworkImageCache::imageFromURL(const std::optional<std::string>& url) {
    if (!url) return {};
    if (ns::Id entry = memCache_->objectForKey(*url)) {
        if (auto data = ns::cast<ns::Data>(entry)) return ui::Image::withData(*data);
        return ns::cast<ui::Image>(entry);
    }
    const std::string path = cachePathForURL(*url);
    auto data = ns::dataWithContentsOfFile(path);
    if (!data) return {};
    auto image = ui::Image::withData(*data);
    if (!image) {
        dispatch::async(diskQueue(), [path] { ns::FileManager::defaultManager()->removeItemAtPath(path); });
        return {};
    }
    keepInMemory(image, *url);
    return image;
}

ns::Ref<ns::Data> RVNetworkImageCache::imageDataFromURL(const std::optional<std::string>& url) {
    if (!url) return {};
    // A decoded image in memory is no data; the file holds the bytes it came from.
    if (auto data = ns::cast<ns::Data>(memCache_->objectForKey(*url))) return data;
    return ns::dataWithContentsOfFile(cachePathForURL(*url));
}

bool RVNetworkImageCache::hasMemoryCachedURL(const std::optional<std::string>& url) {
    return url && memCache_->objectForKey(*url);
}

bool RVNetworkImageCache::hasDiskCachedURL(const std::optional<std::string>& url) const {
    return url && ns::FileManager::defaultManager()->fileExistsAtPath(cachePathForURL(*url));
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
    dispatch::async(diskQueue(), [folder = diskCachePath_] {
        const auto files = ns::FileManager::defaultManager();
        files->removeItemAtPath(folder);
        files->createDirectoryAtPath(folder, true);
    });
}

void RVNetworkImageCache::cleanDisk() {
    const double limit = ns::Date::now()->timeIntervalSince1970() - kMaxFileAge;
    dispatch::async(diskQueue(), [folder = diskCachePath_, limit] {
        const auto files = ns::FileManager::defaultManager();
        const ns::Ref<ns::DirectoryEnumerator> walk = files->enumeratorAtPath(folder);
        if (!walk) return;
        while (const auto relative = walk->nextObject()) {
            const ns::Ref<ns::Dictionary> attributes = walk->fileAttributes();
            if (!attributes) continue;
            const auto type = ns::cast<ns::String>(attributes->objectForKey(ns::kFileType));
            if (type && type->str() == ns::kFileTypeDirectory) continue;
            const auto modified = ns::cast<ns::Date>(attributes->objectForKey(ns::kFileModificationDate));
            if (modified && modified->timeIntervalSince1970() <= limit)
                files->removeItemAtPath(folder + "/" + *relative);
        }
    });
}
