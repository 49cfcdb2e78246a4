/*
 * Lays out one search row from three flags. The icon shows only when isShowIcon_ is set, the text
 * starts after it or 12 points in, and isNeedMiddle_ centres the text instead. setIsRedColor
 * applies its colour at once; the other flags take effect at the next layout.
 */
#include "courier/KQSearchTableViewCell.h"

#include <cmath>

#include "courier/KQOrderViewParts.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kSearchTextLeftWithoutIcon = 12;
constexpr double kTextGapAfterIcon = 10;

}  // namespace

KQSearchTableViewCell::KQSearchTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                             const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    auto label = textLabel();
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(skinColorForKey("CommonMainTitleTextColor"));
    icon_ = ns::make<LZContentImageView>(cg::makeRect(15, 10, 35, 35));
    icon_->setImage(skinImageNamed("sf_logo.png"));
    // A radius of 18 on the 35-point square makes the icon round.
    icon_->setCornerRadius(18);
    contentView()->addSubview(icon_);
    seperatorLine_ = orderLineView("common_line_horizontal.png");
    contentView()->addSubview(seperatorLine_);
}

void KQSearchTableViewCell::setIsRedColor(bool red) {
    isRedColor_ = red;
    textLabel()->setTextColor(skinColorForKey(red ? "CommonTitleTextColor" : "CommonMainTitleTextColor"));
}

void KQSearchTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    auto label = textLabel();
    label->sizeToFit();
    icon_->setHidden(!isShowIcon_);
    // With the icon the text starts at 15 + 35 + 10 = 60 points.
    setLeft(*label, isShowIcon_ ? right(*icon_) + kTextGapAfterIcon : kSearchTextLeftWithoutIcon);
    // Centring replaces the left edge set just above, so a centred row ignores the icon offset.
    if (isNeedMiddle_) setCenterX(*label, width(*this) / 2);
    // The centre is floored to a whole point: a 55-point row centres the text at 27.
    setCenterY(*label, std::floor(static_cast<float>(height(*this)) / 2.0f));
    setWidth(*seperatorLine_, width(*this));
    setBottom(*seperatorLine_, height(*this));
    setLeft(*seperatorLine_, 0);
}
