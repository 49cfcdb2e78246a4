#include "LZImage/LZTilingImageView.h"

#include <cmath>

#include "platform/cg/GraphicsContext.h"

NS_REGISTER_CLASS(LZTilingImageView);

LZTilingImageView::LZTilingImageView() : LZTilingImageView(cg::rectZero) {}

LZTilingImageView::LZTilingImageView(const cg::Rect& frame) : ui::View(frame, layerClass()) {
    setContentScaleFactor(1.0);
}

void LZTilingImageView::setContentScaleFactor(double) {
    ui::View::setContentScaleFactor(1.0);
}

void LZTilingImageView::drawRect(const cg::Rect& rect) {
    const ns::Ref<cg::Context> context = cg::currentContext();
    const auto* tiled = dynamic_cast<const ca::TiledLayer*>(layer().get());
    if (!context || !tiled || !image_ || cg::isNull(rect)) return;
    // The length of the user space's x axis in pixels, whatever the rotation or flip.
    const cg::AffineTransform ctm = context->ctm();
    const double scale = std::hypot(ctm.a, ctm.b);
    const double tileWidth = tiled->tileSize().width / scale, tileHeight = tiled->tileSize().height / scale;
    if (!(tileWidth > 0) || !(tileHeight > 0) || !std::isfinite(tileWidth) || !std::isfinite(tileHeight)) return;
    const double firstColumn = std::floor(cg::minX(rect) / tileWidth);
    const double lastColumn = std::floor((cg::maxX(rect) - 1) / tileWidth);
    const double firstRow = std::floor(cg::minY(rect) / tileHeight);
    const double lastRow = std::floor((cg::maxY(rect) - 1) / tileHeight);
    for (double row = firstRow; row <= lastRow; ++row) {
        for (double column = firstColumn; column <= lastColumn; ++column) {
            const cg::Rect tile = cg::intersection(
                cg::makeRect(column * tileWidth, row * tileHeight, tileWidth, tileHeight), bounds());
            image_->drawInRect(tile, *context);
        }
    }
}
