#include "LZImage/LZTilingImageView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/ViewRendering.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// 16 by 16 pixels: the left half red, the right half blue.
ns::Ref<ui::Image> halvesImage() {
    std::vector<RGBA> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) pixels.push_back(x < 8 ? kRed : kBlue);
    }
    return ui::Image::withCGImage(imageOf(16, 16, pixels));
}

ns::Ref<LZTilingImageView> tilingView(const cg::Rect& frame) {
    auto view = ns::make<LZTilingImageView>(frame);
    dynamic_cast<ca::TiledLayer&>(*view->layer()).setTileSize({16, 16});
    view->setImage(halvesImage());
    return view;
}

bool redAt(const cg::Context& context, int x, int y) {
    const RGBA c = components(context.pixelAt(x, y));
    return c.r > 200 && c.b < 60;
}

bool blueAt(const cg::Context& context, int x, int y) {
    const RGBA c = components(context.pixelAt(x, y));
    return c.b > 200 && c.r < 60;
}

TEST(LZTilingImageViewTest, BackedByATiledLayerAtOnePixelPerPoint) {
    const auto view = ns::make<LZTilingImageView>(cg::makeRect(0, 0, 40, 24));
    EXPECT_TRUE(dynamic_cast<ca::TiledLayer*>(view->layer().get()));
    EXPECT_EQ(&LZTilingImageView::layerClass(), &ca::TiledLayer::staticClass());
    for (const double asked : {2.0, 3.0, 0.5}) {
        view->setContentScaleFactor(asked);
        EXPECT_EQ(view->contentScaleFactor(), 1);
        EXPECT_EQ(view->layer()->contentsScale(), 1);
    }
    // Plain views keep a plain layer.
    EXPECT_EQ(&ns::make<ui::View>()->layer()->objectClass(), &ca::Layer::staticClass());
}

TEST(LZTilingImageViewTest, EveryTileShowsTheWholeImageCutToTheBounds) {
    const auto view = tilingView(cg::makeRect(0, 0, 40, 24));
    // On a screen of 2 pixels per point the tiles stay 16 points wide, as they are drawn at 1.
    for (const double screenScale : {1.0, 2.0}) {
        const auto context = cg::Context::createImageContext({40, 24}, false, screenScale);
        ui::renderViewTree(*view, *context);
        auto red = [&](double x, double y) {
            return redAt(*context, static_cast<int>(x * screenScale), static_cast<int>(y * screenScale));
        };
        auto blue = [&](double x, double y) {
            return blueAt(*context, static_cast<int>(x * screenScale), static_cast<int>(y * screenScale));
        };
        for (const double y : {4.0, 12.0, 18.0, 22.0}) {
            EXPECT_TRUE(red(2, y) && blue(14, y)) << screenScale << " row at " << y;
            EXPECT_TRUE(red(18, y) && blue(30, y)) << screenScale << " row at " << y;
            // The last column is 8 points wide: the image is squeezed into it.
            EXPECT_TRUE(red(33, y) && blue(38.5, y)) << screenScale << " row at " << y;
        }
    }
}

TEST(LZTilingImageViewTest, DrawRectCoversTheTilesItTouchesAtTheContextScale) {
    const auto view = tilingView(cg::makeRect(0, 0, 40, 24));
    const auto context = cg::Context::createImageContext({40, 24}, false, 1);
    cg::pushContext(context);
    view->drawRect(cg::makeRect(10, 2, 10, 4));
    cg::popContext();
    EXPECT_TRUE(redAt(*context, 2, 2) && blueAt(*context, 14, 2));
    EXPECT_TRUE(redAt(*context, 18, 2) && blueAt(*context, 30, 2));
    EXPECT_TRUE(near(context->pixelAt(34, 2), kClear));
    EXPECT_TRUE(near(context->pixelAt(2, 20), kClear));

    // At 2 pixels per point a 16-pixel tile is 8 points.
    const auto retina = cg::Context::createImageContext({40, 24}, false, 2);
    cg::pushContext(retina);
    view->drawRect(cg::makeRect(0, 0, 8, 8));
    cg::popContext();
    EXPECT_TRUE(redAt(*retina, 2, 8) && blueAt(*retina, 14, 8));
    EXPECT_TRUE(near(retina->pixelAt(18, 8), kClear));

    // A rectangle far larger than the view costs only the view's own tiles.
    const auto whole = cg::Context::createImageContext({40, 24}, false, 1);
    cg::pushContext(whole);
    view->drawRect(cg::makeRect(-1e12, -1e12, 2e12, 2e12));
    cg::popContext();
    EXPECT_TRUE(redAt(*whole, 33, 20) && blueAt(*whole, 38, 20));

    // An empty rectangle on a tile edge touches no tile; no image draws nothing.
    const auto untouched = cg::Context::createImageContext({40, 24}, false, 1);
    cg::pushContext(untouched);
    view->drawRect(cg::makeRect(0, 16, 40, 0));
    view->setImage({});
    view->drawRect(cg::makeRect(0, 0, 40, 24));
    cg::popContext();
    EXPECT_TRUE(near(untouched->pixelAt(2, 2), kClear));
    EXPECT_TRUE(near(untouched->pixelAt(2, 18), kClear));
}

}  // namespace
