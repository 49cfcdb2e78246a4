/*
 * Builds the white company panel at the top of a waybill screen and fills in its texts. make
 * creates the views with fixed positions for the logo, call button and bottom line, but leaves the
 * two labels empty and unplaced. showCompany then sets the texts, sizes the labels to fit and
 * places them from the logo's right edge, so it must run after make and again whenever the texts
 * change.
 */
#include "courier/KQCompanyPanel.h"

#include "courier/KQOrderViewParts.h"
#include "platform/ui/Font.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"
#include "ui/LZShownText.h"

namespace {

constexpr double kCompanyMargin = 15;
constexpr double kPanelGap = 12;
constexpr double kCompanyLogoSide = 55;
constexpr double kCompanyLogoCornerRadius = 28;
constexpr double kCompanyNameTop = 20;
constexpr double kCompanyNumberGap = 5;
constexpr const char* kCompanyMainColor = "CommonMainTitleTextColor";

}  // namespace

KQCompanyPanel KQCompanyPanel::make(double width) {
    KQCompanyPanel panel;
    panel.topBgView = ns::make<ui::View>(cg::makeRect(0, 0, width, kHeight));
    panel.topBgView->setBackgroundColor(ui::Color::whiteColor());
    // The logo is a 55-point square at (15, 10). A corner radius of 28, just over half the side,
    // makes it round.
    panel.avatarImageView =
        ns::make<LZContentImageView>(cg::makeRect(kCompanyMargin, 10, kCompanyLogoSide, kCompanyLogoSide));
    panel.avatarImageView->setBackgroundColor(ui::Color::clearColor());
    panel.avatarImageView->setCornerRadius(kCompanyLogoCornerRadius);
    // "sf_logo.png" is shown from creation on; showCompany changes only the labels, never this
    // image.
    panel.avatarImageView->setImage(skinImageNamed("sf_logo.png"));
    panel.topBgView->addSubview(panel.avatarImageView);
    panel.nameLabel = orderLabel(16, kCompanyMainColor);
    panel.nameLabel->setFont(ui::Font::boldSystemFontOfSize(16));
    panel.topBgView->addSubview(panel.nameLabel);
    panel.numberLabel = orderLabel(14, kCompanyMainColor);
    panel.topBgView->addSubview(panel.numberLabel);
    panel.callButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    panel.callButton->setBackgroundColor(ui::Color::clearColor());
    panel.callButton->setBackgroundImage(skinImageWithCenterStretchNamed("call_phone.png"), ui::ControlStateNormal);
    panel.callButton->sizeToFit();
    // The button is sized to its image first, so it can be centred on the logo's centre line (y
    // 37.5) and its right edge set 15 in from the panel's.
    setCenterY(*panel.callButton, centerY(*panel.avatarImageView));
    setRight(*panel.callButton, width - kCompanyMargin);
    panel.topBgView->addSubview(panel.callButton);
    panel.seperatorLine1 = orderLineView("common_line_horizontal.png");
    setWidth(*panel.seperatorLine1, width);
    // The line's bottom sits on the panel's bottom at 75.
    setBottom(*panel.seperatorLine1, kHeight);
    panel.topBgView->addSubview(panel.seperatorLine1);
    return panel;
}

void KQCompanyPanel::showCompany(const std::string& name, const std::string& number) {
    nameLabel->setText(shownText(name));
    nameLabel->sizeToFit();
    // The name starts at x 15 + 55 + 12 = 82 and y 20.
    setOrigin(*nameLabel, {right(*avatarImageView) + kPanelGap, kCompanyNameTop});
    numberLabel->setText("运单号：" + shownText(number));
    numberLabel->sizeToFit();
    // The number shares the name's left edge and sits 5 points below the name's fitted bottom, so
    // a taller name moves it down.
    setOrigin(*numberLabel, {left(*nameLabel), bottom(*nameLabel) + kCompanyNumberGap});
}
