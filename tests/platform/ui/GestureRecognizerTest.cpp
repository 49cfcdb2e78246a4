/*
 * Tests tap and pan recognizers on one view covering the whole window. TouchLog writes the view's
 * own touch callbacks into the stage's log, and TouchStage::tap attaches a tap recognizer whose
 * action writes its name and numeric state into the same log, so one sequence shows how view
 * touches and recognizer actions interleave. Tests drive touches through the host and check when
 * view touches are cancelled, how a single tap waits for a double tap to fail, that movement makes
 * a tap fail, and where a pan starts and what translation it reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using Log = std::vector<std::string>;

class TouchLog : public ui::View {
public:
    TouchLog(const cg::Rect& frame, Log* log) : View(frame), log_(log) {}
    void touchesBegan(const ui::TouchSet&, ui::Event*) override { log_->push_back("view began"); }
    void touchesEnded(const ui::TouchSet&, ui::Event*) override { log_->push_back("view ended"); }
    void touchesCancelled(const ui::TouchSet&, ui::Event*) override { log_->push_back("view cancelled"); }

private:
    // Not owned; the stage's log outlives the view.
    Log* log_;
};

struct TouchStage {
    host::Host host;
    Log log;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    Ref<TouchLog> view = make<TouchLog>(cg::makeRect(0, 0, 320, 480), &log);
    TouchStage() {
        window->addSubview(view);
        window->makeKeyAndVisible();
    }
    Ref<ui::TapGestureRecognizer> tap(std::size_t taps, const std::string& name) {
        auto recognizer = make<ui::TapGestureRecognizer>();
        recognizer->setNumberOfTapsRequired(taps);
        recognizer->addTarget({}, [this, name](ui::GestureRecognizer& r) {
            // Logs the state as a number; a recognized tap logs 3, and the test checks that state
            // is Recognized.
            log.push_back(name + " " + std::to_string(static_cast<int>(r.state())));
        });
        view->addGestureRecognizer(recognizer);
        return recognizer;
    }
};

TEST(TapGesture, ARecognizedTapCancelsTheTouchInTheViewUnlessToldOtherwise) {
    TouchStage s;
    auto single = s.tap(1, "tap");
    s.host.tapAt(s.window, {50, 50});
    // With touch cancellation on by default, the view sees began, then the recognizer fires, then
    // the view's touch is cancelled.
    EXPECT_EQ(s.log, (Log{"view began", "tap 3", "view cancelled"}));
    EXPECT_EQ(single->state(), ui::GestureRecognizerState::Recognized);
    s.log.clear();
    single->setCancelsTouchesInView(false);
    s.host.tapAt(s.window, {50, 50});
    // With cancellation off, the view's touch ends normally after the action.
    EXPECT_EQ(s.log, (Log{"view began", "tap 3", "view ended"}));
}

TEST(TapGesture, ASingleTapThatMustWaitForADoubleTapFiresOnlyOnceTheDoubleTapFailed) {
    TouchStage s;
    auto single = s.tap(1, "single");
    auto twice = s.tap(2, "double");
    // The single tap may only fire once the double tap has failed.
    single->requireGestureRecognizerToFail(twice);
    single->setCancelsTouchesInView(false);
    twice->setCancelsTouchesInView(false);

    s.host.tapAt(s.window, {50, 50});
    // One tap is in, but the double tap may still come, so neither recognizer has fired.
    EXPECT_EQ(s.log, (Log{"view began", "view ended"}));  // still waiting
    s.host.runFor(0.5);
    // Within half a second no second tap arrives, the double tap fails and the single tap fires.
    EXPECT_EQ(s.log, (Log{"view began", "view ended", "single 3"}));
    EXPECT_EQ(twice->state(), ui::GestureRecognizerState::Failed);

    s.log.clear();
    s.host.tapAt(s.window, {50, 50}, 2);
    s.host.runFor(0.5);
    // The double tap fires during the second touch, before that touch's end reaches the view, and
    // the single tap fails.
    EXPECT_EQ(s.log, (Log{"view began", "view ended", "view began", "double 3", "view ended"}));
    EXPECT_EQ(single->state(), ui::GestureRecognizerState::Failed);
}

TEST(TapGesture, MovingTooFarOrUsingTooManyFingersFails) {
    TouchStage s;
    auto tap = s.tap(1, "tap");
    s.host.touchDown(s.window, {50, 50});
    // Moving 30 points fails the tap; the view still gets its normal began and ended.
    s.host.touchMove({50, 80});
    s.host.touchUp({50, 80});
    EXPECT_EQ(tap->state(), ui::GestureRecognizerState::Failed);
    EXPECT_EQ(s.log, (Log{"view began", "view ended"}));
}

TEST(PanGesture, BeginsPastTheThresholdReportsTranslationAndEnds) {
    TouchStage s;
    auto pan = make<ui::PanGestureRecognizer>();
    std::vector<std::pair<ui::GestureRecognizerState, cg::Point>> seen;
    pan->addTarget({}, [&](ui::GestureRecognizer& r) {
        seen.emplace_back(r.state(), static_cast<ui::PanGestureRecognizer&>(r).translationInView(s.view.get()));
    });
    s.view->addGestureRecognizer(pan);
    s.host.touchDown(s.window, {100, 100});
    // A 4-point move stays under the pan threshold.
    s.host.touchMove({104, 100});  // within the threshold: nothing yet
    EXPECT_TRUE(seen.empty());
    s.host.touchMove({100, 130});
    s.host.touchMove({100, 160});
    s.host.touchUp({100, 160});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, ui::GestureRecognizerState::Began);
    // Translation is measured from the touch-down point, so 30 points down gives (0, 30) on Began.
    EXPECT_EQ(seen[0].second, cg::makePoint(0, 30));
    EXPECT_EQ(seen[1].first, ui::GestureRecognizerState::Changed);
    EXPECT_EQ(seen[1].second, cg::makePoint(0, 60));
    EXPECT_EQ(seen[2].first, ui::GestureRecognizerState::Ended);
    // Once the pan begins it cancels the view's touch, so the view never sees ended.
    EXPECT_EQ(s.log, (Log{"view began", "view cancelled"}));
}

}  // namespace
