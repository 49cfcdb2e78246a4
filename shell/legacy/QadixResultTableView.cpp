/*
 * Fills a product row from one dictionary each time setResult is called; the constructor only
 * creates the five views and adds them. setResult lays the texts out in the column between the
 * fixed-size picture and the arrow. It measures that column from the content view's width at the
 * time of the call, so the texts are sized for whatever width the cell has then.
 */
#include "shell/legacy/QadixResultTableView.h"

#include "foundation/DictionaryTypeCast.h"
#include "shell/legacy/QadixShopSettings.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kPhotoLeft = 9;
constexpr double kTextGap = 15;
constexpr double kArrowMargin = 10;
constexpr double kTitleTop = 15;
constexpr double kTitleHeight = 40;
constexpr double kPriceTop = 65;
constexpr double kArrowCenterY = 67;

ns::Ref<ui::Label> rowLabel(double fontSize, const ns::Ref<ui::Color>& color) {
    auto label = ns::make<ui::Label>();
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

}  // namespace

QadixResultTableView::QadixResultTableView(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                           const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    titleLabel_ = rowLabel(16, ui::Color::blackColor());
    titleLabel_->setNumberOfLines(2);
    priceLabel_ = rowLabel(16, ui::Color::redColor());
    saleLabel_ = rowLabel(14, ui::Color::blackColor());
    photo_ = ns::make<LZContentImageView>(cg::makeRect(kPhotoLeft, 15, 70, 104));
    arrowImageView_ = ns::make<ui::ImageView>(skinImageNamed("common_icon_arrow.png"));
    arrowImageView_->sizeToFit();
    for (const ns::Ref<ui::View>& part :
         std::initializer_list<ns::Ref<ui::View>>{titleLabel_, priceLabel_, saleLabel_, photo_, arrowImageView_}) {
        contentView()->addSubview(part);
    }
}

void QadixResultTableView::setResult(const ns::Ref<ns::Dictionary>& result) {
    photo_->setImageUrl(lz_stringForKey(result, "pic"), skinImageNamed("timeline_image_loading.png"));
    const double textLeft = right(*photo_) + kTextGap;
    // The text column is what remains after the left margin, the picture, the gap, the arrow
    // margin and the arrow. For a 320-wide row with a 10-wide arrow that is 320 − 9 − 70 − 15 − 10
    // − 10 = 206.
    const double textWidth =
        width(*contentView()) - kPhotoLeft - width(*photo_) - kTextGap - kArrowMargin - width(*arrowImageView_);

    titleLabel_->setText(shownShopText(lz_stringForKey(result, "title")));
    // The title gets a fixed 40-point box instead of sizeToFit, so at most its two lines show and
    // the price below can stay at y 65.
    titleLabel_->setFrame(cg::makeRect(textLeft, kTitleTop, textWidth, kTitleHeight));

    priceLabel_->setText(shownShopText(lz_stringForKey(result, "price")));
    // The price is sized to fit for its height, then given the full column width.
    priceLabel_->sizeToFit();
    setLeft(*priceLabel_, textLeft);
    setTop(*priceLabel_, kPriceTop);
    setWidth(*priceLabel_, textWidth);

    saleLabel_->setText(shownShopText(lz_stringForKey(result, "info")));
    saleLabel_->sizeToFit();
    setLeft(*saleLabel_, textLeft);
    // The sales line is pinned to the picture's bottom, so a taller text grows it upward.
    setBottom(*saleLabel_, bottom(*photo_));
    setWidth(*saleLabel_, textWidth);

    setRight(*arrowImageView_, width(*contentView()) - kArrowMargin);
    // The arrow sits at a fixed height in the row, whatever the texts hold.
    setCenterY(*arrowImageView_, kArrowCenterY);
}
