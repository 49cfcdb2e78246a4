#include "platform/ca/ContentsRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ca {

namespace {

// Beyond this many pixels (a phone's screen at scale 3, and then some) contents are drawn every
// frame rather than kept.
constexpr double kMostPixels = 4.0 * 1024 * 1024;

bool isWhole(double value) {
    return std::fabs(value - std::round(value)) < 1e-9;
}

// Whether the image lands on the device pixel for pixel, so that drawing it is a plain copy.
bool copiesPixels(const cairo_matrix_t& m, const cg::Image& image, const cg::Rect& rect) {
    const double sx = rect.size.width / image.width(), sy = rect.size.height / image.height();
    double x = rect.origin.x, y = rect.origin.y;
    cairo_matrix_transform_point(&m, &x, &y);
    return std::fabs(m.xx * sx - 1) < 1e-9 && std::fabs(m.yy * sy - 1) < 1e-9 && std::fabs(m.yx) < 1e-9 &&
           std::fabs(m.xy) < 1e-9 && isWhole(x) && isWhole(y);
}

// The whole device pixels a rectangle of user space touches.
cg::Rect deviceBox(const cairo_matrix_t& m, const cg::Rect& rect) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& [ux, uy] :
         {std::pair{cg::minX(rect), cg::minY(rect)}, std::pair{cg::maxX(rect), cg::minY(rect)},
          std::pair{cg::minX(rect), cg::maxY(rect)}, std::pair{cg::maxX(rect), cg::maxY(rect)}}) {
        double x = ux, y = uy;
        cairo_matrix_transform_point(&m, &x, &y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    return cg::makeRect(x0, y0, std::ceil(x1) - x0, std::ceil(y1) - y0);
}

// What of the layer's space the contents can paint.
cg::Rect paintedArea(const ContentsRaster::Placement& placement) {
    if (!placement.masksToBounds) return placement.rect;
    return cg::intersection(placement.rect, cg::makeRect(0, 0, placement.bounds.width, placement.bounds.height));
}

}  // namespace

void ContentsRaster::drawContents(const cg::Image& image, cg::Context& context, const cg::Rect& rect) {
    if (cg::isEmpty(rect)) return;
    const cg::AffineTransform toRect{
        rect.size.width / image.width(), 0, 0, rect.size.height / image.height(), rect.origin.x, rect.origin.y};
    // Layers filter their contents linearly, as the platform's layers do by default.
    context.setInterpolationQuality(cg::InterpolationQuality::Low);
    context.drawImagePart(image, cg::makeRect(0, 0, image.width(), image.height()), toRect);
}

bool ContentsRaster::draw(cg::Context& context, const ns::Ref<cg::Image>& image, const Placement& placement,
                          const cg::Path& outline) {
    cairo_t* cr = context.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const bool rounded = placement.masksToBounds && placement.cornerRadius > 0;
    // Another operator would reach the transparent pixels around the contents in the raster.
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || (!rounded && copiesPixels(m, *image, placement.rect))) {
        clear();
        return false;
    }
    // Contents outside what is being drawn again (the rest of a retained frame) cost nothing to
    // draw directly, and are not worth a raster yet.
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    if (!cg::intersects(paintedArea(placement), cg::makeRect(cx0, cy0, cx1 - cx0, cy1 - cy0))) return false;

    const double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    const Key key{image.get(),   placement,     m.xx,
                  m.yx,          m.xy,          m.yy,
                  m.x0 - wholeX, m.y0 - wholeY, static_cast<int>(cairo_get_antialias(cr))};
    if (!(key == key_)) {
        clear();
        key_ = key;
        return false;
    }
    if (!raster_ && !make(image, cr, outline)) return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, cairo_get_target(raster_->cairo()), originX_ + (wholeX - madeAtX_),
                             originY_ + (wholeY - madeAtY_));
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
    return true;
}

bool ContentsRaster::make(const ns::Ref<cg::Image>& image, cairo_t* cr, const cg::Path& outline) {
    const Placement& placement = key_.placement;
    const cg::Rect area = paintedArea(placement);
    if (cg::isEmpty(area)) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const cg::Rect box = deviceBox(m, area);
    if (cg::isEmpty(box) || box.size.width * box.size.height > kMostPixels) return false;
    ns::Ref<cg::Context> raster =
        cg::Context::createBitmap(static_cast<int>(box.size.width), static_cast<int>(box.size.height), false);
    if (!raster) return false;
    // The device transform, moved so that the box's corner is the raster's.
    cairo_matrix_t shifted = m;
    shifted.x0 -= box.origin.x;
    shifted.y0 -= box.origin.y;
    cairo_t* rc = raster->cairo();
    cairo_set_matrix(rc, &shifted);
    cairo_set_antialias(rc, static_cast<cairo_antialias_t>(key_.antialias));
    if (placement.masksToBounds) raster->clipToPath(outline);
    drawContents(*image, *raster, placement.rect);
    raster_ = std::move(raster);
    image_ = image;
    originX_ = box.origin.x;
    originY_ = box.origin.y;
    madeAtX_ = std::floor(m.x0);
    madeAtY_ = std::floor(m.y0);
    return true;
}

void ContentsRaster::clear() {
    key_ = {};
    image_.reset();
    raster_.reset();
}

}  // namespace ca
