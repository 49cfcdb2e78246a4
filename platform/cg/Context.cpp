/*
 * Wraps a cairo image surface and its cairo_t. Cairo holds the transform, clip, path, line style
 * and operator. The states_ stack holds fill and stroke colours, alpha, blend mode and
 * interpolation quality, and it is pushed and popped together with cairo_save and cairo_restore.
 * Colours and alpha reach cairo only when something is painted. createBitmap makes a flipped,
 * bottom-left-origin bitmap, and createImageContext replaces that with top-left points at a scale.
 * Images are drawn by lending or copying their pixels into a cairo source surface.
 */
#include "platform/cg/Context.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "platform/cg/PixelBudget.h"

namespace cg {

namespace {

// Cairo's matrix fields xx, yx, xy, yy, x0, y0 line up in order with a, b, c, d, tx, ty.
cairo_matrix_t toCairo(const AffineTransform& t) {
    return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

// PlusLighter becomes cairo's additive operator. A value outside the enum falls back to plain
// over.
cairo_operator_t operatorFor(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
        case BlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case BlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
        case BlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::XOR: return CAIRO_OPERATOR_XOR;
        case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// Cairo lets these operators reach outside the shape being drawn; the platform confines every
// drawing to its shape, so they are drawn through a clip instead.
bool isUnbounded(cairo_operator_t op) {
    return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
           op == CAIRO_OPERATOR_DEST_ATOP;
}

// Default and Medium both choose cairo's good filter. Low is bilinear and None is
// nearest-neighbour.
cairo_filter_t filterFor(InterpolationQuality quality) {
    switch (quality) {
        case InterpolationQuality::None: return CAIRO_FILTER_NEAREST;
        case InterpolationQuality::Low: return CAIRO_FILTER_BILINEAR;
        case InterpolationQuality::Default:
        case InterpolationQuality::Medium: return CAIRO_FILTER_GOOD;
        case InterpolationQuality::High: return CAIRO_FILTER_BEST;
    }
    return CAIRO_FILTER_GOOD;
}

// Each stop's alpha is scaled by the context alpha, so a 0.5 stop under alpha 0.5 goes in at 0.25.
// With no extend, nothing is painted before the first stop or after the last.
void addStops(cairo_pattern_t* pattern, const Gradient& gradient, double alpha) {
    for (std::size_t i = 0; i < gradient.colors.size(); ++i) {
        const Color& c = gradient.colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, gradient.locationAt(i), c.red, c.green, c.blue, c.alpha * alpha);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
}

}  // namespace

// Sides must be positive and within the pixel budget before cairo allocates anything. An opaque
// bitmap uses cairo's 24-bit format with no alpha channel.
ns::Ref<Context> Context::createBitmap(int pixelWidth, int pixelHeight, bool opaque) {
    if (pixelWidth <= 0 || pixelHeight <= 0 ||
        !withinPixelBudget(static_cast<std::uint64_t>(pixelWidth), static_cast<std::uint64_t>(pixelHeight)))
        return {};
    cairo_surface_t* surface =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    // A surface that failed to be created must still be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    return ns::make<Context>(surface, pixelWidth, pixelHeight, opaque, 1.0, false);
}

bool Context::imageContextFits(Size size, double scale) {
    // Written as !(x > 0) so that a NaN scale or side fails too.
    if (!(scale > 0) || !(size.width > 0) || !(size.height > 0)) return false;
    // Pixel sides round up: 100.2 by 50 points at scale 2 need 201 by 100 pixels.
    const double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
    return w <= static_cast<double>(kMaxImageSide) && h <= static_cast<double>(kMaxImageSide) &&
           withinPixelBudget(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h));
}

ns::Ref<Context> Context::createImageContext(Size size, bool opaque, double scale) {
    if (!imageContextFits(size, scale)) return {};
    const double w = std::ceil(size.width * scale), h = std::ceil(size.height * scale);
    ns::Ref<Context> context = createBitmap(static_cast<int>(w), static_cast<int>(h), opaque);
    if (!context) return {};
    context->scale_ = scale;
    // Replacing the constructor's flip with a plain scale gives top-left-origin points. At scale
    // 2, point (1, 1) is device pixel (2, 2).
    cairo_identity_matrix(context->cr_);
    cairo_scale(context->cr_, scale, scale);
    return context;
}

Context::Context(cairo_surface_t* surface, int width, int height, bool opaque, double scale, bool topDown)
    : surface_(surface), cr_(cairo_create(surface)), width_(width), height_(height), opaque_(opaque), scale_(scale) {
    // An opaque bitmap starts black, the same colour clearRect leaves in it.
    if (opaque) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
    }
    // Puts the origin at the bottom edge and makes y point up, so user y = 0 is the last pixel
    // row.
    if (!topDown) {
        cairo_translate(cr_, 0, height);
        cairo_scale(cr_, 1, -1);
    }
}

// The context owns both cairo objects and releases both.
Context::~Context() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::size_t Context::bytesPerRow() const {
    // Cairo's stride can be larger than width × 4, so rows must be stepped by it.
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_));
}

const std::uint32_t* Context::data() const {
    // Flushing makes cairo's pending drawing visible in the memory read through the returned
    // pointer.
    cairo_surface_flush(surface_);
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_));
}

// Copies row by row to drop the stride padding, giving the image a packed width × height buffer of
// its own.
ns::Ref<Image> Context::makeImage() const {
    const std::uint32_t* pixels = data();
    const std::size_t rowWords = bytesPerRow() / 4;
    std::vector<std::uint32_t> copy(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(copy.data() + static_cast<std::size_t>(y) * width_, pixels + y * rowWords,
                    static_cast<std::size_t>(width_) * 4);
    }
    if (opaque_) {
        // Cairo's 24-bit format leaves the top byte unused, so it is set to full alpha here.
        for (std::uint32_t& p : copy) p |= 0xFF000000u;
    }
    return ns::make<Image>(width_, height_, std::move(copy), opaque_);
}

void Context::saveGState() {
    cairo_save(cr_);
    // The new top starts as a copy of the one below, so a later restore undoes only what changed
    // after this save.
    states_.push_back(states_.back());
}

void Context::restoreGState() {
    // The bottom entry is never popped. An unmatched restore touches neither stack, which keeps
    // the two stacks the same depth.
    if (states_.size() == 1) return;
    cairo_restore(cr_);
    states_.pop_back();
}

AffineTransform Context::ctm() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Cairo's matrix is read into the platform's field order and then combined with a flip about
    // the bitmap height (y becomes height − y), so the result is in bottom-left-origin device
    // coordinates.
    const AffineTransform toCairoDevice{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    return concat(toCairoDevice, AffineTransform{1, 0, 0, -1, 0, static_cast<double>(height_)});
}

void Context::concatCTM(const AffineTransform& t) {
    const cairo_matrix_t m = toCairo(t);
    cairo_transform(cr_, &m);
}

void Context::translateCTM(double tx, double ty) {
    cairo_translate(cr_, tx, ty);
}
void Context::scaleCTM(double sx, double sy) {
    cairo_scale(cr_, sx, sy);
}
void Context::rotateCTM(double radians) {
    cairo_rotate(cr_, radians);
}

void Context::beginPath() {
    cairo_new_path(cr_);
}

// Appends to cairo's current path without clearing it; callers that want this path alone start a
// new path first.
void Context::addPath(const Path& path) {
    for (const Path::Element& e : path.elements()) {
        switch (e.kind) {
            case Path::Kind::MoveTo: cairo_move_to(cr_, e.points[0].x, e.points[0].y); break;
            case Path::Kind::LineTo: cairo_line_to(cr_, e.points[0].x, e.points[0].y); break;
            case Path::Kind::CurveTo:
                cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                break;
            case Path::Kind::Close: cairo_close_path(cr_); break;
        }
    }
}

void Context::addRect(const Rect& rect) {
    // A negative width or height is turned around: an origin of 10 with width −4 covers 6 to 10.
    const Rect s = standardize(rect);
    cairo_rectangle(cr_, s.origin.x, s.origin.y, s.size.width, s.size.height);
}

void Context::moveTo(Point p) {
    cairo_move_to(cr_, p.x, p.y);
}
void Context::lineTo(Point p) {
    cairo_line_to(cr_, p.x, p.y);
}
void Context::closePath() {
    cairo_close_path(cr_);
}
bool Context::isPathEmpty() const {
    // Cairo has a current point once any element has been added, so the path counts as empty only
    // until then.
    return !cairo_has_current_point(cr_);
}

// Narrows the existing clip and consumes the current path.
void Context::clip(bool evenOdd) {
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

void Context::clipToRect(const Rect& rect) {
    // A new path keeps leftover path elements out of the clip.
    cairo_new_path(cr_);
    addRect(rect);
    clip();
}

void Context::clipToPath(const Path& path, bool evenOdd) {
    cairo_new_path(cr_);
    addPath(path);
    clip(evenOdd);
}

Rect Context::clipBoundingBox() const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The extents are in user space, so they follow the current transform.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return standardize(makeRect(x0, y0, x1 - x0, y1 - y0));
}

void Context::setFillColor(const Color& color) {
    // Only recorded here; the colour becomes cairo's source when a fill or stroke paints.
    states_.back().fill = color;
}
void Context::setStrokeColor(const Color& color) {
    states_.back().stroke = color;
}
void Context::setAlpha(double alpha) {
    // Clamped: 1.5 becomes 1 and −0.2 becomes 0.
    states_.back().alpha = std::clamp(alpha, 0.0, 1.0);
}

void Context::setBlendMode(BlendMode mode) {
    states_.back().blend = mode;
    // Set in cairo immediately as well, so cairo_restore rolls the operator back together with the
    // state entry.
    cairo_set_operator(cr_, operatorFor(mode));
}

void Context::setShouldAntialias(bool antialias) {
    cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Context::setInterpolationQuality(InterpolationQuality quality) {
    // Only recorded here; drawImagePart turns it into a cairo filter.
    states_.back().quality = quality;
}
void Context::setLineWidth(double width) {
    cairo_set_line_width(cr_, width);
}

void Context::setLineCap(LineCap cap) {
    cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}

void Context::setLineJoin(LineJoin join) {
    cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}

void Context::setLineDash(double phase, const std::vector<double>& lengths) {
    // Cairo treats an empty list as no dashing; the phase is the starting offset into the pattern.
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void Context::setSource(const Color& color) {
    // The context alpha scales the colour's own alpha: 0.5 under alpha 0.4 paints at 0.2.
    cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha * states_.back().alpha);
}

// Both branches consume the path. Strokes ignore the fill rule. A fill under an unbounded operator
// becomes a clip followed by a paint, so pixels outside the shape are left alone.
void Context::paintWithOperator(bool stroke, bool evenOdd) {
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (stroke) {
        setSource(states_.back().stroke);
        cairo_stroke(cr_);
        return;
    }
    setSource(states_.back().fill);
    if (isUnbounded(cairo_get_operator(cr_))) {
        cairo_save(cr_);
        cairo_clip(cr_);
        cairo_paint(cr_);
        cairo_restore(cr_);
        return;
    }
    cairo_fill(cr_);
}

void Context::fillPath(bool evenOdd) {
    paintWithOperator(false, evenOdd);
}
void Context::strokePath() {
    paintWithOperator(true, false);
}

void Context::fillRect(const Rect& rect) {
    cairo_new_path(cr_);
    addRect(rect);
    fillPath();
}

void Context::strokeRect(const Rect& rect) {
    cairo_new_path(cr_);
    addRect(rect);
    strokePath();
}

void Context::clearRect(const Rect& rect) {
    // Done inside a save, so the caller's operator and path state come back afterwards.
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    addRect(rect);
    cairo_fill(cr_);
    cairo_restore(cr_);
    if (opaque_) {
        // An opaque bitmap has no transparency to clear to; it reads black, as the platform's does.
        cairo_save(cr_);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        addRect(rect);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }
}

void Context::fillEllipseInRect(const Rect& rect) {
    cairo_new_path(cr_);
    addPath(Path::ellipse(rect));
    fillPath();
}

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end) {
    // An empty colour list paints nothing. Otherwise the gradient covers the whole current clip,
    // so callers must clip first to limit it.
    if (gradient.colors.empty()) return;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(pattern, gradient, states_.back().alpha);
    cairo_set_source(cr_, pattern);
    cairo_paint(cr_);
    cairo_pattern_destroy(pattern);
}

void Context::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                                 double endRadius) {
    // Like the linear case, but the gradient runs between two circles.
    if (gradient.colors.empty()) return;
    cairo_pattern_t* pattern =
        cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius);
    addStops(pattern, gradient, states_.back().alpha);
    cairo_set_source(cr_, pattern);
    cairo_paint(cr_);
    cairo_pattern_destroy(pattern);
}

void Context::drawImage(const Rect& rect, const Image& image) {
    const Rect r = standardize(rect);
    if (isEmpty(r)) return;
    // Maps image pixels onto the rectangle with y flipped. A 200 × 100 image in rect (10, 20, 100,
    // 50) gets scales 0.5 and −0.5 with origin (10, 70), so pixel row 0 lands at y = 70 and row
    // 100 at y = 20.
    const AffineTransform toUser{cg::width(r) / image.width(), 0, 0, -cg::height(r) / image.height(), minX(r), maxY(r)};
    drawImagePart(image, makeRect(0, 0, image.width(), image.height()), toUser);
}

void Context::drawImagePart(const Image& image, const Rect& pixelRect, const AffineTransform& partToUser) {
    // The pixel rectangle is rounded out to whole pixels and cut to the image; if nothing is left,
    // nothing is drawn.
    const Rect part = intersection(integral(pixelRect), makeRect(0, 0, image.width(), image.height()));
    if (isEmpty(part)) return;
    const int x0 = static_cast<int>(part.origin.x), y0 = static_cast<int>(part.origin.y);
    const int w = static_cast<int>(part.size.width), h = static_cast<int>(part.size.height);
    // Opaque images use the format whose top byte is ignored.
    const cairo_format_t format = image.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;

    cairo_surface_t* source = nullptr;
    if (w == image.width() && h == image.height()) {
        // Cairo only reads a source surface, so the immutable pixels can be lent without a copy.
        source = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data())), format, w, h,
            static_cast<int>(image.bytesPerRow()));
    } else {
        // A part is copied row by row into its own surface, so partToUser places the part's pixel
        // (0, 0), not the image's.
        source = cairo_image_surface_create(format, w, h);
        auto* out = reinterpret_cast<unsigned char*>(cairo_image_surface_get_data(source));
        const int stride = cairo_image_surface_get_stride(source);
        for (int y = 0; y < h; ++y) {
            std::memcpy(out + static_cast<std::ptrdiff_t>(y) * stride,
                        image.pixels().data() + static_cast<std::size_t>(y0 + y) * image.width() + x0,
                        static_cast<std::size_t>(w) * 4);
        }
        // Tells cairo its memory was written outside its own drawing calls.
        cairo_surface_mark_dirty(source);
    }

    cairo_save(cr_);
    concatCTM(partToUser);
    cairo_set_source_surface(cr_, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr_);
    // Padding repeats the edge pixels so that filtering near the edge does not blend in
    // transparency. The clip that follows keeps the padded area from being painted.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filterFor(states_.back().quality));
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, 0, w, h);
    cairo_clip(cr_);
    // The context alpha is applied to the whole image at once.
    cairo_paint_with_alpha(cr_, states_.back().alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(source);
}

}  // namespace cg
