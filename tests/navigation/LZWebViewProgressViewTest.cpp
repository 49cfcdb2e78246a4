#include <gtest/gtest.h>

#include <vector>

#include "navigation/LZWebViewProgressView.h"
#include "platform/host/Host.h"
#include "platform/ui/ViewAnimation.h"

namespace {

using ns::make;

TEST(LZAnimatedProgressViewTest, ClampsProgressAndPlacesTheFillInsideItsInsets) {
    host::Host host;
    auto bar = make<LZAnimatedProgressView>(cg::makeRect(0, 0, 100, 10));
    bar->setProgress(1.7, false);
    EXPECT_EQ(bar->progress(), 1.0);
    bar->setProgress(-0.2, false);
    EXPECT_EQ(bar->progress(), 0.0);

    bar->setProgress(0.5, false);
    bar->setProgressEdgeInsets({2, 4, 2, 4});
    EXPECT_EQ(bar->fillViewFrame(), cg::makeRect(4, 2, 46, 6));
    EXPECT_EQ(bar->fillView()->frame(), cg::makeRect(4, 2, 46, 6));
}

TEST(LZAnimatedProgressViewTest, CornerRadiusIsLimitedToHalfTheHeightAndNeverNegative) {
    host::Host host;
    auto bar = make<LZAnimatedProgressView>(cg::makeRect(0, 0, 100, 3));
    for (auto [wanted, applied] : std::vector<std::pair<double, double>>{{10, 1.5}, {1, 1}, {-2, 0}}) {
        bar->setCornerRadius(wanted);
        bar->layoutSubviews();
        EXPECT_EQ(bar->container()->layer()->cornerRadius(), applied) << wanted;
        EXPECT_EQ(bar->validCornerRadiusForView(*bar), applied) << wanted;
    }
    bar->setAutoSetCornerRadiusToHalfHeight(true);
    bar->layoutSubviews();
    EXPECT_EQ(bar->cornerRadius(), 1.5);
}

TEST(LZAnimatedProgressViewTest, ANewValueInterruptsTheAnimationUnderWay) {
    host::Host host;
    auto bar = make<LZAnimatedProgressView>(cg::makeRect(0, 0, 100, 3));
    std::vector<bool> finished;
    bar->setProgressWithAnimationDuration(0.8, 10, [&](bool done) { finished.push_back(done); });
    host.runFor(1);
    bar->setProgressWithAnimationDuration(1.0, 0.1, [&](bool done) { finished.push_back(done); });
    EXPECT_EQ(bar->progress(), 1.0);
    host.runFor(10);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_TRUE(finished[0]);   // the short run ends first
    EXPECT_FALSE(finished[1]);  // the interrupted creep is told it did not finish
}

TEST(LZWebViewProgressViewTest, AFinishRunsToTheEndThenFadesOutToZero) {
    host::Host host;
    auto bar = make<LZWebViewProgressView>(cg::makeRect(0, 0, 320, 3));
    bar->setProgressWithAnimationDuration(0.3, 0.4, {});
    host.runFor(0.2);
    bar->completeAnimatedWithCompletionHandler([] { FAIL() << "the handler is never called"; });
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::lastDuration(), 0.126);
    EXPECT_EQ(bar->progress(), 1.0);
    host.runFor(0.13);
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::lastDuration(), 0.25);
    EXPECT_EQ(bar->alpha(), 0.0);
    EXPECT_EQ(bar->progress(), 1.0);
    host.runFor(0.26);
    EXPECT_EQ(bar->progress(), 0.0);
    EXPECT_EQ(bar->alpha(), 0.0);
}

TEST(LZWebViewProgressViewTest, StopLoadingHidesAtOnceAndResets) {
    host::Host host;
    auto bar = make<LZWebViewProgressView>(cg::makeRect(0, 0, 320, 3));
    bar->setProgressWithAnimationDuration(0.8, 10, {});
    bar->stopLoading();
    EXPECT_EQ(bar->alpha(), 0.0);
    host.runOnce();
    EXPECT_EQ(bar->progress(), 0.0);
}

}  // namespace
