/*
 * Draws four one-point lines in the modal view's separator colour as image subviews, made in the
 * constructor and stretched along the edges in layoutSubviews.
 */
#include "ui/CHCustomSeperatorButton.h"

#include "LZImage/ImageResize.h"
#include "ui/LZCustomModalViewConfiguration.h"

NS_REGISTER_CLASS(CHCustomSeperatorButton);

CHCustomSeperatorButton::CHCustomSeperatorButton() {
    auto color = LZCustomModalViewConfiguration::modalViewSeperatorLineColor();
    // Without a configured colour no lines exist, and layoutSubviews then skips them.
    if (!color) return;
    auto line = [&](cg::Size size) {
        auto view = ns::make<ui::ImageView>(imageWithPureColorBackgroundImage(color->cgColor(), size));
        addSubview(view);
        return view;
    };
    leftSep_ = line({1, 10});
    rightSep_ = line({1, 10});
    topSep_ = line({10, 1});
    bottomSep_ = line({10, 1});
}

void CHCustomSeperatorButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    if (!leftSep_) return;
    double w = bounds().size.width;
    double h = bounds().size.height;
    // Example: bounds of 100 by 44 put the right line at x 99 and the bottom line at y 43.
    rightSep_->setFrame({{w - 1, 0}, {1, h}});
    leftSep_->setFrame({{0, 0}, {1, h}});
    topSep_->setFrame({{0, 0}, {w, 1}});
    bottomSep_->setFrame({{0, h - 1}, {w, 1}});
}
