/*
 * Draws a ring-shaped progress indicator. It paints a full disc in the track colour, then a pie
 * sector in the progress colour sweeping from the top, then clears a hole in the middle, leaving a
 * ring whose thickness is the set fraction of the radius. Rounded corners add discs at both ends
 * of the sector, and the separator line paints a thin circle at the inner edge. Every setter
 * clamps or stores its value and asks for a redraw.
 */
#include "platform/ui/CircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/cg/GraphicsContext.h"

namespace ui {

namespace {

// Just under a full turn, so that the sector keeps its two ends.
constexpr double kMaxProgress = 0.9999;
// The thickness of the separator ring, in points.
constexpr double kSeparatorWidth = 2;

}  // namespace

CircularProgressView::CircularProgressView() : CircularProgressView(cg::rectZero) {}

CircularProgressView::CircularProgressView(const cg::Rect& frame) : View(frame) {
    setOpaque(false);
    setBackgroundColor(Color::clearColor());
    progressTint_ = Color::whiteColor();
    trackTint_ = Color::colorWithWhite(1, 0.3);
}

void CircularProgressView::setProgress(double progress) {
    // For example, 1.0 becomes 0.9999 and -0.2 becomes 0.
    progress_ = std::clamp(progress, 0.0, kMaxProgress);
    setNeedsDisplay();
}

void CircularProgressView::setProgressTintColor(ns::Ref<Color> color) {
    progressTint_ = std::move(color);
    setNeedsDisplay();
}

void CircularProgressView::setTrackTintColor(ns::Ref<Color> color) {
    trackTint_ = std::move(color);
    setNeedsDisplay();
}

void CircularProgressView::setRoundedCorners(bool rounded) {
    roundedCorners_ = rounded;
    setNeedsDisplay();
}

void CircularProgressView::setThicknessRatio(double ratio) {
    // At 0 the hole fills the whole disc and no ring is left; at 1 there is no hole.
    thicknessRatio_ = std::clamp(ratio, 0.0, 1.0);
    setNeedsDisplay();
}

void CircularProgressView::setShowsSeparatorLine(bool shows) {
    showsSeparatorLine_ = shows;
    setNeedsDisplay();
}

void CircularProgressView::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    const cg::Rect b = bounds();
    const cg::Point centre{cg::midX(b), cg::midY(b)};
    // The largest circle that fits, centred in the bounds; for example, 100 by 60 gives a radius
    // of 30.
    const double radius = std::min(b.size.width, b.size.height) / 2;
    const double innerRadius = (1 - thicknessRatio_) * radius;
    // Angles are measured from straight up.
    constexpr double kTop = -std::numbers::pi / 2;

    context->saveGState();
    if (trackTint_) {
        context->setFillColor(trackTint_->cgColor());
        context->fillEllipseInRect(cg::makeRect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
    }
    if (progress_ > 0 && progressTint_) {
        // With a separator the sector is a point smaller, so it stays inside the outer edge.
        const double sectorRadius = showsSeparatorLine_ ? radius - 1 : radius;
        // For example, progress 0.25 puts the end a quarter turn from the top.
        const double end = kTop + progress_ * 2 * std::numbers::pi;
        context->setFillColor(progressTint_->cgColor());
        cg::Path sector;
        sector.moveTo(centre);
        sector.addArc(centre, sectorRadius, kTop, end, false);
        sector.closeSubpath();
        context->beginPath();
        context->addPath(sector);
        context->fillPath();
        if (roundedCorners_) {
            // Discs centred on the ring at both ends of the sector.
            const double capRadius = (sectorRadius - innerRadius) / 2;
            const double middle = innerRadius + capRadius;
            for (double angle : {kTop, end}) {
                const cg::Point at{centre.x + middle * std::cos(angle), centre.y + middle * std::sin(angle)};
                context->fillEllipseInRect(
                    cg::makeRect(at.x - capRadius, at.y - capRadius, 2 * capRadius, 2 * capRadius));
            }
        }
    }
    const cg::Rect inner =
        cg::makeRect(centre.x - innerRadius, centre.y - innerRadius, 2 * innerRadius, 2 * innerRadius);
    // The Clear mode erases track and sector alike inside the inner circle, so the hole shows what
    // is beneath.
    context->setBlendMode(cg::BlendMode::Clear);
    context->fillEllipseInRect(inner);
    if (showsSeparatorLine_ && trackTint_) {
        const double outer = innerRadius + kSeparatorWidth / 2;
        // A disc one point wider than the hole is painted in the track colour, then the hole is
        // cleared again one point smaller, leaving a 2-point ring that straddles the inner edge.
        context->setBlendMode(cg::BlendMode::Color);
        context->setFillColor(trackTint_->cgColor());
        context->fillEllipseInRect(cg::makeRect(centre.x - outer, centre.y - outer, 2 * outer, 2 * outer));
        const double cleared = innerRadius - kSeparatorWidth / 2;
        context->setBlendMode(cg::BlendMode::Clear);
        context->fillEllipseInRect(cg::makeRect(centre.x - cleared, centre.y - cleared, 2 * cleared, 2 * cleared));
    }
    // Undoes the blend mode and fill colour changes for whatever draws next.
    context->restoreGState();
}

}  // namespace ui
