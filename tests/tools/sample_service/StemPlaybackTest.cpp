#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitEngine.h"
#include "tests/tools/sample_service/SampleServiceTestSupport.h"

using namespace sampleservicetest;

namespace {

using namespace std::chrono_literals;

// A picture question's stem in the web engine, as a question page shows it.
class StemPlayback : public SampleServiceTest {
protected:
    void SetUp() override {
        ::setenv("NO_AT_BRIDGE", "1", 0);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the web engine needs a display (scripts/test starts Xvfb)";
        ASSERT_TRUE(web::WebKitEngine::becomeDefault());
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        stem = ns::make<ui::WebView>(cg::makeRect(0, 0, 375, 400));
        window->addSubview(stem);
        window->makeKeyAndVisible();
    }
    void TearDown() override { ui::WebView::setEngineFactory({}); }

    // The script's answer once it is not empty, or "" after twenty seconds.
    std::string answerOf(const std::string& script) {
        std::string answer;
        ns::RunLoop::current()->runUntil(
            [&] { return !(answer = stem->stringByEvaluatingJavaScriptFromString(script)).empty(); }, 20s);
        return answer;
    }

    host::Host host{host::ClockMode::Real};
    ns::Ref<ui::Window> window;
    ns::Ref<ui::WebView> stem;
};

// The engine decodes the spoken recording (so its player shows the length) and the picture.
TEST_F(StemPlayback, TheEngineKnowsTheRecordingsLengthAndShowsThePicture) {
    stem->loadRequest(
        ns::URLRequest::withURL(ns::URL::withString(service->roots().origin + "/static/stems/q-2101.html")));
    const std::string duration = answerOf(
        "(function(){var a=document.querySelector('audio');"
        "return a&&a.readyState>=1&&isFinite(a.duration)?String(a.duration):'';})()");
    ASSERT_FALSE(duration.empty()) << "the recording's length never became known";
    EXPECT_GT(std::stod(duration), 1.0);
    EXPECT_LT(std::stod(duration), 60.0);
    EXPECT_EQ(answerOf("(function(){var i=document.images[0];return i&&i.complete?String(i.naturalWidth):'';})()"),
              "480");
    EXPECT_EQ(stem->stringByEvaluatingJavaScriptFromString("String(document.querySelector('audio').error)"), "null");
}

}  // namespace
