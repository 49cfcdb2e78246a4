/*
 * Draws read-only text. Setters store a value and mark the label for redraw; a null font or colour
 * falls back to the 17-point system font or black, and a negative line count becomes 0. Measuring
 * and drawing both pass the break mode and line count through fitLines, so a truncating label with
 * unlimited lines measures the same lines it draws. drawTextInRect centres the measured height
 * vertically and draws in the current text colour, with a shadow when one is set.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

struct LineFit {
    LineBreakMode mode;
    int lines;
};

// How the text engine lays the label's lines out in the given height. Truncating text on as many
// lines as fit (0) wraps to the lines the height holds, and only the last of those is cut short;
// with no height to fill it simply wraps.
LineFit fitLines(LineBreakMode mode, int lines, double height, const Font& font) {
    const bool truncates = mode == LineBreakMode::HeadTruncation || mode == LineBreakMode::TailTruncation ||
                           mode == LineBreakMode::MiddleTruncation;
    // A set line count, or a mode that does not truncate, passes through unchanged.
    if (lines != 0 || !truncates) return {mode, lines};
    const double lineHeight = font.lineHeight();
    // No usable line height (the negated test also catches NaN), or a height of 1e6 or more such
    // as sizeThatFits passes, falls back to word wrap with no line limit.
    if (!(lineHeight > 0) || !(height < 1e6)) return {LineBreakMode::WordWrap, 0};
    // Worked: height 50, line height 20.3 gives floor(2.46) = 2 lines. The 1e-9 keeps a quotient a
    // hair under a whole number from losing a line, and a height under one line still gets 1.
    return {mode, std::max(1, static_cast<int>(std::floor(height / lineHeight + 1e-9)))};
}

}  // namespace

Label::Label() : Label(cg::rectZero) {}

Label::Label(const cg::Rect& frame) : View(frame) {
    // The same defaults the setFont and setTextColor fallbacks restore.
    font_ = Font::systemFontOfSize(17);
    textColor_ = Color::blackColor();
    setUserInteractionEnabled(false);
    setOpaque(false);
    setContentMode(ContentMode::Redraw);
}

void Label::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(ns::Ref<Font> font) {
    font_ = font ? std::move(font) : Font::systemFontOfSize(17);
    setNeedsDisplay();
}

void Label::setTextColor(ns::Ref<Color> color) {
    textColor_ = color ? std::move(color) : Color::blackColor();
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(ns::Ref<Color> color) {
    highlightedTextColor_ = std::move(color);
    setNeedsDisplay();
}

void Label::setShadowColor(ns::Ref<Color> color) {
    shadowColor_ = std::move(color);
    setNeedsDisplay();
}

void Label::setShadowOffset(cg::Size offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0, which means unlimited lines.
    numberOfLines_ = std::max(lines, 0);
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}

ns::Ref<Color> Label::currentTextColor() const {
    if (highlighted_ && highlightedTextColor_) return highlightedTextColor_;
    // The highlight colour wins over the disabled look. Disabled alone halves the text colour's
    // alpha, 1.0 becoming 0.5.
    if (!enabled_) return textColor_->colorWithAlphaComponent(textColor_->alpha() * 0.5);
    return textColor_;
}

cg::Rect Label::textRectForBounds(const cg::Rect& bounds, int numberOfLines) const {
    // With no text or empty text the rect has zero size at the bounds' origin.
    if (!text_ || text_->empty()) return {bounds.origin, {0, 0}};
    const LineFit fit = fitLines(lineBreakMode_, numberOfLines, bounds.size.height, *font_);
    auto size = sizeWithFont(*text_, *font_, bounds.size, fit.mode, fit.lines);
    size.width = std::min(size.width, bounds.size.width);
    size.height = std::min(size.height, bounds.size.height);
    return {bounds.origin, size};
}

void Label::drawTextInRect(const cg::Rect& rect) {
    if (!text_ || text_->empty()) return;
    auto textRect = textRectForBounds(rect, numberOfLines_);
    // Worked: rect height 44 and text height 20 put the text 12 below the rect's top.
    textRect.origin.y = rect.origin.y + (rect.size.height - textRect.size.height) / 2;
    // Widened to the rect's width so the alignment acts across the whole rect, not just the
    // measured text.
    textRect.size.width = rect.size.width;
    // fitLines runs again with the rect's height so the drawn lines match the measured ones.
    const LineFit fit = fitLines(lineBreakMode_, numberOfLines_, rect.size.height, *font_);
    TextStyle style{font_.get(), fit.mode, alignment_, fit.lines};
    if (shadowColor_) {
        drawTextWithShadow(*text_, textRect, style, currentTextColor()->cgColor(), shadowColor_->cgColor(),
                           shadowOffset_);
    } else {
        drawText(*text_, textRect, style, currentTextColor()->cgColor());
    }
}

void Label::drawRect(const cg::Rect&) {
    drawTextInRect(bounds());
}

cg::Size Label::sizeThatFits(const cg::Size& size) const {
    if (!text_ || text_->empty()) return {0, 0};
    // A quarter of the largest double stays finite in later arithmetic and is at least 1e6, so
    // fitLines treats it as unbounded height.
    double big = std::numeric_limits<double>::max() / 4;
    // A one-line label is measured at unbounded width so it never wraps; otherwise the given width
    // is used, or unbounded when that is 0 or less.
    cg::Size constraint{numberOfLines_ == 1 ? big : (size.width > 0 ? size.width : big), big};
    const LineFit fit = fitLines(lineBreakMode_, numberOfLines_, constraint.height, *font_);
    return sizeWithFont(*text_, *font_, constraint, fit.mode, fit.lines);
}

}  // namespace ui
