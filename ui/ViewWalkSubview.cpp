#include "ui/ViewWalkSubview.h"

#include <vector>

bool walkSubviewShoulStop(const ui::View& view, const WalkSubviewBlock& block) {
    // The block may change the tree; the walk goes over the subviews as they were.
    const std::vector<ns::Ref<ui::View>> subviews = view.subviews();
    for (const ns::Ref<ui::View>& subview : subviews) {
        bool stop = false;
        block(*subview, stop);
        if (stop || walkSubviewShoulStop(*subview, block)) return true;
    }
    return false;
}
