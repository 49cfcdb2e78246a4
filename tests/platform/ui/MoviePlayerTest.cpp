// The movie player as the user meets it: a movie decoded into the viewer with its controls, and a
// movie that cannot be played shown as such, "Done" closing the viewer either way; an address
// that is not the web's fails unopened.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/TimeZone.h"
#include "platform/ui/MoviePlayer.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/PlaybackFinishes.h"
#include "tests/platform/ui/SampleMovie.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/UDPPort.h"

namespace {

using namespace std::chrono_literals;

class MoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("GET", "/sample_movie.ogv", sampleMovieReply());
        ns::TimeZone::setLocalSecondsFromGMT(8 * 3600);
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        screen = ns::make<ui::ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        host.runOnce();
    }
    void TearDown() override {
        for (auto& observer : observers) ns::NotificationCenter::defaultCenter()->removeObserver(observer.get());
        ns::TimeZone::setLocalSecondsFromGMT(std::nullopt);
    }

    ns::Ref<ui::MoviePlayerViewController> present(const std::string& url) {
        auto viewer = ns::make<ui::MoviePlayerViewController>(ns::URL::withString(url));
        auto player = viewer->moviePlayer();
        observers.push_back(ns::NotificationCenter::defaultCenter()->addObserverForName(
            ui::kMoviePlayerPlaybackDidFinishNotification, player, [this](const ns::Ref<ns::Notification>& note) {
                auto reason = ns::cast<ns::Number>(
                    note->userInfo()->objectForKey(ui::kMoviePlayerPlaybackDidFinishReasonUserInfoKey));
                finishes.push_back(reason ? static_cast<int>(reason->integerValue()) : -1);
            }));
        ui::presentMoviePlayerViewControllerAnimated(*screen, viewer);
        EXPECT_TRUE(waitFor([&] { return !viewer->isBeingPresented(); })) << "past the viewer's entrance";
        return viewer;
    }
    // The bound is for a fault only: a loaded machine decodes a movie in seconds where it takes a
    // moment alone.
    bool waitFor(const std::function<bool()>& done) { return ns::RunLoop::main()->runUntil(done, 60s); }
    void wait(double seconds) { host.runFor(seconds); }
    static cg::Point centreOf(const ui::View& view) {
        const cg::Rect r = view.convertRectToView(view.bounds(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    std::uint32_t screenPixel(const cg::Point& point) {
        auto context = cg::Context::createImageContext(host.application()->screenSize(), true, 1);
        host.drawScreen(*context);
        return context->makeImage()->pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    // Serves the sample movie: the player plays only what the web serves.
    testsupport::TestServer server;
    host::Host host{host::ClockMode::Real};
    ns::Ref<ui::Window> window;
    ns::Ref<ui::ViewController> screen;
    std::vector<ns::Id> observers;
    std::vector<int> finishes;
};

TEST_F(MoviePlayerTest, AMoviePlaysInTheViewerWithItsControlsAndDoneClosesIt) {
    auto viewer = present(server.url("/sample_movie.ogv"));
    auto player = viewer->moviePlayer();
    EXPECT_EQ(screen->presentedViewController(), viewer);
    EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Playing);
    // The colour bars reach the view: the middle of the screen is neither black nor white.
    ASSERT_TRUE(waitFor([&] {
        const std::uint32_t middle = screenPixel({187, 333});
        return (middle & 0xFFFFFF) != 0 && (middle & 0xFFFFFF) != 0xFFFFFF;
    }));
    EXPECT_TRUE(viewer->failureLabel()->isHidden());
    EXPECT_NEAR(player->duration(), 3, 0.2);

    ASSERT_TRUE(host.tapOnScreen(centreOf(*viewer->playButton())));
    EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Paused);
    const double pausedAt = player->currentPlaybackTime();
    wait(0.5);
    EXPECT_NEAR(player->currentPlaybackTime(), pausedAt, 0.05) << "paused, the movie stays where it is";
    EXPECT_TRUE(testsupport::screenMatchesReference(host, "platform/ui/movie_player.png"));
    ASSERT_TRUE(host.tapOnScreen(centreOf(*viewer->playButton())));
    EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Playing);
    EXPECT_TRUE(waitFor([&] {
        return viewer->progressView()->progress() > 0 &&
               viewer->timeLabel()->text() != std::optional<std::string>("0:00 / 0:00");
    })) << "the progress and the time follow the playing movie";

    ASSERT_TRUE(host.tapOnScreen(centreOf(*viewer->doneButton())));
    EXPECT_TRUE(waitFor([&] { return !screen->presentedViewController(); }));
    EXPECT_EQ(finishes, std::vector<int>{2});
}

TEST_F(MoviePlayerTest, AMovieThatEndsFinishesWithItsEnd) {
    auto viewer = present(server.url("/sample_movie.ogv"));
    ASSERT_TRUE(waitFor([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes, std::vector<int>{0});
    EXPECT_EQ(viewer->moviePlayer()->playbackState(), ui::MoviePlaybackState::Stopped);
    // Over its last picture, the viewer's clock shows the length played.
    EXPECT_EQ(viewer->timeLabel()->text(), std::optional<std::string>("0:03 / 0:03"));
    EXPECT_EQ(viewer->progressView()->progress(), 1.0f);
}

TEST_F(MoviePlayerTest, AMovieThatCannotBePlayedSaysSoAndDoneStillCloses) {
    auto viewer = present(server.url("/lz-missing-movie.ogv"));
    ASSERT_TRUE(waitFor([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes, std::vector<int>{1});
    EXPECT_FALSE(viewer->moviePlayer()->playbackFailure().empty());
    EXPECT_FALSE(viewer->failureLabel()->isHidden());
    EXPECT_FALSE(viewer->playButton()->isEnabled());
    ASSERT_TRUE(host.tapOnScreen(centreOf(*viewer->doneButton())));
    EXPECT_TRUE(waitFor([&] { return !screen->presentedViewController(); }));
    EXPECT_EQ(finishes, (std::vector<int>{1, 2}));
}

// Only a web address is handed to the decoder, its scheme in any case. Any other fails at once,
// as the player's failure, and nothing is opened: GStreamer would listen on a port of every
// interface, read the standard input, a file or a camera, or reach a stream.
TEST_F(MoviePlayerTest, OnlyAWebAddressIsPlayed) {
    const int port = testsupport::freeUDPPort();
    ASSERT_NE(port, 0);
    const std::string served = server.url("/sample_movie.ogv");
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        std::string address;
        bool played;
    };
    const Case cases[] = {
        {"udp://0.0.0.0:" + std::to_string(port), false},
        {"fd://0", false},
        {"file://" + sampleMoviePath(), false},
        {"FILE://" + sampleMoviePath(), false},
        {"v4l2:///dev/video0", false},
        {"data:video/ogg;base64,T2dnUw==", false},
        {"rtsp://" + hostAndPort + "/sample_movie.ogv", false},
        {"", false},
        {served, true},
        {"HTTP://" + hostAndPort + "/sample_movie.ogv", true},
        {"HTTPS://" + hostAndPort + "/sample_movie.ogv", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto player = ns::make<ui::MoviePlayerController>(ns::URL::withString(c.address));
        PlaybackFinishes finished(player);
        // What the decoder reports comes on a later turn of the run loop, which does not run here:
        // what is seen is the player's own answer.
        player->play();
        EXPECT_TRUE(testsupport::bindsUDPPort(port)) << "nothing listens on the port";
        if (c.played) {
            EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Playing);
            EXPECT_EQ(player->playbackFailure(), "");
            EXPECT_TRUE(finished.reasons().empty());
        } else {
            EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Stopped);
            EXPECT_EQ(player->playbackFailure(), "only a web address (http or https) is played");
            EXPECT_EQ(finished.reasons(), std::vector<int>{1});
            player->play();
            EXPECT_EQ(finished.reasons(), std::vector<int>{1}) << "a second try fails silently";
        }
        player->stop();
    }
}

}  // namespace
