#include "LZImage/LZTilingImageView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/cg/GraphicsContext.h"

NS_REGISTER_CLASS(LZTilingImageView);

LZTilingImageView::LZTilingImageView() : LZTilingImageView(cg::rectZero) {}

LZTilingImageView::LZTilingImageView(const cg::Rect& frame) : ui::View(frame, layerClass()) {}

void LZTilingImageView::setContentScaleFactor(double) {
    ui::View::setContentScaleFactor(1.0);
}

namespace {

// The tiles from floor(min / tile) to floor((max - 1) / tile), limited to those that can reach the bounds
// (the others are cut to nothing), so that a huge rectangle costs no more than the bounds.
std::pair<double, double> tileRange(double min, double max, double tile, double boundsMin, double boundsMax) {
    return {std::max(std::floor(min / tile), std::floor(boundsMin / tile)),
            std::min(std::floor((max - 1) / tile), std::ceil(boundsMax / tile) - 1)};
}

}  // namespace

void LZTilingImageView::drawRect(const cg::Rect& rect) {
    const ns::Ref<cg::Context> context = cg::currentContext();
    const auto* tiled = dynamic_cast<const ca::TiledLayer*>(layer().get());
    if (!context || !tiled || !image_ || cg::isNull(rect)) return;
    // The length of the user space's x axis in pixels, whatever the rotation or flip.
    const cg::AffineTransform ctm = context->ctm();
    const double scale = std::hypot(ctm.a, ctm.b);
    const double tileWidth = tiled->tileSize().width / scale, tileHeight = tiled->tileSize().height / scale;
    if (!(tileWidth > 0) || !(tileHeight > 0) || !std::isfinite(tileWidth) || !std::isfinite(tileHeight)) return;
    const cg::Rect& b = bounds();
    const auto [firstColumn, lastColumn] =
        tileRange(cg::minX(rect), cg::maxX(rect), tileWidth, cg::minX(b), cg::maxX(b));
    const auto [firstRow, lastRow] = tileRange(cg::minY(rect), cg::maxY(rect), tileHeight, cg::minY(b), cg::maxY(b));
    for (double row = firstRow; row <= lastRow; ++row) {
        for (double column = firstColumn; column <= lastColumn; ++column) {
            const cg::Rect tile =
                cg::intersection(cg::makeRect(column * tileWidth, row * tileHeight, tileWidth, tileHeight), bounds());
            image_->drawInRect(tile, *context);
        }
    }
}
