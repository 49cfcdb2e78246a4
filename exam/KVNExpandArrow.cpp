/*
 * Animates the arrow to match the cell's expanded state as read at call time. Both cell and arrow
 * are held weakly, so one freed mid-animation is skipped.
 */
#include "exam/KVNExpandArrow.h"

#include <cmath>

#include "platform/ui/ViewAnimation.h"

void turnExpandArrow(ui::ExpandableTableViewCell& cell, const ns::Ref<ui::ImageView>& arrow) {
    const ns::Weak<ui::ExpandableTableViewCell> weakCell(ns::retained(&cell));
    const ns::Weak<ui::ImageView> weakArrow(arrow);
    const bool expanded = cell.isExpanded();
    ui::ViewAnimation::animate(
        KVNExpandArrowAnimationDuration,
        [weakArrow, expanded] {
            if (auto turned = weakArrow.lock())
                turned->setTransform(expanded ? cg::makeRotation(M_PI) : cg::affineIdentity);
        },
        [weakCell](bool) {
            auto folded = weakCell.lock();
            // The indicator goes only if the row is still folded when the animation ends, so a row
            // reopened meanwhile keeps it.
            if (folded && !folded->isExpanded()) folded->removeIndicatorView();
        });
}
