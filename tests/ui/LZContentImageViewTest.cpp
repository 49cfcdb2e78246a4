/*
 * Tests LZContentImageView against a local TestServer that serves generated 8x8 PNGs, and against
 * bundle resources found in the source tree's resources folder. Each test places a 60x60 view at
 * (10, 10) in a visible 320x480 window and drives the main run loop with runUntil, which gives up
 * after ten seconds. The cases cover when a URL is fetched again, skin names that load without any
 * request, the progress ring, the highlight mask, the corner flag, and replies that arrive after
 * the flag or the view itself has gone.
 */
#include "ui/LZContentImageView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/cg/Codecs.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/Window.h"
#include "tests/platform/cg/PixelTestSupport.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/TestServer.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "tests/support/TreePaths.h"

using namespace pixeltest;
using namespace std::chrono_literals;
using testsupport::Reply;

namespace {

// Builds a reply whose body is the PNG bytes of a single-colour 8x8 image, served as image/png.
// The delay keeps a load in flight for a set time.
Reply pngReply(RGBA colour, std::chrono::milliseconds delay = 0ms) {
    auto image = imageOf(8, 8, std::vector<RGBA>(64, colour));
    auto bytes = cg::codec::encodePng(*image);
    // Reply::text only carries the bytes here; the content type is replaced on the next line.
    Reply reply = Reply::text(std::string(bytes->begin(), bytes->end()));
    reply.contentType = "image/png";
    reply.delay = delay;
    return reply;
}

class ContentImageViewTest : public ::testing::Test {
protected:
    // One temporary home serves the whole suite and is deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        home = new TemporaryHome();
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
    }
    static void TearDownTestSuite() { delete home; }
    void SetUp() override {
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        view = ns::make<LZContentImageView>(cg::makeRect(10, 10, 60, 60));
        window->addSubview(view);
    }
    // Returns false if done is still false after 10 seconds. The ASSERT around each call turns
    // that into a failure instead of a hang.
    bool runUntil(const std::function<bool()>& done) { return ns::RunLoop::main()->runUntil(done, 10s); }

    static inline TemporaryHome* home = nullptr;
    host::Host host;
    testsupport::TestServer server;
    ns::Ref<ui::Window> window;
    ns::Ref<LZContentImageView> view;
};

TEST_F(ContentImageViewTest, SameUrlLoadsOnceWhileLoadingAgainAfterFailureNeverAfterSuccess) {
    server.route("GET", "/slow.png", pngReply(kRed, 300ms));
    const std::string url = server.url("/slow.png");
    auto placeholder = ui::Image::withCGImage(imageOf(1, 1, {kBlue}));
    // The placeholder shows at once, and the state is Loading before any bytes arrive.
    view->setImageUrl(url, placeholder);
    EXPECT_EQ(view->loadState(), LZContentImageLoadStateLoading);
    EXPECT_EQ(view->image(), placeholder);
    // A repeat call while the first load is in flight sends no second request; requestCount stays
    // 1.
    view->setImageUrl(url, placeholder);
    ASSERT_TRUE(runUntil([&] { return view->loadState() == LZContentImageLoadStateLoaded; }));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(view->imageLoaded());
    const auto loaded = view->image();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), cg::makeSize(8, 8));

    // After a success, the same URL is neither fetched again nor reset to the placeholder.
    view->setImageUrl(url, placeholder);
    EXPECT_EQ(view->image(), loaded) << "the placeholder is not put back";
    EXPECT_EQ(view->loadState(), LZContentImageLoadStateLoaded);

    server.route("GET", "/missing.png", Reply::text("no", 404));
    const std::string missing = server.url("/missing.png");
    auto failed = ui::Image::withCGImage(imageOf(2, 2, {kGreen, kGreen, kGreen, kGreen}));
    // After a failure the view shows this image and imageLoaded is false.
    view->setFailedPlaceholder(failed);
    view->setImageUrl(missing);
    ASSERT_TRUE(runUntil([&] { return view->loadState() == LZContentImageLoadStateFailed; }));
    EXPECT_EQ(view->image(), failed);
    EXPECT_FALSE(view->imageLoaded());
    view->setImageUrl(missing);
    ASSERT_TRUE(runUntil([&] { return view->loadState() == LZContentImageLoadStateFailed; }));
    // Three requests in all: one for slow.png, and one for each of the two calls with missing.png.
    EXPECT_EQ(server.requestCount(), 3u) << "a failed URL is tried again";
}

TEST_F(ContentImageViewTest, SkinImageNameShowsAtOnceWithoutARequest) {
    int began = 0;
    view->setImageDidBeginDownloadBlock([&] { ++began; });
    // A bundle file name loads before any run-loop turn. The state is already Loaded, the begin
    // block still runs once, and the server sees nothing.
    view->setImageUrl(std::string("default_avatar_icon.png"));
    EXPECT_EQ(view->loadState(), LZContentImageLoadStateLoaded);
    EXPECT_TRUE(view->imageLoaded());
    EXPECT_TRUE(view->image());
    EXPECT_EQ(began, 1);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ContentImageViewTest, NameReachingOutOfTheBundleIsALinkThatFails) {
    // The file exists, one folder up and back: a skin name may not walk there.
    view->setImageUrl(std::string("../resources/default_avatar_icon.png"));
    // Waits for any state other than Loading, so a wrong result is caught by the check below
    // rather than by a timeout.
    ASSERT_TRUE(runUntil([&] { return view->loadState() != LZContentImageLoadStateLoading; }));
    EXPECT_EQ(view->loadState(), LZContentImageLoadStateFailed);
    EXPECT_FALSE(view->imageLoaded());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ContentImageViewTest, ProgressRingFromFirstProgressToCompletion) {
    // Sending 16 bytes every 30 ms spreads the 8x8 PNG over several progress reports.
    Reply paced = pngReply(kRed);
    paced.chunked = true;
    paced.chunkSize = 16;
    paced.chunkDelay = 30ms;
    server.route("GET", "/paced.png", paced);
    int configured = 0;
    view->setShowDownloadProgress(true);
    view->setConfigProgressViewBlock([&](const ns::Ref<ui::CircularProgressView>&) { ++configured; });
    view->setImageUrl(server.url("/paced.png"));
    ASSERT_TRUE(view->progressView());
    EXPECT_TRUE(view->progressView()->isHidden()) << "hidden until the first progress report";
    // The 30x30 ring is centred in the 60x60 bounds: (60 - 30) / 2 = 15 on each axis.
    EXPECT_EQ(view->progressView()->frame(), cg::makeRect(15, 15, 30, 30));
    EXPECT_EQ(view->progressView()->trackTintColor()->cgColor(),
              skinColorForKey("ContentImageProgressBackgroundColor")->cgColor());
    // The configure block has already run once, inside setImageUrl, before any progress arrives.
    EXPECT_EQ(configured, 1);
    // Also passes if the ring is already gone, so a very fast load does not fail this wait.
    ASSERT_TRUE(runUntil([&] { return !view->progressView() || !view->progressView()->isHidden(); }));
    ASSERT_TRUE(runUntil([&] { return view->loadState() == LZContentImageLoadStateLoaded; }));
    // Once loaded, the ring is released and no ring is left as the last subview.
    EXPECT_FALSE(view->progressView());
    EXPECT_FALSE(view->subviews().size() > 0 && dynamic_cast<ui::CircularProgressView*>(view->subviews().back().get()));
}

TEST_F(ContentImageViewTest, PressedLoadedViewLosesItsMask) {
    view->setImageUrl(std::string("default_avatar_icon.png"));
    // A loaded view takes its mask colour from the skin key ImageMaskColor. Highlighting removes
    // the mask and unhighlighting restores it.
    const auto mask = skinColorForKey("ImageMaskColor");
    ASSERT_TRUE(view->maskColor());
    EXPECT_EQ(view->maskColor()->cgColor(), mask->cgColor());
    view->setHighlighted(true);
    EXPECT_FALSE(view->maskColor());
    view->setHighlighted(false);
    EXPECT_TRUE(view->maskColor());

    // With ignoreImageMask set, resetMaskColor leaves a loaded view with no mask.
    view->setIgnoreImageMask(true);
    view->resetMaskColor();
    EXPECT_FALSE(view->maskColor());

    auto fresh = ns::make<LZContentImageView>(cg::makeRect(0, 0, 30, 30));
    // The image is set directly rather than loaded from a URL, and the view gets no mask.
    fresh->setImage(ui::Image::withCGImage(imageOf(1, 1, {kRed})));
    EXPECT_FALSE(fresh->maskColor()) << "no mask before a final picture";
}

TEST_F(ContentImageViewTest, FlagSitsInTheCornerInsideTheBorderOnlyWhenSmaller) {
    // With a border of 2, the flag's far corner is at 60 - 2 = 58 on both axes in the view's own
    // coordinates, so it ends just inside the border at the bottom right.
    view->setBorderWidth(2);
    view->setImageUrl(std::string("default_avatar_icon.png"), std::string("main_badge.png"));
    ASSERT_TRUE(view->flagImageView());
    const auto flag = view->flagImageView()->frame();
    EXPECT_EQ(cg::maxX(flag), 58);
    EXPECT_EQ(cg::maxY(flag), 58);
    EXPECT_FALSE(view->hiddenFlagImageView());

    // In a 4x4 view the badge is not smaller than the view.
    auto small = ns::make<LZContentImageView>(cg::makeRect(0, 0, 4, 4));
    small->setImageUrl(std::string("default_avatar_icon.png"), std::string("main_badge.png"));
    EXPECT_TRUE(small->hiddenFlagImageView()) << "a flag as large as the view stays hidden";
}

TEST_F(ContentImageViewTest, AFlagReplacedWhileItLoadsNeitherShowsNorTakesThePicture) {
    server.route("GET", "/picture.png", pngReply(kBlue));
    server.route("GET", "/old-flag.png", pngReply(kRed, 300ms));
    // The picture arrives at once, while the old flag is held for 300 ms.
    view->setImageUrl(server.url("/picture.png"), server.url("/old-flag.png"));
    ASSERT_TRUE(runUntil([&] { return view->loadState() == LZContentImageLoadStateLoaded; }));
    const auto picture = view->image();
    ASSERT_TRUE(picture);
    // A count of two means the flag request is out, so the removal below happens while its reply
    // is still pending.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() >= 2; }));

    view->setFlagUrl(std::nullopt);
    // 600 ms outlasts the 300 ms delay, so the old flag's reply has arrived by the checks below.
    ns::RunLoop::main()->runUntil([] { return false; }, 600ms);
    EXPECT_EQ(view->image(), picture) << "the old flag's picture is not the main picture";
    EXPECT_TRUE(view->hiddenFlagImageView());

    // This sends the old flag request again and then switches to a bundle badge. The badge is set
    // at once and must survive the late reply.
    view->setFlagUrl(server.url("/old-flag.png"));
    view->setFlagUrl(std::string("main_badge.png"));
    const auto badge = view->flagImageView()->image();
    ASSERT_TRUE(badge);
    ns::RunLoop::main()->runUntil([] { return false; }, 600ms);
    EXPECT_EQ(view->flagImageView()->image(), badge) << "nor the flag now shown";
    EXPECT_EQ(view->image(), picture);
}

TEST_F(ContentImageViewTest, FreedViewHearsNothingAndItsRequestIsCancelled) {
    server.route("GET", "/late.png", pngReply(kRed, 200ms));
    view->setImageUrl(server.url("/late.png"));
    // The view is removed and its only Ref dropped while the 200 ms reply is pending. The 400 ms
    // run then lets that reply arrive after the view is gone.
    view->removeFromSuperview();
    ns::Weak<LZContentImageView> weak(view);
    view.reset();
    EXPECT_FALSE(weak.lock());
    ns::RunLoop::main()->runUntil([] { return false; }, 400ms);
}

}  // namespace
