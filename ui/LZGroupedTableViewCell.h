#pragma once

// A card of a grouped list: the skin's card image for the row's place in its section, inset 8
// points on each side from system 7, and its highlighted form while pressed.

#include "ui/LZTableViewCell.h"

class LZGroupedTableViewCell : public LZTableViewCell {
    NS_OBJECT(LZGroupedTableViewCell, LZTableViewCell)
public:
    LZGroupedTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                           const ns::Id& userInfo = {});

    const ns::Ref<ui::ImageView>& backgroundBubbleView() const { return backgroundBubbleView_; }
    const ns::Ref<ui::ImageView>& backgroundBubbleSelectedView() const { return backgroundBubbleSelectedView_; }
    // The card for the row's position; nil outside a table.
    ns::Ref<ui::Image> getBackgroundByStatus(bool highlighted) const;

    bool usesCustomSelectedBackgroundView() const override { return false; }
    void layoutSubviews() override;
    void setSelected(bool selected, bool animated) override;
    void setHighlighted(bool highlighted, bool animated) override;

private:
    ns::Ref<ui::ImageView> backgroundBubbleView_;
    ns::Ref<ui::ImageView> backgroundBubbleSelectedView_;
};
