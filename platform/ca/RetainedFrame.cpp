/*
 * Keeps one image bitmap and brings it up to date by drawing the tree twice. The first pass runs
 * the draw function under a FrameDamage measuring scope with an empty clip, so renderers only
 * report changes. The second pass repeats the draw, clipped to the damaged device rectangles.
 */
#include "platform/ca/RetainedFrame.h"

#include <cairo.h>

#include "platform/ns/Check.h"

namespace ca {

RetainedFrame::RetainedFrame(cg::Size size, double scale, Draw draw)
    : context_(cg::Context::createImageContext(size, true, scale)), draw_(std::move(draw)) {
    NS_CHECK(context_);
}

std::vector<cg::Rect> RetainedFrame::update() {
    cairo_t* cr = context_->cairo();
    {
        // Nothing is painted: every drawing call meets an empty clip.
        FrameDamage::Measuring measuring(damage_);
        context_->saveGState();
        context_->clipToRect(cg::makeRect(0, 0, 0, 0));
        draw_(*context_);
        context_->restoreGState();
    }
    auto damaged = damage_.finish(cg::makeRect(0, 0, context_->width(), context_->height()));
    // With no damage the second pass is skipped and the bitmap keeps last frame's pixels.
    if (damaged.empty()) return damaged;
    context_->saveGState();
    cairo_matrix_t user;
    // The damaged rectangles are in device pixels, so the clip is built under the identity matrix.
    // The user matrix is then put back so draw_ sees its usual space.
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    for (const auto& rect : damaged)
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
    draw_(*context_);
    context_->restoreGState();
    return damaged;
}

cairo_surface_t* RetainedFrame::surface() const {
    return cairo_get_target(context_->cairo());
}

}  // namespace ca
