#pragma once

#include "platform/ui/View.h"

namespace ui {

// The display pass: once per turn of the main loop after a view was marked (and again before a
// frame is composed), every marked view of a window whose layer makes its own contents is asked
// for them through its layer's `display`. Such a layer keeps those contents until the view is
// marked again; the renderer composes them and never calls the view's drawRect. The other views
// keep their drawRect's pixels too (ViewBackingStore.h), drawn again on the first frame after the
// same mark, since those pixels depend on the frame's scale and pixel grid.

// Whether the pass displays this view: its layer's delegate makes the contents itself.
bool displaysThroughLayer(const View& view);
// Displays the marked views of the tree at and below `root`, parents before children; hidden
// views below the root, and what is below them, wait until they show.
void displayViewTreeIfNeeded(View& root);
// Runs the pass over every visible window on the next turn of the main loop; repeated calls
// before it runs give one pass.
void scheduleDisplayPass();

}  // namespace ui
