/*
 * Checks how a tiled layer splits its bounds into a grid and how the renderer draws it one tile at
 * a time. tilesInRect() first cuts the rect to the bounds, then returns every grid cell it touches
 * in row order. Cells keep their full size even where they reach past the bounds. The tile size is
 * in pixels, so a contents scale shrinks tiles in points. Rendering gives the delegate one call
 * per tile inside both the layer and the context's clip, with the clip set to that tile.
 */
#include "platform/ca/TiledLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ca/Renderer.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// Fills whatever it is asked to draw and remembers the clip of each request.
class TileRecorder : public ns::Object, public ca::LayerDelegate {
public:
    // The clip the renderer set is the one tile being asked for, so its bounding box records the
    // request.
    void drawLayer(ca::Layer&, cg::Context& context) override {
        const cg::Rect clip = context.clipBoundingBox();
        clips.push_back(clip);
        context.setFillColor(cg::Color::rgba(1, 0, 0));
        // Wider than the tile: only the tile may show.
        context.fillRect(cg::inset(clip, -50, -50));
    }
    std::vector<cg::Rect> clips;
};

ns::Ref<ca::TiledLayer> tiledLayer(const cg::Rect& frame) {
    auto layer = ns::make<ca::TiledLayer>();
    layer->setFrame(frame);
    return layer;
}

TEST(TiledLayerTest, TilesCoverTheRectInsideTheBounds) {
    const auto layer = tiledLayer(cg::makeRect(0, 0, 600, 300));
    // With the default 256 × 256 tiles, 600 × 300 needs ceil(600/256) = 3 columns, the last
    // reaching 768, and ceil(300/256) = 2 rows.
    EXPECT_EQ(layer->tileSize(), (cg::Size{256, 256}));
    struct Case {
        cg::Rect rect;
        std::vector<cg::Rect> tiles;
    };
    const Case cases[] = {
        {cg::makeRect(0, 0, 600, 300),
         {cg::makeRect(0, 0, 256, 256), cg::makeRect(256, 0, 256, 256), cg::makeRect(512, 0, 256, 256),
          cg::makeRect(0, 256, 256, 256), cg::makeRect(256, 256, 256, 256), cg::makeRect(512, 256, 256, 256)}},
        {cg::makeRect(300, 10, 10, 10), {cg::makeRect(256, 0, 256, 256)}},
        // Ends exactly on a tile edge: the next tile is not touched.
        {cg::makeRect(0, 0, 256, 256), {cg::makeRect(0, 0, 256, 256)}},
        // Cut to the bounds first.
        {cg::makeRect(500, 250, 500, 500),
         {cg::makeRect(256, 0, 256, 256), cg::makeRect(512, 0, 256, 256), cg::makeRect(256, 256, 256, 256),
          cg::makeRect(512, 256, 256, 256)}},
        {cg::makeRect(700, 0, 50, 50), {}},
    };
    for (const Case& c : cases) {
        // The message gives the origin of the failing case.
        EXPECT_EQ(layer->tilesInRect(c.rect), c.tiles) << cg::minX(c.rect) << "," << cg::minY(c.rect);
    }
}

TEST(TiledLayerTest, TileSizeIsInPixelsOfTheContentsScale) {
    const auto layer = tiledLayer(cg::makeRect(0, 0, 200, 100));
    layer->setContentsScale(2);
    // At scale 2 a 256-pixel tile is 128 points, so 200 × 100 needs two columns and one row.
    EXPECT_EQ(layer->tilesInRect(cg::makeRect(0, 0, 200, 100)),
              (std::vector<cg::Rect>{cg::makeRect(0, 0, 128, 128), cg::makeRect(128, 0, 128, 128)}));
    // A zero dimension in the tile size yields no tiles at all.
    layer->setTileSize({0, 64});
    EXPECT_TRUE(layer->tilesInRect(cg::makeRect(0, 0, 200, 100)).empty());
}

TEST(TiledLayerTest, RendererAsksForEachVisibleTileClippedToIt) {
    const auto layer = tiledLayer(cg::makeRect(0, 0, 100, 60));
    layer->setTileSize({40, 40});
    const auto recorder = ns::make<TileRecorder>();
    layer->setDelegate(recorder);

    // The context is 140 wide, wider than the 100-point layer, so pixels past x = 100 show whether
    // drawing is cut at the layer's bounds.
    const auto context = cg::Context::createImageContext({140, 60}, false, 1);
    ca::Renderer::render(*layer, *context);
    // 100 × 60 in 40-point tiles is three columns by two rows, asked for row by row. Each clip is
    // a full 40 × 40 tile, even where it passes the bounds.
    EXPECT_EQ(recorder->clips, (std::vector<cg::Rect>{cg::makeRect(0, 0, 40, 40), cg::makeRect(40, 0, 40, 40),
                                                      cg::makeRect(80, 0, 40, 40), cg::makeRect(0, 40, 40, 40),
                                                      cg::makeRect(40, 40, 40, 40), cg::makeRect(80, 40, 40, 40)}));
    // The last column's tile reaches x = 120, but the layer ends at 100.
    EXPECT_TRUE(near(context->pixelAt(95, 55), kRed));
    EXPECT_TRUE(near(context->pixelAt(105, 30), kClear));

    // Only what can be seen is drawn.
    recorder->clips.clear();
    const auto small = cg::Context::createImageContext({140, 60}, false, 1);
    // The clip 45..65 by 10..30 lies wholly inside the tile at (40, 0), so only that tile is
    // requested.
    small->clipToRect(cg::makeRect(45, 10, 20, 20));
    ca::Renderer::render(*layer, *small);
    EXPECT_EQ(recorder->clips, (std::vector<cg::Rect>{cg::makeRect(40, 0, 40, 40)}));
}

}  // namespace
