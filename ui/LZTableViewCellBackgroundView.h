#pragma once

// The selected background of the framework's cells: the skin's gradient, with the corners of the
// row's position in its section rounded.

#include "ui/LZRoundedImageView.h"
#include "ui/TableViewCellPosition.h"

class LZTableViewCellBackgroundView : public LZRoundedImageView {
    NS_OBJECT(LZTableViewCellBackgroundView, LZRoundedImageView)
public:
    explicit LZTableViewCellBackgroundView(const cg::Rect& frame = cg::rectZero);

    unsigned position() const { return position_; }
    void setPosition(unsigned position);
    // The skin's top and bottom selection colours.
    void applySkinGradient();

private:
    unsigned position_ = TableViewCellPositionMiddle;
};
