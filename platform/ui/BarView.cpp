/*
 * Keeps a bar's background images keyed by position and metrics. It fills the bar's background
 * from the image stored for any position with default metrics; without that image it uses the
 * tint, or else the given colour, and adds a thin grey hairline.
 */
#include "platform/ui/BarView.h"

#include "platform/cg/GraphicsContext.h"

namespace ui {

void BarView::setBackgroundImage(const ns::Ref<Image>& image, BarPosition position, BarMetrics metrics) {
    // Setting a null image stores a null entry, which backgroundImageAt then returns as no image.
    backgrounds_[{static_cast<int>(position), static_cast<int>(metrics)}] = image;
    setNeedsDisplay();
}

ns::Ref<Image> BarView::backgroundImageAt(BarPosition position, BarMetrics metrics) const {
    if (auto it = backgrounds_.find({static_cast<int>(position), static_cast<int>(metrics)});
        it != backgrounds_.end()) {
        return it->second;
    }
    return {};
}

void BarView::drawBackground(const cg::Color& fill, const cg::Rect& rect, double hairlineY) {
    // Only the Any/Default entry is consulted; images stored for other keys are never drawn here.
    if (auto image = backgroundImageAt(BarPosition::Any, BarMetrics::Default)) {
        image->drawInRect(rect);
        return;
    }
    auto context = cg::currentContext();
    if (!context) return;
    context->setFillColor(barTintColor_ ? barTintColor_->cgColor() : fill);
    context->fillRect(rect);
    context->setFillColor(cg::Color::white(0.7, 1));
    // Half a point high, at the caller's y, across the whole width.
    context->fillRect({{cg::minX(rect), hairlineY}, {rect.size.width, 0.5}});
}

}  // namespace ui
