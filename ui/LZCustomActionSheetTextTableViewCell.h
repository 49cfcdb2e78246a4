#pragma once

// A text row of a custom action sheet, the cancel row included: the title centred on the row,
// perhaps with an image beside it, and the lines the sheet asks for (a 2-point line above or
// below, a 5-point line above the cancel row).

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/LZCustomActionSheetItem.h"

class LZCustomActionSheetTextTableViewCell final : public ui::TableViewCell {
    NS_OBJECT(LZCustomActionSheetTextTableViewCell, ui::TableViewCell)
public:
    LZCustomActionSheetTextTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    void prepareForReuse() override;
    void updateWithActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item);
    void layoutSubviews() override;

    const ns::Ref<ui::ImageView>& topSeperator() const { return topSeperator_; }
    const ns::Ref<ui::ImageView>& bottomSeperator() const { return bottomSeperator_; }
    const ns::Ref<ui::ImageView>& specialTopSeperator() const { return specialTopSeperator_; }
    std::int64_t itemType() const { return itemType_; }

private:
    ns::Ref<ui::ImageView> topSeperator_;
    ns::Ref<ui::ImageView> bottomSeperator_;
    ns::Ref<ui::ImageView> specialTopSeperator_;
    std::int64_t itemType_ = 0;
};
