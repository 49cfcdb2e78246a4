// Media in pages against the real engine, on loopback: a movie reaches the web alone, whatever the
// movie names, and what the web serves still plays.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cg/Codecs.h"
#include "platform/cg/Context.h"
#include "platform/cg/Image.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitPageProcessWalls.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/platform/web/WebPageFixture.h"
#include "tests/support/ChildTest.h"
#include "tests/support/LocalBait.h"
#include "tests/support/ReferenceMovie.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/TestServer.h"
#include "tests/support/TreePaths.h"

namespace {

// A page that tells its own server once what became of each of its media elements (of class
// "media"): one line each, posted to "/report" once every one has its line. The script given runs
// for each element, as `media`, and gives its line with `tell(line)`. An element whose movie fails
// says "error" and its code, and one whose engine refuses to go on says "refused" (the engine then
// leaves it without a source and fires no event, so the page looks).
testsupport::Reply mediaPage(const std::string& elements, const std::string& script) {
    auto reply = testsupport::Reply::text(
        "<!DOCTYPE html><html><body>" + elements +
        "<canvas id='copy'></canvas><script>"
        "var all=document.querySelectorAll('.media'),lines=[],left=all.length;"
        "all.forEach(function(media,index){"
        "var started=false,told=false;"
        "function tell(line){if(told)return;told=true;lines[index]=line;"
        "if(--left==0)fetch('/report',{method:'POST',body:lines.join('\\n')});}"
        "media.addEventListener('loadstart',function(){started=true;});"
        "media.addEventListener('error',function(){tell('error '+(media.error?media.error.code:''));});"
        "var look=setInterval(function(){"
        "if(started&&media.networkState==media.NETWORK_EMPTY){clearInterval(look);tell('refused');}},20);" +
        script + "});</script></body></html>");
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// Once the movie has a picture, the page draws it and tells the drawing: a movie from elsewhere
// than the page's origin taints the canvas, and the page can send nothing of it.
const char* const kCopyTheMovie =
    "media.addEventListener('loadeddata',function(){var c=document.getElementById('copy');"
    "c.width=media.videoWidth;c.height=media.videoHeight;"
    "try{c.getContext('2d').drawImage(media,0,0);tell(c.toDataURL());}catch(e){tell('tainted');}});";

// The page says "playing" once its media's time has moved on.
const char* const kTellPlaying =
    "media.addEventListener('timeupdate',function(){if(media.currentTime>0)tell('playing');});";

// Movies of the page that each play the reference movie at `path`: the engine follows a reference
// in one of two ways, as it happens (two of its threads race), and each movie is one more draw.
std::string referringMovies(const std::string& path) {
    std::string movies;
    for (int movie = 0; movie < 4; ++movie) movies += "<video class='media' src='" + path + "' muted autoplay></video>";
    return movies;
}

// Two seconds of silence, 8-bit mono: a stem's recording is a wave file.
std::string silentRecording() {
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = 2 * rate;
    std::string wave;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) wave += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wave += "RIFF";
    put(36 + samples, 4);
    wave += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate, 4);
    put(1, 2);
    put(8, 2);
    wave += "data";
    put(samples, 4);
    wave.append(samples, static_cast<char>(0x80));
    return wave;
}

testsupport::Reply bytes(std::string body, std::string type) {
    auto reply = testsupport::Reply::text(std::move(body));
    reply.contentType = std::move(type);
    return reply;
}

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture of one colour, as a PNG file's bytes.
std::string picturePNG() {
    const int side = 16;
    auto image = cg::Image::create(side, side, std::vector<std::uint32_t>(side * side, 0xFF2080C0u), true);
    const auto png = cg::codec::encodePng(*image);
    return png ? std::string(png->begin(), png->end()) : std::string();
}

class WebKitPageMediaTest : public WebPageFixture {
protected:
    void SetUp() override {
        WebPageFixture::SetUp();
        server.route("POST", "/report", testsupport::Reply::text(""));
    }

    void playAMovieAndARecording();

    // Opens a page: what it reports comes after the requests the server had until then.
    std::size_t open(const std::string& path) {
        const auto before = server.requests().size();
        webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url(path))));
        return before;
    }
    std::optional<std::string> reportAfter(std::size_t before) const {
        const auto all = server.requests();
        for (auto index = before; index < all.size(); ++index) {
            if (all[index].path == "/report") return all[index].body;
        }
        return std::nullopt;
    }
    // Waits for the page's report, or for `reached` to say that its media went where it may not
    // (media that waits there for ever, as on a port, reports nothing).
    std::optional<std::string> awaitReport(
        std::size_t before, const std::function<bool()>& reached = [] { return false; }) {
        waitFor([&] { return reportAfter(before) || reached(); });
        return reportAfter(before);
    }
};

// The lines of a report that show something of the machine: a picture drawn and sent.
std::vector<std::string> linesGivingAway(const std::string& report) {
    std::vector<std::string> givingAway;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("error", 0) != 0 && line != "refused" && line != "tainted")
            givingAway.push_back(line.substr(0, 64));
    }
    return givingAway;
}

// A picture among the system's shared files, which every process may read (the engine's sandbox
// shows them to its page processes too): one of the icons the toolkit comes with.
std::string sharedPicture() {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/icons", error)) {
        if (entry.path().extension() == ".png" && entry.is_regular_file(error)) return entry.path().string();
    }
    return "";
}

// Movies served from the page's own origin that name a picture on this machine, the user's or the
// system's: the page gets no pixel of it, drawn or sent.
TEST_F(WebKitPageMediaTest, AReferenceMovieGivesThePageNoPictureOfThisMachine) {
    TemporaryFolder folder;
    const std::pair<const char*, std::string> pictures[] = {
        {"the user's", folder.write("picture.png", picturePNG())},
        {"the system's", sharedPicture()},
    };
    for (const auto& [whose, picture] : pictures) {
        SCOPED_TRACE(whose);
        ASSERT_FALSE(picture.empty());
        server.route("GET", "/ref.mov", bytes(testsupport::referenceMovie("file://" + picture), "video/quicktime"));
        server.route("GET", "/page", mediaPage(referringMovies("/ref.mov"), kCopyTheMovie));
        const auto sent = awaitReport(open("/page"));
        ASSERT_TRUE(sent) << "the page said what became of its movies";
        EXPECT_EQ(linesGivingAway(*sent), std::vector<std::string>{});
    }
}

// Movies that name a file, or a port to listen on, reach neither: the page's movies fail, with the
// file unopened (by any process: the watch is on the file) and the port free.
TEST_F(WebKitPageMediaTest, AReferenceMovieOpensNoFileAndBindsNoPort) {
    using Bait = testsupport::LocalBait;
    struct Reference {
        const char* name;
        std::function<std::string(const Bait&)> target;
    };
    const Reference cases[] = {
        {"a file", [](const Bait& bait) { return bait.fileAddress(); }},
        {"a port to listen on", [](const Bait& bait) { return bait.udpAddress(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bait bait;
        bool opened = false;
        bool bound = false;
        const auto reached = [&] {
            opened = opened || bait.fileOpened();
            bound = bound || bait.portBound();
            return opened || bound;
        };
        server.route("GET", "/ref.mov", bytes(testsupport::referenceMovie(c.target(bait)), "video/quicktime"));
        server.route("GET", "/page", mediaPage(referringMovies("/ref.mov"), kCopyTheMovie));
        const auto sent = awaitReport(open("/page"), reached);
        reached();
        EXPECT_TRUE(sent) << "the page said what became of its movies";
        EXPECT_FALSE(opened);
        EXPECT_FALSE(bound);
    }
}

// Each kind of address a reference movie may name, followed or not by the engine or GStreamer
// before: whatever it names, each of a page's movies that is a reference fails with a media error,
// time after time in one page process, which lives on (a process that died would end the page's
// load as a failure, and its script would report nothing).
TEST_F(WebKitPageMediaTest, EveryKindOfReferenceFailsInAPageThatStaysAlive) {
    using Bait = testsupport::LocalBait;
    const Bait bait;
    const std::string movie = fileBytes(testsupport::buildPath("tests/platform/ui/sample_movie.ogv"));
    ASSERT_FALSE(movie.empty());
    server.route("GET", "/movie.ogv", bytes(movie, "video/ogg"));
    server.route("GET", "/inner.mov", bytes(testsupport::referenceMovie(bait.fileAddress()), "video/quicktime"));
    const std::string origin = server.url("");
    const std::pair<const char*, std::string> targets[] = {
        {"file", bait.fileAddress()},
        {"udp", bait.udpAddress()},
        {"rtsp", bait.rtspAddress()},
        {"fd", bait.fdAddress()},
        {"reference", server.url("/inner.mov")},
        {"movie", server.url("/movie.ogv")},
        {"engine", "webkit+" + server.url("/movie.ogv")},
        {"stream", "mediastream://" + origin},
        {"application", "appsrc://"},
        {"blob", "blob:" + server.url("/4b1c2d3e-0000-4000-8000-000000000000")},
        {"data", "data:video/ogg;base64,T2dnUw=="},
    };
    constexpr int kTimes = 20;
    std::string references = "[";
    for (const auto& [kind, target] : targets) {
        const std::string path = std::string("/ref-") + kind + ".mov";
        server.route("GET", path, bytes(testsupport::referenceMovie(target), "video/quicktime"));
        references += "'" + path + "',";
    }
    references += "]";
    // One movie at a time, each reference in turn as many times over: a line each, of what became
    // of it.
    auto page = testsupport::Reply::text(
        "<!DOCTYPE html><html><body><script>"
        "var references=" +
        references + ",times=" + std::to_string(kTimes) +
        ",lines=[],next=0;"
        "function play(){"
        "if(next==references.length*times){fetch('/report',{method:'POST',body:lines.join('\\n')});return;}"
        "var path=references[Math.floor(next/times)],video=document.createElement('video'),done=false,started=false;"
        "function tell(line){if(done)return;done=true;clearInterval(look);lines.push(path+' '+line);video.remove();"
        "fetch('/told',{method:'POST'});"
        "++next;setTimeout(play,0);}"
        "video.muted=true;"
        "video.addEventListener('loadstart',function(){started=true;});"
        "video.addEventListener('error',function(){tell('error');});"
        "video.addEventListener('loadeddata',function(){tell('played');});"
        "var look=setInterval(function(){"
        "if(started&&video.networkState==video.NETWORK_EMPTY)tell('refused');},20);"
        "video.src=path;document.body.appendChild(video);video.play().catch(function(){});}"
        "play();</script></body></html>");
    page.contentType = "text/html; charset=utf-8";
    server.route("GET", "/references", page);
    server.route("POST", "/told", testsupport::Reply::text(""));
    const auto before = open("/references");
    // The bound is for each movie, not for them all: on a loaded machine each takes seconds.
    const auto told = [&] {
        const auto all = server.requests();
        return std::count_if(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(),
                             [](const auto& request) { return request.path == "/told"; });
    };
    for (auto heard = told(); !reportAfter(before) && loads->failed == 0;) {
        if (!waitFor([&] { return told() > heard || reportAfter(before) || loads->failed > 0; })) break;
        heard = told();
    }
    const auto sent = reportAfter(before);
    EXPECT_EQ(loads->failed, 0) << "the page process ended";
    ASSERT_TRUE(sent) << "the page said what became of its movies";
    std::vector<std::string> notFailed;
    int lines = 0;
    std::istringstream report(*sent);
    for (std::string line; std::getline(report, line); ++lines) {
        if (line.size() < 6 || line.compare(line.size() - 6, 6, " error") != 0) notFailed.push_back(line);
    }
    EXPECT_EQ(lines, kTimes * static_cast<int>(std::size(targets)));
    EXPECT_EQ(notFailed, std::vector<std::string>{});
    EXPECT_FALSE(bait.fileOpened());
    EXPECT_FALSE(bait.portBound());
    EXPECT_FALSE(bait.pipeRead());
    EXPECT_FALSE(bait.connectedTo());
}

// A movie, and a stem's listening recording started by the user's tap, served over http play as
// before.
TEST_F(WebKitPageMediaTest, MoviesAndRecordingsOverHttpStillPlay) {
    playAMovieAndARecording();
}

// A page process whose guard did not run (a module there that cannot be loaded: a damaged file)
// plays no media, and the log says so once.
class WebKitDamagedGuardTest : public WebKitPageMediaTest {
protected:
    void SetUp() override {
        folder_ = std::getenv("LZ_DAMAGED_GUARD");
        if (!folder_) GTEST_SKIP() << "run by APageWhoseGuardDidNotRunPlaysNoMedia";
        // The damaged module stands where the guard would, before the first page process starts.
        ASSERT_TRUE(web::WebKitPageProcessWalls::raise());
        webkit_web_context_set_web_extensions_directory(webkit_web_context_get_default(), folder_);
        WebKitPageMediaTest::SetUp();
    }
    const char* folder_ = nullptr;
};

TEST_F(WebKitDamagedGuardTest, ChildPageWithADamagedGuard) {
    testsupport::StandardErrorCapture terminal;
    server.route("GET", "/page",
                 mediaPage("<video class='media' src='/movie.ogv' muted autoplay></video>",
                           "tell(typeof media.canPlayType=='function'?'media':'no media');"));
    EXPECT_EQ(awaitReport(open("/page")), "no media");
    const auto written = terminal.written();
    EXPECT_NE(written.find("media guard did not run"), std::string::npos) << written;
}

TEST_F(WebKitPageMediaTest, APageWhoseGuardDidNotRunPlaysNoMedia) {
    if (std::getenv("LZ_DAMAGED_GUARD")) GTEST_SKIP();
    TemporaryFolder folder;
    folder.write("libplatform_web_media_guard.so", "not a module");
    const int status = testsupport::runTestInChild("WebKitDamagedGuardTest.ChildPageWithADamagedGuard",
                                                   "LZ_DAMAGED_GUARD=" + folder.path());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child test failed: its output is above";
}

// The pages' processes, which inherit the terminal, keep off it as they play: no sound library
// tries an output a machine without one lacks, and the engine does not warn, at each page, of a
// session bus the session lacks.
class WebKitPageTerminalTest : public WebKitPageMediaTest {
protected:
    // From before the first page process starts.
    testsupport::StandardErrorCapture terminal;
};

TEST_F(WebKitPageTerminalTest, PagesThatPlayWriteNothingToTheTerminal) {
    // The sound output is tried, and the bus looked for, before a page's media plays.
    playAMovieAndARecording();
    EXPECT_EQ(terminal.written(), "");
}

void WebKitPageMediaTest::playAMovieAndARecording() {
    const std::string movie = fileBytes(testsupport::buildPath("tests/platform/ui/sample_movie.ogv"));
    ASSERT_FALSE(movie.empty());
    server.route("GET", "/movie.ogv", bytes(movie, "video/ogg"));
    server.route("GET", "/movie",
                 mediaPage("<video class='media' src='/movie.ogv' muted autoplay></video>", kTellPlaying));
    EXPECT_EQ(awaitReport(open("/movie")), "playing");

    server.route("GET", "/recording.wav", bytes(silentRecording(), "audio/wav"));
    server.route("GET", "/stem",
                 mediaPage("<audio class='media' controls preload='metadata' src='/recording.wav'></audio>"
                           "<button style='display:block;width:375px;height:300px;background:#2060c0;border:0' "
                           "onclick=\"document.querySelector('.media').play()\">Play</button>",
                           kTellPlaying));
    const auto before = open("/stem");
    // The tap goes where the page is drawn: it waits for the button to be on the screen, as a user
    // would (a tap before the page's first drawing may reach nothing).
    const auto buttonShown = [&] {
        auto context = cg::Context::createImageContext(host.application()->screenSize(), true, 1);
        host.drawScreen(*context);
        return (context->makeImage()->pixelAt(187, 200) & 0xFFFFFF) == 0x2060C0;
    };
    ASSERT_TRUE(waitFor(buttonShown));
    host.touchDown(window, {187, 200});
    host.touchUp({187, 200});
    EXPECT_EQ(awaitReport(before), "playing");
}

}  // namespace
