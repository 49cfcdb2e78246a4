/*
 * Draws the spinner and the progress bar directly into the current graphics context. For the
 * spinner, startAnimating and stopAnimating, together with hidesWhenStopped, only decide whether
 * it is visible; the wheel is drawn the same either way. Both views size themselves to their style
 * when constructed.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>

#include "platform/cg/GraphicsContext.h"

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : style_(style) {
    setOpaque(false);
    // Hidden at first because the indicator starts stopped and hidesWhenStopped starts true.
    setHidden(true);
    setUserInteractionEnabled(false);
    sizeToFit();
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, the view stays visible and the new setting takes effect at the next stop.
    if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

cg::Size ActivityIndicatorView::sizeThatFits(const cg::Size&) const {
    double side = style_ == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    return {side, side};
}

void ActivityIndicatorView::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    cg::Color color = color_
                          ? color_->cgColor()
                          : (style_ == ActivityIndicatorViewStyle::Gray ? cg::Color::white(0.5) : cg::Color::white(1));
    const auto& b = bounds();
    double cx = cg::midX(b), cy = cg::midY(b), radius = std::min(b.size.width, b.size.height) / 2;
    // A 20-point view has radius 10, giving a line width of 10 / 6 ≈ 1.67; the floor of 1.5
    // applies below radius 9.
    context->setLineWidth(std::max(1.5, radius / 6));
    // Twelve spokes, fading around the wheel.
    for (int i = 0; i < 12; ++i) {
        double angle = i * M_PI / 6;
        // Spokes sit every 30 degrees, and alpha rises from a quarter of the color's alpha at
        // spoke 0 to all of it at spoke 11.
        context->setStrokeColor(color.withAlpha(color.alpha * (0.25 + 0.75 * i / 11.0)));
        context->beginPath();
        context->moveTo({cx + std::cos(angle) * radius * 0.5, cy + std::sin(angle) * radius * 0.5});
        context->lineTo({cx + std::cos(angle) * radius * 0.95, cy + std::sin(angle) * radius * 0.95});
        context->strokePath();
    }
}

ProgressView::ProgressView(ProgressViewStyle style) : style_(style) {
    setOpaque(false);
    sizeToFit();
}

void ProgressView::setProgress(float progress, bool) {
    // Values outside 0 to 1 are clamped, and the animated flag is ignored.
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

cg::Size ProgressView::sizeThatFits(const cg::Size&) const {
    // Keeps any width already set, otherwise 150 points.
    return {bounds().size.width > 0 ? bounds().size.width : 150, style_ == ProgressViewStyle::Bar ? 2.5 : 2};
}

void ProgressView::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    const auto& b = bounds();
    context->setFillColor(trackTint_ ? trackTint_->cgColor() : cg::Color::white(0.72));
    context->fillRect(b);
    context->setFillColor(progressTint_ ? progressTint_->cgColor() : tintColor()->cgColor());
    // A 150-point bar at 0.4 fills 60 points from the left, drawn over the track.
    context->fillRect({b.origin, {b.size.width * progress_, b.size.height}});
}

}  // namespace ui
