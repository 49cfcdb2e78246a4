/*
 * Snaps a left or right margin lying strictly between 10 and 20 points to exactly 10, then applies
 * the frame.
 */
#include "ui/LZNavigationBarButton.h"

void LZNavigationBarButton::setFrame(const cg::Rect& frame) {
    double x = frame.origin.x;
    if (x > 10 && x < 20) x = 10;
    const ns::Ref<ui::View> bar = superview();
    double barWidth = bar ? bar->frame().size.width : 0;
    if (barWidth == 0) barWidth = 320;
    const double rightMost = barWidth - frame.size.width;
    // For example, with a bar 320 wide and a button 44 wide, rightMost is 276, so an x of 260
    // becomes 266.
    if (x > rightMost - 20 && x < rightMost - 10) x = rightMost - 10;
    ui::Button::setFrame({{x, frame.origin.y}, frame.size});
}
