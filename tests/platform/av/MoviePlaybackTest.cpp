// The movie playback as a hostile service meets it: it fetches over the web alone, whatever address
// it is handed, and its download while playing stays in the application home's caches, within its
// bound, and goes with the playback.

#include "platform/av/MoviePlayback.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/av/MovieDownloads.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/LocalBait.h"
#include "tests/support/ScriptedHTTPServer.h"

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

std::string fileContents(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A movie whose index comes first, followed by zeros without end: announced as a huge file, or
// streamed without a length. The download stops at its bound, in the home's caches, and the
// playback fails clearly; stopping removes the file.
TEST_F(MoviePlaybackTest, TheDownloadStaysInTheCachesWithinItsBoundAndGoesWithThePlayback) {
    const std::string movie = fileContents(LZ_FASTSTART_MOVIE);
    ASSERT_FALSE(movie.empty());
    struct Case {
        const char* name;
        bool chunked;
    };
    for (const Case& c : {Case{"a terabyte announced", false}, Case{"a stream without end", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedHTTPServer server([&](const std::string&) {
            testsupport::ScriptedHTTPServer::Answer answer;
            answer.head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nConnection: close\r\n";
            answer.head += c.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: 1099511627776\r\n";
            answer.chunked = c.chunked;
            answer.body = [&movie, first = true](std::string& piece) mutable {
                piece = first ? movie : std::string(1 << 16, '\0');
                first = false;
                return true;
            };
            return answer;
        });
        Played played;
        // Loaded and never played: the movie does not end while the download goes on.
        auto playback = load(server.url("/movie.mp4"), played);
        ASSERT_TRUE(playback);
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
        EXPECT_GT(server.bodyBytesSent(), av::kMovieDownloadBound / 2) << "the bound was reached, not an error";
        playback->stop();
        EXPECT_TRUE(downloads().empty());
    }
}

}  // namespace
