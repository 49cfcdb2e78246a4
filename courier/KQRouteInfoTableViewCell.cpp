/*
 * Lays out one step of a waybill's route: a node image at a fixed centre, the step's message and
 * time to its right, a vertical line through the node and a separator at the bottom. setRouteInfo
 * fills the labels, setIsCurrentNode picks the node image and the text colour from isSend_, and
 * the line and separator setters only store their flag. Each setter asks for layout, and
 * layoutSubviews places every view from the stored state. The title's height comes from
 * measuredMessageHeight, the same figure heightForRouteInfo pads, so the row height and the label
 * frame agree.
 */
#include "courier/KQRouteInfoTableViewCell.h"

#include "courier/KQOrderViewParts.h"
#include "courier/KQRouteMessage.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kTextLeft = 53;
constexpr double kTextTop = 15;
constexpr double kTextRightInset = 68;
constexpr double kNodeCenterX = 28;
constexpr double kRouteMessageFontSize = 15;
// The line reaches this far into the node's image, so that no gap shows around a round node.
constexpr double kLineOverlap = 3;
constexpr double kRouteRowPadding = 50;

// As much of the service's message as a row shows, measured and drawn.
std::string messageOf(const ns::Ref<ns::Dictionary>& routeInfo) {
    // A step without a "message" string reads as empty text, so its row shows no title and
    // measures an empty text.
    return shownText(lz_stringForKey(routeInfo, "message").value_or(""));
}

double measuredMessageHeight(const ns::Ref<ns::Dictionary>& routeInfo) {
    return orderTextHeight(routeMeasuredText(messageOf(routeInfo)), kRouteMessageFontSize, orderRowTextWidth());
}

}  // namespace

KQRouteInfoTableViewCell::KQRouteInfoTableViewCell(ui::TableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier, const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ns::Ref<ui::View>& content = contentView();
    titleLabel_ = orderLabel(kRouteMessageFontSize, "CommonMainTitleTextColor");
    titleLabel_->setNumberOfLines(0);
    content->addSubview(titleLabel_);
    timeLabel_ = orderLabel(13, "CommonMainTitleTextColor");
    content->addSubview(timeLabel_);
    verticalImageView_ = orderLineView("common_vertical_line.png");
    content->addSubview(verticalImageView_);
    icon_ = ns::make<ui::ImageView>();
    content->addSubview(icon_);
    seperatorLine_ = orderLineView("common_line_horizontal.png");
    content->addSubview(seperatorLine_);
}

void KQRouteInfoTableViewCell::setRouteInfo(ns::Ref<ns::Dictionary> routeInfo) {
    routeInfo_ = std::move(routeInfo);
    titleLabel_->setText(routeDisplayText(messageOf(routeInfo_)));
    // The size found here is replaced at layout, which sets the title's frame from the measured
    // text and not from the shown one.
    titleLabel_->sizeToFit();
    timeLabel_->setText(shownOptionalText(lz_stringForKey(routeInfo_, "time")));
    timeLabel_->sizeToFit();
    setNeedsLayout();
}

void KQRouteInfoTableViewCell::setIsCurrentNode(bool isCurrent) {
    isCurrentNode_ = isCurrent;
    // A step that is not current always gets the plain node and colour, whatever isSend_ says.
    // setIsSend alone changes nothing on screen, so this must be called again after it.
    const char* image = "normal_node.png";
    const char* colorKey = "CommonMainTitleTextColor";
    if (isCurrent) {
        image = isSend_ ? "current_send_node.png" : "current_receive_node.png";
        colorKey = isSend_ ? "CommonTitleTextColor" : "OrderListReceiveTitleTextColor";
    }
    icon_->setImage(skinImageNamed(image));
    icon_->sizeToFit();
    titleLabel_->setTextColor(skinColorForKey(colorKey));
    timeLabel_->setTextColor(skinColorForKey(colorKey));
    setNeedsLayout();
}

void KQRouteInfoTableViewCell::setIsNeedTopLine(bool need) {
    isNeedTopLine_ = need;
    setNeedsLayout();
}

void KQRouteInfoTableViewCell::setIsNeedBottomLine(bool need) {
    isNeedBottomLine_ = need;
    setNeedsLayout();
}

void KQRouteInfoTableViewCell::setIsSeperatorLineLeft(bool left) {
    isSeperatorLineLeft_ = left;
    setNeedsLayout();
}

double KQRouteInfoTableViewCell::heightForRouteInfo(const ns::Ref<ns::Dictionary>& routeInfo) {
    // Uses the same measurement as layoutSubviews, so the table's row and the title's frame match:
    // a message measured at 36 points gives a row of 86.
    return measuredMessageHeight(routeInfo) + kRouteRowPadding;
}

void KQRouteInfoTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    const double rowWidth = width(*this);
    const double rowHeight = height(*this);
    titleLabel_->setFrame(
        cg::makeRect(kTextLeft, kTextTop, rowWidth - kTextRightInset, measuredMessageHeight(routeInfo_)));
    setCenterX(*icon_, kNodeCenterX);
    // The node follows the title's centre, so with a taller message the node and the line ends
    // move down with it.
    setCenterY(*icon_, centerY(*titleLabel_));
    setOrigin(*timeLabel_, {kTextLeft, bottom(*titleLabel_) + 5});

    // The line is hidden only when neither end is wanted; with both it spans the row, with the top
    // only it runs from 0 to 3 points into the node's top.
    verticalImageView_->setHidden(!isNeedTopLine_ && !isNeedBottomLine_);
    if (isNeedTopLine_ && isNeedBottomLine_) {
        setTop(*verticalImageView_, 0);
        setHeight(*verticalImageView_, rowHeight);
    } else if (isNeedTopLine_) {
        setTop(*verticalImageView_, 0);
        setHeight(*verticalImageView_, top(*icon_) + kLineOverlap);
    } else if (isNeedBottomLine_) {
        // Example: a node whose bottom is at 40 in an 86-point row gives a line from 37, 49 points
        // tall, ending at the row's bottom.
        setTop(*verticalImageView_, bottom(*icon_) - kLineOverlap);
        setHeight(*verticalImageView_, rowHeight - bottom(*icon_) + kLineOverlap);
    }
    setCenterX(*verticalImageView_, centerX(*icon_));

    // Under the texts the separator starts at the title's left (53) and, on a 320-point row, is
    // 267 points wide; otherwise it spans the row.
    const double separatorLeft = isSeperatorLineLeft_ ? 0 : left(*titleLabel_);
    setLeft(*seperatorLine_, separatorLeft);
    setWidth(*seperatorLine_, rowWidth - separatorLeft);
    setBottom(*seperatorLine_, rowHeight);
}
