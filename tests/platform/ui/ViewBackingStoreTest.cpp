#include "platform/ui/ViewBackingStore.h"

#include <gtest/gtest.h>

#include "platform/ca/RetainedFrame.h"
#include "platform/cg/GraphicsContext.h"
#include "platform/host/Host.h"
#include "platform/ui/ImageView.h"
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

// An image view that counts its drawings, and can be made to keep them whatever its image.
class CountingImageView : public ui::ImageView {
public:
    using ui::ImageView::ImageView;
    void drawRect(const cg::Rect& rect) override {
        ++drawings;
        ui::ImageView::drawRect(rect);
    }
    bool drawsEachFrame(double deviceScale) const override {
        return !keeps && ui::ImageView::drawsEachFrame(deviceScale);
    }
    int drawings = 0;
    bool keeps = false;
};

// Colours and alphas that change from pixel to pixel.
ns::Ref<ui::Image> patternImage(int size) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(cg::premultipliedPixel(static_cast<std::uint8_t>(x * 41),
                                                    static_cast<std::uint8_t>(y * 29), 90,
                                                    (x + y) % 3 == 0 ? 140 : 255));
    return ui::Image::withCGImage(cg::Image::create(size, size, std::move(pixels)), 1);
}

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

// A large image shown at its size or larger is drawn in place each frame, with no bitmap to
// fill, and its pixels are those the kept drawing has (within the rounding of resampling
// positions, which the two place in different pixel grids); a shrunk one, whose filtering costs
// more, and a small one, whose copy costs little, are kept.
TEST(ViewBackingStoreTest, LargeImageViewsNotShrunkDrawEachFrameWithTheSamePixels) {
    host::Host host;
    struct Case {
        const char* name;
        int imagePixels;
        double side;
        bool drawsEachFrame;
    };
    for (const Case& c : {Case{"shown at its size", 520, 260, true}, Case{"enlarged", 300, 260.25, true},
                          Case{"shrunk", 800, 260, false}, Case{"small", 16, 8, false}}) {
        SCOPED_TRACE(c.name);
        auto pictureOf = [&](bool keeps, int& drawings) {
            auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 280, 280));
            auto view = ns::make<CountingImageView>(cg::makeRect(5.5, 7.25, c.side, c.side));
            view->keeps = keeps;
            view->setImage(patternImage(c.imagePixels));
            view->setAlpha(0.8);
            window->addSubview(view);
            window->makeKeyAndVisible();
            render(*window, 2);
            auto second = render(*window, 2);
            drawings = view->drawings;
            return second;
        };
        int drawings = 0, keptDrawings = 0;
        const auto shown = pictureOf(false, drawings);
        const auto kept = pictureOf(true, keptDrawings);
        EXPECT_EQ(drawings, c.drawsEachFrame ? 2 : 1);
        EXPECT_EQ(keptDrawings, 1);
        long differing = 0;
        for (int y = 0; y < kept->height(); ++y)
            for (int x = 0; x < kept->width(); ++x)
                differing += !near(shown->pixelAt(x, y), components(kept->pixelAt(x, y)), 3);
        EXPECT_EQ(differing, 0);
    }
}

// A retained frame sees a view drawn each frame as unchanged until it is marked or moved.
TEST(ViewBackingStoreTest, AViewDrawnEachFrameCountsAsChangedOnlyWhenItChanged) {
    host::Host host;
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 300, 300));
    // Drawing again inside the damage starts from the window's own colour.
    window->setBackgroundColor(ui::Color::colorWithRed(1, 1, 1, 1));
    auto view = ns::make<CountingImageView>(cg::makeRect(4, 4, 260, 260));
    view->setImage(patternImage(260));
    ASSERT_TRUE(view->drawsEachFrame(2));
    window->addSubview(view);
    window->makeKeyAndVisible();
    ca::RetainedFrame frame({300, 300}, 2, [&](cg::Context& c) { ui::renderViewTree(*window, c); });
    EXPECT_FALSE(frame.update().empty());
    EXPECT_TRUE(frame.update().empty());
    view->setImage(patternImage(200));
    EXPECT_FALSE(frame.update().empty());
    EXPECT_TRUE(frame.update().empty());
    view->setCenter({view->center().x + 3, view->center().y});
    EXPECT_FALSE(frame.update().empty());

    auto scratch = cg::Context::createImageContext({300, 300}, true, 2);
    ui::renderViewTree(*window, *scratch);
    for (int y = 0; y < scratch->height(); ++y)
        for (int x = 0; x < scratch->width(); ++x)
            ASSERT_TRUE(near(frame.context().pixelAt(x, y), components(scratch->pixelAt(x, y)), 1)) << x << ", " << y;
}

}  // namespace
