#pragma once

// A row of the order list: the company's logo, the goods, the direction sign with the waybill
// number, and the order's state (a signed order's in a quieter colour).

#include <optional>
#include <string>

#include "courier/model/KQOrderInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZContentImageView.h"
#include "ui/LZTableViewCell.h"

class KQOrderListTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQOrderListTableViewCell, LZTableViewCell)
public:
    static constexpr double kRowHeight = 65;

    KQOrderListTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                             const ns::Id& userInfo = {});

    const ns::Ref<KQOrderInfo>& info() const { return info_; }
    void setInfo(ns::Ref<KQOrderInfo> info);

    void layoutSubviews() override;

    const ns::Ref<LZContentImageView>& companyAvatar() const { return companyAvatar_; }
    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }
    const ns::Ref<ui::ImageView>& sendIcon() const { return sendIcon_; }
    const ns::Ref<ui::Label>& mailString() const { return mailString_; }
    const ns::Ref<ui::Label>& stateString() const { return stateString_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

private:
    ns::Ref<KQOrderInfo> info_;
    ns::Ref<LZContentImageView> companyAvatar_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::ImageView> sendIcon_;
    ns::Ref<ui::Label> mailString_;
    ns::Ref<ui::Label> stateString_;
    ns::Ref<ui::ImageView> seperatorLine_;
};
