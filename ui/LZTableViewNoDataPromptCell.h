#pragma once

// A 200-point row holding a small empty view: an 80-point picture with its text right under it.

#include "ui/LZTableViewCell.h"
#include "ui/LZTableViewEmptyView.h"

class LZTableViewNoDataPromptCell : public LZTableViewCell {
    NS_OBJECT(LZTableViewNoDataPromptCell, LZTableViewCell)
public:
    static constexpr double kHeight = 200;

    LZTableViewNoDataPromptCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                const ns::Id& userInfo = {});

    const ns::Ref<LZTableViewEmptyView>& emptyView() const { return emptyView_; }
    const ns::Ref<ui::ImageView>& separatorImageView() const { return separatorImageView_; }
    void layoutSubviews() override;

private:
    ns::Ref<LZTableViewEmptyView> emptyView_;
    ns::Ref<ui::ImageView> separatorImageView_;
};
