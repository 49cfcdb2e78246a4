#pragma once

#include <cstdint>

#include "platform/cg/Context.h"
#include "platform/ui/View.h"

namespace ui {

// What a view draws itself (its drawRect), kept as a bitmap in device pixels between frames. It
// is drawn again only when the view was marked for display or when its size, the device scale or
// its position within a pixel changed; otherwise a frame composes the kept pixels, which land on
// the same pixels direct drawing would have touched. A view that draws each frame
// (View::drawsEachFrame) keeps no bitmap: it is drawn in place, its version following the same rules.
struct KeptDrawing {
    // False when the context's transform is not a plain move and scale: the caller draws directly.
    bool kept = false;
    // Changes each time the view's drawing may have changed (for the digests of frames).
    std::uint64_t version = 0;
};

// Composes the view's own drawing at its bounds in the context's current user space, drawing it
// first when it is out of date (or draws it in place, for a view that draws each frame).
KeptDrawing drawKeptContent(View& view, cg::Context& context);

}  // namespace ui
