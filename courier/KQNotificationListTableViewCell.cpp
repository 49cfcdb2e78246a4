/*
 * A table cell that shows one notification: an icon chosen by the notification's identity, the
 * company beside it and the wrapping message below. setRouteInfo fills the labels, then configUI
 * sets the read or unread colours and icon alpha, then a layout is requested. The static
 * heightForRouteInfo and layoutSubviews both measure the message with messageHeight, so a row's
 * height and its label's frame agree.
 */
#include "courier/KQNotificationListTableViewCell.h"

#include "courier/KQOrderViewParts.h"
#include "courier/model/KQOrderState.h"
#include "platform/ui/Application.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"
#include "ui/LZShownText.h"

namespace {

constexpr double kNotificationMargin = 15;
constexpr double kNotificationIconSide = 16;
constexpr double kNotificationMessageFontSize = 18;
// The company's line and the gaps above and below the message.
constexpr double kNotificationRowPadding = 43 + 15;
// Read notifications draw their icon at half opacity.
constexpr double kReadIconAlpha = 0.5;
constexpr const char* kReadColor = "KQSkinColorKeyNotificationListHasReadTextColor";

// Measures the message at 18 points across the screen width less two 15-point margins; a 375-wide
// screen gives 345. A null notification measures an empty text.
double messageHeight(const ns::Ref<KQNotification>& notification) {
    // The screen width is used instead of the cell's own width, so the static height can be
    // computed before any cell exists.
    const double width = ui::Application::sharedApplication()->screenSize().width - 2 * kNotificationMargin;
    return orderTextHeight(notification ? shownText(notification->message().value_or("")) : "",
                           kNotificationMessageFontSize, width);
}

}  // namespace

KQNotificationListTableViewCell::KQNotificationListTableViewCell(ui::TableViewCellStyle style,
                                                                 std::optional<std::string> reuseIdentifier,
                                                                 const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    const ns::Ref<ui::View>& content = contentView();
    titleLabel_ = orderLabel(kNotificationMessageFontSize, "CommonMainTitleTextColor");
    // Zero lines lets the message wrap across as many lines as its measured height.
    titleLabel_->setNumberOfLines(0);
    content->addSubview(titleLabel_);
    timeLabel_ = orderLabel(15, "CommonMainTitleTextColor");
    content->addSubview(timeLabel_);
    // Starts as a 16 by 16 square at (15, 15); sizeToFit in setRouteInfo then takes the image's
    // own size.
    icon_ = ns::make<ui::ImageView>(
        cg::makeRect(kNotificationMargin, kNotificationMargin, kNotificationIconSide, kNotificationIconSide));
    content->addSubview(icon_);
    seperatorLine_ = orderLineView("common_line_horizontal.png");
    content->addSubview(seperatorLine_);
}

void KQNotificationListTableViewCell::setRouteInfo(ns::Ref<KQNotification> notification) {
    // The notification must not be null here, because its identity and message are read without a
    // check.
    routeInfo_ = std::move(notification);
    icon_->setImage(
        skinImageNamed(routeInfo_->identity() == KQOrderIdentitySender ? "send_icon.png" : "receive_icon.png"));
    icon_->sizeToFit();
    titleLabel_->setText(shownText(routeInfo_->message().value_or("")));
    titleLabel_->sizeToFit();
    timeLabel_->setText(routeInfo_->company());
    timeLabel_->sizeToFit();
    // The colours are applied after the texts are set, and setNeedsLayout makes the message frame
    // follow the new height.
    configUI();
    setNeedsLayout();
}

void KQNotificationListTableViewCell::configUI() {
    // A null notification gets the unread look.
    const bool read = routeInfo_ && routeInfo_->hasRead();
    titleLabel_->setTextColor(skinColorForKey(read ? kReadColor : "CommonMainTitleTextColor"));
    timeLabel_->setTextColor(skinColorForKey(read ? kReadColor : "KQSkinColorKeyNotificationListTitleTextColor"));
    icon_->setAlpha(read ? kReadIconAlpha : 1.0);
}

double KQNotificationListTableViewCell::heightForRouteInfo(const ns::Ref<KQNotification>& notification) {
    // For example, a message that measures 44 points gives a row height of 44 + 58 = 102.
    return messageHeight(notification) + kNotificationRowPadding;
}

void KQNotificationListTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    const double rowWidth = width(*this);
    setOrigin(*icon_, {kNotificationMargin, kNotificationMargin});
    // The company label sits 5 points right of the icon and is centred on it vertically.
    setLeft(*timeLabel_, right(*icon_) + 5);
    setCenterY(*timeLabel_, centerY(*icon_));
    // The message starts 10 points below the icon and spans the row width less 30; its height is
    // measured again.
    titleLabel_->setFrame(
        cg::makeRect(left(*icon_), bottom(*icon_) + 10, rowWidth - 2 * kNotificationMargin, messageHeight(routeInfo_)));
    setLeft(*seperatorLine_, 0);
    setWidth(*seperatorLine_, rowWidth);
    // The separator spans the full row width along its bottom edge.
    setBottom(*seperatorLine_, height(*this));
}
