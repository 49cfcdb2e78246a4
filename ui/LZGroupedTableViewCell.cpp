/*
 * Picks each card image by asking the enclosing table where the cell sits. The table gives the
 * index path, and its data source gives the section's row count; together these choose one of four
 * card names, with "_highlighted" for the pressed form. layoutSubviews refreshes the plain card
 * and, from system 7 on, insets both background views. setSelected and setHighlighted swap the
 * selected card before the base class acts.
 */
#include "ui/LZGroupedTableViewCell.h"

#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/TableViewCellPosition.h"
#include "ui/ViewSizes.h"

LZGroupedTableViewCell::LZGroupedTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                               const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    backgroundBubbleView_ = ns::make<ui::ImageView>();
    backgroundBubbleSelectedView_ = ns::make<ui::ImageView>();
    setBackgroundView(backgroundBubbleView_);
    setSelectedBackgroundView(backgroundBubbleSelectedView_);
    textLabel()->setBackgroundColor(ui::Color::clearColor());
}

// Returns nil when no ancestor is a table or the table has no index path for this cell.
ns::Ref<ui::Image> LZGroupedTableViewCell::getBackgroundByStatus(bool highlighted) const {
    const ns::Ref<ui::TableView> table =
        ns::cast<ui::TableView>(ancestorOrSelfWithClass(*this, ui::TableView::staticClass()));
    if (!table) return {};
    const ui::IndexPathRef indexPath = table->indexPathForCell(*this);
    if (!indexPath) return {};
    // rows stays 0 unless the table's data source is an object that answers the row-count call.
    std::int64_t rows = 0;
    if (const ns::Id dataSourceObject = table->dataSource()) {
        if (auto* dataSource = dynamic_cast<ui::TableViewDataSource*>(dataSourceObject.get())) {
            rows = dataSource->tableViewNumberOfRowsInSection(*table, indexPath->section());
        }
    }
    // The order of this array is tied to the position values that cellPositionForRow returns,
    // which index into it.
    static constexpr const char* kCards[] = {"common_card_top_background", "common_card_middle_background",
                                             "common_card_bottom_background", "common_card_background"};
    // For example, a middle row that is highlighted loads
    // "common_card_middle_background_highlighted.png".
    const std::string name =
        std::string(kCards[cellPositionForRow(indexPath->row(), rows)]) + (highlighted ? "_highlighted.png" : ".png");
    return skinImageWithCenterStretchNamed(name);
}

void LZGroupedTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    backgroundBubbleView_->setImage(getBackgroundByStatus(false));
    // From system 7 on, both backgrounds are inset 8 points on each side: on a 320-wide cell they
    // get x = 8 and width 304.
    if (systemMainVersion() > 6) {
        const cg::Rect frame{{8, 0}, {bounds().size.width - 16, bounds().size.height}};
        backgroundBubbleView_->setFrame(frame);
        backgroundBubbleSelectedView_->setFrame(frame);
    }
}

void LZGroupedTableViewCell::setSelected(bool selected, bool animated) {
    // The selected flag picks the highlighted image, and the image is set before the base class
    // shows the selected background.
    backgroundBubbleSelectedView_->setImage(getBackgroundByStatus(selected));
    LZTableViewCell::setSelected(selected, animated);
}

void LZGroupedTableViewCell::setHighlighted(bool highlighted, bool animated) {
    backgroundBubbleSelectedView_->setImage(getBackgroundByStatus(highlighted));
    LZTableViewCell::setHighlighted(highlighted, animated);
}
