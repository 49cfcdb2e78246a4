/*
 * Lays out and draws text with fixed metrics and no font files: an ASCII character advances half
 * the point size, any other character the full size, and lines sit 1.2 sizes apart. glyphsOf
 * splits UTF-8 into one glyph per character. Breaker cuts the glyphs into lines at newlines and,
 * when wrapping, by width. layOut trims the lines to the line and height limits and computes the
 * box. measure, draw and lines all go through layOut, so their sizes, painted boxes and byte
 * ranges agree.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/cg/TextEngine.h"

namespace cg {

namespace {

// One entry per character, with only the flags that layout needs.
struct Glyph {
    bool ascii;
    bool space;
    bool newline;
    std::size_t byte;  // where its character starts in the text
};

// Only the leading byte is classified: its high bits give the sequence length, so 0xE2 starts
// three bytes. A stray continuation byte counts as a one-byte glyph, so malformed input still
// advances.
std::vector<Glyph> glyphsOf(std::string_view text) {
    std::vector<Glyph> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        glyphs.push_back({byte < 0x80, byte == ' ', byte == '\n', i});
        i += length;
    }
    return glyphs;
}

struct Line {
    std::size_t begin, end;  // glyph indexes
    double width;
};

class Breaker {
public:
    Breaker(const std::vector<Glyph>& glyphs, double size) : glyphs_(glyphs), size_(size) {}

    // At 12 points, "a" advances 6 and a non-ASCII character advances 12.
    double advance(const Glyph& g) const { return g.ascii ? size_ / 2 : size_; }

    double widthOf(std::size_t begin, std::size_t end) const {
        // Trailing spaces hang outside the line.
        while (end > begin && glyphs_[end - 1].space) --end;
        double w = 0;
        for (std::size_t i = begin; i < end; ++i) w += advance(glyphs_[i]);
        return w;
    }

    // Newline glyphs split the text into paragraphs and belong to no line. Because the loop runs
    // while start <= size, an empty text or a trailing newline still yields a final empty line.
    std::vector<Line> lines(double maxWidth, bool wrap, bool wordWrap) const {
        std::vector<Line> out;
        std::size_t start = 0;
        while (start <= glyphs_.size()) {
            std::size_t end = start;
            while (end < glyphs_.size() && !glyphs_[end].newline) ++end;
            if (!wrap) {
                out.push_back({start, end, widthOf(start, end)});
                break;
            }
            breakParagraph(start, end, maxWidth, wordWrap, out);
            if (end == glyphs_.size()) break;
            start = end + 1;
        }
        return out;
    }

private:
    // Glyphs are added until the next non-space would overflow; spaces never force a break. Each
    // line takes at least one glyph, even one wider than maxWidth. Example at size 12 with
    // maxWidth 25 on "ab cd": a, b and the space reach 18 with lastBreak 3, c reaches 24, and d
    // would reach 30, so with word wrap the cut falls back to 3 and "ab " becomes a line of width
    // 12.
    void breakParagraph(std::size_t begin, std::size_t end, double maxWidth, bool wordWrap,
                        std::vector<Line>& out) const {
        std::size_t lineStart = begin;
        while (true) {
            double w = 0;
            std::size_t i = lineStart, lastBreak = lineStart;
            for (; i < end; ++i) {
                const Glyph& g = glyphs_[i];
                if (!g.space && w + advance(g) > maxWidth + 1e-9 && i > lineStart) break;
                w += advance(g);
                // A break may follow a space, or fall on either side of a non-ASCII character.
                if (g.space || !g.ascii) lastBreak = i + 1;
                if (i + 1 < end && !glyphs_[i + 1].ascii) lastBreak = i + 1;
            }
            if (i >= end) {
                out.push_back({lineStart, end, widthOf(lineStart, end)});
                return;
            }
            const std::size_t cut = wordWrap && lastBreak > lineStart ? lastBreak : i;
            out.push_back({lineStart, cut, widthOf(lineStart, cut)});
            lineStart = cut;
            while (lineStart < end && glyphs_[lineStart].space) ++lineStart;
            if (lineStart >= end) return;
        }
    }

    // Only a reference is held, so the glyph vector must outlive the breaker.
    const std::vector<Glyph>& glyphs_;
    double size_;
};

struct Laid {
    std::vector<Line> lines;
    Size size;
};

// A width that is infinite or not positive turns wrapping off. A positive numberOfLines caps the
// line count, and a positive height caps it to the whole lines that fit, but never below one: with
// size 10 and height 25, floor(25 / 12) gives 2. The epsilon in the final ceil keeps float noise
// such as 24.0000000001 from rounding up to 25.
Laid layOut(const TextStyle& style, Size constraint, const std::vector<Glyph>& glyphs) {
    const double size = style.font.pointSize, lineHeight = size * 1.2;
    const bool limited = std::isfinite(constraint.width) && constraint.width > 0;
    const bool wrap =
        limited && (style.lineBreakMode == LineBreakMode::WordWrap || style.lineBreakMode == LineBreakMode::CharWrap);
    Laid laid{Breaker(glyphs, size)
                  .lines(limited ? constraint.width : INFINITY, wrap, style.lineBreakMode == LineBreakMode::WordWrap),
              {}};
    std::size_t keep = laid.lines.size();
    if (style.numberOfLines > 0) keep = std::min<std::size_t>(keep, static_cast<std::size_t>(style.numberOfLines));
    if (constraint.height > 0) {
        // Compared as doubles: a height meant as "no limit" holds more lines than a size_t counts.
        const double fitting = std::max(1.0, std::floor(constraint.height / lineHeight + 1e-9));
        if (fitting < static_cast<double>(keep)) keep = static_cast<std::size_t>(fitting);
    }
    laid.lines.resize(keep);
    double width = 0;
    for (const Line& line : laid.lines) width = std::max(width, line.width);
    if (limited) width = std::min(width, constraint.width);
    laid.size = {std::ceil(width - 1e-9), std::ceil(keep * lineHeight - 1e-9)};
    return laid;
}

}  // namespace

// Returns the point size, minus a fifth of it, and 1.2 times it; the last matches layOut's line
// spacing.
FontMetrics FixedTextEngine::metrics(const Font& font) {
    return {font.pointSize, -0.2 * font.pointSize, 1.2 * font.pointSize};
}

// Clip mode and an infinite width give a single unwrapped line.
Size FixedTextEngine::measureLine(std::string_view text, const Font& font) {
    return measure(text, TextStyle{font, LineBreakMode::Clip}, {INFINITY, 0});
}

Size FixedTextEngine::measure(std::string_view text, const TextStyle& style, Size constraint) {
    return layOut(style, constraint, glyphsOf(text)).size;
}

// Each non-space glyph is painted as a box 0.8 of its advance wide and 0.8 of the size tall, inset
// by 0.1 of the advance. Lines advance toward increasing y from the rect's origin. A visible
// shadow is painted first, so the text lands on top of it. Returns the laid size, which can be
// smaller than rect.
Size FixedTextEngine::draw(Context& context, std::string_view text, const Rect& rect, const TextStyle& style,
                           const Color& color, const std::optional<TextShadow>& shadow) {
    const std::vector<Glyph> glyphs = glyphsOf(text);
    const Laid laid = layOut(style, rect.size, glyphs);
    const double size = style.font.pointSize, lineHeight = size * 1.2;
    const Breaker breaker(glyphs, size);
    // Saving and restoring the state keeps the fill colour change from reaching the caller.
    auto paint = [&](const Color& c, Size offset) {
        context.saveGState();
        context.setFillColor(c);
        double y = rect.origin.y + offset.height;
        for (const Line& line : laid.lines) {
            double x = rect.origin.x + offset.width;
            if (style.alignment == TextAlignment::Center) x += (rect.size.width - line.width) / 2;
            if (style.alignment == TextAlignment::Right) x += rect.size.width - line.width;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                const double advance = breaker.advance(glyphs[i]);
                if (!glyphs[i].space)
                    context.fillRect(makeRect(x + advance * 0.1, y + size * 0.2, advance * 0.8, size * 0.8));
                x += advance;
            }
            y += lineHeight;
        }
        context.restoreGState();
    };
    if (shadow && shadow->color.alpha > 0) paint(shadow->color, shadow->offset);
    paint(color, {0, 0});
    return laid.size;
}

// The line limit is cleared so every line is reported. byteOf maps an index one past the last
// glyph to the text's length.
std::vector<TextLine> FixedTextEngine::lines(std::string_view text, const TextStyle& style, double width) {
    const std::vector<Glyph> glyphs = glyphsOf(text);
    TextStyle unlimited = style;
    unlimited.numberOfLines = 0;
    const Laid laid = layOut(unlimited, {width, 0}, glyphs);
    const double lineHeight = style.font.pointSize * 1.2;
    auto byteOf = [&](std::size_t glyph) { return glyph < glyphs.size() ? glyphs[glyph].byte : text.size(); };
    std::vector<TextLine> out;
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        const Line& line = laid.lines[i];
        // The spaces a wrap skips stay on the line they follow, so that every place has a line.
        std::size_t end = line.end;
        if (i + 1 < laid.lines.size()) {
            const std::size_t next = laid.lines[i + 1].begin;
            // A line that ends at a newline keeps its own end, so the newline's byte falls on
            // neither line.
            if (std::none_of(glyphs.begin() + static_cast<std::ptrdiff_t>(end),
                             glyphs.begin() + static_cast<std::ptrdiff_t>(next),
                             [](const Glyph& g) { return g.newline; })) {
                end = next;
            }
        }
        // The alignment offsets match the ones draw uses, and a box's y is its index times the
        // line height: at 12 points the third line starts at 2 * 14.4 = 28.8.
        double x = 0;
        if (style.alignment == TextAlignment::Center) x = (width - line.width) / 2;
        if (style.alignment == TextAlignment::Right) x = width - line.width;
        out.push_back({byteOf(line.begin), byteOf(end), makeRect(x, i * lineHeight, line.width, lineHeight)});
    }
    return out;
}

}  // namespace cg
