/*
 * Builds an order's detail header: the shared company panel on top, and below it a white panel
 * with the goods' name and count. The constructor lays out everything that has a fixed position.
 * setOrderInfo fills the texts and places the value labels, which depend on the caption widths and
 * the view's width. The panel's views are kept as members and put back into a KQCompanyPanel
 * whenever showCompany is needed.
 */
#include "courier/KQDetailHeaderView.h"

#include "foundation/DictionaryTypeCast.h"
#include "courier/KQCompanyPanel.h"
#include "courier/KQOrderViewParts.h"
#include "ui/ColorSkin.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kDetailMargin = 15;
constexpr double kDetailGap = 12;
constexpr double kBottomPanelTop = 86;
constexpr double kBottomPanelHeight = 91;
constexpr double kCountRowHeight = 45;
constexpr int kGoodsNameLines = 3;
// Every order is shown as carried by the one company the service works with.
constexpr const char* kCompanyName = "顺丰速运";
constexpr const char* kDetailMainColor = "CommonMainTitleTextColor";
constexpr const char* kCaptionColor = "LoginTextFieldPlaceholderTextColor";
constexpr const char* kLineImage = "common_line_horizontal.png";

ns::Ref<ui::View> whitePanel(const cg::Rect& frame) {
    auto panel = ns::make<ui::View>(frame);
    panel->setBackgroundColor(ui::Color::whiteColor());
    return panel;
}

ns::Ref<ui::ImageView> fullWidthLine(ui::View& panel) {
    auto line = orderLineView(kLineImage);
    setWidth(*line, width(panel));
    panel.addSubview(line);
    return line;
}

}  // namespace

KQDetailHeaderView::KQDetailHeaderView(const cg::Rect& frame) : ui::View(frame) {
    const double viewWidth = frame.size.width;
    setBackgroundColor(ui::Color::clearColor());

    // make's views are copied into members, and only topBgView is added here, since the other
    // panel views are already its subviews.
    KQCompanyPanel panel = KQCompanyPanel::make(viewWidth);
    topBgView_ = panel.topBgView;
    avatarImageView_ = panel.avatarImageView;
    nameLabel_ = panel.nameLabel;
    numberLabel_ = panel.numberLabel;
    callButton_ = panel.callButton;
    seperatorLine1_ = panel.seperatorLine1;
    addSubview(topBgView_);

    // The goods panel starts at y 86, 11 points below the 75-high company panel, and is 91 high,
    // so it ends at 177 inside kHeight 190.
    bottomBgView_ = whitePanel(cg::makeRect(0, kBottomPanelTop, viewWidth, kBottomPanelHeight));
    addSubview(bottomBgView_);
    seperatorLine2_ = fullWidthLine(*bottomBgView_);
    setTop(*seperatorLine2_, 0);
    remarkPlaceHolderLabel_ = orderLabel(15, kCaptionColor);
    remarkPlaceHolderLabel_->setText(std::string("物品信息"));
    remarkPlaceHolderLabel_->sizeToFit();
    setOrigin(*remarkPlaceHolderLabel_, {kDetailMargin, kDetailMargin});
    bottomBgView_->addSubview(remarkPlaceHolderLabel_);
    remarkLabel_ = orderLabel(15, kDetailMainColor);
    remarkLabel_->setNumberOfLines(kGoodsNameLines);
    bottomBgView_->addSubview(remarkLabel_);
    seperatorLine3_ = fullWidthLine(*bottomBgView_);
    // This line's bottom is at 91 - 45 = 46, which leaves the lowest 45 points for the count row.
    setBottom(*seperatorLine3_, kBottomPanelHeight - kCountRowHeight);
    numPlaceHolderLabel_ = orderLabel(15, kCaptionColor);
    numPlaceHolderLabel_->setText(std::string("数量"));
    numPlaceHolderLabel_->sizeToFit();
    // The count caption sits 25 points below the goods caption's bottom, which is fixed once the
    // caption is sized.
    setOrigin(*numPlaceHolderLabel_, {kDetailMargin, bottom(*remarkPlaceHolderLabel_) + 25});
    bottomBgView_->addSubview(numPlaceHolderLabel_);
    numLabel_ = orderLabel(15, kDetailMainColor);
    bottomBgView_->addSubview(numLabel_);
    seperatorLine4_ = fullWidthLine(*bottomBgView_);
    setBottom(*seperatorLine4_, kBottomPanelHeight);
}

void KQDetailHeaderView::setOrderInfo(ns::Ref<KQOrderInfo> orderInfo) {
    orderInfo_ = std::move(orderInfo);
    const double viewWidth = width(*this);
    // Without an order or a waybill number, an empty number is shown next to "运单号：".
    const std::string mailNumber = orderInfo_ ? orderInfo_->mailNumber().value_or("") : "";
    // The panel is rebuilt from the members so that showCompany places the name and number exactly
    // as on the waybill result screen.
    KQCompanyPanel{topBgView_, avatarImageView_, nameLabel_, numberLabel_, callButton_, seperatorLine1_}.showCompany(
        kCompanyName, mailNumber);

    const ns::Ref<ns::Dictionary> goods = orderInfo_ ? orderInfo_->goodsInfo() : nullptr;
    // The value column begins 12 points after the goods caption's right edge and ends 15 points
    // before the view's right edge. For example, in a 320-wide view with a caption ending at 75,
    // it is 320 - 15 - 75 - 12 = 218 wide.
    const double valueWidth = viewWidth - kDetailMargin - right(*remarkPlaceHolderLabel_) - kDetailGap;
    remarkLabel_->setText(shownOptionalText(lz_stringForKey(goods, "name")));
    remarkLabel_->sizeToFit();
    // The height from sizeToFit is kept, and the width is then fixed to the value column.
    setWidth(*remarkLabel_, valueWidth);
    setOrigin(*remarkLabel_, {right(*remarkPlaceHolderLabel_) + kDetailGap, top(*remarkPlaceHolderLabel_)});
    // A count of 3 reads "共3件". The stored number is cut to int before it is printed.
    numLabel_->setText("共" + std::to_string(static_cast<int>(lz_integerForKey(goods, "number"))) + "件");
    numLabel_->sizeToFit();
    setWidth(*numLabel_, valueWidth);
    setOrigin(*numLabel_, {left(*remarkLabel_), top(*numPlaceHolderLabel_)});
}

void KQDetailHeaderView::setIsShowCallButton(bool show) {
    isShowCallButton_ = show;
    // The flag and the button's visibility are set together, so isShowCallButton matches what is
    // on screen.
    callButton_->setHidden(!show);
}
