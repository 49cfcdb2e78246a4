/*
 * Puts a separator image behind a reduced empty view, and on each layout sizes both to the top
 * kHeight points of the cell.
 */
#include "ui/LZTableViewNoDataPromptCell.h"

#include "ui/CommentSeparatorImage.h"

LZTableViewNoDataPromptCell::LZTableViewNoDataPromptCell(ui::TableViewCellStyle style,
                                                         std::optional<std::string> reuseIdentifier,
                                                         const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    separatorImageView_ = makeCommentSeparatorImageView();
    insertSubviewAtIndex(separatorImageView_, 0);
    emptyView_ = ns::make<LZTableViewEmptyView>(bounds());
    // Must come before the frame edits below, since it sets the image's y outright: 110 - 80 = 30,
    // with the label at 30 + 100 + 11 = 141.
    emptyView_->setContentOffset({0, -80});
    const ns::Ref<ui::ImageView> image = emptyView_->imageView();
    cg::Rect imageFrame = image->frame();
    imageFrame.origin.x = (emptyView_->bounds().size.width - 80) / 2;
    // The image shrinks to 80 points, centred by the empty view's width, and drops to y 40.
    imageFrame.origin.y += 10;
    imageFrame.size = {80, 80};
    image->setFrame(imageFrame);
    cg::Rect textFrame = emptyView_->titleLabel()->frame();
    textFrame.origin.y -= 7;
    emptyView_->titleLabel()->setFrame(textFrame);
    // Puts the label at the image's new bottom, 40 + 80 = 120, with no gap.
    emptyView_->setImageTextpadding(0);
    addSubview(emptyView_);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void LZTableViewNoDataPromptCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    // Both views cover the top kHeight points across the full width, whatever height the row is
    // given.
    const cg::Rect area{{0, 0}, {bounds().size.width, kHeight}};
    emptyView_->setFrame(area);
    separatorImageView_->setFrame(area);
}
