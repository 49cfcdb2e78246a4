/*
 * Adapts the ui text calls to the graphics layer's text engine. It maps the ui line-break and
 * alignment enums to engine values, packs the font and options into an engine TextStyle, and
 * forwards the call. Measuring and line breaking use cg::TextEngine::current(), while drawing uses
 * cg::TextEngine::pango().
 */
#include "platform/ui/Text.h"

#include "platform/cg/GraphicsContext.h"
#include "platform/cg/TextEngine.h"

namespace ui {

namespace {

// Maps each ui mode to its engine mode, such as HeadTruncation to TruncateHead; a value outside
// the enum falls back to word wrap.
cg::LineBreakMode engineMode(LineBreakMode mode) {
    switch (mode) {
        case LineBreakMode::WordWrap: return cg::LineBreakMode::WordWrap;
        case LineBreakMode::CharWrap: return cg::LineBreakMode::CharWrap;
        case LineBreakMode::Clip: return cg::LineBreakMode::Clip;
        case LineBreakMode::HeadTruncation: return cg::LineBreakMode::TruncateHead;
        case LineBreakMode::TailTruncation: return cg::LineBreakMode::TruncateTail;
        case LineBreakMode::MiddleTruncation: return cg::LineBreakMode::TruncateMiddle;
    }
    return cg::LineBreakMode::WordWrap;
}

// Natural has no engine equivalent and is drawn left aligned.
cg::TextAlignment engineAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center: return cg::TextAlignment::Center;
        case TextAlignment::Right: return cg::TextAlignment::Right;
        case TextAlignment::Justified: return cg::TextAlignment::Justified;
        case TextAlignment::Left:
        case TextAlignment::Natural: return cg::TextAlignment::Left;
    }
    return cg::TextAlignment::Left;
}

}  // namespace

// Empty text measures zero without calling the engine.
cg::Size sizeWithFont(const std::string& text, const Font& font) {
    if (text.empty()) return {0, 0};
    return cg::TextEngine::current().measureLine(text, font.cgFont());
}

cg::Size sizeWithFont(const std::string& text, const Font& font, const cg::Size& constraint, LineBreakMode mode,
                      int numberOfLines) {
    if (text.empty()) return {0, 0};
    // Alignment does not change a measured size, so Left is passed.
    const cg::TextStyle style{font.cgFont(), engineMode(mode), cg::TextAlignment::Left, numberOfLines};
    return cg::TextEngine::current().measure(text, style, constraint);
}

std::vector<cg::TextLine> wrappedTextLines(const std::string& text, const Font& font, double width,
                                           TextAlignment alignment) {
    // Line breaking always word-wraps with no line limit (0); only the alignment comes from the
    // caller.
    const cg::TextStyle style{font.cgFont(), cg::LineBreakMode::WordWrap, engineAlignment(alignment), 0};
    return cg::TextEngine::current().lines(text, style, width);
}

cg::Size drawTextWithShadow(const std::string& text, const cg::Rect& rect, const TextStyle& style,
                            const cg::Color& color, const cg::Color& shadowColor, const cg::Size& shadowOffset,
                            cg::Context* context) {
    // Empty text or a style with no font draws nothing and answers zero.
    if (text.empty() || !style.font) return {0, 0};
    // Holds the current context so the raw pointer stays valid while drawing.
    ns::Ref<cg::Context> current;
    if (!context) {
        current = cg::currentContext();
        context = current.get();
    }
    if (!context) return {0, 0};
    std::optional<cg::TextShadow> shadow;
    // A shadow is passed only when it would show: nonzero alpha and a nonzero offset.
    if (shadowColor.alpha > 0 && (shadowOffset.width != 0 || shadowOffset.height != 0))
        shadow = cg::TextShadow{shadowColor, shadowOffset};
    const cg::TextStyle engineStyle{style.font->cgFont(), engineMode(style.lineBreakMode),
                                    engineAlignment(style.alignment), style.numberOfLines};
    return cg::TextEngine::pango().draw(*context, text, rect, engineStyle, color, shadow);
}

cg::Size drawText(const std::string& text, const cg::Rect& rect, const TextStyle& style, const cg::Color& color,
                  cg::Context* context) {
    // A clear shadow with zero offset fails the shadow check, so plain text is drawn with no
    // shadow.
    return drawTextWithShadow(text, rect, style, color, cg::Color::clear(), {0, 0}, context);
}

}  // namespace ui
