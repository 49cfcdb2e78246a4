#include "platform/ui/ViewRendering.h"

#include <algorithm>
#include <optional>

#include "platform/ca/FrameDamage.h"
#include "platform/ca/Renderer.h"
#include "platform/ca/TiledLayer.h"
#include "platform/cg/GraphicsContext.h"
#include "platform/cg/Path.h"
#include "platform/ui/DisplayPass.h"
#include "platform/ui/ViewBackingStore.h"

namespace ui {

namespace {

// The view whose layer this is, if any.
View* viewOf(ca::Layer& layer) {
    auto delegate = layer.delegateObject();
    auto* view = dynamic_cast<View*>(delegate.get());
    return view && view->layer().get() == &layer ? view : nullptr;
}

// What the view paints by itself, for the frame being measured; `kept` is its own drawing.
void recordView(View& view, const cg::Rect& b, cg::Context& context, ca::FrameDamage& damage,
                const std::optional<KeptDrawing>& kept) {
    auto& layer = *view.layer();
    cairo_t* cr = context.cairo();
    if ((kept && !kept->kept) || dynamic_cast<ca::TiledLayer*>(&layer)) {
        damage.recordChanging(&view, cr, b);
        return;
    }
    ca::PaintDigest digest(damage.inherited());
    digest.add(cr).add(b.size.width).add(b.size.height).add(context.alpha()).add(layer.cornerRadius());
    digest.add(view.clipsToBounds() || layer.masksToBounds());
    if (const auto& background = view.backgroundColor()) {
        const cg::Color color = background->cgColor();
        digest.add(color.red).add(color.green).add(color.blue).add(color.alpha);
    }
    digest.add(static_cast<const void*>(layer.contents().get())).add(kept ? kept->version : 0);
    const cg::Color border = layer.borderColor();
    digest.add(layer.borderWidth()).add(border.red).add(border.green).add(border.blue).add(border.alpha);
    damage.record(&view, cr, b, digest);
}

// What the view shows now: its model values, or those its layer's running animations present.
struct Presented {
    cg::Rect bounds;
    cg::Point center;
    cg::AffineTransform transform;
    double alpha = 1;
};

template <class T>
T presentedValue(const ca::Layer& layer, const char* key, const T& model) {
    const ca::AnimationValue value = layer.presentationValueForKey(key);
    if (const auto* given = std::get_if<T>(&value)) return *given;
    return model;
}

Presented presented(const View& view) {
    const auto& layer = *view.layer();
    if (layer.animationKeys().empty()) return {view.bounds(), view.center(), view.transform(), view.alpha()};
    const ca::Transform3D transform = presentedValue(layer, "transform", ca::Transform3D::fromAffine(view.transform()));
    return {presentedValue(layer, "bounds", view.bounds()), presentedValue(layer, "position", view.center()),
            transform.affine(), presentedValue(layer, "opacity", view.alpha())};
}

// Whether nothing of the view's own painting, which stays within its bounds, can show: a long
// scrolled list would otherwise draw every row it holds for each frame. Its subviews may still
// show outside its bounds and are looked at one by one. A frame whose damage is being measured
// records every view.
bool ownPaintingIsClippedAway(const cg::Rect& b, const cg::Context& context) {
    if (ca::FrameDamage::measuring()) return false;
    const cg::Rect clip = context.clipBoundingBox();
    return clip.origin.x >= b.origin.x + b.size.width || b.origin.x >= clip.origin.x + clip.size.width ||
           clip.origin.y >= b.origin.y + b.size.height || b.origin.y >= clip.origin.y + clip.size.height;
}

void renderSublayers(View& view, cg::Context& context) {
    auto sublayers = view.layer()->sublayers();
    for (auto& sublayer : sublayers) {
        if (auto* subview = viewOf(*sublayer)) {
            renderView(*subview, context);
        } else {
            ca::Renderer::render(*sublayer, context);
        }
    }
}

void renderContent(View& view, const cg::Rect& b, cg::Context& context) {
    auto& layer = *view.layer();
    double radius = layer.cornerRadius();
    if (view.clipsToBounds() || layer.masksToBounds()) {
        if (radius > 0) {
            context.clipToPath(cg::Path::roundedRect(b, radius));
        } else {
            context.clipToRect(b);
        }
    }
    if (ownPaintingIsClippedAway(b, context)) {
        if (!view.clipsToBounds() && !layer.masksToBounds()) renderSublayers(view, context);
        return;
    }
    if (const auto& background = view.backgroundColor(); background && background->alpha() > 0) {
        context.setFillColor(background->cgColor());
        if (radius > 0) {
            context.beginPath();
            context.addPath(cg::Path::roundedRect(b, radius));
            context.fillPath();
        } else {
            context.fillRect(b);
        }
    }
    // Contents set on the layer directly (drawn elsewhere) stand in for the view's own drawing.
    std::optional<KeptDrawing> kept;
    if (const auto& contents = layer.contents()) {
        // The bitmap's first row goes at the top: the view's space has y pointing down.
        const cg::AffineTransform toBounds{b.size.width / contents->width(),   0,          0,
                                           b.size.height / contents->height(), b.origin.x, b.origin.y};
        context.drawImagePart(*contents, cg::makeRect(0, 0, contents->width(), contents->height()), toBounds);
    } else if (auto* tiled = dynamic_cast<ca::TiledLayer*>(&layer)) {
        tiled->drawTilesInRect(context, context.clipBoundingBox());
    } else if (!displaysThroughLayer(view)) {
        kept = drawKeptContent(view, context);
        if (!kept->kept) {
            cg::pushContext(ns::retained(&context));
            context.saveGState();
            view.displayContent();
            context.restoreGState();
            cg::popContext();
        }
    }
    if (auto* measuring = ca::FrameDamage::measuring()) recordView(view, b, context, *measuring, kept);
    // What the clip does to the views below.
    auto* damage = ca::FrameDamage::measuring();
    const std::uint64_t inherited = damage ? damage->inherited() : 0;
    if (damage && (view.clipsToBounds() || layer.masksToBounds())) {
        damage->setInherited(ca::PaintDigest(inherited).addDeviceRect(context.cairo(), b).add(radius).value());
    }
    // Sublayers in their order: those of subviews as views, the others as layers.
    renderSublayers(view, context);
    if (damage) damage->setInherited(inherited);
    if (layer.borderWidth() > 0) {
        double w = layer.borderWidth();
        auto edge = cg::inset(b, w / 2, w / 2);
        context.setStrokeColor(layer.borderColor());
        context.setLineWidth(w);
        context.beginPath();
        context.addPath(radius > 0 ? cg::Path::roundedRect(edge, std::max(0.0, radius - w / 2)) : cg::Path::rect(edge));
        context.strokePath();
    }
}

}  // namespace

void renderView(View& view, cg::Context& context) {
    if (view.isHidden()) return;
    const Presented shown = presented(view);
    if (shown.alpha <= 0) return;
    const auto& b = shown.bounds;
    context.saveGState();
    context.translateCTM(shown.center.x, shown.center.y);
    if (!cg::isIdentity(shown.transform)) context.concatCTM(shown.transform);
    context.translateCTM(-b.size.width / 2 - b.origin.x, -b.size.height / 2 - b.origin.y);
    context.setAlpha(context.alpha() * shown.alpha);
    renderContent(view, b, context);
    context.restoreGState();
}

void renderViewTree(View& root, cg::Context& context) {
    root.layoutIfNeeded();
    displayViewTreeIfNeeded(root);
    const cg::Rect b = presented(root).bounds;
    context.saveGState();
    context.translateCTM(-b.origin.x, -b.origin.y);
    renderContent(root, b, context);
    context.restoreGState();
}

void renderScreenView(View& view, cg::Context& context) {
    view.layoutIfNeeded();
    displayViewTreeIfNeeded(view);
    renderView(view, context);
}

}  // namespace ui
