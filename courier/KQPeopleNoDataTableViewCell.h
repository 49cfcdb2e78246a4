#pragma once

// The row that stands for a missing address or missing goods: an optional address icon, the
// prompt text, an arrow and a rule.

#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "ui/LZTableViewCell.h"

class KQPeopleNoDataTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQPeopleNoDataTableViewCell, LZTableViewCell)
public:
    KQPeopleNoDataTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                const ns::Id& userInfo = {});

    bool isShowIcon() const { return isShowIcon_; }
    void setIsShowIcon(bool show);

    const ns::Ref<ui::ImageView>& icon() const { return icon_; }
    const ns::Ref<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

    void layoutSubviews() override;

private:
    bool isShowIcon_ = false;
    ns::Ref<ui::ImageView> icon_;
    ns::Ref<ui::ImageView> arrowImageView_;
    ns::Ref<ui::ImageView> seperatorLine_;
};
