/*
 * Builds a table cell with one content image view. setPhoto points the view at a row dictionary's
 * "photo" URL, with a loading placeholder, and layoutSubviews places the view at a fixed inset.
 */
#include "shell/legacy/QadixSingleLargePhotoTableViewCell.h"

#include "foundation/DictionaryTypeCast.h"
#include "ui/ImageSkin.h"

QadixSingleLargePhotoTableViewCell::QadixSingleLargePhotoTableViewCell(ui::TableViewCellStyle style,
                                                                       std::optional<std::string> reuseIdentifier,
                                                                       const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    // Sized to the bounds only at creation; layoutSubviews sets the frame the view is actually
    // shown with.
    largePhotoView_ = ns::make<LZContentImageView>(bounds());
    contentView()->addSubview(largePhotoView_);
}

void QadixSingleLargePhotoTableViewCell::setPhoto(const ns::Ref<ns::Dictionary>& photo) {
    largePhotoItem_ = photo;
    largePhotoView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    const std::optional<std::string> url = lz_stringForKey(photo, "photo");
    // When the URL is unchanged there is no new load, so a reused cell showing the same photo
    // keeps the image it already has.
    if (largePhotoView_->imageUrl() == url) return;
    largePhotoView_->setImageUrl(url, skinImageWithCenterStretchNamed("timeline_image_loading.png"));
}

void QadixSingleLargePhotoTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    // A fixed 310 x 362 frame, 5 points in from the top left, whatever the cell's width.
    largePhotoView_->setFrame(cg::makeRect(5, 5, 310, 362));
}
