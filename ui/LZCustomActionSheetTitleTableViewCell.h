#pragma once

// The title row of a custom action sheet: a title over a subtitle, left aligned above an icon grid
// and centred otherwise. It takes no part in selection.

#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

class LZCustomActionSheetTitleTableViewCell final : public ui::TableViewCell {
    NS_OBJECT(LZCustomActionSheetTitleTableViewCell, ui::TableViewCell)
public:
    LZCustomActionSheetTitleTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Both texts' heights (each cut at 120, or 240 when it is alone), 15 between them.
    static double customActionSheetTitleTableViewHeight(const std::optional<std::string>& title,
                                                        const std::optional<std::string>& subTitle);
    void updateWithActionSheetTitle(const std::optional<std::string>& title,
                                    const std::optional<std::string>& subTitle);

    // 0: left aligned under a 15-point margin; anything else: centred under 20 points.
    std::int64_t layoutStyle() const { return layoutStyle_; }
    void setLayoutStyle(std::int64_t style) {
        layoutStyle_ = style;
        setNeedsLayout();
    }

    void setHighlighted(bool, bool) override {}
    void setSelected(bool, bool) override {}
    void layoutSubviews() override;

    static double titleHeight(const std::optional<std::string>& title, bool hasSubTitle);
    static double subTitleHeight(const std::optional<std::string>& subTitle, bool hasTitle);

private:
    std::int64_t layoutStyle_ = 0;
};
