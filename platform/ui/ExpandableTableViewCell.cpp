/*
 * Gives an expandable cell a plain 12 by 12 indicator as its accessory view and turns it half a
 * turn while the row is expanded. The cell keeps the indicator after removal so it can be reused,
 * but acts on it only while it is still the accessory, so a custom accessory set later is left
 * alone.
 */
#include "platform/ui/ExpandableTableViewCell.h"

#include <numbers>
#include <utility>

namespace ui {

namespace {

ns::Ref<View> makeIndicator() {
    auto indicator = ns::make<View>(cg::makeRect(0, 0, 12, 12));
    indicator->setOpaque(false);
    indicator->setUserInteractionEnabled(false);
    return indicator;
}

}  // namespace

ExpandableTableViewCell::ExpandableTableViewCell() = default;

ExpandableTableViewCell::ExpandableTableViewCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

void ExpandableTableViewCell::setExpandable(bool expandable) {
    expandable_ = expandable;
    if (expandable) {
        if (!indicator_) indicator_ = makeIndicator();
        // The transform is set at once so that a cell marked expandable while already expanded
        // shows the turned state.
        indicator_->setTransform(expanded_ ? cg::makeRotation(std::numbers::pi) : cg::AffineTransform{});
        if (accessoryView() != indicator_) setAccessoryView(indicator_);
    } else {
        removeIndicatorView();
    }
}

ns::Ref<View> ExpandableTableViewCell::expansionIndicatorView() const {
    return indicator_ && accessoryView() == indicator_ ? indicator_ : ns::Ref<View>();
}

void ExpandableTableViewCell::removeIndicatorView() {
    // Leaves any other accessory in place.
    if (indicator_ && accessoryView() == indicator_) setAccessoryView({});
}

void ExpandableTableViewCell::accessoryViewAnimation() {
    if (auto indicator = expansionIndicatorView()) indicator->setTransform(expanded_ ? cg::makeRotation(std::numbers::pi) : cg::AffineTransform{});
}

}  // namespace ui
