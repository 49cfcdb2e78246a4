/*
 * Shows a waybill record in a KQCompanyPanel built at the frame's width. Each setOrderInfo
 * rewrites the name, number, logo and call button from the record's keys.
 */
#include "courier/KQCommonOrderDetailHeaderView.h"

#include "foundation/DictionaryTypeCast.h"
#include "ui/ImageSkin.h"

KQCommonOrderDetailHeaderView::KQCommonOrderDetailHeaderView(const cg::Rect& frame)
    : ui::View(frame), panel_(KQCompanyPanel::make(frame.size.width)) {
    setBackgroundColor(ui::Color::clearColor());
    addSubview(panel_.topBgView);
}

void KQCommonOrderDetailHeaderView::setOrderInfo(ns::Ref<ns::Dictionary> orderInfo) {
    orderInfo_ = std::move(orderInfo);
    panel_.showCompany(lz_stringForKey(orderInfo_, "com_name").value_or(""),
                       lz_stringForKey(orderInfo_, "mail_num").value_or(""));
    // A "com_img_url" key, even an empty one, loads from the URL; only an absent key shows the
    // bundled "sf_logo.png".
    if (const auto imageURL = lz_stringForKey(orderInfo_, "com_img_url")) {
        panel_.avatarImageView->setImageUrl(*imageURL);
    } else {
        panel_.avatarImageView->setImage(skinImageNamed("sf_logo.png"));
    }
    // The button is hidden when "com_phone" is missing or empty.
    panel_.callButton->setHidden(lz_stringForKey(orderInfo_, "com_phone").value_or("").empty());
}
