/*
 * Drives the GIF player and the image view on a manual clock. tick advances the clock, then drains
 * the main run loop so that frame steps fired by timers reach the delegate. Recorder counts start
 * and stop calls and lists the index of each frame shown. The fixture's red, green and blue frames
 * let a pixel tell which frame a view shows.
 */
#include "LZImage/LZGifPalyer.h"

#include <gtest/gtest.h>

#include <optional>

#include "LZImage/LZImageView.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/Window.h"
#include "tests/platform/cg/ImageFixtures.h"

namespace {

class Recorder : public ns::Object, public LZGifPalyerDelegate {
public:
    // startPlay reports a step to frame 1 at once; the initial frame 0 is never reported.
    void gifPlayerDidUpdateImage(LZGifPalyer&, const ns::Ref<ui::Image>&, std::uint64_t index) override {
        shown.push_back(index);
    }
    void gifPlayerStartPlay(LZGifPalyer&) override { ++starts; }
    void gifPlayerDidStopPlay(LZGifPalyer&) override { ++stops; }
    std::vector<std::uint64_t> shown;
    int starts = 0, stops = 0;
};

// Red, green, blue frames of the given delays (hundredths of a second).
ns::Ref<LZImage> threeFrames(std::optional<int> loop, std::optional<int> delay = 10) {
    return LZImage::imageWithData(fixtures::data(
        fixtures::gif(4, 4, {{0, 0, 4, 4, 0, delay}, {0, 0, 4, 4, 1, delay}, {0, 0, 4, 4, 2, delay}}, loop)));
}

class LZGifPalyerTest : public testing::Test {
protected:
    // Installed before any player is made, so its timers run on the manual clock; it is removed
    // again in TearDown.
    void SetUp() override { ns::Clock::install(clock); }
    void TearDown() override { ns::Clock::install(nullptr); }
    void tick(double seconds) {
        clock->advanceSeconds(seconds);
        // A timer that fires hands its work to the main queue, which runs on a later pass.
        while (ns::RunLoop::main()->runOnce()) {}
    }

    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>();
};

TEST_F(LZGifPalyerTest, PlaysEveryFrameAsManyPassesAsTheLoopCountSays) {
    struct Case {
        std::optional<int> loop;
        std::vector<std::uint64_t> shown;
        bool stillPlaying;
    };
    // startPlay steps once at once and each tick steps once more, so 11 ticks allow 12 steps.
    // Three passes of three frames end after 8 steps and a stop. A loop count of 0 keeps playing
    // through all 12 steps.
    const Case cases[] = {
        {std::nullopt, {1, 2}, false},         // no loop count: one pass, then it rests on the last frame
        {3, {1, 2, 0, 1, 2, 0, 1, 2}, false},  // frame 0 was on screen before the first step
        {0, {1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0}, true},
    };
    for (const Case& c : cases) {
        auto recorder = ns::make<Recorder>();
        auto player = LZGifPalyer::playerWithImage(threeFrames(c.loop));
        ASSERT_TRUE(player);
        player->setDelegate(recorder);
        player->startPlay();
        // 0.1 as a float is a hair above a tenth of a second.
        for (int i = 0; i < 11; ++i) tick(0.100001);
        EXPECT_EQ(recorder->shown, c.shown);
        EXPECT_EQ(player->isPlaying(), c.stillPlaying);
        // A player that runs out of passes reports exactly one stop; one that loops forever
        // reports none.
        EXPECT_EQ(recorder->stops, c.stillPlaying ? 0 : 1);
        EXPECT_EQ(recorder->starts, 1);
    }
}

TEST_F(LZGifPalyerTest, FramesWithoutADelayShowForEightHundredths) {
    auto recorder = ns::make<Recorder>();
    auto player = LZGifPalyer::playerWithImage(threeFrames(0, 0));
    player->setDelegate(recorder);
    player->startPlay();
    // A delay of 0 is played as 0.08 s. After 0.0799 s only the immediate step has happened, and
    // at 0.0801 s the next one comes.
    tick(0.0799);
    EXPECT_EQ(recorder->shown.size(), 1u);
    tick(0.0002);
    EXPECT_EQ(recorder->shown.size(), 2u);
}

TEST_F(LZGifPalyerTest, PauseKeepsThePlaceAndStillImagesGetNoPlayer) {
    auto recorder = ns::make<Recorder>();
    auto player = LZGifPalyer::playerWithImage(threeFrames(0));
    player->setDelegate(recorder);
    player->startPlay();
    // Paused right after the immediate step, a second of ticks shows nothing more. The next
    // startPlay steps at once from where playing stopped.
    player->pause();
    tick(1);
    EXPECT_EQ(recorder->shown, std::vector<std::uint64_t>{1});
    player->startPlay();
    EXPECT_EQ(recorder->shown, (std::vector<std::uint64_t>{1, 2}));
    player->stopPlay();
    // stopPlay sets the frame index back to 0.
    EXPECT_EQ(player->currentImageIndex(), 0);

    // A JPEG has no frames to play, so no player is made for it.
    EXPECT_FALSE(LZGifPalyer::playerWithImage(LZImage::imageWithData(fixtures::data(fixtures::jpeg(4, 4, false)))));
}

TEST_F(LZGifPalyerTest, APlayerThatGoesAwayTellsItsDelegatePlayingStopped) {
    auto recorder = ns::make<Recorder>();
    auto player = LZGifPalyer::playerWithImage(threeFrames(0));
    player->setDelegate(recorder);
    player->startPlay();
    // Dropping the last reference to a playing player sends one stop, and no frame is shown after
    // that.
    player.reset();
    EXPECT_EQ(recorder->stops, 1);
    tick(1);
    EXPECT_EQ(recorder->shown, std::vector<std::uint64_t>{1});
}

TEST_F(LZGifPalyerTest, ImageViewPlaysOnlyInAWindow) {
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 100, 100));
    auto view = ns::make<LZImageView>(cg::makeRect(0, 0, 4, 4));
    window->addSubview(view);
    const auto gif = threeFrames(0);
    view->setImage(gif);
    ASSERT_TRUE(view->gifPlayer());
    EXPECT_EQ(view->gifImage(), gif);
    // Once in a window, the view plays at once, so it already shows frame 1, which is green.
    EXPECT_TRUE(pixeltest::near(view->image()->cgImage()->pixelAt(1, 1), pixeltest::kGreen));

    view->removeFromSuperview();
    // Outside a window the view holds its frame, so a second of ticks leaves it green.
    tick(1);
    EXPECT_TRUE(pixeltest::near(view->image()->cgImage()->pixelAt(1, 1), pixeltest::kGreen));
    window->addSubview(view);  // continues with the next frame
    EXPECT_TRUE(pixeltest::near(view->image()->cgImage()->pixelAt(1, 1), pixeltest::kBlue));

    view->setAnimationEnable(false);
    // Turning animation off drops the player and shows the GIF image itself.
    EXPECT_FALSE(view->gifPlayer());
    EXPECT_EQ(view->image(), gif);
    view->setAnimationEnable(true);
    ASSERT_TRUE(view->gifPlayer());

    const auto still = ui::Image::withCGImage(pixeltest::imageOf(1, 1, {pixeltest::kRed}));
    // A still image removes the player, so ticks no longer change what is shown.
    view->setImage(still);
    EXPECT_FALSE(view->gifPlayer());
    tick(1);
    EXPECT_EQ(view->image(), still);
}

}  // namespace
