/*
 * Tests ca::Layer geometry, the sublayer tree, and explicit and implicit animations under a manual
 * clock installed for each test. Time passes only through advance(), which moves the clock and
 * then drains the main run loop, so animation ticks and delegate and completion callbacks run
 * there. Layers from attached() hang under root_, so property changes on them start implicit
 * animations, while a layer with no superlayer changes at once. TearDown drains before removing
 * the clock, so no work queued by one test is left for the next.
 */
#include "platform/ca/Layer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/ca/ShapeLayer.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Clock.h"

namespace {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { ns::Clock::install(clock_); }
    void TearDown() override {
        // Runs any callbacks still queued while the test's clock is installed.
        drain();
        ns::Clock::install(nullptr);
    }

    void advance(double seconds) {
        // The clock moves first, so the work drained next sees the new time.
        clock_->advanceSeconds(seconds);
        drain();
    }
    static void drain() {
        // runOnce returns false once nothing is left to run, so this empties the main loop.
        while (ns::RunLoop::main()->runOnce()) {}
    }
    // A layer inside a tree, where changes animate.
    ns::Ref<ca::Layer> attached() {
        auto layer = ns::make<ca::Layer>();
        root_->addSublayer(layer);
        return layer;
    }

    std::shared_ptr<ns::ManualClock> clock_ = std::make_shared<ns::ManualClock>();
    ns::Ref<ca::Layer> root_ = ns::make<ca::Layer>();
};

// Records delegate calls as "start", "finished" or "stopped" plus the key path, so tests compare
// the whole sequence.
struct Recorder : ns::Object, ca::AnimationDelegate {
    std::vector<std::string> events;
    void animationDidStart(ca::Animation& a) override { events.push_back("start " + a.keyPath()); }
    void animationDidStop(ca::Animation& a, bool finished) override {
        events.push_back(std::string(finished ? "finished " : "stopped ") + a.keyPath());
    }
};

double presentedOpacity(const ca::Layer& layer) {
    // std::get throws if the presented opacity is not held as a double.
    return std::get<double>(layer.presentationValueForKey("opacity"));
}

TEST_F(LayerTest, FrameFollowsPositionAnchorBoundsAndTransform) {
    auto layer = ns::make<ca::Layer>();
    layer->setFrame(cg::makeRect(10, 20, 100, 50));
    // With the default centre anchor, the position is the frame's middle: 10+100/2=60 and
    // 20+50/2=45.
    EXPECT_EQ(layer->position(), (cg::Point{60, 45}));
    EXPECT_EQ(layer->bounds(), cg::makeRect(0, 0, 100, 50));
    layer->setAnchorPoint({0, 0});
    // A zero anchor keeps the position, so the frame's origin moves onto it at (60,45).
    EXPECT_EQ(layer->frame(), cg::makeRect(60, 45, 100, 50));
    layer->setTransform(ca::Transform3D::makeScale(2, 0.5, 1));
    // The scale applies about the anchor: width 100*2=200, height 50*0.5=25.
    EXPECT_EQ(layer->frame(), cg::makeRect(60, 45, 200, 25));
    layer->setAffineTransform(cg::affineIdentity);
    EXPECT_TRUE(layer->transform().isIdentity());
}

TEST_F(LayerTest, SublayersMoveBetweenParents) {
    auto a = ns::make<ca::Layer>(), b = ns::make<ca::Layer>(), child = ns::make<ca::Layer>(),
         other = ns::make<ca::Layer>();
    a->addSublayer(child);
    // Index 0 puts other before child.
    a->insertSublayer(other, 0);
    EXPECT_EQ(a->sublayers().front(), other);
    EXPECT_EQ(child->superlayer(), a.get());
    // Adding to b takes child out of a first.
    b->addSublayer(child);
    EXPECT_EQ(a->sublayers().size(), 1u);
    EXPECT_EQ(child->superlayer(), b.get());
    child->removeFromSuperlayer();
    EXPECT_TRUE(b->sublayers().empty());
    EXPECT_EQ(child->superlayer(), nullptr);
    {
        auto parent = ns::make<ca::Layer>();
        parent->addSublayer(child);
    }
    // Destroying the parent clears child's superlayer.
    EXPECT_EQ(child->superlayer(), nullptr);
}

TEST_F(LayerTest, BasicAnimationRunsOnTheClockAndReportsItsEnd) {
    auto layer = attached();
    auto recorder = ns::make<Recorder>();
    auto fade = ca::BasicAnimation::withKeyPath("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->setDuration(1);
    fade->setDelegate(recorder);
    layer->addAnimation(fade, "fade");
    EXPECT_NE(layer->animationForKey("fade"), fade);  // the layer keeps a copy
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"fade"});
    // The model opacity stays 1, because an explicit animation changes only the presentation.
    EXPECT_DOUBLE_EQ(layer->opacity(), 1);

    advance(0.25);
    // A quarter of a 1 s fade from 0 to 1 presents 0.25, which is linear timing.
    EXPECT_NEAR(presentedOpacity(*layer), 0.25, 1e-9);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"start opacity"});
    advance(0.75);
    // At the full duration the animation is removed and the delegate hears "finished".
    EXPECT_FALSE(layer->animationForKey("fade"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start opacity", "finished opacity"}));
    EXPECT_DOUBLE_EQ(presentedOpacity(*layer), 1);

    layer->addAnimation(fade, "fade");
    // Removing the animation before the clock moves reports "stopped" at once.
    layer->removeAnimationForKey("fade");
    EXPECT_EQ(recorder->events.back(), "stopped opacity");
    advance(2);
    // Nothing more is reported for the removed animation.
    EXPECT_EQ(recorder->events.back(), "stopped opacity");
}

TEST_F(LayerTest, KeptAnimationsHoldTheirEndValueAndRepeatsLastLonger) {
    auto layer = attached();
    auto spin = ca::BasicAnimation::withKeyPath("transform.rotation.z");
    // With no fromValue set, the rotation starts from the model's identity, which is angle 0.
    spin->toValue = std::numbers::pi;
    spin->setDuration(1);
    spin->setRepeatCount(2);
    spin->setRemovedOnCompletion(false);
    spin->setFillsForwards(true);
    layer->addAnimation(spin, "spin");
    advance(1.5);
    auto t = std::get<ca::Transform3D>(layer->presentationValueForKey("transform"));
    // At 1.5 s the second 1 s repeat is halfway, so the angle is pi/2 and m11 is cos(pi/2)=0.
    EXPECT_NEAR(t.m11, std::cos(std::numbers::pi / 2), 1e-9);
    advance(1);
    ASSERT_TRUE(layer->animationForKey("spin"));
    t = std::get<ca::Transform3D>(layer->presentationValueForKey("transform"));
    // At 2.5 s both repeats are over. The kept animation fills forwards and holds pi, so m11 is
    // cos(pi)=-1.
    EXPECT_NEAR(t.m11, -1, 1e-9);
    EXPECT_TRUE(layer->transform().isIdentity());
}

TEST_F(LayerTest, KeyframeAnimationStepsThroughContentsAtKeyTimes) {
    auto layer = attached();
    std::vector<ns::Ref<cg::Image>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(cg::Image::create(1, 1, {static_cast<std::uint32_t>(i)}));
    auto animation = ca::KeyframeAnimation::withKeyPath("contents");
    animation->values = {frames[0], frames[1], frames[2]};
    // In discrete mode over 4 s, these key times show frame 0 from 0 to 2 s, frame 1 from 2 to 3 s
    // and frame 2 from 3 to 4 s.
    animation->keyTimes = {0, 0.5, 0.75};
    animation->calculationMode = ca::KeyframeAnimation::CalculationMode::Discrete;
    animation->setDuration(4);
    layer->addAnimation(animation, "frames");
    auto shown = [&] { return std::get<ns::Ref<cg::Image>>(layer->presentationValueForKey("contents")); };
    EXPECT_EQ(shown(), frames[0]);
    advance(2.5);
    EXPECT_EQ(shown(), frames[1]);
    advance(0.6);
    EXPECT_EQ(shown(), frames[2]);
    advance(1);
    EXPECT_FALSE(shown());  // over: back to the model, which has no contents
}

TEST_F(LayerTest, ImplicitAnimationsFollowTheTransaction) {
    auto layer = attached();
    layer->setOpacity(0.5);
    ASSERT_TRUE(layer->animationForKey("opacity"));
    // With no transaction open, the implicit animation takes a duration of 0.25 s.
    EXPECT_DOUBLE_EQ(layer->animationForKey("opacity")->duration(), 0.25);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.5);
    // The model takes the new value at once, while the presentation still starts from 1.
    EXPECT_DOUBLE_EQ(presentedOpacity(*layer), 1);

    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    layer->setCornerRadius(4);
    // With actions disabled, the change applies without any animation.
    ca::Transaction::commit();
    EXPECT_FALSE(layer->animationForKey("cornerRadius"));

    bool completed = false;
    ca::Transaction::begin();
    ca::Transaction::setAnimationDuration(2);
    ca::Transaction::setCompletionBlock([&] { completed = true; });
    layer->setPosition({40, 40});
    ca::Transaction::commit();
    EXPECT_DOUBLE_EQ(layer->animationForKey("position")->duration(), 2);
    advance(1);
    EXPECT_FALSE(completed);
    // Halfway through the 2 s animation, x has gone from 0 to 20 of its way to 40.
    EXPECT_NEAR(std::get<cg::Point>(layer->presentationValueForKey("position")).x, 20, 1e-9);
    advance(1);
    // The completion block runs only when the animations its transaction started have ended.
    EXPECT_TRUE(completed);

    // A transaction without animations completes at once; a detached layer never animates.
    bool empty = false;
    ca::Transaction::begin();
    ca::Transaction::setCompletionBlock([&] { empty = true; });
    // A layer with no superlayer starts no animation, so this transaction has nothing to wait for.
    ns::make<ca::Layer>()->setOpacity(0.1);
    ca::Transaction::commit();
    // The completion is delivered through the run loop, so it needs a drain.
    drain();
    EXPECT_TRUE(empty);
}

// Fills a 1×1 point square in green, and blocks the opacity action by returning an empty Ref.
// Returning nullopt leaves the layer to its default action.
struct Delegate : ns::Object, ca::LayerDelegate {
    int draws = 0;
    void drawLayer(ca::Layer&, cg::Context& context) override {
        ++draws;
        context.setFillColor(cg::Color::rgba(0, 1, 0));
        context.fillRect(cg::makeRect(0, 0, 1, 1));
    }
    std::optional<ns::Ref<ca::Animation>> actionForLayer(ca::Layer&, const std::string& key) override {
        if (key == "opacity") return ns::Ref<ca::Animation>();
        return std::nullopt;
    }
};

TEST_F(LayerTest, DelegateDrawsContentsAndChoosesActions) {
    auto layer = attached();
    auto delegate = ns::make<Delegate>();
    layer->setDelegate(delegate);
    layer->setBounds(cg::makeRect(0, 0, 4, 3));
    // Bounds of 4×3 points at scale 2 give contents of 8×6 pixels.
    layer->setContentsScale(2);
    layer->setNeedsDisplay();
    layer->displayIfNeeded();
    // The first call cleared the needs-display flag, so the second does not draw again.
    layer->displayIfNeeded();
    EXPECT_EQ(delegate->draws, 1);
    ASSERT_TRUE(layer->contents());
    EXPECT_EQ(layer->contents()->width(), 8);
    EXPECT_EQ(layer->contents()->height(), 6);
    EXPECT_EQ(layer->contents()->pixelAt(0, 0), 0xFF00FF00u);
    // The 1×1 point square covers pixels 0 and 1 at scale 2, so (2,2) stays fully transparent.
    EXPECT_EQ(layer->contents()->pixelAt(2, 2), 0u);

    layer->setOpacity(0.3);
    // The empty Ref from the delegate means no animation for opacity.
    EXPECT_FALSE(layer->animationForKey("opacity"));
    layer->setZPosition(2);
    // For a key the delegate declines with nullopt, the default implicit animation still runs.
    EXPECT_TRUE(layer->animationForKey("zPosition"));
}

TEST_F(LayerTest, ShapeLayerPathsAnimatePointByPoint) {
    auto shape = ns::make<ca::ShapeLayer>();
    root_->addSublayer(shape);
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    shape->setPath(cg::Path::rect(cg::makeRect(0, 0, 10, 10)));
    // The first path is set without animation, so the next change animates from it.
    ca::Transaction::commit();
    EXPECT_FALSE(shape->animationForKey("path"));
    shape->setPath(cg::Path::rect(cg::makeRect(0, 0, 20, 20)));
    ASSERT_TRUE(shape->animationForKey("path"));
    advance(0.125);
    const auto path = std::get<cg::Path>(shape->presentationValueForKey("path"));
    // Halfway through the 0.25 s implicit animation, the rect's 10 has gone halfway to 20, giving
    // 15.
    EXPECT_EQ(path.boundingBox(), cg::makeRect(0, 0, 15, 15));
    EXPECT_EQ(shape->fillColor(), cg::Color::black());
    // A new shape layer fills with black and has no stroke colour.
    EXPECT_FALSE(shape->strokeColor());
}

}  // namespace
