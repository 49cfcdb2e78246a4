/*
 * Checks the network image cache against a temporary home and a hand-set clock: where its folder
 * and files go, how stores, reads and removals move entries between memory and disk, what each
 * clear touches, and which files the terminate notification deletes. Disk work runs on the cache's
 * shared disk queue, so tests drain that queue before looking at files written or removed
 * asynchronously. A store passed true has already written its file by the time it returns.
 */
#include "network/RVNetworkImageCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ns/Clock.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Date.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Paths.h"
#include "platform/ui/Application.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

ns::Ref<ui::Image> solidImage(int width, int height) {
    // The size_t casts do the multiplication in a wide type, so the pixel count cannot overflow
    // int before the vector is sized; every pixel gets the same value.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF336699u);
    return ui::Image::withCGImage(cg::Image::create(width, height, std::move(pixels), true));
}

ns::Ref<ns::Data> pngOf(int width, int height) {
    return ui::pngRepresentation(*solidImage(width, height));
}

class RVNetworkImageCacheTest : public testing::Test {
protected:
    // The home must be set before the cache is made, because the cache places its folder under it;
    // the manual clock is installed first so file ages are measured from a fixed time.
    void SetUp() override {
        ns::setApplicationHomeDirectory(home.path());
        ns::Clock::install(clock);
        cache = ns::make<RVNetworkImageCache>("Images");
    }
    // Order matters: pending disk work is drained while the cache and the temporary home still
    // exist, then the cache is dropped, and only then are the clock and home reset for the next
    // test.
    void TearDown() override {
        drainDisk();
        cache.reset();
        ns::Clock::install(nullptr);
        ns::setApplicationHomeDirectory(std::nullopt);
    }

    // Runs an empty block synchronously on the disk queue; tests call this to wait for queued
    // writes and removals before they look at files.
    static void drainDisk() {
        dispatch::sync(RVNetworkImageCache::diskQueue(), [] {});
    }
    static bool exists(const std::string& path) { return ns::FileManager::defaultManager()->fileExistsAtPath(path); }
    // A missing or unreadable file reads as an empty string, so a comparison fails instead of
    // crashing.
    static std::string contents(const std::string& path) {
        auto data = ns::dataWithContentsOfFile(path);
        return data ? std::string(data->view()) : std::string();
    }

    TemporaryFolder home;
    // A fixed wall time of 1.7e9 seconds lets the termination test stamp files with exact ages.
    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>(1.7e9);
    ns::Ref<RVNetworkImageCache> cache;
};

TEST_F(RVNetworkImageCacheTest, KeepsOneFileNamedByTheUrlDigestAndNeverReplacesIt) {
    const std::string url = "http://example.com/a.png";
    // Files live in tmp/<name> under the home, and a missing name falls back to tmp/RVImageCache;
    // the file name for the URL is a pinned digest, so any change in how it is derived fails here.
    EXPECT_EQ(cache->diskCachePath(), home.path() + "/tmp/Images");
    EXPECT_TRUE(exists(cache->diskCachePath()));
    EXPECT_EQ(cache->cachePathForURL(url), home.path() + "/tmp/Images/b876851593b9e119ed73f38561576bda");
    EXPECT_EQ(ns::make<RVNetworkImageCache>(std::nullopt)->diskCachePath(), home.path() + "/tmp/RVImageCache");

    // A synchronous store has written the file by the time it returns.
    cache->storeImageData(ns::Data::fromString("first"), url, true);
    EXPECT_EQ(contents(cache->cachePathForURL(url)), "first");
    // An asynchronous store of new data for the same URL replaces the memory entry but not the
    // existing file, so the disk still reads first while memory answers second.
    cache->storeImageData(ns::Data::fromString("second"), url);
    drainDisk();
    EXPECT_EQ(contents(cache->cachePathForURL(url)), "first");
    EXPECT_EQ(cache->imageDataFromURL(url)->view(), "second");

    // Removal drops the memory entry at once; the file goes on the disk queue, hence the drain
    // before hasCachedURL.
    cache->removeImageForURL(url);
    EXPECT_FALSE(cache->hasMemoryCachedURL(url));
    drainDisk();
    EXPECT_FALSE(cache->hasCachedURL(url));
}

TEST_F(RVNetworkImageCacheTest, ChargesImagesByPointAreaAndDataByLength) {
    struct Case {
        const char* name;
        ns::Ref<ui::Image> image;
        ns::Ref<ns::Data> data;
        std::uint64_t cost;
    };
    // The 100×50 image costs 20,000, four per unit of its 5,000 area, whether or not data comes
    // with it; data alone costs its length, and empty data costs nothing and leaves no file.
    const Case cases[] = {
        {"image", solidImage(100, 50), nullptr, 20'000},
        {"image with data", solidImage(100, 50), pngOf(100, 50), 20'000},
        {"data", nullptr, ns::Data::fromString(std::string(3'000, 'x')), 3'000},
        {"empty data", nullptr, ns::make<ns::Data>(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache->clearMemory();
        cache->storeImage(c.image, c.data, std::string(c.name), true);
        EXPECT_EQ(cache->memCache()->totalCost(), c.cost);
        EXPECT_EQ(cache->hasDiskCachedURL(std::string(c.name)), c.cost != 0);
    }
    // An image stored without its data is written as a JPEG that reads back at its size.
    cache->clearMemory();
    auto reread = cache->imageFromURL(std::string("image"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->size().width, 100);
    EXPECT_EQ(reread->size().height, 50);
    // The first two bytes are compared with the JPEG start marker.
    EXPECT_EQ(contents(cache->cachePathForURL("image")).substr(0, 2), "\xFF\xD8");
}

TEST_F(RVNetworkImageCacheTest, NilUrlsAndEmptyStoresChangeNothing) {
    // None of these may leave anything behind: a store with no URL, with neither image nor data,
    // or with empty data.
    cache->storeImage(solidImage(2, 2), pngOf(2, 2), std::nullopt, true);
    cache->storeImage(nullptr, nullptr, std::string("u"), true);
    cache->storeImageData(ns::make<ns::Data>(), std::string("u"), true);
    cache->removeImageForURL(std::nullopt);
    drainDisk();
    EXPECT_EQ(cache->memCache()->count(), 0u);
    EXPECT_TRUE(ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(cache->diskCachePath())->empty());
    EXPECT_FALSE(cache->imageFromURL(std::nullopt));
    EXPECT_FALSE(cache->imageDataFromURL(std::nullopt));
    EXPECT_FALSE(cache->hasCachedURL(std::nullopt));
}

TEST_F(RVNetworkImageCacheTest, ReadsImagesFromMemoryOrFileAndDropsFilesThatDoNotDecode) {
    const std::string asData = "http://example.com/data";
    const std::string onDisk = "http://example.com/disk";
    const std::string broken = "http://example.com/broken";
    auto png = pngOf(3, 2);

    // Data in memory decodes on every read and stays data.
    cache->storeImageData(png, asData, true);
    // Data kept in memory is decoded on each read, and the memory entry stays ns::Data, not an
    // image.
    auto fromData = cache->imageFromURL(asData);
    ASSERT_TRUE(fromData);
    EXPECT_EQ(fromData->size().width, 3);
    EXPECT_TRUE(ns::cast<ns::Data>(cache->memCache()->objectForKey(asData)));

    // A file alone decodes and then sits in memory as an image; asked for data, the cache
    // answers the file's bytes rather than nothing.
    ASSERT_TRUE(ns::writeToFile(*png, cache->cachePathForURL(onDisk), false));
    // The file was written directly, past the cache, so only the disk holds it.
    EXPECT_FALSE(cache->hasMemoryCachedURL(onDisk));
    ASSERT_TRUE(cache->imageFromURL(onDisk));
    EXPECT_TRUE(ns::cast<ui::Image>(cache->memCache()->objectForKey(onDisk)));
    ASSERT_TRUE(cache->imageDataFromURL(onDisk));
    EXPECT_EQ(cache->imageDataFromURL(onDisk)->bytes(), png->bytes());

    // A file that fails to decode reads as no image and is deleted on the disk queue, hence the
    // drain before checking.
    ASSERT_TRUE(ns::writeToFile(std::string_view("not an image"), cache->cachePathForURL(broken), false));
    EXPECT_FALSE(cache->imageFromURL(broken));
    drainDisk();
    EXPECT_FALSE(exists(cache->cachePathForURL(broken)));
    EXPECT_FALSE(cache->hasCachedURL(broken));
}

TEST_F(RVNetworkImageCacheTest, ClearingTouchesOnlyTheLevelItNames) {
    const std::string url = "http://example.com/a.png";
    cache->storeImageData(pngOf(2, 2), url, true);

    // clearCache empties only the disk: memory still answers, and the folder itself remains for
    // later writes.
    cache->clearCache();
    drainDisk();
    EXPECT_TRUE(cache->hasMemoryCachedURL(url));
    EXPECT_FALSE(cache->hasDiskCachedURL(url));
    EXPECT_TRUE(exists(cache->diskCachePath()));

    cache->storeImageDataToDisk(pngOf(2, 2), url, true);
    // clearMemory, in turn, leaves the file that was just written.
    cache->clearMemory();
    EXPECT_FALSE(cache->hasMemoryCachedURL(url));
    EXPECT_TRUE(cache->hasDiskCachedURL(url));
}

TEST_F(RVNetworkImageCacheTest, TerminationRemovesFilesModifiedSevenDaysAgoOrEarlier) {
    const auto files = ns::FileManager::defaultManager();
    struct Case {
        const char* name;
        double age;
        bool kept;
    };
    // 604,800 seconds is seven days: the file a second short stays, the one at exactly seven days
    // is removed, and the same rule holds inside a subfolder.
    const Case cases[] = {
        {"fresh", 0, true},
        {"a second short of seven days", 604'799, true},
        {"exactly seven days", 604'800, false},
        {"sub/older", 700'000, false},
        {"sub/newer", 10, true},
    };
    for (const auto& c : cases) {
        const std::string path = cache->diskCachePath() + "/" + c.name;
        files->createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
        ASSERT_TRUE(ns::writeToFile(std::string_view("x"), path, false));
        // Ages are counted back from the manual clock's fixed wall time.
        const auto modified = ns::Date::withTimeIntervalSince1970(clock->wallSeconds() - c.age);
        ASSERT_TRUE(files->setAttributes(*ns::Dictionary::of({{ns::kFileModificationDate, modified}}), path));
    }
    ns::NotificationCenter::defaultCenter()->postNotificationName(ui::ApplicationWillTerminateNotification);
    drainDisk();
    for (const auto& c : cases) EXPECT_EQ(exists(cache->diskCachePath() + "/" + c.name), c.kept) << c.name;
    // Only files are removed: the subfolder stays even after its older file is gone.
    EXPECT_TRUE(exists(cache->diskCachePath() + "/sub"));
}

}  // namespace
