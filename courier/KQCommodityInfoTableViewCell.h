#pragma once

// The goods of the send form as a row: the name, "数量:" with "共N件", and "备注:" with the remark
// on up to three lines, an arrow and a rule.

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZTableViewCell.h"

class KQCommodityInfoTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQCommodityInfoTableViewCell, LZTableViewCell)
public:
    static constexpr double kHeightWithoutRemark = 90;

    KQCommodityInfoTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                 const ns::Id& userInfo = {});

    // 90 without a remark, else the remark's height plus 70.
    static double heightForUser(const ns::Ref<ns::Dictionary>& info);

    const ns::Ref<ns::Dictionary>& info() const { return info_; }
    // The goods {"name", "number", "remark"}.
    void setInfo(ns::Ref<ns::Dictionary> info);

    const ns::Ref<ui::Label>& titleLabel() const { return titleLabel_; }
    const ns::Ref<ui::Label>& numPlaceHolderLabel() const { return numPlaceHolderLabel_; }
    const ns::Ref<ui::Label>& numLabel() const { return numLabel_; }
    const ns::Ref<ui::Label>& remarkPlaceHolderLabel() const { return remarkPlaceHolderLabel_; }
    const ns::Ref<ui::Label>& remarkLabel() const { return remarkLabel_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }
    const ns::Ref<ui::ImageView>& arrowImageView() const { return arrowImageView_; }

    void layoutSubviews() override;

private:
    ns::Ref<ns::Dictionary> info_;
    ns::Ref<ui::Label> titleLabel_;
    ns::Ref<ui::Label> numPlaceHolderLabel_;
    ns::Ref<ui::Label> numLabel_;
    ns::Ref<ui::Label> remarkPlaceHolderLabel_;
    ns::Ref<ui::Label> remarkLabel_;
    ns::Ref<ui::ImageView> seperatorLine_;
    ns::Ref<ui::ImageView> arrowImageView_;
};
