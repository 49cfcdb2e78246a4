/*
 * Exercises how a photo obtains its image from each kind of source. An image it was made with is
 * already there. A local file is decoded in the background. An attachment key is read from the
 * shared file manager's cache. A URL goes through the image loader with progress. The delegate is
 * told of finish or failure on the main thread and is dropped afterwards. Tests also cover which
 * sources keep their image on release, how GIFs are recognized by URL or key, and that a photo
 * released while loading reports nothing.
 */
#include "attachments/LZPhoto.h"

#include <gtest/gtest.h>

#include <memory>

#include "LZImage/LZImage.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"
#include "platform/ns/Paths.h"
#include "tests/platform/cg/ImageFixtures.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

// Fixture bytes become a string so they can be written to a file or served as a reply body.
std::string asText(const fixtures::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class PhotoRecorder : public ns::Object, public LZPhotoDelegate {
public:
    explicit PhotoRecorder(bool wantsProgress = false) : wantsProgress_(wantsProgress) {}

    void photoDidFinishLoading(LZPhoto& photo) override {
        events.push_back("finish");
        // Taken at callback time, showing the image is already set on the photo before the
        // delegate is told.
        imageWhenTold = photo.image();
        // Starts true and is combined on every call, so a single callback off the main thread
        // leaves it false for good.
        onMain = onMain && ns::Thread::isMainThread();
    }
    void photoDidFailToLoad(LZPhoto&, const ns::Ref<ns::Error>& error) override {
        events.push_back("fail");
        failError = error;
        onMain = onMain && ns::Thread::isMainThread();
    }
    void photoDidReceiveBytes(LZPhoto&, double received, double total, double) override {
        ++progressCalls;
        lastReceived = received;
        lastTotal = total;
    }
    // Only a recorder made with wantsProgress asks for byte counts.
    bool respondsToDidReceiveBytes() const override { return wantsProgress_; }

    std::vector<std::string> events;
    ns::Ref<ui::Image> imageWhenTold;
    ns::Ref<ns::Error> failError;
    bool onMain = true;
    int progressCalls = 0;
    double lastReceived = 0, lastTotal = 0;

private:
    bool wantsProgress_;
};

class LZPhotoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { home = new TemporaryHome(); }
    static void TearDownTestSuite() { delete home; }
    // Attachment photos read through the shared file manager, so its cache is cleared before each
    // test.
    void SetUp() override { LZFileManager::sharedManager()->clearCache(); }

    bool waitForAnswer(const PhotoRecorder& recorder) {
        return ns::RunLoop::main()->runUntil([&] { return !recorder.events.empty(); }, 20s);
    }
    void settle(std::chrono::milliseconds time) {
        ns::RunLoop::main()->runUntil([] { return false; }, time);
    }
    static ns::Ref<ui::Image> someImage() {
        // A valid 8 by 8 JPEG, decoded, for photos that need an image at hand.
        return LZImage::imageWithData(fixtures::data(fixtures::jpeg(8, 8, false)));
    }

    static inline TemporaryHome* home = nullptr;
    TestServer server;
};

TEST_F(LZPhotoTest, ReleasingDropsOnlyImagesThePhotoCanFetchAgain) {
    struct Case {
        const char* name;
        ns::Ref<LZPhoto> photo;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {"image", LZPhoto::photoWithImage(someImage()), true},
        {"attachment", LZPhoto::photoWithFileID("id", "key.jpg"), true},
        {"file", LZPhoto::photoWithFilePath("/some/file.jpg"), false},
        {"url", LZPhoto::photoWithURL("http://127.0.0.1/a.jpg"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // File and URL photos start without an image, so one is set to give release something to
        // drop.
        if (!c.photo->isImageAvailable()) c.photo->setPhotoImage(someImage());
        c.photo->releasePhoto();
        // After release, the image and attachment cases keep their image while the file and URL
        // cases lose it.
        EXPECT_EQ(c.photo->isImageAvailable(), c.keeps);
    }
}

TEST_F(LZPhotoTest, GIFIsToldByTheURLOrTheAttachmentKey) {
    struct Case {
        const char* name;
        ns::Ref<LZPhoto> photo;
        bool gif;
    };
    const std::vector<Case> cases = {
        {"upper-case URL", LZPhoto::photoWithURL("http://x/anim.GIF"), true},
        {"URL of another kind", LZPhoto::photoWithURL("http://x/gif.png"), false},
        {"key", LZPhoto::photoWithFileID("id", "pic.gif"), true},
        {"mixed-case key", LZPhoto::photoWithFileID("id", "pic.Gif"), true},
        {"key of another kind", LZPhoto::photoWithFileID("id", "gif.png"), false},
        {"local file", LZPhoto::photoWithFilePath("/x/anim.gif"), false},
        {"image", LZPhoto::photoWithImage(someImage()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.photo->isGIF(), c.gif);
    }
}

TEST_F(LZPhotoTest, AFileIsDecodedInTheBackgroundAndAnnouncedOnTheMainThread) {
    const std::string good = home->write("good.jpg", asText(fixtures::jpeg(16, 8, false)));
    const std::string bad = home->write("bad.jpg", "not an image");

    auto photo = LZPhoto::photoWithFilePath(good);
    auto recorder = ns::make<PhotoRecorder>();
    photo->obtainImageInBackgroundAndNotify(recorder);
    // The delegate is held while loading and cleared once it has been told.
    EXPECT_EQ(photo->delegate(), recorder);
    ASSERT_TRUE(waitForAnswer(*recorder));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
    ASSERT_TRUE(recorder->imageWhenTold);
    EXPECT_EQ(recorder->imageWhenTold->size().width, 16);
    EXPECT_TRUE(recorder->onMain);
    EXPECT_FALSE(photo->delegate());

    // An image already there: nothing at all happens.
    auto again = ns::make<PhotoRecorder>();
    photo->obtainImageInBackgroundAndNotify(again);
    settle(200ms);
    // An image already available produces no callback at all, not even a repeated finish.
    EXPECT_TRUE(again->events.empty());

    auto broken = LZPhoto::photoWithFilePath(bad);
    auto failed = ns::make<PhotoRecorder>();
    broken->obtainImageInBackgroundAndNotify(failed);
    ASSERT_TRUE(waitForAnswer(*failed));
    EXPECT_EQ(failed->events, std::vector<std::string>{"fail"});
    // Undecodable bytes fail with a null error and leave no image on the photo.
    EXPECT_FALSE(failed->failError);
    EXPECT_FALSE(broken->isImageAvailable());
}

TEST_F(LZPhotoTest, AnAttachmentComesFromTheCacheOrFailsWithoutError) {
    auto files = LZFileManager::sharedManager();
    // The JPEG is moved into the cache under att.jpg, so the photo's key finds it without any
    // download.
    ASSERT_TRUE(files->moveFileAtPath(home->write("cached.jpg", asText(fixtures::jpeg(4, 4, false))), "att.jpg"));

    auto photo = LZPhoto::photoWithFileID("17", "att.jpg");
    EXPECT_TRUE(photo->isFileAttachment());
    auto recorder = ns::make<PhotoRecorder>();
    photo->obtainImageInBackgroundAndNotify(recorder);
    ASSERT_TRUE(waitForAnswer(*recorder));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
    EXPECT_TRUE(photo->isImageAvailable());

    auto missing = LZPhoto::photoWithFileID("18", "absent.jpg");
    auto failed = ns::make<PhotoRecorder>();
    missing->obtainImageInBackgroundAndNotify(failed);
    ASSERT_TRUE(waitForAnswer(*failed));
    EXPECT_EQ(failed->events, std::vector<std::string>{"fail"});
    EXPECT_FALSE(failed->failError);
    EXPECT_TRUE(failed->onMain);
    settle(50ms);
    // After a short settle the failed attachment photo has dropped its delegate too.
    EXPECT_FALSE(missing->delegate());
}

TEST_F(LZPhotoTest, AURLLoadsThroughTheImageLoaderWithProgress) {
    const std::string bytes = asText(fixtures::jpeg(24, 12, false));
    Reply image = Reply::text(bytes);
    image.contentType = "image/jpeg";
    // 200-byte pieces give the loader several chunks to report progress on.
    image.chunkSize = 200;
    server.route("GET", "/pic.jpg", image);

    auto photo = LZPhoto::photoWithURL(server.url("/pic.jpg"));
    auto recorder = ns::make<PhotoRecorder>(true);
    photo->obtainImageInBackgroundAndNotify(recorder);
    ASSERT_TRUE(waitForAnswer(*recorder));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
    ASSERT_TRUE(photo->image());
    EXPECT_EQ(photo->image()->size().width, 24);
    EXPECT_GT(recorder->progressCalls, 0);
    // The loader spaces its progress reports, so the last one may come before the last piece.
    EXPECT_EQ(recorder->lastTotal, static_cast<double>(bytes.size()));
    EXPECT_GT(recorder->lastReceived, 0);

    auto missing = LZPhoto::photoWithURL(server.url("/missing.jpg"));
    auto failed = ns::make<PhotoRecorder>();
    missing->obtainImageInBackgroundAndNotify(failed);
    ASSERT_TRUE(waitForAnswer(*failed));
    // The route is not defined, so the load fails and only a fail event arrives.
    EXPECT_EQ(failed->events, std::vector<std::string>{"fail"});

    // A photo without any source answers instead of waiting for ever.
    auto empty = ns::make<LZPhoto>();
    auto told = ns::make<PhotoRecorder>();
    empty->obtainImageInBackgroundAndNotify(told);
    ASSERT_TRUE(waitForAnswer(*told));
    EXPECT_EQ(told->events, std::vector<std::string>{"fail"});
}

TEST_F(LZPhotoTest, APhotoThatGoesStopsItsLoadAndNobodyHears) {
    Reply slow = Reply::text(asText(fixtures::jpeg(8, 8, false)));
    slow.contentType = "image/jpeg";
    // Never answered (until the server goes), so that the load is surely under way as the photo goes.
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow.jpg", slow);
    auto recorder = ns::make<PhotoRecorder>();
    {
        auto photo = LZPhoto::photoWithURL(server.url("/slow.jpg"));
        photo->obtainImageInBackgroundAndNotify(recorder);
    }
    settle(900ms);
    // 900 ms with no event shows the released photo's load reported nothing.
    EXPECT_TRUE(recorder->events.empty());
}

}  // namespace
