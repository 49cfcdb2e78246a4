/*
 * Finds the inner parts of a search bar by walking its subview tree and taking the first view of a
 * wanted class. The placeholder label and the search icon are looked up through the text field
 * found first. Nothing is cached, so each call walks again, and a missing part gives an empty
 * reference.
 */
#include "ui/SearchBarElements.h"

#include <cmath>

#include "ui/DeviceHelpers.h"
#include "ui/ViewWalkSubview.h"

namespace {

// Stops the walk at the first match, so the order in which walkSubview visits views decides which
// one wins.
template <class T>
ns::Ref<T> firstBelow(const ui::View& view) {
    ns::Ref<T> found;
    walkSubview(view, [&](ui::View& candidate, bool& stop) {
        if (auto match = ns::cast<T>(ns::retained(&candidate))) {
            found = match;
            stop = true;
        }
    });
    return found;
}

// Climbs from the view's superview toward the bar and stops before it; a button with a text field
// among those ancestors is not taken as the cancel button.
bool isInsideTextField(const ui::View& view, const ui::View& bar) {
    for (ns::Ref<ui::View> current = view.superview(); current && current.get() != &bar;
         current = current->superview()) {
        if (ns::cast<ui::TextField>(current)) return true;
    }
    return false;
}

}  // namespace

ns::Ref<ui::TextField> searchTextField(const ui::SearchBar& bar) {
    return firstBelow<ui::TextField>(bar);
}

ns::Ref<ui::Button> cancelButton(const ui::SearchBar& bar) {
    ns::Ref<ui::Button> found;
    walkSubview(bar, [&](ui::View& candidate, bool& stop) {
        auto button = ns::cast<ui::Button>(ns::retained(&candidate));
        if (!button || isInsideTextField(*button, bar) || button->tag() == kSearchBarIgnoredButtonTag) return;
        found = button;
        stop = true;
    });
    // The frame is reset only when its size is more than 0.1 off 53 x 31; a 44-high bar then puts
    // the button at y 6.5.
    if (found && systemMainVersion() <= 6) {
        const cg::Rect frame = found->frame();
        if (std::abs(frame.size.width - 53) > 0.1 || std::abs(frame.size.height - 31) > 0.1) {
            found->setFrame({{frame.origin.x, (bar.frame().size.height - 31) / 2}, {53, 31}});
        }
    }
    return found;
}

ns::Ref<ui::SegmentedControl> scopeBarSegmentedControl(const ui::SearchBar& bar) {
    return firstBelow<ui::SegmentedControl>(bar);
}

ns::Ref<ui::Label> searchTextFieldPlaceholderLabel(const ui::SearchBar& bar) {
    const ns::Ref<ui::TextField> field = searchTextField(bar);
    return field ? firstBelow<ui::Label>(*field) : ns::Ref<ui::Label>();
}

ns::Ref<ui::ImageView> searchIconImageView(const ui::SearchBar& bar) {
    const ns::Ref<ui::TextField> field = searchTextField(bar);
    return field ? ns::cast<ui::ImageView>(field->leftView()) : ns::Ref<ui::ImageView>();
}
