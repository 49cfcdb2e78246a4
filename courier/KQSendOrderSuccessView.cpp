/*
 * A white panel at 0.95 opacity, laid out in full by its constructor from the frame's width: an
 * avatar at the top left, three labels, a separator, a call button level with the avatar, and two
 * buttons side by side below it. setOrderInfo then fills in and places the labels from an order
 * dictionary. It uses one of two layouts, a courier's name, job number and company, or just the
 * company with a logo, and can be called again with another dictionary.
 */
#include "courier/KQSendOrderSuccessView.h"

#include <cmath>

#include "courier/KQCourierRow.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kSuccessMargin = 15;
constexpr double kSuccessAvatarSide = 55;
constexpr double kAvatarTop = 10;
constexpr double kAvatarRadius = 28;
constexpr double kSuccessButtonHeight = 40;
constexpr double kButtonGap = 10;
constexpr double kSuccessTextGap = 12;
constexpr double kSuccessNameTop = 20;
constexpr double kSuccessNumberGap = 5;
constexpr double kPanelAlpha = 0.95;
constexpr const char* kSuccessTextColor = "CommonMainTitleTextColor";

ns::Ref<ui::Button> panelButton(const cg::Rect& frame, const char* background, const std::string& title,
                                const ns::Ref<ui::Color>& titleColor) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    if (auto image = skinImageNamed(background)) {
        button->setBackgroundImage(stretchableImageByCenter(*image), ui::ControlStateNormal);
    }
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(titleColor, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    return button;
}

}  // namespace

KQSendOrderSuccessView::KQSendOrderSuccessView(const cg::Rect& frame) : ui::View(frame) {
    const double panelWidth = frame.size.width;
    setBackgroundColor(ui::Color::whiteColor()->colorWithAlphaComponent(kPanelAlpha));

    avatarImageView_ =
        ns::make<LZContentImageView>(cg::makeRect(kSuccessMargin, kAvatarTop, kSuccessAvatarSide, kSuccessAvatarSide));
    avatarImageView_->setBackgroundColor(ui::Color::clearColor());
    avatarImageView_->setCornerRadius(kAvatarRadius);
    addSubview(avatarImageView_);

    nameLabel_ = courierRowLabel(16, kSuccessTextColor);
    nameLabel_->setFont(ui::Font::boldSystemFontOfSize(16));
    numberLabel_ = courierRowLabel(14, kSuccessTextColor);
    companyNameLabel_ = courierRowLabel(14, kSuccessTextColor);
    addSubview(nameLabel_);
    addSubview(numberLabel_);
    addSubview(companyNameLabel_);

    seperatorLine_ = courierRowLine();
    placeCourierRowLine(*seperatorLine_, frame.size);
    addSubview(seperatorLine_);

    // The 45 is three 15-point margins: left, between and right. For example, a 320-wide panel
    // gives floor(275 / 2) = 137.
    const double buttonWidth = std::floor((panelWidth - 45) / 2);
    // The buttons start 10 below the avatar's bottom, 10 + 55 = 65, so at y = 75.
    const double buttonTop = bottom(*avatarImageView_) + kButtonGap;
    orderDetailButton_ =
        panelButton(cg::makeRect(kSuccessMargin, buttonTop, buttonWidth, kSuccessButtonHeight),
                    "common_button_bg__white40.png", "查看订单详情", skinColorForKey("CommonTitleTextColor"));
    goHomeButton_ = panelButton(cg::makeRect(0, buttonTop, buttonWidth, kSuccessButtonHeight),
                                "common_button_bg_40.png", "返回首页", ui::Color::whiteColor());
    // The button is built at x 0 and then right-aligned: for 320 it ends at 305 and starts at 168.
    setRight(*goHomeButton_, panelWidth - kSuccessMargin);
    addSubview(orderDetailButton_);
    addSubview(goHomeButton_);

    callButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    callButton_->setBackgroundColor(ui::Color::clearColor());
    if (auto image = skinImageNamed("call_phone.png")) {
        callButton_->setBackgroundImage(stretchableImageByCenter(*image), ui::ControlStateNormal);
        // The call button gets a size only when its image loads; the next lines then center it on
        // the avatar's row and align it with the right margin.
        callButton_->setFrame(cg::Rect{{0, 0}, image->size()});
    }
    setCenterY(*callButton_, centerY(*avatarImageView_));
    setRight(*callButton_, panelWidth - kSuccessMargin);
    addSubview(callButton_);
}

void KQSendOrderSuccessView::setOrderInfo(ns::Ref<ns::Dictionary> orderInfo) {
    orderInfo_ = std::move(orderInfo);
    const auto company = lz_stringForKey(orderInfo_, "company");
    const auto jobNumber = lz_stringForKey(orderInfo_, "job_num");
    const auto name = lz_stringForKey(orderInfo_, "name");
    // The text starts 12 after the avatar's right edge: 15 + 55 + 12 = 82.
    const double textLeft = right(*avatarImageView_) + kSuccessTextGap;
    if (name) {
        avatarImageView_->setImage(skinImageNamed("postman_avatar.png"));
        nameLabel_->setText(name);
        // A missing job_num still shows the "工号：" prefix with nothing after it.
        numberLabel_->setText("工号：" + jobNumber.value_or(""));
        companyNameLabel_->setText(company);
        for (const auto& label : {nameLabel_, numberLabel_, companyNameLabel_}) {
            // Each label is sized before any of them is placed, because the company's left edge
            // and the number's top depend on the name label's size.
            label->sizeToFit();
            label->setHidden(false);
        }
        setLeft(*nameLabel_, textLeft);
        setTop(*nameLabel_, kSuccessNameTop);
        setLeft(*companyNameLabel_, right(*nameLabel_) + kSuccessTextGap);
        setBottom(*companyNameLabel_, bottom(*nameLabel_));
        setLeft(*numberLabel_, left(*nameLabel_));
        setTop(*numberLabel_, bottom(*nameLabel_) + kSuccessNumberGap);
        return;
    }
    // Without a name, the logo shows and the company alone appears in the name label, centered on
    // the avatar; the other two labels are hidden so nothing from an earlier call stays visible.
    avatarImageView_->setImage(skinImageNamed("sf_logo.png"));
    numberLabel_->setHidden(true);
    companyNameLabel_->setHidden(true);
    nameLabel_->setText(company);
    nameLabel_->sizeToFit();
    nameLabel_->setHidden(false);
    setLeft(*nameLabel_, textLeft);
    setCenterY(*nameLabel_, centerY(*avatarImageView_));
}
