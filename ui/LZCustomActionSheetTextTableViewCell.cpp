/*
 * Fills a text row from an item: the label gets the item's title and colour, and the image view
 * gets the item's icon. The cell keeps the item's type so layout can decide which side of the
 * title the image goes on. The three separator views are made hidden and are hidden again on
 * reuse; callers show the ones they need. Showing the 5-point top line also raises the title area
 * from 44 to 49 points.
 */
#include "ui/LZCustomActionSheetTextTableViewCell.h"

#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

NS_REGISTER_CLASS(LZCustomActionSheetTextTableViewCell);

namespace {

// Every separator starts hidden; callers unhide the ones they want.
ns::Ref<ui::ImageView> hiddenLine(ns::Ref<ui::Image> image) {
    auto view = ns::make<ui::ImageView>(std::move(image));
    view->setHidden(true);
    return view;
}

}  // namespace

LZCustomActionSheetTextTableViewCell::LZCustomActionSheetTextTableViewCell(ui::TableViewCellStyle style,
                                                                           std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(ui::Font::systemFontOfSize(16));
    textLabel()->setTextColor(skinColorForKey("MainContentTextColor"));
    textLabel()->setHighlightedTextColor(skinColorForKey("MainContentTextColor"));
    auto selected = ns::make<ui::View>();
    selected->setBackgroundColor(skinColorForKey("MainActionSheetBackgroundHighlightedColor"));
    setSelectedBackgroundView(selected);

    auto horizontal = skinImageNamed("common_horizontal_separator.png");
    auto grey = skinImageNamed("more_greyline.png");
    topSeperator_ = hiddenLine(horizontal ? stretchableImageByCenter(*horizontal) : nullptr);
    bottomSeperator_ = hiddenLine(horizontal ? stretchableImageByCenter(*horizontal) : nullptr);
    specialTopSeperator_ = hiddenLine(grey ? stretchableImageByWidthCenter(*grey) : nullptr);
    for (const auto& line : {topSeperator_, bottomSeperator_, specialTopSeperator_}) contentView()->addSubview(line);
}

void LZCustomActionSheetTextTableViewCell::prepareForReuse() {
    // The lines are hidden again, so a reused cell does not keep lines set for an earlier row.
    ui::TableViewCell::prepareForReuse();
    topSeperator_->setHidden(true);
    bottomSeperator_->setHidden(true);
    specialTopSeperator_->setHidden(true);
}

void LZCustomActionSheetTextTableViewCell::updateWithActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item) {
    textLabel()->setText(item->itemTitle());
    imageView()->setImage(item->itemIcon());
    itemType_ = item->itemType();
    // A null title colour falls back to the skin's main text colour, so a reused cell does not
    // keep the last item's colour.
    textLabel()->setTextColor(item->itemTitleColor() ? item->itemTitleColor()
                                                     : skinColorForKey("MainContentTextColor"));
    // Frames depend on the type and the image, so layout must be redone.
    setNeedsLayout();
}

void LZCustomActionSheetTextTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().size.width;
    // The title area is 49 tall when the 5-point top line shows and 44 otherwise, whatever the
    // cell's actual height.
    const double height = specialTopSeperator_->isHidden() ? 44 : 49;
    auto label = textLabel();
    label->sizeToFit();
    double labelWidth = label->frame().size.width;
    auto image = imageView()->image();
    cg::Size imageSize = image ? image->size() : cg::Size{};
    // With the image on the right, the label is at x = 16 and the image 5 points after it.
    // Otherwise the image is at 16 and the label 5 points after the image, so a 20-wide image puts
    // the label at 41.
    if (itemType_ == LZCustomActionSheetItemTypeTextImageRight) {
        label->setFrame({{16, 0}, {labelWidth, height}});
        if (image) imageView()->setFrame({{16 + labelWidth + 5, (height - imageSize.height) / 2}, imageSize});
    } else if (image) {
        imageView()->setFrame({{16, (height - imageSize.height) / 2}, imageSize});
        label->setFrame({{16 + imageSize.width + 5, 0}, {labelWidth, height}});
    } else {
        label->setFrame({{16, 0}, {labelWidth, height}});
    }
    // The label is then recentred on the row whatever x it was given, so the x offsets above only
    // decide where the image goes.
    label->setCenter({width / 2, label->center().y});
    topSeperator_->setFrame({{0, 0}, {width, 2}});
    // The bottom line follows the cell's real height, not the 44 or 49 used for the label.
    bottomSeperator_->setFrame({{0, bounds().size.height - 2}, {width, 2}});
    specialTopSeperator_->setFrame({{0, 0}, {width, 5}});
}
