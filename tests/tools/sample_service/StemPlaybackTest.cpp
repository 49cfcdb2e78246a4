#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "tests/platform/web/WebPageFixture.h"
#include "tests/support/PageAnswer.h"
#include "tests/tools/sample_service/SampleServiceTestSupport.h"

namespace {

// Where the stem's page tells what became of its recording and its picture.
constexpr const char* kStemReportPath = "/stem-report";

// Watches the stem's recording and picture through the page's own events (the recording's
// loadedmetadata, durationchange and error, the picture's load and error), taking in what happened
// before it came, and once both have come to an end posts two lines to kStemReportPath:
// "recording <length in seconds>" or "recording error <code>", then "picture <width in pixels>" or
// "picture error". Answers "watching" once it watches, as it does when run again; nothing while
// the stem's document is not there.
const std::string kWatchTheStem =
    std::string(
        "(function(){var audio=document.querySelector('audio'),picture=document.images[0];"
        "if(!audio||!picture)return '';"
        "if(window.stemWatched)return 'watching';"
        "window.stemWatched=true;"
        "var lines={},told=false;"
        "function tell(what,line){if(what in lines)return;lines[what]=line;"
        "if(told||!('recording' in lines)||!('picture' in lines))return;told=true;"
        "fetch('") +
    kStemReportPath +
    "',{method:'POST',body:'recording '+lines.recording+'\\npicture '+lines.picture});}"
    "function recording(){if(audio.error)tell('recording','error '+audio.error.code);"
    "else if(audio.readyState>=1&&isFinite(audio.duration))tell('recording',String(audio.duration));}"
    "function image(){if(picture.complete)tell('picture',picture.naturalWidth>0?String(picture.naturalWidth):'error');}"
    "['loadedmetadata','durationchange','error'].forEach(function(e){audio.addEventListener(e,recording);});"
    "picture.addEventListener('load',image);picture.addEventListener('error',image);"
    "recording();image();return 'watching';})()";

// Where the page's recording and picture are, for a failure's message.
const char* const kStemState =
    "(function(){var a=document.querySelector('audio'),i=document.images[0];"
    "var recording=a?'readyState '+a.readyState+', networkState '+a.networkState+"
    "', error '+(a.error?a.error.code:'none'):'none';"
    "var picture=i?'complete '+i.complete+', width '+i.naturalWidth:'none';"
    "return 'recording: '+recording+'; picture: '+picture;})()";

// A picture question's stem in the web engine, as a question page shows it, from the sample
// service.
class StemPlayback : public WebPageFixture {
protected:
    StemPlayback() {
        sampleservice::SampleService::Options options;
        options.database = folder.path() / "state.sqlite";
        service = std::make_unique<sampleservice::SampleService>(options);
    }
    void SetUp() override {
        WebPageFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        webView->setFrame(cg::makeRect(0, 0, 375, 400));
    }

    // The page's report, once it has come.
    std::optional<std::string> report() const {
        for (const auto& request : service->log().entries()) {
            if (request.method == "POST" && request.path == kStemReportPath) return request.body;
        }
        return std::nullopt;
    }

    sampleservicetest::TemporaryFolder folder;
    std::unique_ptr<sampleservice::SampleService> service;
};

// The engine decodes the spoken recording (so its player shows the length) and the picture. The
// test waits for the page to tell the end of each, however long a loaded machine takes; a
// recording or a picture that fails is told as soon as the page knows it.
TEST_F(StemPlayback, TheEngineKnowsTheRecordingsLengthAndShowsThePicture) {
    webView->loadRequest(
        ns::URLRequest::withURL(ns::URL::withString(service->roots().origin + "/static/stems/q-2101.html")));
    // Its document is enough: the page's load does not end before the recording's reply begins.
    ASSERT_TRUE(waitFor([&] {
        return loads->failed > 0 || testsupport::pageAnswer(*webView, kWatchTheStem) == "watching";
    })) << "the stem's page never showed its recording and picture";
    ASSERT_EQ(loads->failed, 0) << "the stem's page failed, error " << loads->lastError;
    ASSERT_TRUE(waitFor([&] { return report().has_value(); }))
        << "the page never told the end of its recording and picture; "
        << testsupport::pageAnswer(*webView, kStemState);

    const std::string told = *report();
    std::istringstream lines(told);
    std::string recording, picture;
    std::getline(lines, recording);
    std::getline(lines, picture);
    const std::string lengthLine = "recording ";
    ASSERT_EQ(recording.rfind(lengthLine, 0), 0u) << told;
    const std::string length = recording.substr(lengthLine.size());
    ASSERT_NE(length.rfind("error", 0), 0u) << "the recording failed: " << told;
    EXPECT_GT(std::stod(length), 1.0);
    EXPECT_LT(std::stod(length), 60.0);
    EXPECT_EQ(picture, "picture 480") << told;
}

}  // namespace
