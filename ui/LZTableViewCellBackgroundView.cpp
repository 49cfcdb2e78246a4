/*
 * A rounded image view whose rounded corners follow the row's place in its section, set through
 * setPosition, and whose gradient comes from the skin.
 */
#include "ui/LZTableViewCellBackgroundView.h"

#include "ui/ColorSkin.h"

LZTableViewCellBackgroundView::LZTableViewCellBackgroundView(const cg::Rect& frame) : LZRoundedImageView(frame) {
    setCornerRadius(10);
    setOpaque(false);
}

void LZTableViewCellBackgroundView::setPosition(unsigned position) {
    // An unchanged position returns before any redraw. A new view starts at Middle, so passing
    // Middle first changes nothing.
    if (position == position_) return;
    position_ = position;
    switch (position) {
        case TableViewCellPositionTop:
            setRoundedCorners(cg::RectCornerTopLeft | cg::RectCornerTopRight);
            setShowsCornerRadius(true);
            break;
        case TableViewCellPositionBottom:
            setRoundedCorners(cg::RectCornerBottomLeft | cg::RectCornerBottomRight);
            setShowsCornerRadius(true);
            break;
        case TableViewCellPositionSingle:
            setRoundedCorners(cg::RectCornerAllCorners);
            setShowsCornerRadius(true);
            break;
        case TableViewCellPositionMiddle:
            setRoundedCorners(0);
            setShowsCornerRadius(false);
            break;
        // Unknown values keep the previous corners but are still recorded and redrawn.
        default: break;
    }
    setNeedsDisplay();
}

void LZTableViewCellBackgroundView::applySkinGradient() {
    // The order is top then bottom. Cells call this again each time they are dequeued.
    setGradientColors({skinColorForKey("TableViewCellSelectedBackgroundGradientColorTop"),
                       skinColorForKey("TableViewCellSelectedBackgroundGradientColorBottom")});
}
