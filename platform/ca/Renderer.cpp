/*
 * Paints a layer tree into a Cairo-backed context, depth first, using each layer's presentation
 * values so running animations show. `drawLayer` places a layer by position, transform and anchor,
 * then draws its shadow, background, contents, shape or tiles, sublayers in zPosition order and
 * border, fading the whole through a group when opacity is below 1. While a `FrameDamage` walk is
 * measuring, each layer reports a digest of what it paints. An inherited digest carries ancestors'
 * opacity and clipping down to sublayers and is restored after them. `render` lays out first, and
 * `renderImage` and `writePNG` wrap it to produce a bitmap or a PNG file.
 */
#include "platform/ca/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/ca/ContentsRaster.h"
#include "platform/ca/FrameDamage.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/ca/TiledLayer.h"
#include "platform/cg/ImageSource.h"

namespace ca {

namespace {

// Reads the on-screen value for key and falls back to the model value whenever that value does not
// hold a T.
template <class T>
T presented(const Layer& layer, const char* key, T fallback) {
    const AnimationValue v = layer.presentationValueForKey(key);
    if (auto* p = std::get_if<T>(&v)) return *p;
    return fallback;
}

// Three box passes each way approximate a Gaussian of the given radius.
void blur(cairo_surface_t* surface, int radius) {
    // Only image surfaces expose pixel memory; smaller radii leave the surface untouched.
    if (radius < 1 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    // Flushing makes pending drawing reach the pixel memory before it is read; the mark_dirty call
    // at the end tells Cairo the memory changed behind its back.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // The stride is in bytes and rows may be padded, so dividing by 4 gives the row pitch in
    // 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    if (!data || w == 0 || h == 0) return;
    // The box half-width is half the radius, at least 1: radius 7 gives r = 3 and a window of 7
    // pixels.
    const int r = std::max(1, radius / 2);
    std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
    // Each line is copied to the scratch buffer first, so the sliding sums read unblurred values
    // while results are written back in place.
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k) line[static_cast<std::size_t>(k)] = at(i, k);
            std::uint32_t sum[4] = {0, 0, 0, 0};
            auto addPixel = [&](int k, int sign) {
                if (k < 0 || k >= length) return;
                const std::uint32_t p = line[static_cast<std::size_t>(k)];
                // Sums each 8-bit channel on its own; a sign of -1 wraps in unsigned arithmetic,
                // which still subtracts correctly because a channel sum never goes below zero.
                for (int c = 0; c < 4; ++c) sum[c] += static_cast<std::uint32_t>(sign) * ((p >> (8 * c)) & 0xFF);
            };
            // Primes the window with pixels -r...r-1. Indices outside the line add nothing, so
            // edge pixels average in zeros and fade toward transparent.
            for (int k = -r; k < r; ++k) addPixel(k, 1);
            const std::uint32_t window = static_cast<std::uint32_t>(2 * r + 1);
            // Adds the pixel entering at k+r, writes the mean, then drops the pixel at k-r. With r
            // = 1 at k = 0, the sum is line[0]+line[1] over a window of 3.
            for (int k = 0; k < length; ++k) {
                addPixel(k + r, 1);
                std::uint32_t out = 0;
                for (int c = 0; c < 4; ++c) out |= (sum[c] / window) << (8 * c);
                at(i, k) = out;
                addPixel(k - r, -1);
            }
        }
    };
    for (int n = 0; n < 3; ++n) {
        // Rows are blurred first, then columns, in each of the three rounds.
        pass(h, w, [&](int y, int x) -> std::uint32_t& { return data[static_cast<std::size_t>(y) * stride + x]; });
        pass(w, h, [&](int x, int y) -> std::uint32_t& { return data[static_cast<std::size_t>(y) * stride + x]; });
    }
    cairo_surface_mark_dirty(surface);
}

// With ResizeAspect, a 100x50 box and a 20x20 image give sx 5 and sy 2.5, so the scale is 2.5 and
// the image is 50x50 at x+25. ResizeAspectFill takes 5 and gives 100x100 at y-25. Other cases keep
// the natural size; "top" means the smallest y.
cg::Rect gravityRect(ContentsGravity gravity, const cg::Rect& box, cg::Size natural) {
    const double W = box.size.width, H = box.size.height, w = natural.width, h = natural.height;
    const double x = box.origin.x, y = box.origin.y;
    switch (gravity) {
        case ContentsGravity::Resize: return box;
        case ContentsGravity::ResizeAspect:
        case ContentsGravity::ResizeAspectFill: {
            // A zero or negative natural size would divide by zero, so the image fills the box
            // instead.
            if (w <= 0 || h <= 0) return box;
            const double sx = W / w, sy = H / h;
            const double s = gravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            return cg::makeRect(x + (W - w * s) / 2, y + (H - h * s) / 2, w * s, h * s);
        }
        case ContentsGravity::Center: return cg::makeRect(x + (W - w) / 2, y + (H - h) / 2, w, h);
        case ContentsGravity::Top: return cg::makeRect(x + (W - w) / 2, y, w, h);
        case ContentsGravity::Bottom: return cg::makeRect(x + (W - w) / 2, y + H - h, w, h);
        case ContentsGravity::Left: return cg::makeRect(x, y + (H - h) / 2, w, h);
        case ContentsGravity::Right: return cg::makeRect(x + W - w, y + (H - h) / 2, w, h);
        case ContentsGravity::TopLeft: return cg::makeRect(x, y, w, h);
        case ContentsGravity::TopRight: return cg::makeRect(x + W - w, y, w, h);
        case ContentsGravity::BottomLeft: return cg::makeRect(x, y + H - h, w, h);
        case ContentsGravity::BottomRight: return cg::makeRect(x + W - w, y + H - h, w, h);
    }
    return box;
}

// A radius of zero or below gives a plain rectangle.
cg::Path outline(const cg::Rect& rect, double radius) {
    return radius > 0 ? cg::Path::roundedRect(rect, radius) : cg::Path::rect(rect);
}

void drawShadow(const Layer& layer, cg::Context& c, const cg::Path& shape, double opacity) {
    cairo_t* cr = c.cairo();
    const cg::Size offset = layer.shadowOffset();
    const double radius = layer.shadowRadius();
    const cg::AffineTransform ctm = c.ctm();
    // The square root of the determinant's magnitude is the CTM's linear scale, so the blur is
    // sized in device pixels: a 2x scale with shadowRadius 3 blurs by 6.
    const double deviceScale = std::sqrt(std::fabs(ctm.a * ctm.d - ctm.b * ctm.c));
    c.saveGState();
    c.translateCTM(offset.width, offset.height);
    // Only the neighbourhood of the shape is blurred.
    c.clipToRect(cg::inset(shape.boundingBox(), -2 * radius - 1, -2 * radius - 1));
    // Drawing into a group gives a separate surface holding only the shadow, so the blur cannot
    // smear content already painted.
    cairo_push_group(cr);
    const cg::Color color = layer.shadowColor();
    // Shadow opacity multiplies the colour's own alpha: alpha 0.8 at opacity 0.5 gives 0.4.
    c.setFillColor(color.withAlpha(color.alpha * opacity));
    c.beginPath();
    c.addPath(shape);
    c.fillPath();
    cairo_pattern_t* pattern = cairo_pop_group(cr);
    cairo_surface_t* surface = nullptr;
    // If the group's pattern has no surface, the shadow is painted unblurred.
    if (cairo_pattern_get_surface(pattern, &surface) == CAIRO_STATUS_SUCCESS) {
        blur(surface, static_cast<int>(std::lround(radius * deviceScale)));
    }
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // set_source holds its own reference, so the one from pop_group is dropped here.
    cairo_pattern_destroy(pattern);
    c.restoreGState();
}

// Draws nothing for a missing or empty path. The fill and stroke steps each need a model colour
// before its presented value is used. The fill goes first so the stroke lies on top of it.
void drawShape(const ShapeLayer& shape, cg::Context& c) {
    const AnimationValue pathValue = shape.presentationValueForKey("path");
    const auto* path = std::get_if<cg::Path>(&pathValue);
    if (!path || path->isEmpty()) return;
    if (shape.fillColor()) {
        c.setFillColor(presented(shape, "fillColor", *shape.fillColor()));
        c.beginPath();
        c.addPath(*path);
        c.fillPath(shape.evenOddFill());
    }
    const double lineWidth = presented(shape, "lineWidth", shape.lineWidth());
    // The stroke also needs a positive presented line width.
    if (shape.strokeColor() && lineWidth > 0) {
        c.setStrokeColor(presented(shape, "strokeColor", *shape.strokeColor()));
        c.setLineWidth(lineWidth);
        c.setLineCap(shape.lineCap());
        c.setLineJoin(shape.lineJoin());
        c.beginPath();
        c.addPath(*path);
        c.strokePath();
    }
}

// Tells the frame being measured what this layer paints by itself (its sublayers report their own).
void recordLayer(Layer& layer, cg::Context& c, FrameDamage& damage, const cg::Rect& local, double opacity,
                 double radius, double shadowOpacity, const cg::Color& background, const AnimationValue& contents) {
    cairo_t* cr = c.cairo();
    // Shapes and tiles draw what their own state says; they count as changed every frame.
    if (dynamic_cast<const ShapeLayer*>(&layer) || dynamic_cast<const TiledLayer*>(&layer)) {
        damage.recordChanging(&layer, cr, local);
        return;
    }
    // Seeding with the inherited value makes a change to an ancestor's opacity or clip alter the
    // digest of every descendant.
    PaintDigest digest(damage.inherited());
    digest.add(cr).add(local.size.width).add(local.size.height).add(opacity).add(radius);
    digest.add(background.red).add(background.green).add(background.blue).add(background.alpha);
    digest.add(layer.masksToBounds());
    const auto* image = std::get_if<ns::Ref<cg::Image>>(&contents);
    // The contents enter the digest by image address.
    digest.add(image ? static_cast<const void*>(image->get()) : nullptr);
    digest.add(static_cast<std::uint64_t>(layer.contentsGravity())).add(layer.contentsScale());
    const double borderWidth = presented(layer, "borderWidth", layer.borderWidth());
    const cg::Color border = presented(layer, "borderColor", layer.borderColor());
    digest.add(borderWidth).add(border.red).add(border.green).add(border.blue).add(border.alpha);
    cg::Rect extent = local;
    if (shadowOpacity > 0) {
        const cg::Color shadow = layer.shadowColor();
        const cg::Size offset = layer.shadowOffset();
        digest.add(shadowOpacity).add(layer.shadowRadius()).add(offset.width).add(offset.height);
        digest.add(shadow.red).add(shadow.green).add(shadow.blue).add(shadow.alpha);
        // A custom shadow path is not digested and may reach past the bounds, so the layer is
        // reported changing over a rectangle three times its size: 10x10 becomes (-10,-10,30,30).
        if (layer.shadowPath()) {
            damage.recordChanging(&layer, cr, cg::inset(local, -local.size.width, -local.size.height));
            return;
        }
        // The spread matches the blur margin in drawShadow. For bounds 100x50, offset (0,-3) and
        // radius 3, the spread is 7 and the extent is (-7,-10,114,64).
        const double spread = 2 * layer.shadowRadius() + 1;
        extent = cg::unionRect(local, cg::inset(cg::offset(local, offset.width, offset.height), -spread, -spread));
    }
    damage.record(&layer, cr, extent, digest, shadowOpacity > 0);
}

void drawLayer(Layer& layer, cg::Context& c) {
    // Hidden or fully transparent layers skip their whole subtree, including display and damage
    // recording.
    if (layer.isHidden()) return;
    const double opacity = presented(layer, "opacity", layer.opacity());
    if (opacity <= 0) return;
    // Displaying before contents are read ensures newly drawn contents are what gets painted.
    layer.displayIfNeeded();

    const cg::Rect bounds = presented(layer, "bounds", layer.bounds());
    const cg::Point position = presented(layer, "position", layer.position());
    const Transform3D transform = presented(layer, "transform", layer.transform());
    const cg::Point anchor = layer.anchorPoint();
    const cg::Rect local = cg::makeRect(0, 0, bounds.size.width, bounds.size.height);
    const double radius = presented(layer, "cornerRadius", layer.cornerRadius());

    c.saveGState();
    // Move to the position, transform about that point, then shift back by the anchor fraction.
    // Bounds 100x40 with anchor (0.5,0.5) at position (200,100) put the layer's corner at
    // (150,80), with the transform pivoting on the centre.
    c.translateCTM(position.x, position.y);
    if (!transform.isIdentity()) c.concatCTM(transform.affine());
    c.translateCTM(-anchor.x * bounds.size.width, -anchor.y * bounds.size.height);
    cairo_t* cr = c.cairo();
    // The layer and its subtree are composited together and faded once, so overlapping sublayers
    // do not show through one another.
    const bool group = opacity < 1;
    if (group) cairo_push_group(cr);

    const double shadowOpacity = presented(layer, "shadowOpacity", layer.shadowOpacity());
    const cg::Color background =
        presented(layer, "backgroundColor", layer.backgroundColor().value_or(cg::Color::clear()));
    const AnimationValue contentsValue = layer.presentationValueForKey("contents");
    FrameDamage* damage = FrameDamage::measuring();
    if (damage) recordLayer(layer, c, *damage, local, opacity, radius, shadowOpacity, background, contentsValue);

    const cg::Path boundsOutline = outline(local, radius);
    // The shadow is painted before the background so it lies beneath; it follows shadowPath when
    // set, otherwise the rounded bounds.
    if (shadowOpacity > 0) drawShadow(layer, c, layer.shadowPath().value_or(boundsOutline), shadowOpacity);

    if (background.alpha > 0) {
        c.setFillColor(background);
        c.beginPath();
        c.addPath(boundsOutline);
        c.fillPath();
    }

    // This inner state scopes the mask clip and the bounds-origin shift to contents, shape, tiles
    // and sublayers, leaving the border unclipped.
    c.saveGState();
    const auto* contents = std::get_if<ns::Ref<cg::Image>>(&contentsValue);
    // No image means nothing is left to draw.
    bool contentsDrawn = !contents || !*contents;
    ContentsRaster::Placement placement;
    if (!contentsDrawn) {
        // Pixel size over contentsScale gives the size in points: 200x100 at scale 2 is 100x50.
        const cg::Size natural{(*contents)->width() / layer.contentsScale(),
                               (*contents)->height() / layer.contentsScale()};
        placement = {gravityRect(layer.contentsGravity(), local, natural), local.size, radius, layer.masksToBounds()};
        // A measuring walk paints nothing, so it has nothing to keep either.
        contentsDrawn = !damage && layer.contentsRaster().draw(c, *contents, placement, boundsOutline);
    }
    if (layer.masksToBounds()) c.clipToPath(boundsOutline);
    // Draws directly whenever the raster did not, which includes every measuring walk.
    if (!contentsDrawn) ContentsRaster::drawContents(**contents, c, placement.rect);
    const std::uint64_t inherited = damage ? damage->inherited() : 0;
    // Sublayers inherit this layer's opacity and, when masking, its device clip rectangle and
    // radius; the previous value is restored once they are drawn.
    if (damage) {
        PaintDigest below(inherited);
        below.add(opacity).add(layer.masksToBounds());
        if (layer.masksToBounds()) below.addDeviceRect(c.cairo(), local).add(radius);
        damage->setInherited(below.value());
    }
    // Shifting by the bounds origin places the shape path, tiles and sublayers in bounds
    // coordinates, so a nonzero origin scrolls them.
    c.translateCTM(-bounds.origin.x, -bounds.origin.y);
    if (const auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) drawShape(*shape, c);
    if (auto* tiled = dynamic_cast<TiledLayer*>(&layer)) tiled->drawTilesInRect(c, c.clipBoundingBox());
    std::vector<Layer*> children;
    for (const ns::Ref<Layer>& child : layer.sublayers()) children.push_back(child.get());
    // A stable sort keeps sublayer order for equal zPosition, so later sublayers paint on top.
    std::stable_sort(children.begin(), children.end(), [](const Layer* a, const Layer* b) {
        return presented(*a, "zPosition", a->zPosition()) < presented(*b, "zPosition", b->zPosition());
    });
    for (Layer* child : children) drawLayer(*child, c);
    if (damage) damage->setInherited(inherited);
    c.restoreGState();

    // The border is drawn after the inner restore, above the contents and sublayers and outside
    // the mask. Insetting by half the width keeps the whole stroke inside the bounds: width 4 with
    // radius 10 strokes a rect inset by 2 with radius 8.
    const double borderWidth = presented(layer, "borderWidth", layer.borderWidth());
    if (borderWidth > 0) {
        c.setStrokeColor(presented(layer, "borderColor", layer.borderColor()));
        c.setLineWidth(borderWidth);
        c.beginPath();
        c.addPath(outline(cg::inset(local, borderWidth / 2, borderWidth / 2), std::max(0.0, radius - borderWidth / 2)));
        c.strokePath();
    }

    if (group) {
        // The group is painted back once at the layer's opacity.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    c.restoreGState();
}

}  // namespace

void Renderer::render(Layer& layer, cg::Context& context) {
    // Lays out the root layer, if it needs it, before anything is drawn.
    layer.layoutIfNeeded();
    drawLayer(layer, context);
}

// The image has the size of the layer's frame; translating by minus its origin puts the frame at
// the image's corner. The result is empty if no context can be made.
ns::Ref<cg::Image> Renderer::renderImage(Layer& layer, double scale) {
    const cg::Rect frame = layer.frame();
    auto context = cg::Context::createImageContext(frame.size, false, scale);
    if (!context) return {};
    context->translateCTM(-frame.origin.x, -frame.origin.y);
    render(layer, *context);
    return context->makeImage();
}

// Returns false if rendering or PNG encoding fails; otherwise it reports whether the file stream
// is still good after the write.
bool Renderer::writePNG(Layer& layer, double scale, const std::string& path) {
    const ns::Ref<cg::Image> image = renderImage(layer, scale);
    if (!image) return false;
    auto data = ns::make<ns::MutableData>();
    auto destination = cg::ImageDestination::create(data, "public.png", 1);
    destination->addImage(image);
    if (!destination->finalize()) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(data->view().data(), static_cast<std::streamsize>(data->length()));
    return static_cast<bool>(file);
}

}  // namespace ca
