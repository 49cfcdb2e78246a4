/*
 * Lays out a centred 100-point image at kImageTop, a multi-line label under it and a hidden
 * spinner near the middle, then picks which of them show by style. Error mode sits on top of that.
 * setShouldShowError saves the label's text and the image, swaps in the failure text and picture,
 * and puts the saved ones back when it goes off. showError and showErrorWithDescription store the
 * description first and then turn error mode on. reloadUIElements sets the label's colours from
 * the skin.
 */
#include "ui/LZTableViewEmptyView.h"

#include "foundation/Localization.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/GeometryFunctions.h"
#include "ui/ImageSkin.h"

LZTableViewEmptyView::LZTableViewEmptyView(const cg::Rect& frame) : ui::View(frame) {
    const double width = bounds().size.width;
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);

    // Centred in the frame's width; the flexible side margins keep it centred as the width
    // changes.
    imageView_ = ns::make<ui::ImageView>(cg::Rect{{(width - 100) / 2, kImageTop}, {100, 100}});
    imageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin);
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(imageView_);

    // Sits imageTextpadding_ below the image with 40 points on each side. At width 320 it spans x
    // 40 to 280 and starts at y 110 + 100 + 11 = 221.
    titleLabel_ =
        ns::make<LZLabel>(cg::Rect{{40, cg::maxY(imageView_->frame()) + imageTextpadding_}, {width - 80, 60}});
    titleLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin);
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setFont(ui::Font::systemFontOfSize(14));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setVerticalAlignment(LZLabel::Top);
    titleLabel_->setNumberOfLines(10);
    titleLabel_->setShadowOffset({0, 1});
    addSubview(titleLabel_);

    indicatorView_ = ns::make<LZIndicatorView>(cg::Rect{{0, 0}, {35, 35}});
    indicatorView_->setImage(skinImageNamed("common_loading.png"));
    indicatorView_->setAnimationStyle(1);
    indicatorView_->setAnimationDuration(1.0);
    // A 480-high view puts the spinner at y 240, or at 176 from system 7.
    cg::Point center = rectCenter(bounds());
    if (systemMainVersion() > 6) center.y -= 64;
    indicatorView_->setCenter(center);
    indicatorView_->setAutoresizingMask(
        ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
        ui::ViewAutoresizingFlexibleTopMargin | ui::ViewAutoresizingFlexibleBottomMargin);
    indicatorView_->setHidden(true);
    addSubview(indicatorView_);

    // Gives the label its skin colours for the first time.
    reloadUIElements();
}

// Setting the current style does nothing, so the default image-and-text layout built above needs
// no call. An unknown value is stored but changes no view.
void LZTableViewEmptyView::setStyle(std::int64_t style) {
    if (style == style_) return;
    style_ = style;
    switch (style) {
        // The spinner shows alone and starts animating.
        case StyleSpinner:
            imageView_->setHidden(true);
            titleLabel_->setHidden(true);
            indicatorView_->setHidden(false);
            indicatorView_->startAnimating();
            break;
        case StyleNothing:
            imageView_->setHidden(true);
            titleLabel_->setHidden(true);
            indicatorView_->setHidden(true);
            break;
        case StyleImageAndText:
            imageView_->setHidden(false);
            titleLabel_->setHidden(false);
            indicatorView_->stopAnimating();
            indicatorView_->setHidden(true);
            break;
        default: break;
    }
}

// Only the label moves, to sit the new padding below the image's current bottom; the image stays
// where it is.
void LZTableViewEmptyView::setImageTextpadding(double padding) {
    if (padding == imageTextpadding_) return;
    imageTextpadding_ = padding;
    cg::Rect text = titleLabel_->frame();
    text.origin.y = cg::maxY(imageView_->frame()) + padding;
    titleLabel_->setFrame(text);
}

// The image's y is set outright to kImageTop plus the offset's y, so repeated calls do not add up;
// x is ignored. An offset of (0, -80) puts the image at y 30 and the label right under it.
void LZTableViewEmptyView::setContentOffset(const cg::Point& offset) {
    if (offset == contentOffset_) return;
    contentOffset_ = offset;
    cg::Rect image = imageView_->frame();
    image.origin.y = offset.y + kImageTop;
    imageView_->setFrame(image);
    cg::Rect text = titleLabel_->frame();
    text.origin.y = cg::maxY(image) + imageTextpadding_;
    titleLabel_->setFrame(text);
}

// With no description set, the default localized failure text is used.
std::string LZTableViewEmptyView::shownErrorDescription() const {
    return errorDescription_ ? *errorDescription_ : localizedStringNoComment("哎呀，网络不给力，稍后再试试吧");
}

void LZTableViewEmptyView::setShouldShowError(bool show) {
    if (show) {
        setStyle(StyleImageAndText);
        const std::string errorText = shownErrorDescription();
        const std::optional<std::string> text = titleLabel_->text();
        // The label's text is saved for restoring unless error mode is already on and the label
        // already shows the failure text. That way a second call never saves the failure text as
        // the original. A label with no text leaves any earlier saved text in place.
        if (text && !(shouldShowError_ && *text == errorText)) originalText_ = text;
        const ns::Ref<ui::Image> image = imageView_->image();
        // The image is saved the same way, unless it is the very failure picture set by an earlier
        // call.
        if (image && image != errorImage_) originalImage_ = image;
        titleLabel_->setText(errorText);
        // Kept as the exact object shown, which the comparison above checks against.
        errorImage_ = skinImageNamed("empty_failed.png");
        imageView_->setImage(errorImage_);
    } else {
        // Only what was saved comes back, and is then forgotten. Turning error mode off when it
        // was never on restores nothing.
        if (originalText_) titleLabel_->setText(originalText_);
        if (originalImage_) imageView_->setImage(originalImage_);
        originalText_.reset();
        originalImage_ = {};
    }
    shouldShowError_ = show;
}

void LZTableViewEmptyView::showError(const ns::Error& error) {
    showErrorWithDescription(error.localizedDescription());
}

// Stored before switching on, because setShouldShowError reads it through shownErrorDescription. A
// null description gives the default text.
void LZTableViewEmptyView::showErrorWithDescription(std::optional<std::string> description) {
    errorDescription_ = std::move(description);
    setShouldShowError(true);
}

void LZTableViewEmptyView::reloadUIElements() {
    titleLabel_->setTextColor(skinColorForKey("EmptyViewTextColor"));
    titleLabel_->setShadowColor(skinColorForKey("EmptyViewTextShadowColor"));
}
