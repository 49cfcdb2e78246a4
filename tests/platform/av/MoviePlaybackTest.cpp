// The movie playback as a hostile service meets it: it fetches over the web alone, whatever address
// it is handed, and its download while playing stays in the application home's caches, within its
// bound, and goes with the playback.

#include "platform/av/MoviePlayback.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/av/MovieDownloads.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/LocalBait.h"
#include "tests/support/ScriptedHTTPServer.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/TreePaths.h"
#include "tests/platform/ui/SampleMovie.h"

namespace {

using namespace std::chrono_literals;

// The bound is for a fault only: a loaded machine decodes a movie in seconds where it takes a
// moment alone.
bool waitForPlayback(const std::function<bool()>& done) {
    return ns::RunLoop::main()->runUntil(done, 60s);
}

struct Played {
    std::vector<av::MoviePlaybackStatus> statuses;
    std::string failure;
    bool pictured = false;
};

ns::Ref<av::MoviePlayback> load(const std::string& uri, Played& played) {
    return av::MoviePlayback::create(
        uri, [&played](const ns::Ref<cg::Image>&) { played.pictured = true; },
        [&played](av::MoviePlaybackStatus status, const std::string& failure) {
            played.statuses.push_back(status);
            played.failure = failure;
        });
}

bool failed(const Played& played) {
    return !played.statuses.empty() && played.statuses.back() == av::MoviePlaybackStatus::Failed;
}

// The files in the playback's download folder, and their sizes.
std::vector<std::pair<std::filesystem::path, std::uint64_t>> downloads() {
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(av::movieDownloadsFolder(), error)) {
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0)
            found.emplace_back(entry.path(), static_cast<std::uint64_t>(status.st_size));
    }
    return found;
}

class MoviePlaybackTest : public ::testing::Test {
protected:
    TemporaryHome home;
    // The reports reach the main run loop, which a real-time host turns.
    host::Host host{host::ClockMode::Real};
};

// Handed any address but the web's, the playback fails in its own words having opened nothing:
// GStreamer's source for a file, the standard input or a port is never brought up.
TEST_F(MoviePlaybackTest, OnlyTheWebIsReachedWhateverTheAddress) {
    testsupport::LocalBait bait;
    for (const std::string& address : {bait.fileAddress(), bait.udpAddress(), bait.fdAddress()}) {
        SCOPED_TRACE(address);
        Played played;
        auto playback = load(address, played);
        ASSERT_TRUE(playback);
        ASSERT_TRUE(waitForPlayback([&] { return failed(played); }));
        EXPECT_EQ(played.failure, "only a web address (http or https) is played");
        EXPECT_FALSE(bait.portBound());
        playback->stop();
        EXPECT_FALSE(bait.fileOpened());
        EXPECT_FALSE(bait.pipeRead());
        EXPECT_FALSE(played.pictured);
    }
}

// On a machine without a sound output (CI's, a server's) the movie still plays to its end at its
// own pace, and the terminal keeps to the application's own lines: no sound library writes there
// as each output is tried.
TEST_F(MoviePlaybackTest, AMovieWithSoundPlaysToItsEndAndWritesNothingToTheTerminal) {
    testsupport::TestServer server;
    server.route("GET", "/sample_movie.ogv", sampleMovieReply());
    testsupport::StandardErrorCapture terminal;
    Played played;
    auto playback = load(server.url("/sample_movie.ogv"), played);
    ASSERT_TRUE(playback);
    playback->play();
    ASSERT_TRUE(waitForPlayback([&] {
        return !played.statuses.empty() && (played.statuses.back() == av::MoviePlaybackStatus::Ended || failed(played));
    }));
    EXPECT_EQ(played.statuses.back(), av::MoviePlaybackStatus::Ended) << played.failure;
    EXPECT_TRUE(played.pictured);
    playback->stop();
    EXPECT_EQ(terminal.written(), "");
}

std::string fileContents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A movie whose index comes first, announced as a terabyte and followed by zeros without end, as a
// hostile service may serve it: the download stops at its bound, in the home's caches, the
// playback fails clearly, and stopping removes the file.
TEST_F(MoviePlaybackTest, TheDownloadStaysInTheCachesWithinItsBoundAndGoesWithThePlayback) {
    const std::string movie = fileContents(testsupport::buildPath("tests/platform/av/faststart_movie.mp4"));
    ASSERT_FALSE(movie.empty());
    // Over every request, the zeros end at twice the bound: a download without one has to stop.
    std::atomic<std::uint64_t> zeros{0};
    testsupport::ScriptedHTTPServer server([&](const std::string&) {
        testsupport::ScriptedHTTPServer::Answer answer;
        answer.head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: 1099511627776\r\n";
        answer.body = [&, first = true](std::string& piece) mutable {
            if (first) {
                piece = movie;
                first = false;
                return true;
            }
            piece.assign(1 << 16, '\0');
            return (zeros += piece.size()) < 2 * av::kMovieDownloadBound;
        };
        return answer;
    });
    Played played;
    // Loaded and never played: the movie does not end while the download goes on.
    auto playback = load(server.url("/movie.mp4"), played);
    ASSERT_TRUE(playback);
    // Without a bound, the wait ends as the file passes where the bound would stand.
    const auto pastTheBound = [] {
        for (const auto& [path, size] : downloads()) {
            if (size > av::kMovieDownloadBound) return true;
        }
        return false;
    };
    ASSERT_TRUE(waitForPlayback([&] { return failed(played) || pastTheBound(); }));
    EXPECT_EQ(played.failure, "the movie is larger than a player downloads");
    const auto files = downloads();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().first.parent_path(),
              std::filesystem::path(home.path()) / "Library" / "Caches" / "MovieDownloads");
    EXPECT_LE(files.front().second, av::kMovieDownloadBound);
    playback->stop();
    EXPECT_TRUE(downloads().empty());
}

}  // namespace
