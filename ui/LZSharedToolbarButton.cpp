/*
 * Lays out the avatar and the title as one centred group. getContentWidth measures the title on
 * one 14-point line and adds the avatar width and the 7-point gap. setImageData puts the avatar at
 * the left of that group, using the title and bounds current at the call, and
 * titleRectForContentRect starts the title just after the avatar and gap. Here the avatar's
 * position is computed only in setImageData.
 */
#include "ui/LZSharedToolbarButton.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "ui/ImageSkin.h"

LZSharedToolbarButton::LZSharedToolbarButton(const cg::Rect& frame) : LZToolbarButton(frame) {
    avatarView_ = ns::make<LZContentImageView>(cg::Rect{{0, 0}, {kAvatarSide, kAvatarSide}});
    // A corner radius of 3 and a border width of 1 on the layer round and frame the avatar.
    avatarView_->layer()->setCornerRadius(3);
    avatarView_->setContentMode(ui::ContentMode::ScaleToFill);
    avatarView_->layer()->setBorderWidth(1);
    // The avatar is part of the button's face: a tap on it presses the button.
    avatarView_->setUserInteractionEnabled(false);
    addSubview(avatarView_);

    titleLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    setBackgroundImage(skinImageNamedWithStretchCaps("toolbar_public_background.png", 2, 24), ui::ControlStateNormal);
    setBackgroundImage(skinImageNamedWithStretchCaps("toolbar_public_background_highlighted.png", 2, 24),
                       ui::ControlStateHighlighted);
}

double LZSharedToolbarButton::getContentWidth() const {
    const std::string title = currentTitle().value_or(std::string());
    // The 10000-point width and single line leave the title unwrapped, so its full one-line width
    // counts.
    const double titleWidth = ui::sizeWithFont(title, *ui::Font::systemFontOfSize(kTitleFontSize), {10000, 30},
                                               ui::LineBreakMode::TailTruncation, 1)
                                  .width;
    return titleWidth + avatarView_->frame().size.width + kAvatarTitleGap;
}

void LZSharedToolbarButton::setImageData(const ns::Ref<ui::Image>& image) {
    avatarView_->setImage(image);
    cg::Rect avatar = avatarView_->frame();
    // Without a title the avatar alone is centred.
    const bool titled = currentTitle().has_value() && !currentTitle()->empty();
    const double contentWidth = titled ? getContentWidth() : avatar.size.width;
    // Example: bounds 100 x 44 with a 40-point title give 40 + 24 + 7 = 71, x = ceil(14.5) = 15
    // and y = ceil(10) = 10.
    avatar.origin = {std::ceil((bounds().size.width - contentWidth) * 0.5),
                     std::ceil((bounds().size.height - avatar.size.height) * 0.5)};
    avatarView_->setFrame(avatar);
}

cg::Rect LZSharedToolbarButton::titleRectForContentRect(const cg::Rect& contentRect) const {
    // Without an avatar image the title takes the whole content rect.
    if (!avatarView_ || !avatarView_->image()) return contentRect;
    // With the same numbers, x = 24 + ceil(14.5) + 7 = 46, just past the avatar at 15 to 39 and
    // the gap; this matches setImageData only when the content rect has the bounds' width.
    const double x = avatarView_->frame().size.width + std::ceil((contentRect.size.width - getContentWidth()) * 0.5) +
                     kAvatarTitleGap;
    return {{x, 0}, {contentRect.size.width - x, contentRect.size.height}};
}
