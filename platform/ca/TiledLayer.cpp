/*
 * Splits a layer into a grid of tiles and draws each one separately. tilesInRect lists the grid
 * cells that cover a rectangle. drawTilesInRect renders each cell through drawInContext into its
 * own bitmap at the contents scale, then draws that bitmap into the target context clipped to the
 * layer's bounds.
 */
#include "platform/ca/TiledLayer.h"

#include <cmath>

namespace ca {

std::vector<cg::Rect> TiledLayer::tilesInRect(const cg::Rect& rect) const {
    // The tile size is given in pixels, so dividing by the contents scale gives points. For
    // example, 256 pixels at scale 2 make 128-point tiles.
    const double tw = tileSize_.width / contentsScale(), th = tileSize_.height / contentsScale();
    const cg::Rect area = cg::intersection(cg::standardize(rect), bounds());
    std::vector<cg::Rect> tiles;
    // Written with !(x > 0) so that NaN sides are rejected too. Infinite sides are rejected by
    // isfinite.
    if (!(tw > 0) || !(th > 0) || !std::isfinite(tw) || !std::isfinite(th) || cg::isEmpty(area)) return tiles;
    // The grid starts at the layer origin. An area from x = 100 to 300 with 128-point tiles gives
    // columns floor(100/128) = 0 through ceil(300/128) − 1 = 2, that is, tiles at x = 0, 128 and
    // 256. Edge tiles can reach past the bounds.
    const double firstColumn = std::floor(cg::minX(area) / tw), lastColumn = std::ceil(cg::maxX(area) / tw) - 1;
    const double firstRow = std::floor(cg::minY(area) / th), lastRow = std::ceil(cg::maxY(area) / th) - 1;
    for (double row = firstRow; row <= lastRow; ++row) {
        for (double column = firstColumn; column <= lastColumn; ++column) {
            tiles.push_back(cg::makeRect(column * tw, row * th, tw, th));
        }
    }
    return tiles;
}

void TiledLayer::drawTilesInRect(cg::Context& context, const cg::Rect& rect) {
    const double scale = contentsScale();
    for (const cg::Rect& tile : tilesInRect(rect)) {
        // A tile too large for an image context yields an empty reference and is skipped.
        const ns::Ref<cg::Context> tileContext = cg::Context::createImageContext(tile.size, false, scale);
        if (!tileContext) continue;
        // Moves the tile's origin to the bitmap's corner and clips to the tile, so drawInContext
        // works in layer coordinates but paints only this tile.
        tileContext->translateCTM(-tile.origin.x, -tile.origin.y);
        tileContext->clipToRect(tile);
        drawInContext(*tileContext);
        const ns::Ref<cg::Image> image = tileContext->makeImage();
        if (!image) continue;
        context.saveGState();
        context.clipToRect(cg::intersection(tile, bounds()));
        // Tiles are filtered linearly when the contents scale differs from the screen's, as layer contents are.
        context.setInterpolationQuality(cg::InterpolationQuality::Low);
        // Maps the tile bitmap's pixels onto the tile in points. A 128-point tile at scale 2 makes
        // a 256-pixel image, drawn at 0.5 point per pixel.
        const cg::AffineTransform toTile{
            tile.size.width / image->width(), 0, 0, tile.size.height / image->height(), tile.origin.x, tile.origin.y};
        context.drawImagePart(*image, cg::makeRect(0, 0, image->width(), image->height()), toTile);
        context.restoreGState();
    }
}

}  // namespace ca
