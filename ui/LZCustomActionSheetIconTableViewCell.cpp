/*
 * Holds a fixed set of kIconsPerRow icon item views, made once and reused for every row. Each
 * update first hides them all, then fills, shows and links to the sheet as many as there are
 * items. Layout splits the width evenly among all the views, hidden ones included, so a short row
 * keeps its icons at the left.
 */
#include "ui/LZCustomActionSheetIconTableViewCell.h"

#include "ui/LZCustomActionSheet.h"

NS_REGISTER_CLASS(LZCustomActionSheetIconTableViewCell);

LZCustomActionSheetIconTableViewCell::LZCustomActionSheetIconTableViewCell(ui::TableViewCellStyle style,
                                                                           std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    for (std::size_t i = 0; i < kIconsPerRow; ++i) {
        auto view = ns::make<LZCustomActionSheetIconItemView>(std::nullopt, nullptr);
        controlArray_.push_back(view);
        contentView()->addSubview(view);
    }
    auto selected = ns::make<ui::View>();
    selected->setBackgroundColor(ui::Color::clearColor());
    setSelectedBackgroundView(selected);
}

void LZCustomActionSheetIconTableViewCell::updateWithActionSheetItems(
    const std::vector<ns::Ref<LZCustomActionSheetItem>>& items, const ns::Ref<LZCustomActionSheet>& sheet) {
    // Everything is reset first, so views left over from a longer previous row stay hidden and
    // lose their line.
    for (const auto& view : controlArray_) {
        view->setHidden(true);
        view->setNeedSeperator(false);
    }
    // Items past kIconsPerRow are ignored.
    for (std::size_t i = 0; i < items.size() && i < kIconsPerRow; ++i) {
        const auto& view = controlArray_[i];
        view->updateWithActionSheetItem(items[i]);
        view->setSheet(sheet);
        view->setHidden(false);
        // With 3 items, views 0 and 1 get a line and view 2 does not.
        view->setNeedSeperator(i + 1 < items.size());
    }
}

void LZCustomActionSheetIconTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A 320-wide cell gives four 80-point columns.
    double width = bounds().size.width / static_cast<double>(kIconsPerRow);
    for (std::size_t i = 0; i < controlArray_.size(); ++i) {
        controlArray_[i]->setFrame({{width * static_cast<double>(i), 0}, {width, bounds().size.height}});
    }
}
