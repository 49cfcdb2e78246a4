#pragma once

#include <string>
#include <vector>

#include "platform/cg/Color.h"
#include "platform/cg/Context.h"
#include "platform/cg/TextEngine.h"
#include "platform/geometry/Geometry.h"
#include "platform/ui/Font.h"

namespace ui {

enum class LineBreakMode {
    WordWrap = 0,
    CharWrap = 1,
    Clip = 2,
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// Measuring and drawing plain text in a font, as the platform's string drawing does, through the
// graphics layer's text engine: measurements use the engine installed there (a fixed-metric one in
// layout tests), drawing always the real one. Sizes are rounded up to whole points.
struct TextStyle {
    const Font* font = nullptr;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    TextAlignment alignment = TextAlignment::Left;
    // 0: no limit.
    int numberOfLines = 0;
};

// The size of one line of text, unwrapped.
cg::Size sizeWithFont(const std::string& text, const Font& font);
// The size of the text wrapped (or truncated) within the constraint.
cg::Size sizeWithFont(const std::string& text, const Font& font, const cg::Size& constraint, LineBreakMode mode,
                      int numberOfLines = 0);
// The lines of the text wrapped in `width` (word wrap, aligned), as measuring lays them out, from
// the top-left of the rectangle it is drawn in: where each character of the text stands.
std::vector<cg::TextLine> wrappedTextLines(const std::string& text, const Font& font, double width,
                                           TextAlignment alignment);
// Draws the text in the rectangle of the current context (or the given one), top aligned;
// answers the size drawn.
cg::Size drawText(const std::string& text, const cg::Rect& rect, const TextStyle& style, const cg::Color& color,
                  cg::Context* context = nullptr);
cg::Size drawTextWithShadow(const std::string& text, const cg::Rect& rect, const TextStyle& style,
                            const cg::Color& color, const cg::Color& shadowColor, const cg::Size& shadowOffset,
                            cg::Context* context = nullptr);

}  // namespace ui
