/*
 * Lays out a 10-point centred title under the image by overriding the platform button's image and
 * title rectangles.
 */
#include "ui/LZToolbarButton.h"

#include <cmath>

#include "platform/ui/Font.h"

LZToolbarButton::LZToolbarButton(const cg::Rect& frame) : ui::Button(frame) {
    titleLabel()->setFont(ui::Font::systemFontOfSize(10));
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
}

cg::Rect LZToolbarButton::imageRectForContentRect(const cg::Rect& contentRect) const {
    const ns::Ref<ui::Image> image = currentImage();
    const cg::Size size = image ? image->size() : cg::Size{};
    const bool titled = currentTitle().has_value() && !currentTitle()->empty();
    // With a title, the image is centred in the top kImageAreaWidth × kImageAreaHeight area;
    // without one, it is centred in the whole content size. A 24 × 24 image with a title lands at
    // (13, 4). With no image the size is zero.
    const cg::Size area = titled ? cg::Size{kImageAreaWidth, kImageAreaHeight} : contentRect.size;
    // Rounded up in single precision, as the layout always was.
    const float x = std::ceil(static_cast<float>((area.width - size.width) * 0.5));
    const float y = std::ceil(static_cast<float>((area.height - size.height) * 0.5));
    return {{x, y}, size};
}

cg::Rect LZToolbarButton::titleRectForContentRect(const cg::Rect& contentRect) const {
    // Without an image the title takes the whole content rectangle; with one it gets a
    // kTitleHeight strip starting at y kImageAreaHeight.
    if (!currentImage()) return contentRect;
    return {{0, kImageAreaHeight}, {contentRect.size.width, kTitleHeight}};
}
