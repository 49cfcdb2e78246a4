#pragma once

// The white panel that heads a waybill's time line, in the order detail and in the waybill
// result alike: the company's round logo, its name over "运单号：" and the number, a call button on
// the right and a line along the bottom.

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/LZContentImageView.h"

struct KQCompanyPanel {
    static constexpr double kHeight = 75;

    ns::Ref<ui::View> topBgView;
    ns::Ref<LZContentImageView> avatarImageView;
    ns::Ref<ui::Label> nameLabel;
    ns::Ref<ui::Label> numberLabel;
    ns::Ref<ui::Button> callButton;
    ns::Ref<ui::ImageView> seperatorLine1;

    // The panel across the width, the logo showing "sf_logo.png" and the call button visible.
    static KQCompanyPanel make(double width);
    // Sets the two texts and places them after the logo, the number under the name.
    void showCompany(const std::string& name, const std::string& number);
};
