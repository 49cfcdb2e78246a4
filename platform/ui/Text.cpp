#include "platform/ui/Text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/TextEngine.h"

namespace ui {

namespace {

bool& fixedFlag() {
    static bool fixed = false;
    return fixed;
}

// Pango's objects are not thread-safe; text is measured and drawn under one lock (views draw on
// the main thread, but images may be drawn elsewhere).
std::mutex& pangoLock() {
    static std::mutex lock;
    return lock;
}

PangoFontMap* fontMap() {
    static PangoFontMap* map = [] {
        auto* m = pango_cairo_font_map_new();
        // One point is one unit, as on the phone.
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m), 72);
        return m;
    }();
    return map;
}

PangoContext* newContext() {
    auto* context = pango_font_map_create_context(fontMap());
    auto* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

PangoContext* measuringContext() {
    static PangoContext* context = newContext();
    return context;
}

PangoFontDescription* describe(const Font& font) {
    auto* description = pango_font_description_new();
    std::string family = "DejaVu Sans,WenQuanYi Micro Hei,sans-serif";
    const auto& name = font.fontName();
    if (!name.empty() && name[0] != '.') {
        auto dash = name.find('-');
        family = name.substr(0, dash) + "," + family;
    }
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_absolute_size(description, font.pointSize() * PANGO_SCALE);
    pango_font_description_set_weight(description, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

constexpr double kUnbounded = 1e7;

bool bounded(double value) { return value > 0 && value < kUnbounded; }

// Sets up a layout for the text within the width (unbounded: one paragraph per line).
void configure(PangoLayout* layout, const std::string& text, const Font& font, double width, double height, LineBreakMode mode,
               int lines, TextAlignment alignment) {
    auto* description = describe(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    bool truncating = mode == LineBreakMode::HeadTruncation || mode == LineBreakMode::TailTruncation ||
                      mode == LineBreakMode::MiddleTruncation;
    if (bounded(width)) pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    if (truncating && bounded(width)) {
        pango_layout_set_ellipsize(layout, mode == LineBreakMode::HeadTruncation     ? PANGO_ELLIPSIZE_START
                                           : mode == LineBreakMode::MiddleTruncation ? PANGO_ELLIPSIZE_MIDDLE
                                                                                     : PANGO_ELLIPSIZE_END);
        if (lines > 0) {
            pango_layout_set_height(layout, -lines);
        } else if (bounded(height)) {
            pango_layout_set_height(layout, static_cast<int>(height * PANGO_SCALE));
        }
    } else if (mode == LineBreakMode::Clip && lines == 1) {
        pango_layout_set_width(layout, -1);
    }
    switch (alignment) {
    case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
    case TextAlignment::Justified: pango_layout_set_justify(layout, TRUE); break;
    default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
}

// The size of the first lines of the layout that fit the line limit and the height.
cg::Size measureLayout(PangoLayout* layout, double maxWidth, double maxHeight, int lines) {
    double width = 0, height = 0;
    int count = pango_layout_get_line_count(layout);
    for (int i = 0; i < count; ++i) {
        if (lines > 0 && i >= lines) break;
        PangoRectangle logical;
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, i), nullptr, &logical);
        double lineHeight = static_cast<double>(logical.height) / PANGO_SCALE;
        if (i > 0 && bounded(maxHeight) && height + lineHeight > maxHeight + 0.01) break;
        width = std::max(width, static_cast<double>(logical.width) / PANGO_SCALE);
        height += lineHeight;
    }
    if (bounded(maxWidth)) width = std::min(width, maxWidth);
    return {std::ceil(width), std::ceil(height)};
}

// Fixed metrics ---------------------------------------------------------------------------------

double unitWidth(char32_t c, double size) { return c >= 0x1100 ? size : size / 2; }

std::u32string decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

cg::Size fixedMeasure(const std::string& text, const Font& font, double width, double height, LineBreakMode mode, int lines) {
    double size = font.pointSize();
    double lineHeight = std::round(size * 1.2);
    auto chars = decode(text);
    bool wraps = mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap;
    if (lines == 1) wraps = false;
    std::vector<double> lineWidths{0};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (c == '\n') {
            lineWidths.push_back(0);
            continue;
        }
        double w = unitWidth(c, size);
        if (wraps && bounded(width) && lineWidths.back() + w > width && lineWidths.back() > 0) {
            if (c == ' ') continue;
            lineWidths.push_back(0);
        }
        lineWidths.back() += w;
    }
    double maxWidth = 0, total = 0;
    for (std::size_t i = 0; i < lineWidths.size(); ++i) {
        if (lines > 0 && static_cast<int>(i) >= lines) break;
        if (i > 0 && bounded(height) && total + lineHeight > height) break;
        maxWidth = std::max(maxWidth, lineWidths[i]);
        total += lineHeight;
    }
    if (bounded(width)) maxWidth = std::min(maxWidth, width);
    return {std::ceil(maxWidth), total};
}

}  // namespace

namespace detail {

FontMetrics fontMetrics(const Font& font) {
    if (fixedFlag()) {
        double size = font.pointSize();
        return {std::round(size * 0.95), std::round(size * 0.25), std::round(size * 1.2)};
    }
    std::lock_guard lock(pangoLock());
    auto* description = describe(font);
    auto* metrics = pango_context_get_metrics(measuringContext(), description, nullptr);
    FontMetrics result;
    result.ascender = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    result.descender = static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    result.lineHeight = std::ceil(result.ascender + result.descender);
    pango_font_metrics_unref(metrics);
    pango_font_description_free(description);
    return result;
}

}  // namespace detail

void setFixedTextMetrics(bool fixed) { fixedFlag() = fixed; }
bool usesFixedTextMetrics() { return fixedFlag(); }

cg::Size sizeWithFont(const std::string& text, const Font& font) {
    return sizeWithFont(text, font, {kUnbounded, kUnbounded}, LineBreakMode::Clip, 1);
}

cg::Size sizeWithFont(const std::string& text, const Font& font, const cg::Size& constraint, LineBreakMode mode,
                      int numberOfLines) {
    if (text.empty()) return {0, 0};
    if (fixedFlag()) return fixedMeasure(text, font, constraint.width, constraint.height, mode, numberOfLines);
    std::lock_guard lock(pangoLock());
    auto* layout = pango_layout_new(measuringContext());
    configure(layout, text, font, constraint.width, constraint.height, mode, numberOfLines, TextAlignment::Left);
    auto size = measureLayout(layout, constraint.width, constraint.height, numberOfLines);
    g_object_unref(layout);
    return size;
}

cg::Size drawTextWithShadow(const std::string& text, const cg::Rect& rect, const TextStyle& style, const cg::Color& color,
                            const cg::Color& shadowColor, const cg::Size& shadowOffset, cg::Context* context) {
    if (text.empty() || !style.font) return {0, 0};
    ns::Ref<cg::Context> current;
    if (!context) {
        current = cg::currentContext();
        context = current.get();
    }
    if (!context) return {0, 0};
    std::lock_guard lock(pangoLock());
    cairo_t* cr = context->cairo();
    auto* pango = newContext();
    pango_cairo_update_context(cr, pango);
    auto* layout = pango_layout_new(pango);
    configure(layout, text, *style.font, rect.size.width, rect.size.height, style.lineBreakMode, style.numberOfLines, style.alignment);
    auto size = measureLayout(layout, rect.size.width, rect.size.height, style.numberOfLines);
    double alpha = context->alpha();
    cairo_save(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, std::max(rect.size.height, size.height));
    cairo_clip(cr);
    if (shadowColor.alpha > 0 && (shadowOffset.width != 0 || shadowOffset.height != 0)) {
        cairo_set_source_rgba(cr, shadowColor.red, shadowColor.green, shadowColor.blue, shadowColor.alpha * alpha);
        cairo_move_to(cr, rect.origin.x + shadowOffset.width, rect.origin.y + shadowOffset.height);
        pango_cairo_show_layout(cr, layout);
    }
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * alpha);
    cairo_move_to(cr, rect.origin.x, rect.origin.y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    g_object_unref(pango);
    return size;
}

cg::Size drawText(const std::string& text, const cg::Rect& rect, const TextStyle& style, const cg::Color& color, cg::Context* context) {
    return drawTextWithShadow(text, rect, style, color, cg::Color::clear(), {0, 0}, context);
}

}  // namespace ui

// Fontconfig and Pango keep process-wide caches that they never free; under the leak checker
// those would read as leaks of every program that measures text.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LZ_TEXT_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LZ_TEXT_UNDER_ASAN 1
#endif
#ifdef LZ_TEXT_UNDER_ASAN
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:libglib\nleak:libgobject\nleak:libcairo\n";
}
#endif
