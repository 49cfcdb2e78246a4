/*
 * Builds the HUD box and sizes it around its text. The constructor makes a white indicator that
 * starts spinning at once, a 40 x 40 image view, a centred two-line white 14-point label and a
 * stretchable skin background, and adds all four as subviews. sizeThatFits keeps the default width
 * and replaces the 18 points the label reserves with the measured text height. layoutSubviews
 * gives the label the height the bounds exceed the default by, plus those 18 points, so a box
 * sized by sizeThatFits lays out its label to fit. After each layout only one of the image and the
 * indicator is visible.
 */
#include "ui/LZProgressHUDView.h"

#include <algorithm>

#include "platform/ui/Text.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

namespace {

// Room the label takes in the default box, and the most text it shows (two 14-point lines).
constexpr double kLabelSpace = 18;
constexpr double kMaxTextHeight = 36;

}  // namespace

LZProgressHUDView::LZProgressHUDView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    indicatorView_ = ns::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::White);
    // The indicator spins from creation until the destructor stops it; hiding it in layoutSubviews
    // does not stop it.
    indicatorView_->startAnimating();
    imageView_ = ns::make<ui::ImageView>();
    textLabel_ = ns::make<ui::Label>();
    textLabel_->setTextColor(ui::Color::whiteColor());
    textLabel_->setFont(ui::Font::systemFontOfSize(14));
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    textLabel_->setNumberOfLines(2);
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    backgroundImageView_ = ns::make<ui::ImageView>();
    if (auto background = skinImageNamed("progresshud_background.png")) {
        backgroundImageView_->setImage(stretchableImageByCenter(*background));
    }
    addSubview(indicatorView_);
    addSubview(imageView_);
    addSubview(textLabel_);
    addSubview(backgroundImageView_);
}

LZProgressHUDView::~LZProgressHUDView() {
    indicatorView_->stopAnimating();
}

bool LZProgressHUDView::useLargeProgressIndicator() const {
    return indicatorView_->activityIndicatorViewStyle() == ui::ActivityIndicatorViewStyle::WhiteLarge;
}

void LZProgressHUDView::setUseLargeProgressIndicator(bool large) {
    indicatorView_->setActivityIndicatorViewStyle(large ? ui::ActivityIndicatorViewStyle::WhiteLarge
                                                        : ui::ActivityIndicatorViewStyle::White);
}

cg::Size LZProgressHUDView::sizeThatFits(const cg::Size&) const {
    const cg::Size base = defaultSize();
    double textHeight = 0;
    if (const auto& text = textLabel_->text(); text && !text->empty()) {
        // The measuring width matches the label frame, which is inset 10 points on each side; the
        // 2000 height leaves the cap on the next line to decide.
        textHeight =
            ui::sizeWithFont(*text, *textLabel_->font(), {base.width - 20, 2000}, ui::LineBreakMode::WordWrap).height;
    }
    // Example: text measuring 50 is capped at 36, giving 96 - 18 + 36 = 114; empty or missing text
    // gives 78.
    return {base.width, base.height - kLabelSpace + std::min(textHeight, kMaxTextHeight)};
}

void LZProgressHUDView::layoutSubviews() {
    const cg::Rect b = bounds();
    backgroundImageView_->setFrame(b);
    // The background was added last and so sits above the other subviews until it is sent to the
    // back here, on every layout.
    sendSubviewToBack(backgroundImageView_.get());
    // A set image wins over the indicator.
    const bool showsImage = static_cast<bool>(imageView_->image());
    imageView_->setHidden(!showsImage);
    indicatorView_->setHidden(showsImage);
    // Both the image and the indicator are centred horizontally, 35 points from the top.
    const cg::Point centre{b.size.width / 2, 35};
    if (showsImage) {
        imageView_->setFrame(cg::makeRect(0, 0, 40, 40));
        imageView_->setCenter(centre);
    } else {
        indicatorView_->sizeToFit();
        indicatorView_->setCenter(centre);
    }
    // Example: at height 114 this gives 36 and a label top of 114 - 15 - 36 = 63; at the default
    // 96 it gives 18 and the same top, 63. The label's bottom stays 15 points above the box's
    // bottom.
    const double labelHeight = b.size.height - defaultSize().height + kLabelSpace;
    textLabel_->setFrame(cg::makeRect(10, b.size.height - 15 - labelHeight, b.size.width - 20, labelHeight));
}
