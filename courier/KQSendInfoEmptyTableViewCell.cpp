/*
 * A clear cell that can't be selected and whose content view holds one skin image sized to itself
 * at construction; each layout pins the image to the cell's top-left corner.
 */
#include "courier/KQSendInfoEmptyTableViewCell.h"

#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

KQSendInfoEmptyTableViewCell::KQSendInfoEmptyTableViewCell(ui::TableViewCellStyle style,
                                                           std::optional<std::string> reuseIdentifier,
                                                           const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    iconView_ = ns::make<ui::ImageView>(skinImageNamed("drawline.png"));
    iconView_->sizeToFit();
    contentView()->addSubview(iconView_);
}

void KQSendInfoEmptyTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    setTop(*iconView_, 0);
    setLeft(*iconView_, 0);
    // Only the width follows the cell: the height stays the image's own from sizeToFit, so a
    // taller row leaves blank space below the image.
    setWidth(*iconView_, bounds().size.width);
}
