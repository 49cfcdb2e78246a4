/*
 * Shows one action-sheet item as a button: a 42-point icon over a small caption, with a vertical
 * line on its right edge that stays hidden until the owning row asks for it. The sheet is held
 * weakly. A touch up inside hands the item's select block to that sheet as its completion handler
 * and then asks the sheet to close. The caption's height in layout is measured from the
 * normal-state title, which comes from the constructor or from updateWithActionSheetItem.
 */
#include "ui/LZCustomActionSheetIconItemView.h"

#include "LZImage/ImageResize.h"
#include "platform/ui/Text.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/LZCustomActionSheet.h"

NS_REGISTER_CLASS(LZCustomActionSheetIconItemView);

LZCustomActionSheetIconItemView::LZCustomActionSheetIconItemView(const std::optional<std::string>& title,
                                                                 const ns::Ref<ui::Image>& icon) {
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::clearColor());
    // Touch up inside is routed to buttonClicked, with this view itself as the target.
    addTarget(ns::retained(this), &LZCustomActionSheetIconItemView::buttonClicked, ui::ControlEventTouchUpInside);
    setImage(icon, ui::ControlStateNormal);
    setTitle(title, ui::ControlStateNormal);
    titleLabel()->setFont(ui::Font::systemFontOfSize(11));
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    setTitleColor(skinColorForKey("MainContentTextColor"), ui::ControlStateNormal);
    setBackgroundImage(imageWithPureColorBackgroundImage(cg::Color::rgba(0, 0, 0, 0), {1, 1}),
                       ui::ControlStateHighlighted);
    auto line = skinImageNamed("common_vertical_separator.png");
    // If the separator image is missing, the line view is still made, with no image.
    rightSeperator_ = ns::make<ui::ImageView>(line ? stretchableImageByCenter(*line) : nullptr);
    rightSeperator_->setHidden(true);
    addSubview(rightSeperator_);
}

ns::Ref<LZCustomActionSheet> LZCustomActionSheetIconItemView::sheet() const {
    return ns::cast<LZCustomActionSheet>(sheet_.lock());
}

void LZCustomActionSheetIconItemView::setSheet(const ns::Ref<LZCustomActionSheet>& sheet) {
    // Stored weakly, so the item view does not keep its sheet alive, and sheet() returns null once
    // the sheet is gone.
    sheet_ = ns::Weak<ns::Object>(sheet.get());
}

void LZCustomActionSheetIconItemView::updateWithActionSheetItem(const ns::Ref<LZCustomActionSheetItem>& item) {
    actionItem_ = item;
    setTitle(item->itemTitle(), ui::ControlStateNormal);
    setImage(item->itemIcon(), ui::ControlStateNormal);
    // A highlighted image is set only when the item has one; otherwise the previously set
    // highlighted image stays.
    if (item->itemHighlightedIcon()) setImage(item->itemHighlightedIcon(), ui::ControlStateHighlighted);
}

void LZCustomActionSheetIconItemView::setNeedSeperator(bool need) {
    needSeperator_ = need;
    rightSeperator_->setHidden(!need);
}

void LZCustomActionSheetIconItemView::buttonClicked(const ns::Id&) {
    auto owner = sheet();
    // Does nothing until both a live sheet and an item have been set.
    if (!owner || !actionItem_) return;
    // The item's block becomes the sheet's completion handler before the close is requested.
    owner->setCompletionHandler(actionItem_->itemSelectBlock());
    owner->handleCloseAction(nullptr);
}

void LZCustomActionSheetIconItemView::layoutSubviews() {
    ui::Button::layoutSubviews();
    double w = bounds().size.width;
    double h = bounds().size.height;
    // The line is 2 wide and 58 tall, flush right and centred vertically; for example, h = 80 puts
    // it at y = 11.
    rightSeperator_->setFrame({{w - 2, (h - 58) / 2}, {2, 58}});
    auto title = titleForState(ui::ControlStateNormal);
    // The caption height is the title measured in the label's font, wrapped to the full width and
    // capped at 30; no title gives 0.
    double titleHeight =
        title ? ui::sizeWithFont(*title, *titleLabel()->font(), {w, 30}, ui::LineBreakMode::WordWrap).height : 0;
    // The caption sits 6 points above the bottom. The icon is a 42-point square 10 points from the
    // top, centred across the width, so w = 80 gives x = 19.
    titleLabel()->setFrame({{0, h - titleHeight - 6}, {w, titleHeight}});
    imageView()->setFrame({{(w - 42) / 2, 10}, {42, 42}});
}
