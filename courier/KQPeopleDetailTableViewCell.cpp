/*
 * Shows one person of an order's time line. setUser fills the labels and the avatar and asks for
 * layout. heightForUser and layoutSubviews both measure the address through addressOf and
 * orderTextHeight in the row text width, so the row's height and the address frame follow from the
 * same measurement. The two line flags decide which piece of the vertical line, if any, the row
 * draws through its icon.
 */
#include "courier/KQPeopleDetailTableViewCell.h"

#include "courier/KQOrderViewParts.h"
#include "ui/ImageSkin.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kIconOrigin = 15;
constexpr double kPeopleDetailIconSide = 26;
constexpr double kPeopleDetailTextGap = 12;
constexpr double kTitleTop = 12;
constexpr double kRightMargin = 15;
constexpr double kAddressFontSize = 13;
// Above and below the measured address.
constexpr double kPeopleDetailRowPadding = 50;
// The name, phone and address all share this skin colour.
constexpr const char* kPeopleDetailTextColor = "CommonMainTitleTextColor";

// As much of the address as the row shows, measured and drawn.
std::string addressOf(const ns::Ref<KQUser>& user) {
    // A null user or an absent address is measured as an empty string.
    return user ? shownText(user->address().value_or("")) : "";
}

}  // namespace

KQPeopleDetailTableViewCell::KQPeopleDetailTableViewCell(ui::TableViewCellStyle style,
                                                         std::optional<std::string> reuseIdentifier,
                                                         const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ns::Ref<ui::View>& content = contentView();
    // The avatar sits at (15, 15), 26 points square; a corner radius of half the side makes it
    // round.
    icon_ = ns::make<LZContentImageView>(
        cg::makeRect(kIconOrigin, kIconOrigin, kPeopleDetailIconSide, kPeopleDetailIconSide));
    icon_->setCornerRadius(kPeopleDetailIconSide / 2);
    icon_->setImage(skinImageNamed("default_avatar_icon.png"));
    content->addSubview(icon_);
    titleLabel_ = orderLabel(15, kPeopleDetailTextColor);
    content->addSubview(titleLabel_);
    phoneLabel_ = orderLabel(kAddressFontSize, kPeopleDetailTextColor);
    content->addSubview(phoneLabel_);
    addressLabel_ = orderLabel(kAddressFontSize, kPeopleDetailTextColor);
    // Three lines at most, while the row height follows the full measured address.
    addressLabel_->setNumberOfLines(3);
    content->addSubview(addressLabel_);
    verticalImageView_ = orderLineView("common_vertical_line.png");
    content->addSubview(verticalImageView_);
    seperatorLine_ = orderLineView("common_line_horizontal.png");
    content->addSubview(seperatorLine_);
}

void KQPeopleDetailTableViewCell::setUser(ns::Ref<KQUser> user) {
    user_ = std::move(user);
    titleLabel_->setText(user_ ? shownOptionalText(user_->name()) : std::nullopt);
    titleLabel_->sizeToFit();
    phoneLabel_->setText(user_ ? shownOptionalText(user_->phoneNumber()) : std::nullopt);
    phoneLabel_->sizeToFit();
    addressLabel_->setText(user_ ? shownOptionalText(user_->address()) : std::nullopt);
    addressLabel_->sizeToFit();
    // The current image, the default avatar at first, stays as the placeholder while the URL
    // loads; a null user gives no URL.
    icon_->setImageUrl(user_ ? user_->headURL() : std::nullopt, icon_->image());
    setNeedsLayout();
}

void KQPeopleDetailTableViewCell::setIsNeedTopLine(bool need) {
    isNeedTopLine_ = need;
    setNeedsLayout();
}

void KQPeopleDetailTableViewCell::setIsNeedBottomLine(bool need) {
    isNeedBottomLine_ = need;
    setNeedsLayout();
}

double KQPeopleDetailTableViewCell::heightForUser(const ns::Ref<KQUser>& user) {
    // Example: an address measured 32 points high gives a 82-point row.
    return orderTextHeight(addressOf(user), kAddressFontSize, orderRowTextWidth()) + kPeopleDetailRowPadding;
}

void KQPeopleDetailTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    const double rowWidth = width(*this);
    const double rowHeight = height(*this);
    setOrigin(*icon_, {kIconOrigin, kIconOrigin});
    // The title starts at 15 + 26 + 12 = 53 points, just right of the avatar.
    setOrigin(*titleLabel_, {right(*icon_) + kPeopleDetailTextGap, kTitleTop});
    const double titleLeft = left(*titleLabel_);
    // The frame's width runs to 15 points before the row's edge, but its height comes from the
    // screen-based text width used by heightForUser.
    addressLabel_->setFrame(cg::makeRect(titleLeft, bottom(*titleLabel_) + 5, rowWidth - kRightMargin - titleLeft,
                                         orderTextHeight(addressOf(user_), kAddressFontSize, orderRowTextWidth())));
    setRight(*phoneLabel_, right(*addressLabel_));
    setCenterY(*phoneLabel_, centerY(*titleLabel_));

    // With neither flag set the line is hidden and keeps its last frame.
    verticalImageView_->setHidden(!isNeedTopLine_ && !isNeedBottomLine_);
    // When both flags are set, only the top piece is drawn: from the row's top down to the icon's
    // top, 15 points.
    if (isNeedTopLine_) {
        setTop(*verticalImageView_, 0);
        setHeight(*verticalImageView_, top(*icon_));
    } else if (isNeedBottomLine_) {
        // From the icon's bottom, 41 points, down to the row's bottom edge.
        setTop(*verticalImageView_, bottom(*icon_));
        setHeight(*verticalImageView_, rowHeight - bottom(*icon_));
    }
    setCenterX(*verticalImageView_, centerX(*icon_));
    // Under a row with a top line the rule spans the full width; otherwise it starts under the
    // title.
    const double separatorLeft = isNeedTopLine_ ? 0 : titleLeft;
    setLeft(*seperatorLine_, separatorLeft);
    setWidth(*seperatorLine_, rowWidth - separatorLeft);
    setBottom(*seperatorLine_, rowHeight);
}
