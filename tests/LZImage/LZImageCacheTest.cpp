/*
 * Exercises the image cache over a temporary home folder and a manual clock. It covers keys and
 * paths, the memory store's budgets and eviction, disk writes and their announcements, keys that
 * must not name a file, and the disk clean-up by age and size. Disk work runs on the io queue, so
 * tests call drainIo to wait for it. They call runMainUntil or runOnce to deliver what that work
 * posts back to the main thread. TearDown drains both before dropping the cache and restoring the
 * clock, home and device profile, so nothing queued reaches the next test.
 */
#include "LZImage/LZImageCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "LZImage/LZImage.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Date.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/KeyValueObserving.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/Paths.h"
#include "tests/platform/cg/ImageFixtures.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using namespace std::chrono_literals;

ns::Ref<ui::Image> solidImage(int width, int height) {
    // Opaque pixels of one colour. The memory test budgets 4 bytes per pixel, so a 64 x 64 image
    // counts as 16,384.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF336699u);
    return ui::Image::withCGImage(cg::Image::create(width, height, std::move(pixels), true));
}

class LZImageCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // The cache is made only after the home and clock are set, since its folder path and its
        // first clean-up timer come from them.
        ns::setApplicationHomeDirectory(home.path());
        ns::Clock::install(clock);
        cache = ns::make<LZImageCache>();
    }
    void TearDown() override {
        // Announcements still queued for the main thread belong to this test alone.
        drainIo();
        while (ns::RunLoop::main()->runOnce()) {}
        cache.reset();
        ns::Clock::install(nullptr);
        ns::setApplicationHomeDirectory(std::nullopt);
        ns::DeviceProfile::reset();
    }

    // The tests rely on this returning only after the writes queued before it on the io queue have
    // run.
    void drainIo() {
        dispatch::sync(cache->ioQueue(), [] {});
    }
    bool runMainUntil(const std::function<bool()>& done) { return ns::RunLoop::main()->runUntil(done, 10s); }

    // A file in the cache folder with the given size, last accessed `age` seconds before now.
    std::string cachedFile(const std::string& name, std::size_t size, double age) {
        const auto files = ns::FileManager::defaultManager();
        const std::string path = cache->cachePath() + "/" + name;
        files->createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
        EXPECT_TRUE(ns::writeToFile(std::string(size, 'x'), path, false));
        // The access date is set back from the manual clock's wall time, so a file's age is
        // measured against that clock.
        const double accessed = clock->wallSeconds() - age;
        files->setAttributes(
            *ns::Dictionary::of({{ns::kFileContentAccessDate, ns::Date::withTimeIntervalSince1970(accessed)}}), path);
        return path;
    }
    // This is the allocated size rather than the byte length; the trimming limits below are
    // multiples of it.
    std::uint64_t allocatedSize(const std::string& path) {
        const auto attributes = ns::FileManager::defaultManager()->attributesOfItemAtPath(path);
        return ns::cast<ns::Number>(attributes->objectForKey(ns::kFileAllocatedSize))->unsignedLongLongValue();
    }
    bool exists(const std::string& path) { return ns::FileManager::defaultManager()->fileExistsAtPath(path); }

    TemporaryFolder home;
    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>();
    ns::Ref<LZImageCache> cache;
};

TEST_F(LZImageCacheTest, KeysAreTheLowercaseMd5OfTheUrlAsGiven) {
    // The key depends on the URL exactly as given, so changing the case of the host gives another
    // key. An empty URL has no key, and stores and look-ups with it do nothing.
    EXPECT_EQ(LZImageCache::keyWithURL("http://example.com/a.png"), "b876851593b9e119ed73f38561576bda");
    EXPECT_EQ(LZImageCache::keyWithURL(""), std::nullopt);
    EXPECT_NE(LZImageCache::keyWithURL("http://example.com/a.png"),
              LZImageCache::keyWithURL("http://EXAMPLE.com/a.png"));
    // Files sit directly in the folder, each named by its key alone.
    EXPECT_EQ(cache->cachePath(), home.path() + "/Library/Caches/ImageCache");
    EXPECT_EQ(cache->diskCachePathForImageURL("http://example.com/a.png"),
              cache->cachePath() + "/b876851593b9e119ed73f38561576bda");
    EXPECT_FALSE(cache->imageForURL(""));
    cache->cacheImageForUrl(solidImage(2, 2), "");
    EXPECT_FALSE(cache->imageCachedForUrl(""));
}

TEST_F(LZImageCacheTest, OnlyImagesOfAtMostAMillionPointsStayInMemory) {
    const std::string big = "http://example.com/big.png";
    cache->cacheImageForUrl(solidImage(1024, 1024), "http://example.com/fits.png");
    // The memory bound lies between 1024 x 1024 = 1,048,576 points, which is kept, and 1025 x 1024
    // = 1,049,600, which is not.
    cache->cacheImageForUrl(solidImage(1025, 1024), big);
    LZImageCacheType type = -1;
    EXPECT_TRUE(cache->imageCachedForUrl("http://example.com/fits.png", &type));
    EXPECT_EQ(type, LZImageCacheTypeMemory);
    EXPECT_FALSE(cache->imageCachedForUrl(big, &type));
    // A miss sets the type to 0, overwriting the -1 placed there beforehand.
    EXPECT_EQ(type, 0);

    // The large one is found through its file, decoded again on every look-up.
    cache->cacheImageDataForUrl(ui::pngRepresentation(*solidImage(1025, 1024)), big);
    drainIo();
    const auto found = cache->imageForURL(big);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size().width, 1025);
    EXPECT_TRUE(ns::cast<LZImage>(found));
    // Being too large for memory, the image is still reported on disk after imageForURL has found
    // it.
    EXPECT_TRUE(cache->imageCachedForUrl(big, &type));
    EXPECT_EQ(type, LZImageCacheTypeDisk);
}

TEST_F(LZImageCacheTest, MemoryStoreKeepsToItsCountAndByteBudgets) {
    // Room for two 64 x 64 images at 4 bytes a pixel. Reading a makes b the least recently used,
    // so storing c evicts b.
    cache->setMaxMemoryCost(2 * 64 * 64 * 4);
    cache->cacheImageForKey(solidImage(64, 64), "a");
    cache->cacheImageForKey(solidImage(64, 64), "b");
    EXPECT_TRUE(cache->imageForKey("a"));  // b is now the least recently used
    cache->cacheImageForKey(solidImage(64, 64), "c");
    EXPECT_TRUE(cache->imageCachedForKey("a", nullptr));
    EXPECT_FALSE(cache->imageCachedForKey("b", nullptr));
    EXPECT_TRUE(cache->imageCachedForKey("c", nullptr));

    // A cost of 0 removes the byte bound, since c stays; a max memory size of 1 then drops a and
    // keeps c.
    cache->setMaxMemoryCost(0);
    cache->setMaxMemorySize(1);
    EXPECT_FALSE(cache->imageCachedForKey("a", nullptr));
    EXPECT_TRUE(cache->imageCachedForKey("c", nullptr));

    // A memory warning empties the memory store.
    ns::NotificationCenter::defaultCenter()->postNotificationName("UIApplicationDidReceiveMemoryWarningNotification");
    EXPECT_FALSE(cache->imageCachedForKey("c", nullptr));
}

TEST_F(LZImageCacheTest, MaxMemorySizeAnnouncesOnlyChanges) {
    struct Observer : ns::Object, ns::KeyValueObserver {
        void observeValueForKeyPath(const std::string&, const ns::Id&, const ns::Ref<ns::Dictionary>& change,
                                    void*) override {
            values.push_back(
                ns::cast<ns::Number>(change->objectForKey(ns::kKeyValueChangeNewKey))->unsignedLongLongValue());
        }
        std::vector<std::uint64_t> values;
    };
    auto observer = ns::make<Observer>();
    ns::addObserver(*cache, observer, "maxMemorySize", ns::kKeyValueObservingOptionNew);
    // The default is 20,971,520. Setting the same value again posts no change, so only 7 is
    // observed.
    EXPECT_EQ(cache->maxMemorySize(), 20'971'520u);
    cache->setMaxMemorySize(20'971'520);
    cache->setMaxMemorySize(7);
    EXPECT_EQ(observer->values, std::vector<std::uint64_t>{7});
    ns::removeObserver(*cache, *observer, "maxMemorySize");
}

TEST_F(LZImageCacheTest, StoresWriteTheBytesAsGivenOrAJpegAndAnnounceTheFileOnce) {
    std::vector<ns::Ref<ns::Dictionary>> posts;
    const ns::Id token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        LZImageCacheDidCacheImageToDiskNotification, {}, [&](const ns::Ref<ns::Notification>& notification) {
            EXPECT_TRUE(ns::Thread::isMainThread());
            posts.push_back(notification->userInfo());
        });

    const std::string withBytes = "http://example.com/given.gif";
    const auto gif = fixtures::data(fixtures::gif(4, 4, {{0, 0, 4, 4, 0, 5}, {0, 0, 4, 4, 1, 5}}, 0));
    // The given bytes are written to the file as they are, byte for byte, and the flags ask for
    // both stores.
    cache->cacheImage(LZImage::imageWithData(gif), ns::make<ns::Data>(gif.bytes()), withBytes,
                      LZImageCacheTypeDisk | LZImageCacheTypeMemory);
    // The announcement comes on the main thread and carries the original URL and the file path.
    ASSERT_TRUE(runMainUntil([&] { return posts.size() == 1; }));
    EXPECT_EQ(ns::dataWithContentsOfFile(cache->diskCachePathForImageURL(withBytes))->bytes(), gif.bytes());
    EXPECT_EQ(ns::cast<ns::String>(posts[0]->objectForKey("originalUrl"))->str(), withBytes);
    EXPECT_EQ(ns::cast<ns::String>(posts[0]->objectForKey("imageFilePath"))->str(),
              cache->diskCachePathForImageURL(withBytes));

    const std::string withoutBytes = "http://example.com/decoded.webp";
    // With no bytes the image is encoded as JPEG. With the disk flag alone it stays out of memory.
    cache->cacheImage(solidImage(8, 8), {}, withoutBytes, LZImageCacheTypeDisk);
    ASSERT_TRUE(runMainUntil([&] { return posts.size() == 2; }));
    const auto written = ns::dataWithContentsOfFile(cache->diskCachePathForImageURL(withoutBytes));
    ASSERT_TRUE(written);
    EXPECT_EQ(cg::codec::sniff(written->bytes()), cg::codec::Format::JPEG);
    LZImageCacheType type = 0;
    EXPECT_TRUE(cache->imageCachedForUrl(withoutBytes, &type));
    EXPECT_EQ(type, LZImageCacheTypeDisk);  // the store asked for the disk only

    // A file read back from disk keeps its animation.
    cache->cleanMemoryCache();
    const auto animated = ns::cast<LZImage>(cache->imageForURL(withBytes));
    ASSERT_TRUE(animated);
    EXPECT_TRUE(animated->isGifImage());

    // A second later nothing more has been posted, so each write is announced only once.
    clock->advanceSeconds(1);
    ns::RunLoop::main()->runOnce();
    EXPECT_EQ(posts.size(), 2u);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(LZImageCacheTest, AFailedWriteLeavesNoFileAndNoAnnouncement) {
    int posts = 0;
    const ns::Id token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        LZImageCacheDidCacheImageToDiskNotification, {}, [&](const ns::Ref<ns::Notification>&) { ++posts; });
    // A file where the folder should be: the folder cannot be made.
    home.write("Library/Caches/ImageCache", "in the way");
    cache->cacheImageDataForUrl(ns::Data::fromString("bytes"), "http://example.com/x.png");
    // An empty URL writes nothing, and neither does a store given no type flags.
    cache->cacheImage(solidImage(2, 2), {}, "", LZImageCacheTypeDisk);
    cache->cacheImage({}, ns::Data::fromString("bytes"), "http://example.com/y.png", 0);
    drainIo();
    ns::RunLoop::main()->runOnce();
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(cache->imageCachedForUrl("http://example.com/x.png"));
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(LZImageCacheTest, KeysThatAreNotDigestsNeverNameAFile) {
    const auto png = ui::pngRepresentation(*solidImage(4, 4));
    // A file named like a valid key gives the folder exactly one entry, which the count below
    // checks.
    cachedFile("0123456789abcdef0123456789abcdef", 1, 0);
    // Keys that climb out of the folder, name a subfolder, use capitals, or are empty are refused
    // both for writing and for reading.
    for (const char* key : {"../x", "../../x", "/../../x", "sub/x", "0123456789ABCDEF0123456789ABCDEF", ""}) {
        cache->cacheImageDataForKey(png, std::string(key));
        drainIo();
        EXPECT_FALSE(exists(home / "Library/Caches/x")) << key;
        EXPECT_FALSE(exists(home / "Library/x")) << key;
        EXPECT_FALSE(cache->imageCachedForKey(std::string(key), nullptr)) << key;
        EXPECT_FALSE(cache->imageForKey(std::string(key))) << key;
    }
    // Only the file planted above is in the folder.
    EXPECT_EQ(ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(cache->cachePath())->count(), 1u);

    // A real picture two folders up is still not reached through a key that climbs.
    ASSERT_TRUE(ns::writeToFile(*png, home / "Library/y", false));
    EXPECT_FALSE(cache->imageForKey(std::string("../../y")));
    EXPECT_FALSE(cache->imageCachedForKey(std::string("../../y"), nullptr));
}

TEST_F(LZImageCacheTest, ReadersNeverSeeAHalfWrittenFile) {
    const std::string url = "http://example.com/large.jpg";
    const std::string path = cache->diskCachePathForImageURL(url);
    const auto bytes = ns::make<ns::Data>(fixtures::jpeg(512, 512, true, 100));
    std::atomic<bool> writing = true;
    // Twenty writes of the same bytes are queued back to back while the loop keeps reading the
    // file; any read must give no file or the whole file.
    for (int i = 0; i < 20; ++i) cache->cacheImageDataForUrl(bytes, url);
    // Queued after the writes, so the flag turns false only once the io queue has reached it.
    dispatch::async(cache->ioQueue(), [&] { writing = false; });
    int partial = 0;
    while (writing) {
        const auto read = ns::dataWithContentsOfFile(path);
        if (read && read->length() != bytes->length()) ++partial;
    }
    EXPECT_EQ(partial, 0);
    const auto entries = ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(cache->cachePath());
    EXPECT_EQ(entries->count(), 1u);  // no temporary file is left behind
}

TEST_F(LZImageCacheTest, PresenceReportsMemoryAloneWhenTheImageIsInBoth) {
    const std::string url = "http://example.com/both.png";
    cache->cacheImageDataForUrl(ui::pngRepresentation(*solidImage(4, 4)), url);
    drainIo();
    LZImageCacheType type = 0;
    EXPECT_TRUE(cache->imageCachedForUrl(url, &type));
    EXPECT_EQ(type, LZImageCacheTypeDisk);
    EXPECT_TRUE(cache->imageHasDiskCachedForUrl(url));

    // A hit on disk through the synchronous imageForURL enters memory. From then on, presence
    // reports memory only and imageHasDiskCachedForUrl answers false.
    ASSERT_TRUE(cache->imageForURL(url));  // a disk hit enters the memory store
    EXPECT_TRUE(cache->imageCachedForUrl(url, &type));
    EXPECT_EQ(type, LZImageCacheTypeMemory);
    EXPECT_FALSE(cache->imageHasDiskCachedForUrl(url));
}

TEST_F(LZImageCacheTest, AsynchronousLookupsAnswerOnTheMainQueue) {
    const std::string onDisk = "http://example.com/disk.png";
    cache->cacheImageDataForUrl(ui::pngRepresentation(*solidImage(4, 4)), onDisk);
    cache->cacheImageForUrl(solidImage(4, 4), "http://example.com/memory.png");
    std::vector<LZImageCacheType> answers;
    std::vector<bool> images;
    auto record = [&](const ns::Ref<ui::Image>& image, LZImageCacheType type) {
        EXPECT_TRUE(ns::Thread::isMainThread());
        answers.push_back(type);
        images.push_back(static_cast<bool>(image));
    };
    // The empty URL and the missing one answer 0 with no image, and the two hits answer their
    // store's type. Answers may arrive in any order, so they are sorted before comparing.
    cache->imageForURL("", record);
    cache->imageForURL("http://example.com/memory.png", record);
    cache->imageForURL(onDisk, record);
    cache->imageForURL("http://example.com/missing.png", record);
    ASSERT_TRUE(runMainUntil([&] { return answers.size() == 4; }));
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<LZImageCacheType>{0, 0, 1, 2}));
    EXPECT_EQ(std::count(images.begin(), images.end(), true), 2);
    // What the asynchronous form found on disk does not enter the memory store.
    LZImageCacheType type = 0;
    cache->imageCachedForUrl(onDisk, &type);
    EXPECT_EQ(type, LZImageCacheTypeDisk);
}

TEST_F(LZImageCacheTest, CleanUpExpiresByLastAccess) {
    // The default maximum age is 604,800 seconds, seven days.
    const double age = cache->maxCacheAge();
    EXPECT_EQ(age, 604'800);
    // A file exactly the maximum age old is removed, and one a second younger stays.
    const std::string expired = cachedFile("expired", 10, age);
    const std::string fresh = cachedFile("fresh", 10, age - 1);
    // Hidden files are skipped even at twice the age. Files in subfolders are removed, but the
    // subfolder itself stays.
    const std::string hidden = cachedFile(".hidden", 10, age * 2);
    const std::string nested = cachedFile("folder/old", 10, age * 2);
    cache->cleanDiskCache();
    drainIo();
    EXPECT_FALSE(exists(expired));
    EXPECT_TRUE(exists(fresh));
    EXPECT_TRUE(exists(hidden));
    EXPECT_FALSE(exists(nested));
    EXPECT_TRUE(exists(cache->cachePath() + "/folder"));
}

TEST_F(LZImageCacheTest, TrimmingRemovesOldestAccessFirstUntilBelowHalfTheLimit) {
    std::vector<std::string> paths;
    // Six files of equal allocated size, accessed from 600 seconds ago (file0, the oldest) to 300
    // seconds ago (file5).
    for (int i = 0; i < 6; ++i) paths.push_back(cachedFile("file" + std::to_string(i), 8192, 600 - i * 60.0));
    const std::uint64_t each = allocatedSize(paths[0]);
    ASSERT_GT(each, 0u);
    for (const auto& path : paths) ASSERT_EQ(allocatedSize(path), each);

    struct Case {
        std::uint64_t limit;
        int removed;
    };
    // Over the limit: trimmed until below half of it (6 x each - 1 halves to 3 x each - 1, so four go).
    // At the limit, or with no limit: nothing goes.
    for (const Case& c : {Case{6 * each, 0}, Case{0, 0}, Case{6 * each - 1, 4}}) {
        // The oldest c.removed files go and the rest stay. Each case sees what earlier cases left,
        // so the only case that removes anything comes last.
        cache->setMaxCacheSize(c.limit);
        cache->cleanDiskCache();
        drainIo();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(exists(paths[static_cast<std::size_t>(i)]), i >= c.removed) << c.limit << " " << i;
    }
}

TEST_F(LZImageCacheTest, CleanUpDoesNothingOnSystemsBeforeFive) {
    ns::DeviceProfile profile;
    // A system version below 5 makes the clean-up do nothing, even for a file twice the maximum
    // age.
    profile.systemVersion = "4.3";
    ns::DeviceProfile::setCurrent(profile);
    const std::string expired = cachedFile("expired", 10, cache->maxCacheAge() * 2);
    cache->cleanDiskCache();
    drainIo();
    EXPECT_TRUE(exists(expired));
}

TEST_F(LZImageCacheTest, FirstCleanUpRunsFiveSecondsAfterCreation) {
    const std::string expired = cachedFile("expired", 10, cache->maxCacheAge() * 2);
    // At 4.9 seconds after creation the scheduled clean-up has not run; at 5.0 it has.
    clock->advanceSeconds(4.9);
    ns::RunLoop::main()->runOnce();
    drainIo();
    EXPECT_TRUE(exists(expired));
    clock->advanceSeconds(0.1);
    ns::RunLoop::main()->runOnce();
    drainIo();
    EXPECT_FALSE(exists(expired));
}

TEST_F(LZImageCacheTest, ClearDiskEmptiesTheFolderAndSizeCountsEverything) {
    cachedFile("a", 100, 0);
    cachedFile(".b", 50, 0);
    // The size counts hidden files too: 100 + 50 bytes.
    EXPECT_EQ(cache->cacheSize(), 150u);
    cache->clearDisk();
    drainIo();
    // Clearing removes the files but leaves the folder in place.
    EXPECT_TRUE(exists(cache->cachePath()));
    EXPECT_EQ(cache->cacheSize(), 0u);
}

}  // namespace
