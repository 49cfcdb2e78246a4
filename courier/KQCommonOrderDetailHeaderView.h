#pragma once

// The header of a waybill's route: the company's image, name and the waybill number, and a call
// button while the company has a telephone number.

#include "courier/KQCompanyPanel.h"
#include "platform/ns/Dictionary.h"

class KQCommonOrderDetailHeaderView final : public ui::View {
    NS_OBJECT(KQCommonOrderDetailHeaderView, ui::View)
public:
    static constexpr double kHeight = 87;

    explicit KQCommonOrderDetailHeaderView(const cg::Rect& frame);

    // The waybill query record; the header is laid out for it.
    const ns::Ref<ns::Dictionary>& orderInfo() const { return orderInfo_; }
    void setOrderInfo(ns::Ref<ns::Dictionary> orderInfo);

    const ns::Ref<ui::View>& topBgView() const { return panel_.topBgView; }
    const ns::Ref<LZContentImageView>& avatarImageView() const { return panel_.avatarImageView; }
    const ns::Ref<ui::Label>& nameLabel() const { return panel_.nameLabel; }
    const ns::Ref<ui::Label>& numberLabel() const { return panel_.numberLabel; }
    const ns::Ref<ui::Button>& callButton() const { return panel_.callButton; }
    const ns::Ref<ui::ImageView>& seperatorLine1() const { return panel_.seperatorLine1; }

private:
    ns::Ref<ns::Dictionary> orderInfo_;
    KQCompanyPanel panel_;
};
