/*
 * Tests RVImageRequestOperation and the image-loading calls on RVNetworkClient against a loopback
 * server and the shared RVNetworkImageCache. Each test registers the image operation class on a
 * fresh client rooted at /img/. TearDown clears memory and disk and then waits on the disk queue,
 * so each test starts with empty caches. Loads record their callbacks into a shared Load. The
 * tests check which requests the operation accepts, image versus data results, file timing against
 * the callback, cache hits, stale files, cache keys, cancellation and wrapper reuse.
 */
#include "network/RVImageRequestOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "network/RVNetworkClient.h"
#include "network/RVNetworkImageCache.h"
#include "platform/net/OperationQueue.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/platform/ns/TemporaryHome.h"

using namespace networktest;
using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

// Produces real PNG bytes of a given size so replies decode and the decoded width can be checked.
// Both sides are widened to size_t before multiplying, so the pixel count is computed in size_t.
std::string pngBytes(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF336699u);
    auto image = ui::Image::withCGImage(cg::Image::create(width, height, std::move(pixels), true));
    return std::string(ui::pngRepresentation(*image)->view());
}

// Labels the body image/png whether or not it decodes, which lets the broken-image test send plain
// text.
Reply imageReply(std::string body) {
    Reply reply = Reply::text(std::move(body));
    reply.contentType = "image/png";
    return reply;
}

// With no tag the header is left off entirely rather than set empty.
ns::Ref<ns::MutableURLRequest> taggedRequest(const std::optional<std::string>& tag) {
    auto request = ns::MutableURLRequest::withURL(ns::URL::withString("http://127.0.0.1:9/a.png"));
    if (tag) request->setValue(*tag, kRVNetworkingRequestTagHeader);
    return request;
}

// What a load's blocks saw; `fileExisted` is read inside the success block.
struct Load {
    int successes = 0;
    int failures = 0;
    // False when the success block ran for a cache hit with no wrapper.
    bool wrapperGiven = false;
    ns::Id object;
    bool fileExisted = false;
};

// The shared cache lives in the process's temporary directory, made once for the whole run.
class RVImageRequestOperationTest : public testing::Test {
protected:
    static void SetUpTestSuite() { home = new TemporaryHome(); }
    static void TearDownTestSuite() {
        // Pending disk writes finish before the temporary home is deleted.
        drainDisk();
        delete home;
        home = nullptr;
    }
    // The client is a fresh member per test, so the image operation class must be registered on
    // each one.
    void SetUp() override { client->registerHTTPOperationClass(RVImageRequestOperation::registeredClass()); }
    void TearDown() override {
        // Draining after clearing waits for disk work already queued, so no write from this test
        // lands in the next.
        cache()->clearMemory();
        cache()->clearDisk();
        drainDisk();
    }

    static ns::Ref<RVNetworkImageCache> cache() { return RVNetworkImageCache::sharedCache(); }
    static void drainDisk() {
        // An empty block run synchronously on the disk queue serves as a wait for work queued
        // before it.
        dispatch::sync(RVNetworkImageCache::diskQueue(), [] {});
    }
    static bool fileExists(const std::string& path) {
        // The check uses the file path the cache derives from the key, not the key itself.
        return ns::FileManager::defaultManager()->fileExistsAtPath(cache()->cachePathForURL(path));
    }

    RVWrapperSuccessBlock successInto(const std::shared_ptr<Load>& load, const std::string& path) {
        // The block holds load by shared_ptr and path by value, so it stays valid after the test
        // body's locals are gone.
        return [load, path](const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper, const ns::Id& object) {
            ++load->successes;
            load->wrapperGiven = wrapper != nullptr;
            load->object = object;
            load->fileExisted = fileExists(path);
        };
    }
    static RVWrapperFailureBlock failureInto(const std::shared_ptr<Load>& load) {
        return [load](const auto&, const auto&) { ++load->failures; };
    }

    static inline TemporaryHome* home = nullptr;
    TestServer server;
    // Declared after server because members initialize in declaration order, so server.url is
    // ready when the client is built.
    ns::Ref<RVNetworkClient> client = HTTPClient::create<RVNetworkClient>(ns::URL::withString(server.url("/img/")));
};

TEST_F(RVImageRequestOperationTest, TakesOnlyRequestsOfKindImage) {
    // Only the exact lowercase tag "image" is accepted; "Image" and a missing header are refused.
    EXPECT_TRUE(RVImageRequestOperation::canProcessRequest(*taggedRequest("image")));
    EXPECT_FALSE(RVImageRequestOperation::canProcessRequest(*taggedRequest("normal")));
    EXPECT_FALSE(RVImageRequestOperation::canProcessRequest(*taggedRequest("Image")));
    EXPECT_FALSE(RVImageRequestOperation::canProcessRequest(*taggedRequest(std::nullopt)));

    // The application's subclass is chosen once its client registers it.
    client->unregisterHTTPOperationClass(RVImageRequestOperation::registeredClass());
    client->registerHTTPOperationClass(LZImageRequestOperation::registeredClass());
    // With only the subclass registered, an image request gets an LZImageRequestOperation.
    auto operation = client->HTTPClient::HTTPRequestOperationWithRequest(taggedRequest("image"), nullptr, nullptr);
    EXPECT_TRUE(ns::cast<LZImageRequestOperation>(operation));
}

TEST_F(RVImageRequestOperationTest, AnswersAnImageOrTheDataAndStoresItUnderThePath) {
    const std::string png = pngBytes(5, 3);
    server.route("GET", "/img/a.png", imageReply(png));
    struct Case {
        const char* name;
        bool encodeAsImage;
        bool waitForFile;
    };
    const Case cases[] = {
        {"image, file first", true, true},
        {"data, file first", false, true},
        {"image, file in the background", true, false},
        {"data, file in the background", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "a.png";
        auto load = std::make_shared<Load>();
        // A busy disk queue: only a load that waits for its file can find it in its callback.
        dispatch::async(RVNetworkImageCache::diskQueue(), [] { std::this_thread::sleep_for(300ms); });
        // loadImageFileWithPath calls back once the file is written; loadImageWithPath calls back
        // without waiting for it.
        auto wrapper =
            c.waitForFile
                ? client->loadImageFileWithPath(path, c.encodeAsImage, successInto(load, path), failureInto(load))
                : client->loadImageWithPath(path, c.encodeAsImage, successInto(load, path), failureInto(load));
        ASSERT_TRUE(wrapper);
        ASSERT_TRUE(runMainLoopUntil([&] { return load->successes + load->failures > 0; }));
        EXPECT_EQ(load->successes, 1);
        EXPECT_TRUE(load->wrapperGiven);
        // Only the waiting form is checked for the file, because the background form can call back
        // while the disk queue is still asleep.
        if (c.waitForFile) {
            EXPECT_TRUE(load->fileExisted);
        }
        // An image result is stored in the memory cache as the same decoded object, while a data
        // result is stored as ns::Data.
        if (c.encodeAsImage) {
            auto image = ns::cast<ui::Image>(load->object);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->size().width, 5);
            EXPECT_EQ(cache()->memCache()->objectForKey(path).get(), image.get());
        } else {
            auto data = ns::cast<ns::Data>(load->object);
            ASSERT_TRUE(data);
            EXPECT_EQ(data->view(), png);
            EXPECT_TRUE(ns::cast<ns::Data>(cache()->memCache()->objectForKey(path)));
        }
        // Once the disk queue is drained, both forms leave the original PNG bytes on disk.
        drainDisk();
        EXPECT_EQ(ns::dataWithContentsOfFile(cache()->cachePathForURL(path))->view(), png);
        EXPECT_EQ(server.requests().back().header(kRVNetworkingRequestTagHeader), "image");
        // Both caches are cleared between cases so every case downloads again.
        cache()->clearMemory();
        cache()->clearDisk();
        drainDisk();
    }
}

TEST_F(RVImageRequestOperationTest, AReplyThatDoesNotDecodeAnswersNilAndStoresNothing) {
    server.route("GET", "/img/broken.png", imageReply("not an image"));
    auto load = std::make_shared<Load>();
    client->loadImageFileWithPath(std::string("broken.png"), true, successInto(load, "broken.png"), failureInto(load));
    ASSERT_TRUE(runMainLoopUntil([&] { return load->successes + load->failures > 0; }));
    // An undecodable body still reaches the success block, with a nil object, and nothing is
    // cached.
    EXPECT_EQ(load->successes, 1);
    EXPECT_FALSE(load->object);
    drainDisk();
    EXPECT_FALSE(cache()->hasCachedURL(std::string("broken.png")));
}

TEST_F(RVImageRequestOperationTest, CachedPathsAnswerAtOnceWithoutARequest) {
    const std::string png = pngBytes(4, 4);
    cache()->storeImageData(ns::Data::fromString(png), std::string("cached.png"), true);
    auto load = std::make_shared<Load>();
    // A cache hit returns no wrapper and calls back before returning, so successes is already 1
    // and wrapperGiven is false.
    EXPECT_FALSE(
        client->loadImageWithPath(std::string("cached.png"), true, successInto(load, "cached.png"), failureInto(load)));
    EXPECT_EQ(load->successes, 1);
    EXPECT_FALSE(load->wrapperGiven);
    ASSERT_TRUE(ns::cast<ui::Image>(load->object));

    // The completion form passes the data, also at once.
    int calls = 0;
    ns::Id reply;
    // The completion form gets the stored bytes unchanged, also before the call returns.
    EXPECT_FALSE(client->loadImageWithPath(std::string("cached.png"), false,
                                           [&](const auto&, const ns::Id& object, const ns::Ref<ns::Error>& error) {
                                               ++calls;
                                               reply = object;
                                               EXPECT_FALSE(error);
                                           }));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(ns::cast<ns::Data>(reply));
    EXPECT_EQ(ns::cast<ns::Data>(reply)->view(), png);
    // A missing path returns no wrapper and sends no request.
    EXPECT_FALSE(client->loadImageWithPath(std::nullopt, true, successInto(load, ""), failureInto(load)));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RVImageRequestOperationTest, ACachedFileThatNoLongerReadsIsLoadedAgain) {
    const std::string png = pngBytes(2, 2);
    server.route("GET", "/img/stale.png", imageReply(png));
    // A file at the cache path that no longer decodes is not a hit: the load fetches again, and
    // the new file exists by the callback.
    ASSERT_TRUE(ns::writeToFile(std::string_view("not an image"), cache()->cachePathForURL("stale.png"), false));
    auto load = std::make_shared<Load>();
    EXPECT_TRUE(client->loadImageFileWithPath(std::string("stale.png"), true, successInto(load, "stale.png"),
                                              failureInto(load)));
    ASSERT_TRUE(runMainLoopUntil([&] { return load->successes + load->failures > 0; }));
    EXPECT_TRUE(ns::cast<ui::Image>(load->object));
    EXPECT_TRUE(load->fileExisted);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(RVImageRequestOperationTest, KeysTheCacheByTheConfiguredPathOrTheRequestUrl) {
    server.route("GET", "/img/k.png", imageReply(pngBytes(2, 2)));
    auto queue = ns::make<ns::OperationQueue>();
    struct Case {
        ns::Ref<ns::Dictionary> settings;
        std::string key;
    };
    // A configured RVImageResponseOriginalPathKey becomes the cache key; with no settings the full
    // request URL is the key.
    const Case cases[] = {
        {ns::Dictionary::of({{RVImageResponseOriginalPathKey, ns::str("configured-key")}}), "configured-key"},
        {nullptr, server.url("/img/k.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto operation =
            ns::make<RVImageRequestOperation>(ns::URLRequest::withURL(ns::URL::withString(server.url("/img/k.png"))));
        operation->configWithSettings(c.settings);
        // With this flag the file is saved before the success block sets done, so the checks need
        // no drain.
        operation->setCallbackAfterImageFileSaved(true);
        bool done = false;
        operation->setCompletionBlockWithSuccess([&](const auto&, const auto&) { done = true; }, nullptr);
        queue->addOperation(operation);
        ASSERT_TRUE(runMainLoopUntil([&] { return done; }));
        EXPECT_TRUE(fileExists(c.key));
        EXPECT_TRUE(cache()->hasMemoryCachedURL(c.key));
    }
}

TEST_F(RVImageRequestOperationTest, ACancelledLoadCallsNothingAndStoresNothing) {
    // Held until the load has been cancelled.
    Reply slow = imageReply(pngBytes(2, 2));
    // The hold keeps the server from answering until it is released after the cancel.
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/img/slow.png", slow);
    auto load = std::make_shared<Load>();
    auto wrapper =
        client->loadImageWithPath(std::string("slow.png"), true, successInto(load, "slow.png"), failureInto(load));
    // Waiting until the server has the request makes sure the cancel hits a load in flight.
    ASSERT_TRUE(server.waitForRequests(1));
    wrapper->cancel();
    slow.hold->release();
    // 600 ms gives any late callback or disk write time to show up before the counts are read.
    runMainLoopFor(600ms);
    drainDisk();
    EXPECT_EQ(load->successes + load->failures, 0);
    EXPECT_FALSE(cache()->hasCachedURL(std::string("slow.png")));
}

TEST_F(RVImageRequestOperationTest, AWrapperLoadsAnotherImageIntoItsOwnBlocks) {
    server.route("GET", "/img/one.png", imageReply(pngBytes(1, 1)));
    server.route("GET", "/img/two.png", imageReply(pngBytes(2, 2)));
    auto load = std::make_shared<Load>();
    auto wrapper =
        client->loadImageWithPath(std::string("one.png"), true, successInto(load, "one.png"), failureInto(load));
    ASSERT_TRUE(runMainLoopUntil([&] { return load->successes > 0; }));

    // The wrapper loads the new path into the success and failure blocks it was made with.
    wrapper->loadImageFileWithPath(std::string("two.png"), true);
    ASSERT_TRUE(runMainLoopUntil([&] { return load->successes > 1; }));
    EXPECT_TRUE(load->wrapperGiven);
    EXPECT_EQ(ns::cast<ui::Image>(load->object)->size().width, 2);
    EXPECT_EQ(server.requests().back().path, "/img/two.png");

    // A cached path answers through the wrapper too, later on the main queue.
    wrapper->loadImageWithPath(std::string("one.png"), true);
    // Through a wrapper a cache hit does not call back before returning: successes is still 2, and
    // the third call arrives through the main loop.
    EXPECT_EQ(load->successes, 2);
    ASSERT_TRUE(runMainLoopUntil([&] { return load->successes > 2; }));
    EXPECT_EQ(ns::cast<ui::Image>(load->object)->size().width, 1);
    // Only one.png and two.png were fetched; the third load came from the cache.
    EXPECT_EQ(server.requestCount(), 2u);
}

}  // namespace
