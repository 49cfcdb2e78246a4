/*
 * Builds the panel button's three subviews once, in the constructor: title label, icon and
 * separator. setText and setIconName each store the value, size their view to its content, place
 * it at a fixed left offset and centre it vertically on middle(). Only the separator depends on
 * the frame passed to the constructor. A nil text or name clears the label or icon.
 */
#include "shell/KQLeftPanelButton.h"

#include <cmath>

#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kIconLeft = 30;
constexpr double kTextLeft = 63;
constexpr double kLineInset = 10;

}  // namespace

KQLeftPanelButton::KQLeftPanelButton(const cg::Rect& frame) : ui::Button(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setBackgroundImage(skinImageNamed("left_button_background_highlighted.png"), ui::ControlStateHighlighted);

    textLabel_ = ns::make<ui::Label>();
    textLabel_->setFont(ui::Font::boldSystemFontOfSize(16));
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    textLabel_->setTextColor(ui::Color::whiteColor());
    addSubview(textLabel_);

    icon_ = ns::make<ui::ImageView>();
    addSubview(icon_);

    auto line = skinImageNamed("left_button_line.png");
    // The separator starts at y equal to the frame's height, just below the button's own bounds.
    // It is 10 points in from the left, and its image is stretched from the centre so it spans the
    // rest of the width. A missing image leaves the view empty.
    seperatorLine_ = ns::make<ui::ImageView>(line ? stretchableImageByCenter(*line) : nullptr);
    seperatorLine_->sizeToFit();
    seperatorLine_->setFrame(
        cg::makeRect(kLineInset, frame.size.height, frame.size.width - kLineInset, height(*seperatorLine_)));
    addSubview(seperatorLine_);
}

double KQLeftPanelButton::middle() const {
    // A button 45 points high gives 22.
    return std::floor(height(*this) / 2);
}

void KQLeftPanelButton::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    textLabel_->setText(text_);
    textLabel_->sizeToFit();
    setLeft(*textLabel_, kTextLeft);
    setCenterY(*textLabel_, middle());
}

void KQLeftPanelButton::setIconName(std::optional<std::string> name) {
    iconName_ = std::move(name);
    icon_->setImage(iconName_ ? skinImageNamed(*iconName_) : nullptr);
    icon_->sizeToFit();
    setLeft(*icon_, kIconLeft);
    setCenterY(*icon_, middle());
}
