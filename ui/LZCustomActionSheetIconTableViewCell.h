#pragma once

// A row of a custom action sheet's icon grid: four icon views side by side, those the row does
// not use hidden. It takes no part in selection.

#include <vector>

#include "platform/ui/TableViewCell.h"
#include "ui/LZCustomActionSheetIconItemView.h"

class LZCustomActionSheetIconTableViewCell final : public ui::TableViewCell {
    NS_OBJECT(LZCustomActionSheetIconTableViewCell, ui::TableViewCell)
public:
    static constexpr std::size_t kIconsPerRow = 4;

    LZCustomActionSheetIconTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Up to four items; a line after every item but the last.
    void updateWithActionSheetItems(const std::vector<ns::Ref<LZCustomActionSheetItem>>& items,
                                    const ns::Ref<LZCustomActionSheet>& sheet);
    const std::vector<ns::Ref<LZCustomActionSheetIconItemView>>& controlArray() const { return controlArray_; }

    void setHighlighted(bool, bool) override {}
    void setSelected(bool, bool) override {}
    void layoutSubviews() override;

private:
    std::vector<ns::Ref<LZCustomActionSheetIconItemView>> controlArray_;
};
