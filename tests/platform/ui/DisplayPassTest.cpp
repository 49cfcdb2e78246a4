/*
 * Tests the display pass: a view marked as needing display gets one displayLayer call per run-loop
 * turn, and only while it is inside a window with no hidden ancestor. renderViewTree runs that
 * pass before composing a frame and draws the contents displayLayer set, without calling drawRect.
 * SelfDisplayingView counts both calls so a test can tell which path ran.
 */
#include "platform/ui/DisplayPass.h"

#include <gtest/gtest.h>

#include "platform/host/Host.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/Window.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// Makes its layer's contents itself, a red picture per display.
class SelfDisplayingView : public ui::View {
public:
    using ui::View::View;
    // Returning true sends display through displayLayer instead of drawRect.
    bool respondsToDisplayLayer() const override { return true; }
    void displayLayer(ca::Layer& layer) override {
        ++displays;
        layer.setContents(imageOf(1, 1, {kRed}));
    }
    void drawRect(const cg::Rect&) override { ++drawRects; }
    int displays = 0;
    int drawRects = 0;
};

TEST(DisplayPassTest, MarkedViewsDisplayOncePerTurnOnlyInsideAVisibleTree) {
    host::Host host;
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 50, 50));
    window->makeKeyAndVisible();
    auto parent = ns::make<ui::View>(cg::makeRect(0, 0, 50, 50));
    auto view = ns::make<SelfDisplayingView>(cg::makeRect(0, 0, 10, 10));
    parent->addSubview(view);
    // The parent is not yet in a window, so the view stays marked and is not displayed.
    host.runOnce();
    EXPECT_EQ(view->displays, 0) << "no window, no display";

    window->addSubview(parent);
    host.runOnce();
    EXPECT_EQ(view->displays, 1);
    EXPECT_FALSE(view->needsDisplay());

    parent->setHidden(true);
    // Two marks while hidden count as one; the display waits until the tree shows again.
    view->setNeedsDisplay();
    view->setNeedsDisplay();
    host.runOnce();
    EXPECT_EQ(view->displays, 1) << "a hidden tree waits";
    parent->setHidden(false);
    host.runOnce();
    EXPECT_EQ(view->displays, 2) << "two marks, one display once it shows";
}

TEST(DisplayPassTest, RendererComposesTheContentsWithoutDrawRect) {
    host::Host host;
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 20, 20));
    auto view = ns::make<SelfDisplayingView>(cg::makeRect(0, 0, 10, 10));
    window->addSubview(view);
    auto context = cg::Context::createImageContext({20, 20}, false, 1);
    ui::renderViewTree(*window, *context);
    EXPECT_EQ(view->displays, 1) << "a frame displays what is marked before composing";
    // Pixel (5, 5) lies inside the view's 10x10 frame at the origin, so it carries the red
    // contents.
    EXPECT_TRUE(near(context->pixelAt(5, 5), kRed));

    // Empty contents (a drawing under way) show nothing rather than the view's drawRect.
    view->layer()->setContents({});
    ui::renderViewTree(*window, *context);
    EXPECT_EQ(view->drawRects, 0);
    // A plain view defaults to clearing the context before drawing.
    EXPECT_TRUE(ns::make<ui::View>()->clearsContextBeforeDrawing());
}

}  // namespace
