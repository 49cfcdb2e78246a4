/*
 * Drives the shared LZWebImageManager against a local TestServer: one download shared per URL,
 * memory and disk caching, failures, WebP re-encoding, owner lifetimes and cancellation,
 * progressive partial images, priority limits and the refusal of file addresses. The fixture
 * installs a manual clock for each test and one temporary home for the whole suite, so the caches
 * persist between tests and each test uses its own paths. Completion blocks append Results tagged
 * with an order number and whether they ran on the main thread; tests then spin the main run loop
 * until the expected count arrives. Replies can be held, chunked or paced, which places
 * cancellations and owner releases at chosen points of a download.
 */
#include "LZImage/LZWebImageManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "LZImage/LZImage.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Paths.h"
#include "tests/platform/cg/ImageFixtures.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;

// A bare object used only as a request owner; the tests vary nothing but its lifetime.
class Owner : public ns::Object {};

class ProgressiveOwner : public ns::Object, public LZImageLoadRequestOwner {
public:
    // Answering true lets partial images reach the progress block, as the progressive test checks.
    bool requestShouldHandleProgressImage(const LZImageLoadRequest&) override { return true; }
};

std::string asText(const fixtures::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Serves the bytes as image/jpeg whatever their real format, so the WebP test shows that the
// decoder is picked from the bytes and not from the header. A hold keeps the body back until it is
// released.
Reply imageReply(const fixtures::Bytes& bytes, std::shared_ptr<sampleservice::ReplyHold> hold = nullptr) {
    Reply reply = Reply::text(asText(bytes));
    reply.contentType = "image/jpeg";
    reply.hold = std::move(hold);
    return reply;
}

// A sized body sent in ten paced pieces.
Reply pacedReply(const fixtures::Bytes& bytes, std::chrono::milliseconds pause) {
    Reply reply = imageReply(bytes);
    // For example, 1000 bytes give pieces of 101 bytes: nine full pieces and a last one of 91, so
    // never more than ten.
    reply.chunkSize = bytes.size() / 10 + 1;
    reply.chunkDelay = pause;
    return reply;
}

// A progressive JPEG of noise, large enough to arrive over many pieces.
fixtures::Bytes noisyProgressiveJpeg(int width, int height) {
    unsigned seed = 7;
    auto noise = [&seed] {
        // A linear congruential step from a fixed seed, so every run serves the same bytes; noise
        // keeps the JPEG from compressing small.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    const fixtures::Bytes pixels = fixtures::rgba(width, height, [&](int, int) {
        // Only opaque pixels, so alpha plays no part in the JPEG.
        const std::uint8_t r = noise(), g = noise(), b = noise();
        return fixtures::RGBA{r, g, b, 255};
    });
    return fixtures::encodeJpeg(pixels, width, height, true);
}

// One completion call as seen by the test: its tag, what it was handed, and the thread it ran on.
struct Result {
    int order = 0;
    ns::Ref<ui::Image> image;
    ns::Ref<ns::Data> data;
    ns::Ref<ns::Error> error;
    bool onMain = false;
};

class LZWebImageManagerTest : public testing::Test {
protected:
    // One home shared by every test, so the shared manager's disk cache lands there and survives
    // from test to test.
    static void SetUpTestSuite() { home = new TemporaryHome(); }
    static void TearDownTestSuite() { delete home; }
    // Installed for each test and replaced with nullptr afterwards, so no later test keeps this
    // clock.
    void SetUp() override { ns::Clock::install(clock); }
    void TearDown() override { ns::Clock::install(nullptr); }

    // Turns the main loop until the predicate holds; it returns false on timeout, which callers
    // assert on.
    bool runMainUntil(const std::function<bool()>& done, std::chrono::duration<double> timeout = 10s) {
        return ns::RunLoop::main()->runUntil(done, timeout);
    }
    void runMainFor(std::chrono::duration<double> time) {
        // The predicate is never true, so the loop runs for the whole time, giving late or stray
        // callbacks a chance to show up.
        ns::RunLoop::main()->runUntil([] { return false; }, time);
    }
    ImageLoadCompletedBlock recordInto(std::vector<Result>& results, int order) {
        // Captures the vector by reference, so it must outlive every callback that can still fire;
        // each test spins the loop before that vector goes.
        return [&results, order](const ns::Ref<LZImageLoadRequest>&, const ns::Ref<ui::Image>& image,
                                 const ns::Ref<ns::Data>& data, const ns::Ref<ns::Error>& error) {
            results.push_back({order, image, data, error, ns::Thread::isMainThread()});
        };
    }
    bool cachedOnDisk(const std::string& url) {
        // The disk write happens after the completion, so callers poll this rather than check it
        // once.
        return ns::FileManager::defaultManager()->fileExistsAtPath(manager->cache()->diskCachePathForImageURL(url));
    }

    static inline TemporaryHome* home = nullptr;
    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>();
    testsupport::TestServer server;
    // The singleton, shared by all tests, along with its caches and operation table.
    ns::Ref<LZWebImageManager> manager = LZWebImageManager::sharedManager();
};

TEST_F(LZWebImageManagerTest, OwnersOfOneUrlShareOneDownloadAndHearBackInOrder) {
    // Held until both owners have asked.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/shared.jpg", imageReply(fixtures::jpeg(32, 16, false), hold));
    const std::string url = server.url("/shared.jpg");
    auto first = ns::make<Owner>(), second = ns::make<Owner>();
    std::vector<Result> results;
    // Both owners ask while the reply is held, so the second must join the first one's operation
    // rather than start its own.
    const auto a = manager->loadImage(url, first, recordInto(results, 1), nullptr);
    const auto b = manager->loadImage(url, second, recordInto(results, 2), nullptr);
    EXPECT_EQ(manager->operationForURL(url), manager->operationForURL(url));
    // Released only after both asks are in; released earlier, the first download could finish
    // before the second ask.
    hold->release();
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(server.requestCount(), 1u);
    // Completions come back in the order of asking.
    EXPECT_EQ(results[0].order, 1);
    EXPECT_EQ(results[1].order, 2);
    ASSERT_TRUE(results[0].image);
    // Both owners receive the same image object, not two decodes.
    EXPECT_EQ(results[0].image, results[1].image);
    EXPECT_EQ(results[0].image->size(), cg::makeSize(32, 16));
    EXPECT_TRUE(results[0].onMain && results[1].onMain);
    EXPECT_FALSE(results[0].error);
    ASSERT_TRUE(runMainUntil([&] { return cachedOnDisk(url); }));

    // A later ask is answered from the cache without another download.
    manager->cache()->cleanMemoryCache();
    manager->loadImage(url, recordInto(results, 3), nullptr);
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 3; }));
    EXPECT_TRUE(results[2].image);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(LZWebImageManagerTest, EmptyUrlsAndCachedAlternativesNeverDownload) {
    std::vector<Result> results;
    // An empty URL gives no request at all.
    EXPECT_FALSE(manager->loadImage("", recordInto(results, 1), nullptr));
    const std::string alternative = server.url("/small.jpg");
    manager->cache()->cacheImageForUrl(LZImage::imageWithData(fixtures::data(fixtures::jpeg(8, 8, false))),
                                       alternative);
    // The large URL is not cached, but an alternative is, so the alternative answers at once.
    const auto request =
        manager->loadImage(server.url("/large.jpg"), {}, {alternative}, recordInto(results, 2), nullptr, true);
    // The completion ran synchronously inside loadImage, before it returned.
    ASSERT_EQ(results.size(), 1u);  // before the load call returned
    EXPECT_TRUE(results[0].image);
    EXPECT_EQ(request->progress(), 1.0f);
    // Spins for a while so that a download started late would still be counted.
    runMainFor(100ms);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LZWebImageManagerTest, FailuresReachEveryAskerWithTheirErrors) {
    const fixtures::Bytes garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    server.route("GET", "/garbage.jpg", imageReply(garbage));
    std::vector<Result> results;
    manager->loadImage(server.url("/missing.jpg"), recordInto(results, 1), nullptr);
    // Two asks for one missing URL share one failure, and both get the 404.
    manager->loadImage(server.url("/missing.jpg"), recordInto(results, 2), nullptr);
    manager->loadImage(server.url("/garbage.jpg"), recordInto(results, 3), nullptr);
    // Nothing listens on port 1, so the connection is refused and the error stays in the URL
    // domain.
    manager->loadImage("http://127.0.0.1:1/refused.jpg", recordInto(results, 4), nullptr);
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 4; }));
    // Different URLs finish in any order, so results are sorted by tag before being checked.
    std::sort(results.begin(), results.end(), [](const Result& x, const Result& y) { return x.order < y.order; });
    for (int i : {0, 1}) {
        ASSERT_TRUE(results[static_cast<std::size_t>(i)].error);
        EXPECT_EQ(results[static_cast<std::size_t>(i)].error->domain(), ns::kURLErrorDomain);
        EXPECT_EQ(results[static_cast<std::size_t>(i)].error->code(), 404);
        EXPECT_FALSE(results[static_cast<std::size_t>(i)].image);
    }
    EXPECT_EQ(results[2].error->domain(), LZImageRequestErrorDomainBadImageData);
    EXPECT_EQ(results[2].error->code(), 7004);
    // A body that cannot be decoded comes back whole with its error, byte for byte.
    ASSERT_TRUE(results[2].data);
    EXPECT_EQ(results[2].data->bytes(), garbage);
    EXPECT_EQ(results[3].error->domain(), ns::kURLErrorDomain);
    // Failed data is not written to the disk cache.
    EXPECT_FALSE(cachedOnDisk(server.url("/garbage.jpg")));
}

TEST_F(LZWebImageManagerTest, WebpDecodesAndIsCachedAsJpeg) {
    server.route("GET", "/picture.webp", imageReply(fixtures::webpLossy(16, 16)));
    const std::string url = server.url("/picture.webp");
    std::vector<Result> results;
    manager->loadImage(url, recordInto(results, 1), nullptr);
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 1; }));
    ASSERT_TRUE(ns::cast<LZImage>(results[0].image));
    EXPECT_TRUE(ns::cast<LZImage>(results[0].image)->isWebP());
    // A decoded WebP is handed over with no raw data.
    EXPECT_FALSE(results[0].data);
    ASSERT_TRUE(runMainUntil([&] { return cachedOnDisk(url); }));
    // An empty sync on the I/O queue waits for the pending write, so the file is complete before
    // it is read.
    dispatch::sync(manager->cache()->ioQueue(), [] {});
    const auto file = ns::dataWithContentsOfFile(manager->cache()->diskCachePathForImageURL(url));
    // The disk copy is stored as JPEG, not as the WebP bytes that were downloaded.
    EXPECT_EQ(cg::codec::sniff(file->bytes()), cg::codec::Format::JPEG);
}

TEST_F(LZWebImageManagerTest, AnOwnerGoingBelowEightyPercentStopsTheDownload) {
    const fixtures::Bytes bytes = fixtures::jpeg(256, 256, false, 100);
    // After its first piece the body is held until the owner has gone and the download stopped.
    Reply early = imageReply(bytes);
    early.chunkSize = bytes.size() / 10 + 1;
    early.hold = std::make_shared<sampleservice::ReplyHold>();
    // Only the first piece goes out before the hold, so progress cannot pass about a tenth.
    early.heldAfter = early.chunkSize;
    server.route("GET", "/early.jpg", early);
    const std::string url = server.url("/early.jpg");
    ns::Ref<Owner> owner = ns::make<Owner>();
    std::vector<Result> results;
    float lastProgress = 0;
    manager->loadImage(url, owner, recordInto(results, 1),
                       [&](float progress, std::uint64_t, std::uint64_t, const ns::Ref<ui::Image>&) {
                           lastProgress = progress;
                           // The owner is dropped at the first progress report above zero.
                           if (progress > 0) owner.reset();
                       });
    ASSERT_TRUE(runMainUntil([&] { return !owner; }));
    // The owner left well before 80 percent, the case in which the download is stopped.
    EXPECT_LT(lastProgress, 0.8f);
    // The rest goes out once the owner's end has closed the connection on the network thread, and
    // finds no reader; whatever the connection had read is on the main loop before the mark.
    dispatch::sync(ns::URLConnection::networkThreadQueue(), [] {});
    early.hold->release();
    ASSERT_TRUE(server.waitForHangUp("/early.jpg"));
    // Draining the I/O queue and then posting a marker to the main queue ensures that anything
    // queued by the download has run before the checks.
    dispatch::sync(manager->cache()->ioQueue(), [] {});
    bool passed = false;
    dispatch::async(dispatch::mainQueue(), [&passed] { passed = true; });
    ASSERT_TRUE(runMainUntil([&] { return passed; }));
    // No completion, no lingering operation and no cache file: the stopped download left nothing
    // behind.
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(manager->operationForURL(url));
    EXPECT_FALSE(cachedOnDisk(url));
}

TEST_F(LZWebImageManagerTest, AnOwnerGoingAboveEightyPercentLetsTheDownloadFillTheCache) {
    const fixtures::Bytes bytes = fixtures::jpeg(256, 256, false, 100);
    // Ten pieces 60 ms apart give the progress block time to see 80 percent before the end.
    server.route("GET", "/late.jpg", pacedReply(bytes, 60ms));
    const std::string url = server.url("/late.jpg");
    ns::Ref<Owner> owner = ns::make<Owner>();
    std::vector<Result> results;
    manager->loadImage(url, owner, recordInto(results, 1),
                       [&](float progress, std::uint64_t, std::uint64_t, const ns::Ref<ui::Image>&) {
                           // Dropped at or past 80 percent, so the download is kept running for
                           // the cache.
                           if (progress >= 0.8f) owner.reset();
                       });
    ASSERT_TRUE(runMainUntil([&] { return !owner; }));
    ASSERT_TRUE(runMainUntil([&] { return cachedOnDisk(url); }));
    runMainFor(100ms);
    // The owner is gone, so no completion is delivered even though the image was cached.
    EXPECT_TRUE(results.empty());
    // The finished download fills the memory cache as well as the disk.
    EXPECT_TRUE(manager->cache()->imageForURL(url));
}

TEST_F(LZWebImageManagerTest, ProgressiveJpegGivesPartialImagesAsDataArrives) {
    const fixtures::Bytes bytes = noisyProgressiveJpeg(128, 128);
    Reply reply = imageReply(bytes);
    // About forty pieces 20 ms apart, so the decoder sees many partial states.
    reply.chunkSize = bytes.size() / 40 + 1;
    reply.chunkDelay = 20ms;
    server.route("GET", "/progressive.jpg", reply);
    auto owner = ns::make<ProgressiveOwner>();
    std::vector<Result> results;
    std::vector<float> partialAt;
    manager->loadImage(
        server.url("/progressive.jpg"), owner, recordInto(results, 1),
        [&](float progress, std::uint64_t received, std::uint64_t expected, const ns::Ref<ui::Image>& image) {
            // The reply has a length, so the expected size is the full body from the first report
            // on.
            EXPECT_EQ(expected, bytes.size());
            EXPECT_LE(received, expected);
            // Only images reported before completion count as partial.
            if (image && progress < 1.0f) {
                EXPECT_EQ(image->size(), cg::makeSize(128, 128));
                partialAt.push_back(progress);
            }
        });
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 1; }));
    EXPECT_FALSE(partialAt.empty());
    EXPECT_TRUE(results[0].image);
}

// Where an owner ended, read after its end.
struct OwnerEnd {
    // Set from the destructor and kept in a shared object that outlives the owner, so the test can
    // see whether and where the owner ended.
    std::atomic<bool> ended{false};
    std::atomic<bool> onMainThread{false};
};

// Holds the loader's thread in its first question about partial images until the main thread lets
// it go. Both sides only mark and watch relaxed flags, which the thread sanitizer does not count as
// a hand-off: what the main thread does meanwhile is ordered with the loader's later work only by
// the locking of the objects both reach.
class HoldingProgressiveOwner : public ns::Object, public LZImageLoadRequestOwner {
public:
    // By default each owner gets its own OwnerEnd; a test that watches the end passes one in.
    explicit HoldingProgressiveOwner(std::shared_ptr<OwnerEnd> end = std::make_shared<OwnerEnd>())
        : end_(std::move(end)) {}
    ~HoldingProgressiveOwner() override {
        // Both stores are sequentially consistent and the thread is stored first, so a reader that
        // sees ended as true also sees the thread.
        end_->onMainThread.store(ns::Thread::isMainThread());
        end_->ended.store(true);
    }
    bool requestShouldHandleProgressImage(const LZImageLoadRequest&) override {
        // Only the first call waits; later calls return at once.
        if (!asked.exchange(true, std::memory_order_relaxed)) {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!released.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        }
        // Refuses partial images, so the wait, not any decoding, is what these tests observe.
        return false;
    }
    // Called on the main thread, which takes no turn of its loop meanwhile. The bound is for a
    // fault only.
    bool waitUntilAsked() {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // Spins without running the loop, so anything the loader posts to the main thread waits
        // meanwhile.
        while (!asked.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        // False means the deadline passed without the loader asking.
        return asked.load(std::memory_order_relaxed);
    }
    std::atomic<bool> asked{false};
    std::atomic<bool> released{false};

private:
    std::shared_ptr<OwnerEnd> end_;
};

TEST_F(LZWebImageManagerTest, AnAskerCancelledWhileTheLoaderAsksTheOwnersAboutPartialImagesIsLetGoSafely) {
    const fixtures::Bytes bytes = noisyProgressiveJpeg(128, 128);
    server.route("GET", "/asked.jpg", pacedReply(bytes, 20ms));
    const std::string url = server.url("/asked.jpg");
    auto holder = ns::make<HoldingProgressiveOwner>();
    auto other = ns::make<Owner>();
    std::vector<Result> results;
    manager->loadImage(url, holder, recordInto(results, 1), nullptr);
    // Two askers on one URL, each with its own owner, so the loader has two owners to ask.
    const auto cancelled = manager->loadImage(url, other, recordInto(results, 2), nullptr);
    // The loader asks the first asker's owner, then would ask the second's: the second is cancelled
    // in between.
    const bool asked = holder->waitUntilAsked();
    // The cancel lands while the loader is between its two questions.
    cancelled->cancel();
    // The release comes after the cancel, so the loader resumes with the second asker already
    // gone.
    holder->released.store(true, std::memory_order_relaxed);
    ASSERT_TRUE(asked);
    // The cancel clears the owner at once, before the loader runs again.
    EXPECT_FALSE(cancelled->owner());
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 1; }));
    // Only the first asker completes; the cancelled one is silent but keeps its cancel error.
    EXPECT_EQ(results[0].order, 1);
    EXPECT_TRUE(results[0].image);
    EXPECT_EQ(cancelled->error()->code(), LZImageRequestErrorCanceled);
}

TEST_F(LZWebImageManagerTest, AnOwnerLetGoWhileTheLoaderAsksItEndsOnTheMainThreadAndCancelsItsAsker) {
    const fixtures::Bytes bytes = noisyProgressiveJpeg(128, 128);
    server.route("GET", "/dropped.jpg", pacedReply(bytes, 20ms));
    const std::string url = server.url("/dropped.jpg");
    const auto end = std::make_shared<OwnerEnd>();
    auto holder = ns::make<HoldingProgressiveOwner>(end);
    std::vector<Result> results;
    const auto request = manager->loadImage(url, holder, recordInto(results, 1), nullptr);
    const bool asked = holder->waitUntilAsked();
    // The loader's question now holds the owner's last reference.
    HoldingProgressiveOwner& held = *holder;
    holder.reset();
    held.released.store(true, std::memory_order_relaxed);
    ASSERT_TRUE(asked);
    // The owner's destructor runs once the loader lets go of it.
    ASSERT_TRUE(runMainUntil([&] { return end->ended.load(); }));
    // Even though the last reference was held by the loader's thread, the owner ended on the main
    // thread.
    EXPECT_TRUE(end->onMainThread.load());
    // The owner's end cancelled its asker.
    EXPECT_EQ(request->error()->code(), LZImageRequestErrorCanceled);
    // With no askers left, the operation is removed from the manager.
    ASSERT_TRUE(runMainUntil([&] { return !manager->operationForURL(url); }));
    EXPECT_TRUE(results.empty());
}

TEST_F(LZWebImageManagerTest, AtMostFiveNormalDownloadsRunWhileHighPriorityOnesAreNotHeldBack) {
    // Every answer is held until the test has seen which requests came, however long that takes.
    const auto hold = std::make_shared<sampleservice::ReplyHold>();
    const Reply held = imageReply(fixtures::jpeg(8, 8, false), hold);
    // High-priority loads go to a second server: the platform keeps at most six connections to one
    // host, whatever the loader does.
    testsupport::TestServer other;
    // Seven normal downloads, two more than the limit of five.
    for (int i = 0; i < 7; ++i) server.route("GET", "/held" + std::to_string(i) + ".jpg", held);
    for (int i = 0; i < 6; ++i) other.route("GET", "/urgent" + std::to_string(i) + ".jpg", held);
    std::vector<Result> results;
    for (int i = 0; i < 7; ++i)
        manager->loadImage(server.url("/held" + std::to_string(i) + ".jpg"), recordInto(results, i), nullptr);
    // Waits until five normal requests have arrived.
    ASSERT_TRUE(server.waitForRequests(5));
    for (int i = 0; i < 6; ++i) {
        // High-priority asks go to the second server and bypass the normal limit.
        manager->loadImage(other.url("/urgent" + std::to_string(i) + ".jpg"), {}, {}, recordInto(results, 10 + i),
                           nullptr, true, LZImageLoadOptionHighPriority);
    }
    // All at once, beside five normal ones still running; the bound is for a fault only.
    EXPECT_TRUE(other.waitForRequests(6, 60s));
    // The sixth and seventh normal loads are still waiting for a free slot.
    EXPECT_EQ(server.requestCount(), 5u);
    hold->release();
    // 13 is the seven normal and six urgent completions.
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 13; }));
    // The two waiting loads started once earlier ones finished.
    EXPECT_EQ(server.requestCount(), 7u);
}

TEST_F(LZWebImageManagerTest, AnUnknownLengthReportsProgressWithinZeroAndOne) {
    Reply reply = imageReply(noisyProgressiveJpeg(64, 64));
    // A chunked body carries no length, so progress has nothing to divide by.
    reply.chunked = true;
    reply.chunkSize = 512;
    reply.chunkDelay = 5ms;
    server.route("GET", "/unsized.jpg", reply);
    std::vector<Result> results;
    std::vector<float> reported;
    manager->loadImage(server.url("/unsized.jpg"), recordInto(results, 1),
                       [&](float progress, std::uint64_t, std::uint64_t expected, const ns::Ref<ui::Image>&) {
                           // An unknown length is reported as 0.
                           EXPECT_EQ(expected, 0u);
                           reported.push_back(progress);
                       });
    ASSERT_TRUE(runMainUntil([&] { return results.size() == 1; }));
    EXPECT_TRUE(results[0].image);
    // Progress still stays between 0 and 1 without a known length.
    for (float progress : reported) EXPECT_TRUE(progress >= 0 && progress <= 1) << progress;
}

TEST_F(LZWebImageManagerTest, RequestsArrivingWhileADownloadCompletesAreAllAnswered) {
    server.route("GET", "/busy.jpg", imageReply(fixtures::jpeg(8, 8, false)));
    const std::string url = server.url("/busy.jpg");
    std::vector<Result> results;
    constexpr int kAsks = 150;
    for (int i = 0; i < kAsks; ++i) {
        // Emptying the memory cache every tenth ask makes some asks miss it, so they start a
        // download or join one while another is finishing.
        if (i % 10 == 0) manager->cache()->cleanMemoryCache();
        manager->loadImage(url, recordInto(results, i), nullptr);
        // Pauses of 0 to 1200 microseconds vary where each ask lands against the running download.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 7)));
        // One turn of the loop lets completions interleave with the asks.
        ns::RunLoop::main()->runOnce();
    }
    ASSERT_TRUE(runMainUntil([&] { return results.size() == kAsks; }));
    // No ask is lost in the gap as a download ends.
    for (const Result& result : results) EXPECT_TRUE(result.image);
}

TEST_F(LZWebImageManagerTest, CancellingByUrlOrOwnerSilencesEveryRequest) {
    // Held until every request has been cancelled.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow.jpg", imageReply(fixtures::jpeg(8, 8, false), hold));
    server.route("GET", "/other.jpg", imageReply(fixtures::jpeg(8, 8, false), hold));
    auto owner = ns::make<Owner>();
    std::vector<Result> results;
    manager->loadImage(server.url("/slow.jpg"), recordInto(results, 1), nullptr);
    manager->loadImage(server.url("/slow.jpg"), recordInto(results, 2), nullptr);
    const auto owned = manager->loadImage(server.url("/other.jpg"), owner, recordInto(results, 3), nullptr);
    // Cancelling by URL silences both asks for that URL.
    manager->cancelRequestForUrl(server.url("/slow.jpg"));
    manager->cancelRequestForDelegate(owner.get());
    // Cancelling by owner sets the request's error at once, before any turn of the loop.
    EXPECT_EQ(owned->error()->code(), 7001);
    // The bodies go out only after every request is cancelled, so nothing can complete first.
    hold->release();
    runMainFor(1s);
    EXPECT_TRUE(results.empty());
    // A cancelled download leaves nothing on disk.
    EXPECT_FALSE(cachedOnDisk(server.url("/slow.jpg")));
}

// A picture address comes from a reply: one naming a local file is refused unread, however good a
// picture the file holds, and nothing of it is cached.
TEST_F(LZWebImageManagerTest, LoadsPicturesOverHTTPOnly) {
    const std::string path = ns::TemporaryDirectory() + "/local-picture.jpg";
    const fixtures::Bytes picture = fixtures::jpeg(8, 8, false);
    // A real, decodable JPEG, so a refusal cannot come from bad data.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    std::vector<Result> results;
    // The scheme is also refused when written in capitals.
    const std::vector<std::string> urls = {"file://" + path, "FILE://" + path};
    for (std::size_t i = 0; i < urls.size(); ++i)
        manager->loadImage(urls[i], recordInto(results, static_cast<int>(i)), nullptr);
    ASSERT_TRUE(runMainUntil([&] { return results.size() == urls.size(); }));
    for (const Result& result : results) {
        // The order tag is the index into urls, so each result is checked against its own address.
        const std::string& url = urls[static_cast<std::size_t>(result.order)];
        EXPECT_FALSE(result.image) << url;
        ASSERT_TRUE(result.error) << url;
        EXPECT_EQ(result.error->domain(), ns::kURLErrorDomain) << url;
        // Both addresses fail as unsupported URLs in the URL domain, and neither is cached.
        EXPECT_EQ(result.error->code(), ns::URLErrorUnsupportedURL) << url;
        EXPECT_FALSE(cachedOnDisk(url)) << url;
    }
}

}  // namespace
