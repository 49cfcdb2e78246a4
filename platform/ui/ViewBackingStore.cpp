/*
 * Caches each view's own drawing as a device-pixel bitmap, keyed by the view's address, and
 * composes it again while nothing that moves its pixels has changed. drawKeptContent reads the
 * cairo matrix for the device scale and the sub-pixel phase of the bounds origin, compares them
 * and the view's display mark with the store, redraws through displayContent into an image context
 * made only on demand, then paints the bitmap one-to-one at a whole-pixel position. Each redraw
 * takes a new version from a process-wide counter.
 */
#include "platform/ui/ViewBackingStore.h"

#include <cairo.h>

#include <cmath>
#include <unordered_map>

#include "platform/cg/GraphicsContext.h"

namespace ui {

namespace {

struct Store {
    ns::Weak<View> view;
    // Nil when the view drew nothing.
    ns::Ref<cg::Context> bitmap;
    double width = 0;
    double height = 0;
    double scale = 0;
    double phaseX = 0;
    double phaseY = 0;
    // Zero means never drawn; nextVersion starts at one.
    std::uint64_t version = 0;
};

// Kept by view; entries of views that have gone are swept as the table grows.
class Stores {
public:
    Store& operator[](const View& view) {
        if (table_.size() > sweepAt_) sweep();
        Store& store = table_[&view];
        // A slot can outlive its view and be met again by a new view at the same address; the weak
        // check sees that and starts the store afresh.
        if (store.view.lock().get() != &view) {
            store = Store{};
            store.view = ns::Weak<View>(const_cast<View*>(&view));
        }
        return store;
    }

private:
    void sweep() {
        for (auto it = table_.begin(); it != table_.end();) {
            it = it->second.view.lock() ? std::next(it) : table_.erase(it);
        }
        // The next sweep waits until the table passes twice its live size plus 64: 100 live
        // entries put it at 264, spreading the sweep's cost.
        sweepAt_ = 2 * table_.size() + 64;
    }

    std::unordered_map<const View*, Store> table_;
    std::size_t sweepAt_ = 64;
};

Stores& stores() {
    static Stores table;
    return table;
}

std::uint64_t nextVersion() {
    static std::uint64_t version = 0;
    return ++version;
}

bool drewSomething(const cg::Context& bitmap) {
    const std::uint32_t* pixels = bitmap.data();
    // Counts 32-bit words over whole rows, padding included; any nonzero word means the view drew
    // something.
    const std::size_t words = bitmap.bytesPerRow() / 4 * static_cast<std::size_t>(bitmap.height());
    for (std::size_t i = 0; i < words; ++i) {
        if (pixels[i] != 0) return true;
    }
    return false;
}

}  // namespace

KeptDrawing drawKeptContent(View& view, cg::Context& context) {
    cairo_t* cr = context.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double scale = m.xx;
    // Only a uniform positive scale with a move is kept; skew, rotation, a flip, unequal axes or a
    // NaN scale make the caller draw directly.
    if (m.xy != 0 || m.yx != 0 || !(scale > 0) || std::fabs(m.yy - scale) > 1e-9) return {};
    const cg::Rect& b = view.bounds();
    // Empty bounds draw nothing but count as kept, with version zero.
    if (!(b.size.width > 0) || !(b.size.height > 0)) return {true, 0};
    const double deviceX = scale * b.origin.x + m.x0, deviceY = scale * b.origin.y + m.y0;
    const double pixelX = std::floor(deviceX), pixelY = std::floor(deviceY);
    // At scale 2 with origin x 10.3 and no offset, deviceX is 20.6, pixelX 20 and phaseX 0.6.
    const double phaseX = deviceX - pixelX, phaseY = deviceY - pixelY;

    Store& store = stores()[view];
    const bool stale = view.needsDisplay() || store.version == 0 || store.width != b.size.width ||
                       store.height != b.size.height || store.scale != scale || store.phaseX != phaseX ||
                       store.phaseY != phaseY;
    // This path keeps no bitmap; a stale store only takes a new version.
    if (view.drawsEachFrame(scale)) {
        if (stale)
            store = Store{store.view, nullptr, b.size.width, b.size.height, scale, phaseX, phaseY, nextVersion()};
        // Made current so drawRect draws into this context, with its state saved so the view's
        // changes do not leak out.
        cg::pushContext(ns::retained(&context));
        context.saveGState();
        view.displayContent();
        context.restoreGState();
        cg::popContext();
        return {true, store.version};
    }
    if (stale) {
        // Widened by the phase so the bitmap starts at the whole pixel: phase 0.6, width 10, scale
        // 2 gives 10.3 points, 20.6 pixels.
        const cg::Size size{(phaseX + b.size.width * scale) / scale, (phaseY + b.size.height * scale) / scale};
        // Too large a bitmap: not kept, the caller draws directly.
        if (!cg::Context::imageContextFits(size, scale)) return {};
        // Most views draw nothing of their own (the window, containers, scroll views) and many are as
        // large as the screen: the bitmap is made only when the view asks for somewhere to draw.
        cg::pushContextOnDemand([&] {
            auto bitmap = cg::Context::createImageContext(size, false, scale);
            // Moves the bounds origin to the phase offset inside the bitmap, matching where direct
            // drawing would fall.
            if (bitmap) bitmap->translateCTM(phaseX / scale - b.origin.x, phaseY / scale - b.origin.y);
            return bitmap;
        });
        view.displayContent();
        auto bitmap = cg::popContext();
        // An untouched or all-zero bitmap is dropped, so later frames paint nothing until the next
        // redraw.
        store.bitmap = bitmap && drewSomething(*bitmap) ? bitmap : nullptr;
        store.width = b.size.width;
        store.height = b.size.height;
        store.scale = scale;
        store.phaseX = phaseX;
        store.phaseY = phaseY;
        store.version = nextVersion();
    }
    if (store.bitmap) {
        cairo_save(cr);
        // Identity matrix, so the bitmap's pixels land one-to-one at pixelX, pixelY.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, cairo_get_target(store.bitmap->cairo()), pixelX, pixelY);
        cairo_paint_with_alpha(cr, context.alpha());
        cairo_restore(cr);
    }
    return {true, store.version};
}

}  // namespace ui
