#include "ui/LZLabel.h"

void LZLabel::setVerticalAlignment(std::int64_t alignment) {
    verticalAlignment_ = alignment;
    setNeedsDisplay();
}

cg::Rect LZLabel::textRectForBounds(const cg::Rect& bounds, int numberOfLines) const {
    cg::Rect rect = ui::Label::textRectForBounds(bounds, numberOfLines);
    switch (verticalAlignment_) {
        case Top: rect.origin.y = bounds.origin.y; break;
        case Bottom: rect.origin.y = bounds.origin.y + bounds.size.height - rect.size.height; break;
        default: rect.origin.y = bounds.origin.y + (bounds.size.height - rect.size.height) / 2; break;
    }
    return rect;
}

void LZLabel::drawTextInRect(const cg::Rect& rect) {
    const cg::Rect text = textRectForBounds(rect, numberOfLines());
    // The platform label centres the text in what it is given: give it exactly the text's band.
    ui::Label::drawTextInRect(cg::makeRect(rect.origin.x, text.origin.y, rect.size.width, text.size.height));
}
