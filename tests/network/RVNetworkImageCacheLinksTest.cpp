// The network image cache's folder ("tmp/Mivra"), or the home's "tmp" above it, replaced by a link
// into a folder anyone may write that holds an old file and a fresh one: the cache writes and reads
// its files in the real home, its clean-up at exit removes nothing of the link's target, and the
// link is moved aside and logged.

#include "network/RVNetworkImageCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ns/Log.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "tests/platform/ns/HomeLinks.h"

namespace {

using homelinks::LinkCase;
using homelinks::LinkedHome;
using homelinks::Planted;

ns::Ref<ns::Data> linkedNetworkPicture() {
    std::vector<std::uint32_t> pixels(4, 0xFF336699u);
    return ui::pngRepresentation(*ui::Image::withCGImage(cg::Image::create(2, 2, std::move(pixels), true)));
}

void drainLinkedDisk() {
    dispatch::sync(RVNetworkImageCache::diskQueue(), [] {});
}

TEST(RVNetworkImageCacheLinks, WritesReadsAndTheCleanUpAtExitKeepToTheRealFolder) {
    const LinkCase cases[] = {
        {"tmp/Mivra", Planted::BeforeLaunch, ""},
        {"tmp/Mivra", Planted::WhileRunning, ""},
        {"tmp", Planted::WhileRunning, "Mivra"},
    };
    const std::string url = "http://example.com/linked.png";
    for (const LinkCase& c : cases) {
        LinkedHome linked(c.link, c.planted, c.held);
        SCOPED_TRACE(linked.description());
        ns::log::Capture log;
        ns::Ref<RVNetworkImageCache> cache;
        linked.launch([&] { cache = ns::make<RVNetworkImageCache>("Mivra"); });

        cache->storeImageData(linkedNetworkPicture(), url, true);
        const std::string kept = "tmp/Mivra/" + std::filesystem::path(cache->cachePathForURL(url)).filename().string();
        linked.expectInRealHome(kept);
        cache->clearMemory();
        EXPECT_TRUE(cache->hasDiskCachedURL(url));
        const auto read = cache->imageDataFromURL(url);
        ASSERT_TRUE(read) << "read back from the real folder";
        EXPECT_EQ(read->bytes(), linkedNetworkPicture()->bytes());
        // The clean-up at exit, then the clearing.
        ns::NotificationCenter::defaultCenter()->postNotificationName(ui::ApplicationWillTerminateNotification);
        drainLinkedDisk();
        EXPECT_TRUE(std::filesystem::exists(linked.home() / kept)) << "a fresh file stays";
        cache->removeImageForURL(url);
        cache->clearDisk();
        drainLinkedDisk();
        std::error_code error;
        EXPECT_TRUE(std::filesystem::is_empty(linked.home() / "tmp/Mivra", error));
        linked.expectLeftAlone(log);
    }
}

// The folder swapped for the link and back again, over and over, while the cache writes: each
// write lands in a folder of the home, never in the link's target.
TEST(RVNetworkImageCacheLinks, ALinkFlippedInAndOutWhileTheCacheWritesGetsNoneOfItsFiles) {
    LinkedHome linked("tmp/Mivra", Planted::WhileRunning);
    const auto cache = ns::make<RVNetworkImageCache>("Mivra");
    const auto picture = linkedNetworkPicture();
    constexpr int kFlippedWrites = 500;
    {
        const homelinks::FlippingLink flipping(linked.place(), linked.elsewhere());
        for (int i = 0; i < kFlippedWrites; ++i) {
            cache->storeImageDataToDisk(picture, "http://example.com/" + std::to_string(i), true);
        }
        EXPECT_GT(flipping.planted(), 0);
    }
    linked.expectTargetUntouched();
    EXPECT_GT(homelinks::regularFilesBelow(linked.home() / "tmp"), 1u) << "writes landed in the home";
}

}  // namespace
