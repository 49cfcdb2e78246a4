/*
 * Tests that an image view plays its frames as a discrete keyframe animation on its layer's
 * contents, timed by key times and repeated as set. The fixture puts a 2x2 view in a visible
 * window and gives it three single-colour frames, a 1 s duration and key times 0, 0.5 and 0.8.
 * shown reads the image the layer displays at the host's current time.
 */
#include "ui/LZAnimatedImageView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ca/Animation.h"
#include "platform/host/Host.h"
#include "platform/ui/Window.h"

namespace {

ns::Ref<ui::Image> frame(std::uint32_t colour) {
    return ui::Image::withCGImage(cg::Image::create(2, 2, std::vector<std::uint32_t>(4, colour), true));
}

class AnimatedImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(view);
        view->setAnimationImages(frames);
        view->setAnimationDuration(1.0);
        view->setKeyTimes({0, 0.5, 0.8});
    }
    // The presentation value is what the running animation shows now; when it holds no image, the
    // model contents are used instead.
    ns::Ref<cg::Image> shown() const {
        auto value = view->layer()->presentationValueForKey("contents");
        auto* image = std::get_if<ns::Ref<cg::Image>>(&value);
        return image ? *image : view->layer()->contents();
    }

    host::Host host;
    ns::Ref<ui::Window> window = ns::make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    ns::Ref<LZAnimatedImageView> view = ns::make<LZAnimatedImageView>(cg::makeRect(0, 0, 2, 2));
    std::vector<ns::Ref<ui::Image>> frames = {frame(0xFFFF0000u), frame(0xFF00FF00u), frame(0xFF0000FFu)};
};

TEST_F(AnimatedImageViewTest, FramesChangeAtTheirKeyTimesAndAFiniteRunStaysOnTheLast) {
    view->setAnimationRepeatCount(1);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    auto animation =
        ns::cast<ca::KeyframeAnimation>(view->layer()->animationForKey(LZAnimatedImageView::kAnimationKey));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->keyPath(), "contents");
    EXPECT_EQ(animation->calculationMode, ca::KeyframeAnimation::CalculationMode::Discrete);
    EXPECT_EQ(animation->keyTimes, (std::vector<double>{0, 0.5, 0.8}));
    EXPECT_EQ(animation->repeatCount(), 1);
    EXPECT_TRUE(animation->fillsForwards());

    struct Moment {
        double step;
        std::size_t frame;
    };
    double at = 0;
    // The steps add up to 0.2 s for frame 0 (before 0.5), 0.6 s for frame 1, 0.9 s for frame 2
    // (past 0.8), and 1.5 s, still frame 2, because the single run fills forwards.
    for (const Moment moment : {Moment{0.2, 0}, Moment{0.4, 1}, Moment{0.3, 2}, Moment{0.6, 2}}) {
        host.runFor(moment.step);
        at += moment.step;
        EXPECT_EQ(shown(), frames[moment.frame]->cgImage()) << "at " << at << " s";
    }
}

TEST_F(AnimatedImageViewTest, RepeatCountZeroLoopsAndStopRemovesTheAnimation) {
    view->startAnimating();
    auto animation = view->layer()->animationForKey(LZAnimatedImageView::kAnimationKey);
    ASSERT_TRUE(animation);
    // Without a repeat count set, the animation repeats forever.
    EXPECT_EQ(animation->repeatCount(), ca::Animation::kRepeatForever);
    host.runFor(3.6);
    // 3.6 s is three full rounds plus 0.6 s, which falls between the key times 0.5 and 0.8.
    EXPECT_EQ(shown(), frames[1]->cgImage()) << "in its fourth round, past the middle";
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

}  // namespace
