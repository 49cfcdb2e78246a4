/*
 * Builds one order row. The constructor creates the subviews once, with the company logo already
 * set. setInfo fills the texts and the direction sign from an order, sizes each label to its text
 * and asks for a new layout. layoutSubviews then places the subviews from those fitted sizes.
 */
#include "courier/KQOrderListTableViewCell.h"

#include "courier/KQOrderViewParts.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kOrderCellMargin = 10;
constexpr double kOrderCellLogoSide = 45;
constexpr double kOrderCellLogoCornerRadius = 23;
constexpr double kOrderCellGap = 12;
constexpr double kIconGap = 5;
constexpr const char* kQuietColor = "LoginTextFieldPlaceholderTextColor";

}  // namespace

KQOrderListTableViewCell::KQOrderListTableViewCell(ui::TableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier, const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    const ns::Ref<ui::View>& content = contentView();
    companyAvatar_ = ns::make<LZContentImageView>(
        cg::makeRect(kOrderCellMargin, kOrderCellMargin, kOrderCellLogoSide, kOrderCellLogoSide));
    // A radius of 23 on a 45-point side rounds the logo fully.
    companyAvatar_->setCornerRadius(kOrderCellLogoCornerRadius);
    // Only the constructor sets the logo; setInfo leaves it alone, so every row shows this image.
    companyAvatar_->setImage(skinImageNamed("sf_logo.png"));
    content->addSubview(companyAvatar_);
    nameLabel_ = orderLabel(15, "LoginTextFieldTextColor");
    content->addSubview(nameLabel_);
    sendIcon_ = ns::make<ui::ImageView>();
    content->addSubview(sendIcon_);
    mailString_ = orderLabel(15, kQuietColor);
    content->addSubview(mailString_);
    stateString_ = orderLabel(15, "OrderListReceiveTitleTextColor");
    content->addSubview(stateString_);
    seperatorLine_ = orderLineView("common_line_horizontal.png");
    content->addSubview(seperatorLine_);
}

void KQOrderListTableViewCell::setInfo(ns::Ref<KQOrderInfo> info) {
    info_ = std::move(info);
    // An order without goods info or a goods name shows the prefix alone.
    nameLabel_->setText("物品名称：" + lz_stringForKey(info_->goodsInfo(), "name").value_or(""));
    nameLabel_->sizeToFit();
    stateString_->setText(info_->stateString());
    // Both colours are set on every call because cells are reused, and a signed row must not pass
    // its quiet colour on.
    stateString_->setTextColor(
        skinColorForKey(info_->state() == KQOrderStateSigned ? kQuietColor : "OrderListReceiveTitleTextColor"));
    stateString_->sizeToFit();
    // Another identity leaves the sign the row showed before.
    if (info_->identity() == KQOrderIdentitySender) sendIcon_->setImage(skinImageNamed("send_icon.png"));
    if (info_->identity() == KQOrderIdentityReceiver) sendIcon_->setImage(skinImageNamed("receive_icon.png"));
    sendIcon_->sizeToFit();
    mailString_->setText("运单号：" + info_->mailNumber().value_or(""));
    mailString_->sizeToFit();
    setNeedsLayout();
}

void KQOrderListTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    const double rowWidth = width(*this);
    // The logo sits at 10 and is 45 wide, so text starts at 10 + 45 + 12 = 67. On a 320-wide row
    // that gives the name label 320 − 10 − 67 = 243.
    const double textLeft = right(*companyAvatar_) + kOrderCellGap;
    nameLabel_->setFrame(
        cg::makeRect(textLeft, kOrderCellMargin, rowWidth - kOrderCellMargin - textLeft, height(*nameLabel_)));
    // The state label is pinned to the right margin first, because the mail label's width below is
    // measured up to the state label's left edge.
    setRight(*stateString_, rowWidth - kOrderCellMargin);
    setTop(*stateString_, bottom(*nameLabel_) + kOrderCellMargin);
    setOrigin(*sendIcon_, {textLeft, top(*stateString_)});
    setOrigin(*mailString_, {right(*sendIcon_) + kIconGap, top(*stateString_)});
    // Example: a state label starting at 250 and an icon ending at 85 leave 250 − 10 − 85 − 5 =
    // 150 for the waybill number.
    setWidth(*mailString_, left(*stateString_) - kOrderCellMargin - right(*sendIcon_) - kIconGap);
    setLeft(*seperatorLine_, 0);
    setWidth(*seperatorLine_, rowWidth);
    setBottom(*seperatorLine_, height(*this));
}
