/*
 * Checks the media the sample service serves for exam stems against the fixture data and the
 * platform's own decoders. decodedWave reads a PCM WAVE body chunk by chunk to get its channels,
 * rate, length and peak, and the recording and narration tests put bounds on these. The transcript
 * tests check that listeningTranscripts maps each stem name to one text and reports clashes, and
 * that its names match the stems flagged with audio. The video test gathers every
 * grammar_analyzation_url in the loaded exam, checks whole and ranged fetches, then plays the
 * first through av::MoviePlayback on a real-clock host until a frame and a long enough duration
 * appear. The picture test decodes each picture question's PNG and checks its size, its variety
 * and that no two are the same.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "platform/av/MoviePlayback.h"
#include "platform/cg/Codecs.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "tests/tools/sample_service/SampleServiceTestSupport.h"
#include "tools/sample_service/Fixtures.h"
#include "tools/sample_service/speech/ListeningTranscripts.h"

using namespace sampleservicetest;
using namespace std::chrono_literals;

namespace {

// What a PCM WAVE file holds, read the way a player reads it: chunk by chunk.
struct DecodedWave {
    int channels = 0;
    int rate = 0;
    double seconds = 0;
    // The loudest sample, as a share of full scale.
    double peak = 0;
};

// Builds an unsigned little-endian value from size bytes by shifting from the last byte down: the
// bytes 0x10 0x00 give 16. Callers keep at + size within bytes: the loop needs 8 header bytes, and
// the body must fit before any field is read.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Returns nothing unless the body is a RIFF file of type WAVE whose fmt chunk (PCM format tag 1,
// 16 bits) comes before the data chunk; chunks with any other id are skipped, and reading stops at
// the first data chunk.
std::optional<DecodedWave> decodedWave(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    DecodedWave wave;
    int bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk claiming more bytes than remain means a truncated file, so it is rejected rather
        // than read past the end.
        if (body + size > bytes.size()) return {};
        if (id == "fmt ") {
            if (size < 16 || littleEndian(bytes, body, 2) != 1) return {};  // PCM only
            wave.channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            wave.rate = static_cast<int>(littleEndian(bytes, body + 4, 4));
            // Layout of the fmt chunk: format tag at 0, channels at 2, rate at 4, bits per sample
            // at 14.
            bits = static_cast<int>(littleEndian(bytes, body + 14, 2));
        } else if (id == "data") {
            if (bits != 16 || wave.channels < 1 || wave.rate < 1) return {};
            // samples counts every channel's sample, so seconds divides by channels as well: 88200
            // data bytes at 2 channels and 22050 Hz give 44100 samples, which is 1 second.
            const std::size_t samples = size / 2;
            for (std::size_t i = 0; i < samples; ++i) {
                const auto sample = static_cast<std::int16_t>(littleEndian(bytes, body + 2 * i, 2));
                // The peak is the largest |sample| / 32768, so -32768 gives 1.0 and 3277 gives
                // just over 0.1.
                wave.peak = std::max(wave.peak, std::abs(sample / 32768.0));
            }
            wave.seconds = static_cast<double>(samples) / wave.channels / wave.rate;
            return wave;
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte.
        at = body + size + (size & 1);
    }
    return {};
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which then
// fails any comparison with it.
std::string fileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class StemMedia : public SampleServiceTest {
protected:
    std::string origin(const std::string& path) const { return service->roots().origin + path; }
    // Loads the fixtures with this service's origin; the tests then fetch URLs taken from the
    // loaded exam as they stand.
    sampleservice::Fixtures fixtures() const {
        return sampleservice::Fixtures::load(sampleservice::defaultDataDirectory(), service->roots().origin);
    }
};

TEST(ListeningTranscriptsOfTheFixture, EveryQuestionOfAStemGivesItsTranscriptOnce) {
    const auto exam = Json::parse(R"({
        "exercises": {
            "L/1": [{"url": "{root}/static/stems/q-1.html", "content_data": {"original_text": "Bonjour."}}],
            "L/2": {"a1": [{"url": "{root}/static/stems/q-2.html", "content_data": {"original_text": "Salut."}},
                           {"url": "{root}/static/stems/q-3.html", "content_data": {"original_text": ""}},
                           {"url": "{root}/static/stems/q-4.html", "content_data": {"title": "Lisez"}}]}
        },
        "practice_sets": {"E/exercise": {"L": [
            {"url": "{root}/static/stems/q-1.html", "content_data": {"original_text": "Bonjour."}},
            {"url": "{root}/static/stems/q-2.html", "content_data": {"original_text": "Au revoir."}},
            {"url": "{root}/static/stems/q-2.html", "content_data": {"original_text": "Merci."}},
            {"url": "{root}/static/video/q-5.mp4", "content_data": {"original_text": "Pas une page."}},
            {"url": "{root}/static/stems/q-6.html", "sub_questions": [{"content_data": {"original_text": "x"}}],
             "content_data": {"original_text": "Le groupe."}}
        ]}}
    })");
    // Expected: q-3's empty text and q-4's missing one list nothing, q-5 is a video rather than a
    // stem page, q-1's repeated equal text is no clash, q-6 keeps its own text despite its
    // sub-questions, and q-2 keeps the first text it met ("Salut.").
    const auto found = sampleservice::listeningTranscripts(exam);
    EXPECT_EQ(found.byStem,
              (std::map<std::string, std::string>{{"q-1", "Bonjour."}, {"q-2", "Salut."}, {"q-6", "Le groupe."}}));
    ASSERT_EQ(found.conflicts.size(), 1u) << "one stem named once, whatever the number of texts";
    EXPECT_EQ(found.conflicts[0], "q-2: \"Salut.\" and \"Au revoir.\"");

    // Only a single non-empty file name ending in .html directly under /static/stems/ gives a
    // name; a deeper path, another extension or another folder gives an empty string, whatever the
    // host.
    const std::pair<const char*, const char*> urls[] = {
        {"http://127.0.0.1:8/static/stems/q-2101.html", "q-2101"},
        {"{root}/static/stems/q-1.html", "q-1"},
        {"{root}/static/stems/.html", ""},
        {"{root}/static/stems/a/b.html", ""},
        {"{root}/static/stems/q-1.htm", ""},
        {"{root}/static/guidance/tcf.html", ""},
    };
    for (const auto& [url, name] : urls) EXPECT_EQ(sampleservice::stemNameOfURL(url), name) << url;
}

// The recordings are spoken at build time from the transcripts that the analysis shows as
// "听力原文": each listening stem has one, and it decodes to speech of a sensible length.
TEST_F(StemMedia, EveryListeningStemPlaysItsTranscriptSpoken) {
    const auto loaded = fixtures();
    const auto transcripts = sampleservice::listeningTranscripts(loaded.exam);
    // The streamed front() is evaluated only when the expectation fails, which is when the list is
    // not empty.
    EXPECT_TRUE(transcripts.conflicts.empty()) << transcripts.conflicts.front();
    std::set<std::string> listening;
    // Stems whose fixture has audio set true are the listening ones; the names with transcripts
    // must match them exactly.
    for (const auto& [name, stem] : loaded.stems.items()) {
        if (stem.value("audio", false)) listening.insert(name);
    }
    std::set<std::string> spoken;
    for (const auto& [name, text] : transcripts.byStem) spoken.insert(name);
    EXPECT_EQ(spoken, listening) << "a listening stem without a transcript, or a transcript without a player";

    for (const auto& [name, text] : transcripts.byStem) {
        SCOPED_TRACE(name + ": " + text);
        const auto page = send("GET", origin("/static/stems/" + name + ".html")).body;
        // The page must point at its recording by the full origin URL inside a src attribute.
        EXPECT_NE(page.find("src=\"" + origin("/static/audio/" + name + ".wav") + "\""), std::string::npos) << page;
        const auto reply = send("GET", origin("/static/audio/" + name + ".wav"));
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "audio/wav");
        const auto wave = decodedWave(reply.body);
        ASSERT_TRUE(wave) << "not a PCM WAVE file";
        EXPECT_GT(wave->seconds, 1.0);
        EXPECT_LT(wave->seconds, 60.0);
        EXPECT_GT(wave->peak, 0.1) << "silence";
        // What was spoken is the transcript as it stands now, not an older one.
        EXPECT_EQ(fileContents(sampleservice::defaultMediaDirectory() / (name + ".txt")), text);
    }
}

// "语法视频解析": every analysis video the fixtures name is served, and it is a movie the player
// decodes, lasting as long as its narration, which is French speech of a sensible length.
TEST_F(StemMedia, EveryAnalysisVideoIsAMovieOverItsSpokenNarration) {
    std::set<std::string> videos;
    // std::function lets the lambda call itself: it walks objects and arrays depth first and
    // gathers each grammar_analyzation_url, with repeats merged by the set.
    std::function<void(const Json&)> collect = [&](const Json& node) {
        if (node.is_object() && node.contains("grammar_analyzation_url")) {
            videos.insert(node.at("grammar_analyzation_url").get<std::string>());
        }
        if (node.is_structured()) {
            for (const auto& child : node) collect(child);
        }
    };
    collect(fixtures().exam);
    ASSERT_FALSE(videos.empty());
    for (const auto& url : videos) {
        SCOPED_TRACE(url);
        const auto reply = send("GET", url);
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "video/ogg");
        EXPECT_EQ(reply.body.substr(0, 4), "OggS");
        // A player seeks in a movie by ranges: the part asked for, said to be a part.
        const auto part = send("GET", url, {}, {"Range: bytes=4-9"});
        EXPECT_EQ(part.status, 206);
        EXPECT_EQ(part.body, reply.body.substr(4, 6));
    }

    const auto narration = decodedWave(fileContents(sampleservice::defaultMediaDirectory() / "analysis-narration.wav"));
    ASSERT_TRUE(narration) << "not a PCM WAVE file";
    EXPECT_GT(narration->seconds, 1.0);
    EXPECT_LT(narration->seconds, 60.0);
    EXPECT_GT(narration->peak, 0.1) << "silence";

    // The player's reports reach the main run loop, which a real-time host turns.
    host::Host host{host::ClockMode::Real};
    bool pictured = false;
    // The frame callback only records that a picture came; status reports are ignored, and
    // failure() is read only for the message.
    auto playback = av::MoviePlayback::create(
        *videos.begin(), [&](const ns::Ref<cg::Image>&) { pictured = true; },
        [](av::MoviePlaybackStatus, const std::string&) {});
    ASSERT_TRUE(playback);
    playback->play();
    // The length is known once the demuxer has read the end of the file, a moment after playing.
    ns::RunLoop::main()->runUntil([&] { return pictured && playback->duration() >= narration->seconds; }, 10s);
    EXPECT_TRUE(pictured) << playback->failure();
    EXPECT_GE(playback->duration(), narration->seconds) << "the pictures outlast the narration";
    EXPECT_LT(playback->duration(), 60.0);
    playback->stop();
}

// "图片题": every page shows a picture of its own, drawn and served as a PNG.
TEST_F(StemMedia, EveryPictureQuestionShowsAPictureOfItsOwn) {
    // E/L/1 holds the picture questions; each page's first <img> with an alt text is the one
    // fetched.
    const auto questions = fixtures().exam.at("exercises").at("E/L/1");
    ASSERT_FALSE(questions.empty());
    std::set<std::string> pictures;
    for (const auto& question : questions) {
        const std::string url = question.at("url");
        SCOPED_TRACE(url);
        const auto page = send("GET", url).body;
        std::smatch found;
        ASSERT_TRUE(std::regex_search(page, found, std::regex("<img src=\"([^\"]+)\" alt=\"[^\"]+\">"))) << page;
        const auto reply = send("GET", found[1].str());
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "image/png");
        std::string error;
        const auto image = cg::codec::decodePng(
            cg::codec::Bytes(reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size()), error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width(), 480);
        EXPECT_EQ(image->height(), 240);
        std::set<std::uint32_t> colours;
        // Samples every 4th pixel in each direction (120 × 60 points of the 480 × 240 image) and
        // needs at least 5 distinct values.
        for (int y = 0; y < image->height(); y += 4) {
            for (int x = 0; x < image->width(); x += 4) colours.insert(image->pixelAt(x, y));
        }
        EXPECT_GE(colours.size(), 5u) << "a scene, not a blank";
        // The PNG bodies are compared byte for byte by the set, so two questions sharing one
        // identical file leave the final count short.
        pictures.insert(reply.body);
    }
    EXPECT_EQ(pictures.size(), questions.size());
}

}  // namespace
