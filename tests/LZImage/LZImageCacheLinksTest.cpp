// The image cache's folder ("Library/Caches/ImageCache"), or a folder above it in the home,
// replaced by a link into a folder anyone may write that holds an old file and a fresh one: the
// cache writes and reads its files in the real home, its launch's clean-up removes nothing of the
// link's target, and the link is moved aside and logged.

#include "LZImage/LZImageCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Log.h"
#include "tests/platform/ns/HomeLinks.h"

namespace {

using homelinks::LinkCase;
using homelinks::LinkedHome;
using homelinks::Planted;

ns::Ref<ns::Data> linkedCachePicture() {
    std::vector<std::uint32_t> pixels(4, 0xFF336699u);
    return ui::pngRepresentation(*ui::Image::withCGImage(cg::Image::create(2, 2, std::move(pixels), true)));
}

class LZImageCacheLinks : public ::testing::Test {
protected:
    void TearDown() override {
        // The announcements of the files written, queued for the main thread.
        while (ns::RunLoop::main()->runOnce()) {}
    }
    static void drain(const ns::Ref<LZImageCache>& cache) {
        dispatch::sync(cache->ioQueue(), [] {});
    }
    // A cache of the home, with its folder made by a first write, as a running application's is.
    static ns::Ref<LZImageCache> launchedCache() {
        auto cache = ns::make<LZImageCache>();
        cache->cacheImageDataForUrl(linkedCachePicture(), "http://example.com/first.png");
        drain(cache);
        return cache;
    }
};

TEST_F(LZImageCacheLinks, WritesReadsAndTheCleanUpKeepToTheRealFolder) {
    const LinkCase cases[] = {
        {"Library/Caches/ImageCache", Planted::BeforeLaunch, ""},
        {"Library/Caches/ImageCache", Planted::WhileRunning, ""},
        {"Library/Caches", Planted::WhileRunning, "ImageCache"},
        {"Library", Planted::WhileRunning, "Caches/ImageCache"},
    };
    const std::string url = "http://example.com/linked.png";
    const std::string kept = "Library/Caches/ImageCache/" + LZImageCache::keyWithURL(url).value();
    for (const LinkCase& c : cases) {
        LinkedHome linked(c.link, c.planted, c.held);
        SCOPED_TRACE(linked.description());
        ns::log::Capture log;
        ns::Ref<LZImageCache> cache;
        linked.launch([&] { cache = launchedCache(); });

        cache->cacheImageDataForUrl(linkedCachePicture(), url);
        drain(cache);
        linked.expectInRealHome(kept);
        EXPECT_TRUE(cache->imageHasDiskCachedForUrl(url));
        EXPECT_TRUE(cache->imageForURL(url)) << "read back from the real folder";
        // The clean-up the cache runs five seconds after it is made, past its size bound too: every
        // file of its own goes, and none of the link's target.
        cache->setMaxCacheSize(1);
        cache->cleanDiskCache();
        drain(cache);
        EXPECT_FALSE(std::filesystem::exists(linked.home() / kept));
        cache->clearDisk();
        drain(cache);
        EXPECT_EQ(cache->cacheSize(), 0u);
        linked.expectLeftAlone(log);
    }
}

// The folder swapped for the link and back again, over and over, while the cache writes: each
// write lands in a folder of the home (the one it opened, wherever that was moved meanwhile),
// never in the link's target.
TEST_F(LZImageCacheLinks, ALinkFlippedInAndOutWhileTheCacheWritesGetsNoneOfItsFiles) {
    LinkedHome linked("Library/Caches/ImageCache", Planted::WhileRunning);
    const auto cache = launchedCache();
    const auto picture = linkedCachePicture();
    constexpr int kFlippedWrites = 500;
    {
        const homelinks::FlippingLink flipping(linked.place(), linked.elsewhere());
        for (int i = 0; i < kFlippedWrites; ++i) {
            cache->cacheImageDataForKey(picture, LZImageCache::keyWithURL("http://example.com/" + std::to_string(i)));
        }
        drain(cache);
        EXPECT_GT(flipping.planted(), 0);
    }
    linked.expectTargetUntouched();
    EXPECT_GT(homelinks::regularFilesBelow(linked.home() / "Library/Caches"), 1u) << "writes landed in the home";
}

}  // namespace
