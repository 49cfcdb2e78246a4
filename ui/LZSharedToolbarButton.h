#pragma once

// The toolbar button of the "shared" look: a small rounded avatar followed by a 14-point title,
// the two centred together on a light key background.

#include "ui/LZContentImageView.h"
#include "ui/LZToolbarButton.h"

class LZSharedToolbarButton : public LZToolbarButton {
    NS_OBJECT(LZSharedToolbarButton, LZToolbarButton)
public:
    static constexpr double kAvatarSide = 24;
    static constexpr double kAvatarTitleGap = 7;
    static constexpr double kTitleFontSize = 14;

    explicit LZSharedToolbarButton(const cg::Rect& frame = cg::rectZero);

    const ns::Ref<LZContentImageView>& avatarView() const { return avatarView_; }
    // Shows the image on the avatar and centres the avatar with the title.
    void setImageData(const ns::Ref<ui::Image>& image);
    // The title's width in 14 points, the avatar and the gap between them.
    double getContentWidth() const;

    cg::Rect titleRectForContentRect(const cg::Rect& contentRect) const override;

private:
    ns::Ref<LZContentImageView> avatarView_;
};
