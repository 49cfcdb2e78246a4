#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cg/Color.h"
#include "platform/cg/Context.h"
#include "platform/cg/Font.h"
#include "platform/geometry/Geometry.h"

namespace cg {

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
enum class TextAlignment { Left, Center, Right, Justified };

struct TextStyle {
    Font font;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    TextAlignment alignment = TextAlignment::Left;
    int numberOfLines = 0;  // 0: as many as the text needs
};

struct TextShadow {
    Color color;
    Size offset;  // in the drawing's user space
};

// A line of laid-out text: the bytes of the text it holds (a wrapped line keeps the spaces it
// broke after; a line break belongs to no line) and its box from the layout's top-left corner,
// placed as the alignment places it.
struct TextLine {
    std::size_t start = 0;
    std::size_t end = 0;
    Rect frame;
};

// Measures and draws text. Wrapping modes give as many lines as the width needs; clipping and
// truncating modes give one line. Sizes are rounded up to whole points, and drawing lays text
// out exactly as measuring does, so a measured box always holds the drawn text.
class TextEngine {
public:
    virtual ~TextEngine() = default;

    virtual FontMetrics metrics(const Font& font) = 0;
    // One line, no width limit.
    virtual Size measureLine(std::string_view text, const Font& font) = 0;
    // Lines within the constraint's width; only whole lines that fit in its height count.
    virtual Size measure(std::string_view text, const TextStyle& style, Size constraint) = 0;
    // Lays the text out in the rectangle's width from its top and answers the size measure() gives.
    virtual Size draw(Context& context, std::string_view text, const Rect& rect, const TextStyle& style,
                      const Color& color, const std::optional<TextShadow>& shadow = std::nullopt) = 0;
    // Every line of the text as draw() lays it out in a rectangle `width` wide, whatever its
    // height; an empty text, and one that ends in a line break, end on an empty line.
    virtual std::vector<TextLine> lines(std::string_view text, const TextStyle& style, double width) = 0;

    // The engine measurements use: Pango unless a test installed another.
    static TextEngine& current();
    // Installs an engine for measuring (tests); empty restores Pango.
    static void install(std::shared_ptr<TextEngine> engine);
    // The real engine, which the renderer always draws with.
    static TextEngine& pango();
};

// Every ASCII character is half the font size wide, every other character the font size; a line is
// 1.2 times the font size high. Lines break at spaces, and anywhere between non-ASCII characters.
// For layout tests that pin numbers; it draws each character as a filled box.
class FixedTextEngine final : public TextEngine {
public:
    FontMetrics metrics(const Font& font) override;
    Size measureLine(std::string_view text, const Font& font) override;
    Size measure(std::string_view text, const TextStyle& style, Size constraint) override;
    Size draw(Context& context, std::string_view text, const Rect& rect, const TextStyle& style, const Color& color,
              const std::optional<TextShadow>& shadow = std::nullopt) override;
    std::vector<TextLine> lines(std::string_view text, const TextStyle& style, double width) override;
};

}  // namespace cg
