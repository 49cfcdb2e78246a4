/*
 * Builds and lays out a goods row. The constructor creates the labels, arrow and rule, with fixed
 * "数量:" and "备注:" captions. setInfo fills the name, the count and the remark from the dictionary,
 * then asks for layout. layoutSubviews stacks the views from the top left against the arrow.
 * heightForUser and layoutSubviews both measure the remark with remarkHeight, so the row height
 * and the remark label's height come from the same text and font.
 */
#include "courier/KQCommodityInfoTableViewCell.h"

#include "courier/KQCourierRow.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kFontSize = 15;
constexpr double kCommodityLeft = 15;
constexpr double kCommodityTop = 15;
constexpr double kCommodityGap = 5;
constexpr double kValueGap = 12;
constexpr const char* kCommodityTextColor = "CommonMainTitleTextColor";
constexpr const char* kPlaceholderColor = "LoginTextFieldPlaceholderTextColor";

// A missing remark becomes the empty string, which heightForUser treats as having no remark.
std::string remarkOf(const ns::Ref<ns::Dictionary>& info) {
    return lz_stringForKey(info, "remark").value_or("");
}

double remarkHeight(const std::string& remark) {
    // The measuring width is the screen width minus 113; for example, a 320-point screen gives
    // 207. The height is bounded at 1000.
    const double width = ui::Application::sharedApplication()->screenSize().width - 15 - 38 - 60;
    return ui::sizeWithFont(remark, *ui::Font::systemFontOfSize(kFontSize), {width, 1000}, ui::LineBreakMode::WordWrap)
        .height;
}

}  // namespace

KQCommodityInfoTableViewCell::KQCommodityInfoTableViewCell(ui::TableViewCellStyle style,
                                                           std::optional<std::string> reuseIdentifier,
                                                           const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    titleLabel_ = courierRowLabel(kFontSize, kCommodityTextColor);
    numPlaceHolderLabel_ = courierRowLabel(kFontSize, kPlaceholderColor);
    numPlaceHolderLabel_->setText(std::string("数量:"));
    numPlaceHolderLabel_->sizeToFit();
    numLabel_ = courierRowLabel(kFontSize, kCommodityTextColor);
    remarkPlaceHolderLabel_ = courierRowLabel(kFontSize, kPlaceholderColor);
    remarkPlaceHolderLabel_->setText(std::string("备注:"));
    remarkPlaceHolderLabel_->sizeToFit();
    remarkLabel_ = courierRowLabel(kFontSize, kCommodityTextColor);
    remarkLabel_->setNumberOfLines(3);
    arrowImageView_ = courierRowArrow();
    seperatorLine_ = courierRowLine();
    // All seven views go into contentView, not the cell itself, so they follow the cell's content
    // area.
    for (const ns::Ref<ui::View>& view :
         {ns::Ref<ui::View>(titleLabel_), ns::Ref<ui::View>(numPlaceHolderLabel_), ns::Ref<ui::View>(numLabel_),
          ns::Ref<ui::View>(remarkPlaceHolderLabel_), ns::Ref<ui::View>(remarkLabel_),
          ns::Ref<ui::View>(arrowImageView_), ns::Ref<ui::View>(seperatorLine_)}) {
        contentView()->addSubview(view);
    }
}

double KQCommodityInfoTableViewCell::heightForUser(const ns::Ref<ns::Dictionary>& info) {
    const std::string remark = remarkOf(info);
    // Only an empty remark takes the fixed height of 90. A one-line remark measuring 18 points
    // gives 18 + 55 + 15 = 88.
    if (remark.empty()) return kHeightWithoutRemark;
    return remarkHeight(remark) + 55 + 15;
}

void KQCommodityInfoTableViewCell::setInfo(ns::Ref<ns::Dictionary> info) {
    info_ = std::move(info);
    titleLabel_->setText(lz_stringForKey(info_, "name"));
    titleLabel_->sizeToFit();
    // A count of "3" reads "共3件", and a missing count reads "共件".
    numLabel_->setText("共" + lz_stringForKey(info_, "number").value_or("") + "件");
    numLabel_->sizeToFit();
    remarkLabel_->setText(remarkOf(info_));
    // Layout is redone because the label widths and the remark's frame depend on the new texts.
    setNeedsLayout();
}

void KQCommodityInfoTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    const cg::Size row = bounds().size;
    setLeft(*titleLabel_, kCommodityLeft);
    setTop(*titleLabel_, kCommodityTop);
    placeCourierRowArrow(*arrowImageView_, row);
    setLeft(*numPlaceHolderLabel_, left(*titleLabel_));
    setTop(*numPlaceHolderLabel_, bottom(*titleLabel_) + kCommodityGap);
    setLeft(*numLabel_, right(*numPlaceHolderLabel_) + kValueGap);
    setTop(*numLabel_, top(*numPlaceHolderLabel_));
    // The count label stretches from 12 points after "数量:" to 15 points before the arrow.
    setWidth(*numLabel_, left(*arrowImageView_) - 15 - right(*numPlaceHolderLabel_) - kValueGap);
    setLeft(*remarkPlaceHolderLabel_, left(*numPlaceHolderLabel_));
    setTop(*remarkPlaceHolderLabel_, bottom(*numPlaceHolderLabel_) + kCommodityGap);
    // The remark's height is measured again on each layout from info_, so it matches the height
    // heightForUser returned for the same record.
    remarkLabel_->setFrame(cg::makeRect(right(*remarkPlaceHolderLabel_) + kValueGap, top(*remarkPlaceHolderLabel_),
                                        left(*arrowImageView_) - 15 - 38 - 20, remarkHeight(remarkOf(info_))));
    placeCourierRowLine(*seperatorLine_, row);
}
