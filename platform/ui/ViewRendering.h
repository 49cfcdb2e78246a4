#pragma once

#include "platform/cg/Context.h"
#include "platform/ui/View.h"

namespace ui {

// Draws a view and everything below it into a context whose user space is the view's
// superview space: background colours, each view's drawRect, clipping, transforms and alpha.
// A view whose layer is being animated is drawn as the animation presents it now (its
// position, bounds, transform and opacity in flight). Hidden views and fully transparent ones
// draw nothing.
void renderView(View& view, cg::Context& context);
// Draws a view tree with its root's bounds at the context's origin (a window into its image).
void renderViewTree(View& root, cg::Context& context);
// Draws a view that stands on the screen by itself (a window, the status bar), laid out and
// displayed first, at its frame in the context's user space (the screen's).
void renderScreenView(View& view, cg::Context& context);

}  // namespace ui
