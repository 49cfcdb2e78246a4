/*
 * Checks that a view keeps its layer in step with it: frame, superlayer, sublayer order, opacity,
 * hidden state and position follow the view's setters. Layers added straight to a view's layer
 * stay put when subviews come and go. Rendering the tree draws layer borders and plain sublayers
 * as well as views. Alpha changes animate only inside an animation block; time is driven through
 * host::Host::runFor, and the on-screen value is read from the presentation layer, not the model.
 */
#include <gtest/gtest.h>

#include "platform/cg/Context.h"
#include "platform/host/Host.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewRendering.h"

namespace {

using ns::make;

TEST(ViewLayer, TheLayerMirrorsGeometryAndTheOrderOfSubviews) {
    auto parent = make<ui::View>(cg::makeRect(0, 0, 100, 100));
    auto a = make<ui::View>(cg::makeRect(10, 20, 30, 40));
    auto b = make<ui::View>();
    auto extra = make<ca::Layer>();
    // A sublayer that belongs to no view; it must survive the removal of subview a below.
    parent->layer()->addSublayer(extra);
    parent->addSubview(a);
    parent->addSubview(b);
    EXPECT_EQ(a->layer()->frame(), cg::makeRect(10, 20, 30, 40));
    EXPECT_EQ(a->layer()->superlayer(), parent->layer().get());
    // Reordering views must reorder their layers; position gives a layer's index among the
    // parent's sublayers, so a smaller index means further back.
    parent->sendSubviewToBack(b.get());
    const auto& sublayers = parent->layer()->sublayers();
    auto position = [&](const ns::Ref<ca::Layer>& l) {
        return std::find(sublayers.begin(), sublayers.end(), l) - sublayers.begin();
    };
    EXPECT_LT(position(b->layer()), position(a->layer()));
    a->setAlpha(0.5);
    a->setHidden(true);
    a->setCenter({50, 50});
    EXPECT_EQ(a->layer()->opacity(), 0.5);
    EXPECT_TRUE(a->layer()->isHidden());
    EXPECT_EQ(a->layer()->position(), cg::makePoint(50, 50));
    EXPECT_TRUE(a->layer()->animationKeys().empty());  // a view's changes never animate implicitly
    a->removeFromSuperview();
    EXPECT_EQ(a->layer()->superlayer(), nullptr);
    EXPECT_EQ(extra->superlayer(), parent->layer().get());
}

TEST(ViewLayer, RenderingDrawsLayerBordersAndSublayersThatAreNotViews) {
    auto root = make<ui::View>(cg::makeRect(0, 0, 40, 40));
    root->setBackgroundColor(ui::Color::whiteColor());
    auto boxed = make<ui::View>(cg::makeRect(0, 0, 20, 20));
    boxed->layer()->setBorderWidth(2);
    boxed->layer()->setBorderColor(cg::Color::rgba(1, 0, 0));
    root->addSubview(boxed);
    auto dot = make<ca::Layer>();
    dot->setFrame(cg::makeRect(30, 30, 5, 5));
    dot->setBackgroundColor(cg::Color::rgba(0, 0, 1));
    root->layer()->addSublayer(dot);
    auto context = cg::Context::createImageContext({40, 40}, true, 1);
    ui::renderViewTree(*root, *context);
    auto image = context->makeImage();
    // Keeping only the low 24 bits compares colour alone; (1,10) lies inside the 2-point red
    // border of the 20x20 box.
    EXPECT_EQ(image->pixelAt(1, 10) & 0xFFFFFF, 0xFF0000u);   // border
    EXPECT_EQ(image->pixelAt(10, 10) & 0xFFFFFF, 0xFFFFFFu);  // inside the box
    EXPECT_EQ(image->pixelAt(32, 32) & 0xFFFFFF, 0x0000FFu);  // the extra layer
}

}  // namespace

namespace {

using ns::make;

// Reads opacity as currently shown, mid-animation if one runs; std::get throws if the stored value
// is not a double.
double presentedOpacity(const ui::View& view) {
    return std::get<double>(view.layer()->presentationValueForKey("opacity"));
}

TEST(ViewLayer, AlphaInsideAnAnimationBlockFadesAfterTheDelay) {
    host::Host host;
    auto parent = make<ui::View>(cg::makeRect(0, 0, 40, 40));
    auto view = make<ui::View>(cg::makeRect(0, 0, 20, 20));
    parent->addSubview(view);
    bool done = false;
    ui::ViewAnimation::animate(
        0.4, 1.5, ui::ViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, [&](bool) { done = true; });
    EXPECT_EQ(view->alpha(), 0) << "the model changes at once";
    host.runFor(1.5);
    EXPECT_DOUBLE_EQ(presentedOpacity(*view), 1) << "unchanged on screen while the delay runs";
    host.runFor(0.2);
    EXPECT_NEAR(presentedOpacity(*view), 0.5, 0.05);
    host.runFor(0.25);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(presentedOpacity(*view), 0);

    // Outside a block, or with animations off, nothing animates.
    view->setAlpha(1);
    // Even an animate call is turned off inside performWithoutAnimation, so no animation key is
    // added.
    ui::ViewAnimation::performWithoutAnimation([&] { ui::ViewAnimation::animate(0.4, [&] { view->setAlpha(0.5); }); });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

}  // namespace
