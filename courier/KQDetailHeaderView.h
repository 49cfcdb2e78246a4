#pragma once

// The header of an order's time line: the company's logo and name with the waybill number (and a
// call button the detail keeps hidden) over the goods' name and count. A text of the order longer
// than the bound shows its start only (shownText), from the service or the table alike.

#include "courier/model/KQOrderInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/LZContentImageView.h"

class KQDetailHeaderView final : public ui::View {
    NS_OBJECT(KQDetailHeaderView, ui::View)
public:
    static constexpr double kHeight = 190;

    explicit KQDetailHeaderView(const cg::Rect& frame);

    const ns::Ref<KQOrderInfo>& orderInfo() const { return orderInfo_; }
    // Fills the texts and places what depends on them.
    void setOrderInfo(ns::Ref<KQOrderInfo> orderInfo);
    bool isShowCallButton() const { return isShowCallButton_; }
    void setIsShowCallButton(bool show);

    const ns::Ref<ui::View>& topBgView() const { return topBgView_; }
    const ns::Ref<LZContentImageView>& avatarImageView() const { return avatarImageView_; }
    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }
    const ns::Ref<ui::Label>& numberLabel() const { return numberLabel_; }
    const ns::Ref<ui::Button>& callButton() const { return callButton_; }
    const ns::Ref<ui::View>& bottomBgView() const { return bottomBgView_; }
    const ns::Ref<ui::Label>& remarkPlaceHolderLabel() const { return remarkPlaceHolderLabel_; }
    const ns::Ref<ui::Label>& remarkLabel() const { return remarkLabel_; }
    const ns::Ref<ui::Label>& numPlaceHolderLabel() const { return numPlaceHolderLabel_; }
    const ns::Ref<ui::Label>& numLabel() const { return numLabel_; }
    const ns::Ref<ui::ImageView>& seperatorLine3() const { return seperatorLine3_; }

private:
    ns::Ref<KQOrderInfo> orderInfo_;
    bool isShowCallButton_ = true;
    ns::Ref<ui::View> topBgView_;
    ns::Ref<LZContentImageView> avatarImageView_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Label> numberLabel_;
    ns::Ref<ui::Button> callButton_;
    ns::Ref<ui::ImageView> seperatorLine1_;
    ns::Ref<ui::View> bottomBgView_;
    ns::Ref<ui::ImageView> seperatorLine2_;
    ns::Ref<ui::Label> numPlaceHolderLabel_;
    ns::Ref<ui::Label> numLabel_;
    ns::Ref<ui::ImageView> seperatorLine3_;
    ns::Ref<ui::Label> remarkPlaceHolderLabel_;
    ns::Ref<ui::Label> remarkLabel_;
    ns::Ref<ui::ImageView> seperatorLine4_;
};
