#include "platform/ui/ViewBackingStore.h"

#include <gtest/gtest.h>

#include "platform/cg/GraphicsContext.h"
#include "platform/host/Host.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/Window.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// Draws an antialiased disc and a bar, counting its drawings.
class DrawingView : public ui::View {
public:
    using ui::View::View;
    void drawRect(const cg::Rect&) override {
        ++drawings;
        auto context = cg::currentContext();
        context->setFillColor(cg::Color::rgba(0.1, 0.4, 0.9));
        context->fillEllipseInRect(cg::makeRect(2, 2, bounds().size.width - 4, bounds().size.height - 4));
        context->setFillColor(cg::Color::rgba(0.9, 0.1, 0.1, 0.7));
        context->fillRect(cg::makeRect(0, bounds().size.height / 2, bounds().size.width, 3.3));
    }
    int drawings = 0;
};

ns::Ref<cg::Image> render(ui::Window& window, double scale) {
    auto context = cg::Context::createImageContext(window.bounds().size, true, scale);
    context->setFillColor(cg::Color::white());
    context->fillRect(window.bounds());
    ui::renderViewTree(window, *context);
    return context->makeImage();
}

TEST(ViewBackingStoreTest, AViewDrawsOncePerMarkSizeAndScale) {
    host::Host host;
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 60, 60));
    auto view = ns::make<DrawingView>(cg::makeRect(10, 10, 30, 20));
    window->addSubview(view);
    window->makeKeyAndVisible();

    render(*window, 2);
    render(*window, 2);
    EXPECT_EQ(view->drawings, 1);
    view->setNeedsDisplay();
    render(*window, 2);
    render(*window, 2);
    EXPECT_EQ(view->drawings, 2);
    // A whole-pixel move composes the same pixels elsewhere.
    view->setCenter({view->center().x + 5, view->center().y});
    render(*window, 2);
    EXPECT_EQ(view->drawings, 2);
    view->setBounds(cg::makeRect(0, 0, 32, 20));
    render(*window, 2);
    EXPECT_EQ(view->drawings, 3);
    render(*window, 1);
    EXPECT_EQ(view->drawings, 4);
    // Off the pixel grid the drawing is made again for its new place within a pixel.
    view->setCenter({view->center().x + 0.25, view->center().y});
    render(*window, 1);
    EXPECT_EQ(view->drawings, 5);
}

TEST(ViewBackingStoreTest, KeptPixelsAreThoseOfDrawingInPlace) {
    host::Host host;
    for (const cg::Point origin : {cg::Point{10, 7}, cg::Point{10.25, 7.5}, cg::Point{3.7, 11.1}}) {
        auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 60, 60));
        auto view = ns::make<DrawingView>(cg::makeRect(origin.x, origin.y, 31.5, 21));
        window->addSubview(view);
        window->makeKeyAndVisible();
        auto kept = render(*window, 2);

        auto direct = cg::Context::createImageContext({60, 60}, true, 2);
        direct->setFillColor(cg::Color::white());
        direct->fillRect(cg::makeRect(0, 0, 60, 60));
        direct->translateCTM(origin.x, origin.y);
        cg::pushContext(direct);
        view->drawRect(view->bounds());
        cg::popContext();
        auto expected = direct->makeImage();

        long differing = 0;
        for (int y = 0; y < expected->height(); ++y) {
            for (int x = 0; x < expected->width(); ++x) {
                if (!near(kept->pixelAt(x, y), components(expected->pixelAt(x, y)), 1)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << origin.x << ", " << origin.y;
    }
}

}  // namespace
