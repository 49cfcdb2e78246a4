#pragma once

// The panel that presents the courier taken for a newly placed order: the courier's picture,
// name, job number and company, a call button, "查看订单详情" and "返回首页". Without a courier's
// name it shows the company beside the company logo. Its buttons carry no actions: whoever shows
// the panel gives them theirs.

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/LZContentImageView.h"

class KQSendOrderSuccessView final : public ui::View {
    NS_OBJECT(KQSendOrderSuccessView, ui::View)
public:
    explicit KQSendOrderSuccessView(const cg::Rect& frame);

    // The courier {"name", "company", "phone", "job_num"}.
    const ns::Ref<ns::Dictionary>& orderInfo() const { return orderInfo_; }
    void setOrderInfo(ns::Ref<ns::Dictionary> orderInfo);

    const ns::Ref<LZContentImageView>& avatarImageView() const { return avatarImageView_; }
    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }
    const ns::Ref<ui::Label>& numberLabel() const { return numberLabel_; }
    const ns::Ref<ui::Label>& companyNameLabel() const { return companyNameLabel_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }
    const ns::Ref<ui::Button>& orderDetailButton() const { return orderDetailButton_; }
    const ns::Ref<ui::Button>& goHomeButton() const { return goHomeButton_; }
    const ns::Ref<ui::Button>& callButton() const { return callButton_; }

private:
    ns::Ref<ns::Dictionary> orderInfo_;
    ns::Ref<LZContentImageView> avatarImageView_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Label> numberLabel_;
    ns::Ref<ui::Label> companyNameLabel_;
    ns::Ref<ui::ImageView> seperatorLine_;
    ns::Ref<ui::Button> orderDetailButton_;
    ns::Ref<ui::Button> goHomeButton_;
    ns::Ref<ui::Button> callButton_;
};
