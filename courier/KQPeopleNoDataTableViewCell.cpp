/*
 * Draws the row that prompts for a missing address or goods, using the cell's own text label for
 * the prompt. setIsShowIcon hides or shows the address icon and asks for layout. layoutSubviews
 * sizes the label to its text, centres it and the icon on the row's middle, and moves the text
 * right of the icon when the icon shows. The arrow and rule are placed by the shared courier row
 * helpers.
 */
#include "courier/KQPeopleNoDataTableViewCell.h"

#include <cmath>

#include "courier/KQCourierRow.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kIconLeft = 15;
constexpr double kNoDataTextGap = 10;
constexpr double kNoDataTextLeftWithoutIcon = 12;

}  // namespace

KQPeopleNoDataTableViewCell::KQPeopleNoDataTableViewCell(ui::TableViewCellStyle style,
                                                         std::optional<std::string> reuseIdentifier,
                                                         const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    // The prompt uses the built-in text label, styled here once, not a separate label.
    textLabel()->setBackgroundColor(ui::Color::clearColor());
    textLabel()->setFont(ui::Font::systemFontOfSize(15));
    textLabel()->setTextColor(skinColorForKey("CommonMainTitleTextColor"));
    icon_ = ns::make<ui::ImageView>(skinImageNamed("address_icon.png"));
    icon_->sizeToFit();
    icon_->setHidden(true);
    arrowImageView_ = courierRowArrow();
    seperatorLine_ = courierRowLine();
    contentView()->addSubview(icon_);
    contentView()->addSubview(arrowImageView_);
    contentView()->addSubview(seperatorLine_);
}

void KQPeopleNoDataTableViewCell::setIsShowIcon(bool show) {
    isShowIcon_ = show;
    // The icon's visibility follows the flag at once; the text's position follows at the next
    // layout.
    icon_->setHidden(!show);
    setNeedsLayout();
}

void KQPeopleNoDataTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    const cg::Size row = bounds().size;
    // Floored so an odd row height centres on a whole point: a 45-point row centres at 22.
    const double middle = std::floor(row.height / 2);
    auto label = textLabel();
    // Sized to its text first, so centring and the left edge use the text's real size.
    label->sizeToFit();
    setCenterY(*label, middle);
    if (isShowIcon_) {
        setLeft(*icon_, kIconLeft);
        setCenterY(*icon_, middle);
        // Example: the icon at 15, so the text starts 10 points after the icon's right edge.
        setLeft(*label, right(*icon_) + kNoDataTextGap);
    } else {
        setLeft(*label, kNoDataTextLeftWithoutIcon);
    }
    placeCourierRowArrow(*arrowImageView_, row);
    placeCourierRowLine(*seperatorLine_, row);
}
