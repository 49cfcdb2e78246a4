#pragma once

// A depth-first walk through the views below a view (the UIView(WalkSubview) category).

#include <functional>

#include "platform/ui/View.h"

// Gets each visited view; setting `stop` ends the walk at once.
using WalkSubviewBlock = std::function<void(ui::View& view, bool& stop)>;

// Visits the subviews in pre-order (each subview, then the views below it), not the view itself;
// YES when the block stopped the walk, NO when every view was visited.
bool walkSubviewShoulStop(const ui::View& view, const WalkSubviewBlock& block);
inline void walkSubview(const ui::View& view, const WalkSubviewBlock& block) {
    walkSubviewShoulStop(view, block);
}
