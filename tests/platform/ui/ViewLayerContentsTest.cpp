/*
 * Checks how a view's layer shows content. Contents set directly on the layer are drawn upright by
 * renderViewTree. A view whose class names a layer class gets a layer of that class, with the view
 * as its delegate, so drawing the layer calls drawRect with the clip rectangle while a current
 * graphics context is set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ca/ShapeLayer.h"
#include "platform/cg/GraphicsContext.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRendering.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// Records what it is asked to draw and fills it.
class RecordingView : public ui::View {
public:
    // The second argument picks the layer class; ShapeLayer is one, so this view's layer is a
    // ShapeLayer.
    RecordingView() : ui::View(cg::makeRect(0, 0, 40, 40), ca::ShapeLayer::staticClass()) {}
    void drawRect(const cg::Rect& rect) override {
        rects.push_back(rect);
        // A current context exists only while the layer is drawing; the test checks that none is
        // left set afterwards.
        if (const auto context = cg::currentContext()) {
            context->setFillColor(cg::Color::rgba(0, 0, 1));
            context->fillRect(rect);
        }
    }
    std::vector<cg::Rect> rects;
};

class StringBackedView : public ui::View {
public:
    // ns::Object is no layer class, so the view falls back to a plain ca::Layer, as the test
    // asserts.
    StringBackedView() : ui::View(cg::rectZero, ns::Object::staticClass()) {}
};

TEST(ViewLayerContentsTest, ContentsSetOnTheLayerShowUpright) {
    const auto view = ns::make<ui::View>(cg::makeRect(0, 0, 10, 10));
    // A 1x2 image with a red row then a blue row; upright means red lands near the top of the
    // 10x10 view (y=1) and blue near the bottom (y=8).
    view->layer()->setContents(imageOf(1, 2, {kRed, kBlue}));
    const auto context = cg::Context::createImageContext({10, 10}, false, 1);
    ui::renderViewTree(*view, *context);
    EXPECT_TRUE(near(context->pixelAt(5, 1), kRed));
    EXPECT_TRUE(near(context->pixelAt(5, 8), kBlue));
}

TEST(ViewLayerContentsTest, LayerOfTheViewsClassDrawsThroughDrawRect) {
    const auto view = ns::make<RecordingView>();
    EXPECT_TRUE(dynamic_cast<ca::ShapeLayer*>(view->layer().get()));
    EXPECT_EQ(view->layer()->delegateObject().get(), view.get());
    // A class that is no layer gives a plain one.
    EXPECT_EQ(&ns::make<StringBackedView>()->layer()->objectClass(), &ca::Layer::staticClass());

    const auto context = cg::Context::createImageContext({40, 40}, false, 1);
    // Only the 5x5 clip at (10,10) reaches drawRect, so (12,12) turns blue while (20,20) stays
    // clear.
    context->clipToRect(cg::makeRect(10, 10, 5, 5));
    view->layer()->drawInContext(*context);
    EXPECT_EQ(view->rects, (std::vector<cg::Rect>{cg::makeRect(10, 10, 5, 5)}));
    EXPECT_TRUE(near(context->pixelAt(12, 12), kBlue));
    EXPECT_TRUE(near(context->pixelAt(20, 20), kClear));
    EXPECT_FALSE(cg::currentContext());
}

}  // namespace
