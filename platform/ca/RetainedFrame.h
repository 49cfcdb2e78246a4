#pragma once

#include <functional>
#include <vector>

#include "platform/ca/FrameDamage.h"
#include "platform/cg/Context.h"

namespace ca {

// A picture kept from frame to frame. Each update measures the tree (the renderers report what
// they would paint, without painting) and draws again only inside the rectangles whose nodes
// changed; the kept bitmaps of the layers and views make what is drawn again cheap.
class RetainedFrame {
public:
    using Draw = std::function<void(cg::Context&)>;

    // `draw` paints the whole tree into a context whose user space is top-left-origin points.
    RetainedFrame(cg::Size size, double scale, Draw draw);

    // Brings the picture up to date: the device rectangles drawn again, empty when nothing changed.
    std::vector<cg::Rect> update();
    // Draws everything on the next update.
    void invalidate() { damage_.reset(); }

    cg::Context& context() const { return *context_; }
    cairo_surface_t* surface() const;
    double scale() const { return context_->scale(); }

private:
    ns::Ref<cg::Context> context_;
    Draw draw_;
    FrameDamage damage_;
};

}  // namespace ca
