/*
 * Lays out a horizontal strip of picture views, one per item of the array given to setPhoto, and
 * forwards taps to a weakly held delegate. setPhoto trims or grows the pool of views to the item
 * count, loads each item's "pic" address and re-applies the last-row flag. layoutSubviews then
 * places the views left to right with a fixed gap. A picture tap is mapped back to its index so
 * the matching item goes to the delegate, while the "更多" button hands over params_ instead.
 */
#include "shell/legacy/QadixPhotolistTableViewCell.h"

#include <algorithm>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

QadixPhotolistTableViewCell::QadixPhotolistTableViewCell(ui::TableViewCellStyle style,
                                                         std::optional<std::string> reuseIdentifier,
                                                         const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    button_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button_->setTitle(std::string("更多"), ui::ControlStateNormal);
    button_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    button_->setTitleColor(ui::Color::grayColor(), ui::ControlStateNormal);
    button_->setImage(skinImageNamed("more.png"), ui::ControlStateNormal);
    button_->setImageEdgeInsets({0, 40, 0, 0});
    button_->setTitleEdgeInsets({0, 0, 0, 20});
    button_->setFrame(cg::makeRect(260, 159, 60, 20));
    // The cell retains itself as the button's target; the button stays hidden until
    // setIsLast(true).
    button_->addTarget(ns::retained(this), &QadixPhotolistTableViewCell::moreButton, ui::ControlEventTouchUpInside);
    button_->setHidden(true);
    contentView()->addSubview(button_);
}

void QadixPhotolistTableViewCell::setPhoto(const ns::Ref<ns::Array>& items) {
    photoItems_ = items;
    // A null array counts as zero items, which removes every picture view from the pool.
    const std::size_t count = items ? items->count() : 0;
    while (photoViews_.size() > count) {
        photoViews_.back()->removeFromSuperview();
        photoViews_.pop_back();
    }
    while (photoViews_.size() < count) {
        // New views start at the origin with the fixed 100 by 152 size; layoutSubviews moves them
        // into place.
        auto view = ns::make<LZContentImageView>(cg::makeRect(0, 0, kPhotoWidth, kPhotoHeight));
        view->setUserInteractionEnabled(true);
        view->addTarget(ns::retained(this), &QadixPhotolistTableViewCell::photoViewPressed,
                        "photoViewPressed:", ui::ControlEventTouchUpInside);
        addSubview(view);
        photoViews_.push_back(view);
    }
    for (std::size_t index = 0; index < count; ++index) {
        const std::optional<std::string> url = lz_stringForKey(lz_dictAtIndex(items, index), "pic");
        // Views already showing this address are skipped, so refilling the cell with the same
        // items does not restart loading or bring back the placeholder.
        if (photoViews_[index]->imageUrl() == url) continue;
        photoViews_[index]->setImageUrl(url, skinImageWithCenterStretchNamed("timeline_image_loading.png"));
    }
    setIsLast(isLast_);
    setNeedsLayout();
}

void QadixPhotolistTableViewCell::setIsLast(bool last) {
    isLast_ = last;
    button_->setHidden(!isLast_);
}

void QadixPhotolistTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    // Each view starts kPhotoGap after the previous one's right edge: with 100-wide pictures and a
    // gap of 5, three views land at x 5, 110 and 215.
    double left = kPhotoGap;
    for (const auto& view : photoViews_) {
        setOrigin(*view, {left, 0});
        left = right(*view) + kPhotoGap;
    }
}

void QadixPhotolistTableViewCell::photoViewPressed(const ns::Id& sender) {
    // The sender is matched by identity against the pool, and its position is the item's index
    // because setPhoto keeps views in item order.
    const auto found =
        std::find_if(photoViews_.begin(), photoViews_.end(),
                     [&](const ns::Ref<LZContentImageView>& view) { return view.get() == sender.get(); });
    if (found == photoViews_.end()) return;
    const auto index = static_cast<std::size_t>(found - photoViews_.begin());
    // A tap that arrives after the items were cleared or shrunk is dropped here.
    if (!photoItems_ || index >= photoItems_->count()) return;
    // If the weakly held delegate is gone, the tap is dropped.
    if (auto delegate = delegate_.lock())
        delegate->cellDidPressPhotoViewWithPagePhotoItem(*this, photoItems_->objectAtIndex(index));
}

void QadixPhotolistTableViewCell::moreButton(const ns::Id&) {
    // params_ is passed as it stands, null when setParams was never called.
    if (auto delegate = delegate_.lock()) delegate->cellDidPressMoreButton(*this, params_);
}
