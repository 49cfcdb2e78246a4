// The movie player against a hostile service: a playlist, a manifest or a reference movie naming a
// file, a port, a streaming server or a descriptor fails as the player's failure with nothing of
// them opened, and a failed reply shows the application's words and the status, never the
// server's.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/MoviePlayer.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/PlaybackFinishes.h"
#include "tests/support/LocalBait.h"
#include "tests/support/ReferenceMovie.h"
#include "tests/support/ScriptedHTTPServer.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;

// An HLS media playlist of one two-second segment, with the tags given before it.
std::string hlsPlaylist(const std::string& tags, const std::string& segment) {
    return "#EXTM3U\n#EXT-X-VERSION:6\n#EXT-X-TARGETDURATION:2\n" + tags + "#EXTINF:2.0,\n" + segment +
           "\n#EXT-X-ENDLIST\n";
}

// A DASH manifest of one period of two seconds: its base address (none when empty) and its one
// representation's segments. GStreamer tells a manifest from text in a reply of a few kilobytes, a
// real manifest's size, which a comment makes up.
std::string dashManifest(const std::string& baseURL, const std::string& segments) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<MPD xmlns="urn:mpeg:dash:schema:mpd:2011" type="static" mediaPresentationDuration="PT2S" minBufferTime="PT1S"
     profiles="urn:mpeg:dash:profile:isoff-live:2011"><Period>)" +
           (baseURL.empty() ? "" : "<BaseURL>" + baseURL + "</BaseURL>") + R"(<AdaptationSet mimeType="video/mp4">)" +
           segments +
           R"(<Representation id="v" bandwidth="100000" codecs="vp09.00.10.08" width="320" height="180"/>)"
           "</AdaptationSet></Period></MPD>\n<!-- " +
           std::string(4096, ' ') + " -->\n";
}

class MoviePlayerHostileReplyTest : public ::testing::Test {
protected:
    // Plays the address and answers the reasons the player finished with, once it has.
    std::vector<int> playUntilFinished(const ns::Ref<ui::MoviePlayerController>& player) {
        PlaybackFinishes finished(player);
        player->play();
        // The bound is for a fault only: a loaded machine decodes a movie in seconds where it
        // takes a moment alone.
        EXPECT_TRUE(ns::RunLoop::main()->runUntil([&] { return !finished.reasons().empty(); }, 60s));
        return finished.reasons();
    }

    testsupport::TestServer server;
    host::Host host{host::ClockMode::Real};
};

// Whatever entry a playlist or manifest names, and however it names it (a segment, an
// initialization section, a key, another playlist, a base address), the playback fails as the
// player's failure before any of it is reached: no file is opened, no descriptor read, no port
// listened on.
TEST_F(MoviePlayerHostileReplyTest, APlaylistOrManifestFailsWithNothingItNamesOpened) {
    using Bait = testsupport::LocalBait;
    struct Case {
        const char* name;
        const char* contentType;
        std::function<std::string(const Bait&)> body;
    };
    const char* hls = "application/vnd.apple.mpegurl";
    const char* dash = "application/dash+xml";
    const Case cases[] = {
        {"an HLS segment of a file", hls, [](const Bait& bait) { return hlsPlaylist("", bait.fileAddress()); }},
        {"an HLS segment of a port", hls, [](const Bait& bait) { return hlsPlaylist("", bait.udpAddress()); }},
        {"an HLS segment of a descriptor", hls, [](const Bait& bait) { return hlsPlaylist("", bait.fdAddress()); }},
        {"an HLS map of a file", hls,
         [](const Bait& bait) { return hlsPlaylist("#EXT-X-MAP:URI=\"" + bait.fileAddress() + "\"\n", "segment.ts"); }},
        {"an HLS key of a file", hls,
         [](const Bait& bait) {
             return hlsPlaylist("#EXT-X-KEY:METHOD=AES-128,URI=\"" + bait.fileAddress() + "\"\n", "segment.ts");
         }},
        {"an HLS variant of a file", hls,
         [](const Bait& bait) { return "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\n" + bait.fileAddress() + "\n"; }},
        {"a DASH base address of a file", dash,
         [](const Bait& bait) { return dashManifest(bait.fileAddress(), "<SegmentBase/>"); }},
        {"a DASH initialization of a port", dash,
         [](const Bait& bait) {
             return dashManifest("", "<SegmentTemplate initialization=\"" + bait.udpAddress() +
                                         "\" media=\"segment$Number$.m4s\" duration=\"2\" startNumber=\"1\"/>");
         }},
        {"a DASH segment of a descriptor", dash,
         [](const Bait& bait) {
             return dashManifest(
                 "", "<SegmentTemplate media=\"" + bait.fdAddress() + "\" duration=\"2\" startNumber=\"1\"/>");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bait bait;
        testsupport::Reply reply = testsupport::Reply::text(c.body(bait));
        reply.contentType = c.contentType;
        server.route("GET", "/movie", reply);
        auto player = ns::make<ui::MoviePlayerController>(ns::URL::withString(server.url("/movie")));
        EXPECT_EQ(playUntilFinished(player), std::vector<int>{1});
        EXPECT_EQ(player->playbackFailure(), "a playlist or manifest of other addresses is not played");
        EXPECT_EQ(player->playbackState(), ui::MoviePlaybackState::Stopped);
        EXPECT_FALSE(bait.fileOpened());
        EXPECT_FALSE(bait.pipeRead());
        EXPECT_FALSE(bait.portBound());
    }
}

// A reference movie names the movie to play instead, and GStreamer's player follows it with
// whatever source takes its address, out of any check of the player's: the playback fails as the
// player's failure, and what it names past the web has no source to open it.
TEST_F(MoviePlayerHostileReplyTest, AReferenceMovieFailsWithNothingItNamesOpened) {
    using Bait = testsupport::LocalBait;
    struct Case {
        const char* name;
        std::function<std::string(const Bait&)> target;
    };
    const Case cases[] = {
        {"a file", [](const Bait& bait) { return bait.fileAddress(); }},
        {"a port to listen on", [](const Bait& bait) { return bait.udpAddress(); }},
        {"a streaming server", [](const Bait& bait) { return bait.rtspAddress(); }},
        {"a descriptor", [](const Bait& bait) { return bait.fdAddress(); }},
        {"a reference to a file", [this](const Bait&) { return server.url("/inner.mov"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bait bait;
        testsupport::Reply inner = testsupport::Reply::text(testsupport::referenceMovie(bait.fileAddress()));
        inner.contentType = "video/quicktime";
        server.route("GET", "/inner.mov", inner);
        testsupport::Reply reply = testsupport::Reply::text(testsupport::referenceMovie(c.target(bait)));
        reply.contentType = "video/quicktime";
        server.route("GET", "/movie.mov", reply);
        auto player = ns::make<ui::MoviePlayerController>(ns::URL::withString(server.url("/movie.mov")));
        EXPECT_EQ(playUntilFinished(player), std::vector<int>{1});
        EXPECT_EQ(player->playbackFailure(), "a reference to another movie is not played");
        EXPECT_FALSE(bait.fileOpened());
        EXPECT_FALSE(bait.pipeRead());
        EXPECT_FALSE(bait.portBound());
        EXPECT_FALSE(bait.connectedTo());
    }
}

// The reason phrase is the server's to write, of any length: the viewer shows its own words and
// the status code.
TEST_F(MoviePlayerHostileReplyTest, AFailedReplyShowsTheStatusAndNotTheServersWords) {
    const std::string reason = "Watch this instead at " + std::string(10000, 'w');
    testsupport::ScriptedHTTPServer refusing([&](const std::string&) {
        testsupport::ScriptedHTTPServer::Answer answer;
        answer.head = "HTTP/1.1 404 " + reason + "\r\nContent-Length: 0\r\n";
        return answer;
    });
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    auto screen = ns::make<ui::ViewController>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto viewer = ns::make<ui::MoviePlayerViewController>(ns::URL::withString(refusing.url("/movie.ogv")));
    viewer->moviePlayer()->setShouldAutoplay(false);
    ui::presentMoviePlayerViewControllerAnimated(*screen, viewer);
    EXPECT_EQ(playUntilFinished(viewer->moviePlayer()), std::vector<int>{1});
    EXPECT_FALSE(viewer->failureLabel()->isHidden());
    EXPECT_EQ(viewer->failureLabel()->text(), std::optional<std::string>("无法播放视频\nthe server answered HTTP 404"));
}

}  // namespace
