#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/cg/TextEngine.h"

namespace cg {

namespace {

// Pango objects are not shared between threads: each thread that measures or draws gets its own
// font map and context, at 72 dpi so that one point is one unit, with metric hinting off so that
// measurements do not depend on the scale of the surface drawn to.
struct ThreadPango {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = nullptr;

    ThreadPango() {
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
    }
    ~ThreadPango() {
        g_object_unref(context);
        g_object_unref(map);
    }
    ThreadPango(const ThreadPango&) = delete;
    ThreadPango& operator=(const ThreadPango&) = delete;
};

PangoContext* threadContext() {
    thread_local ThreadPango pango;
    return pango.context;
}

struct FontDescription {
    PangoFontDescription* desc = pango_font_description_new();
    explicit FontDescription(const Font& font) {
        pango_font_description_set_family(desc, font.family.c_str());
        pango_font_description_set_absolute_size(desc, font.pointSize * PANGO_SCALE);
        pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    }
    ~FontDescription() { pango_font_description_free(desc); }
    FontDescription(const FontDescription&) = delete;
    FontDescription& operator=(const FontDescription&) = delete;
};

bool isTruncating(LineBreakMode mode) {
    return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail ||
           mode == LineBreakMode::TruncateMiddle;
}

// Truncating text limited to several lines wraps, and only its last line is cut short.
bool wrapsBeforeTruncating(const TextStyle& style) {
    return isTruncating(style.lineBreakMode) && style.numberOfLines > 1;
}

bool isSingleLine(const TextStyle& style) {
    return style.lineBreakMode != LineBreakMode::WordWrap && style.lineBreakMode != LineBreakMode::CharWrap &&
           !wrapsBeforeTruncating(style);
}

// A layout of the text with its measured extent: the lines that count and the box they fill.
struct Layout {
    PangoLayout* layout = nullptr;
    Size size;
    bool cut = false;         // lines beyond the size exist and must not show
    bool clipsSides = false;  // a clipped line runs on past the width and must not show there

    Layout(std::string_view text, const TextStyle& style, Size constraint) {
        layout = pango_layout_new(threadContext());
        std::string content(text);
        if (isSingleLine(style)) content = content.substr(0, content.find('\n'));
        pango_layout_set_text(layout, content.c_str(), static_cast<int>(content.size()));
        FontDescription font(style.font);
        pango_layout_set_font_description(layout, font.desc);
        // Pango keeps widths in ints of 1/1024 point: wider than that is as good as no limit.
        const bool limitedWidth = constraint.width > 0 && constraint.width < INT32_MAX / PANGO_SCALE;
        if (limitedWidth) pango_layout_set_width(layout, static_cast<int>(constraint.width * PANGO_SCALE));
        switch (style.lineBreakMode) {
            case LineBreakMode::WordWrap: pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR); break;
            case LineBreakMode::CharWrap: pango_layout_set_wrap(layout, PANGO_WRAP_CHAR); break;
            case LineBreakMode::Clip: pango_layout_set_width(layout, -1); break;
            case LineBreakMode::TruncateHead: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_START); break;
            case LineBreakMode::TruncateTail: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END); break;
            case LineBreakMode::TruncateMiddle: pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE); break;
        }
        if (wrapsBeforeTruncating(style)) {
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            // A negative height counts lines: at most that many, the last one ellipsized.
            pango_layout_set_height(layout, -style.numberOfLines);
        }
        if (limitedWidth) {
            pango_layout_set_alignment(layout, style.alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                               : style.alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                         : PANGO_ALIGN_LEFT);
            pango_layout_set_justify(layout, style.alignment == TextAlignment::Justified);
        }
        clipsSides = limitedWidth && style.lineBreakMode == LineBreakMode::Clip;
        measure(style, constraint, limitedWidth);
    }
    ~Layout() { g_object_unref(layout); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

private:
    void measure(const TextStyle& style, Size constraint, bool limitedWidth) {
        const int maxLines = style.numberOfLines > 0 ? style.numberOfLines : INT32_MAX;
        const double maxHeight = constraint.height > 0 ? constraint.height : INFINITY;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        double width = 0, bottom = 0;
        int lines = 0;
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const double lineBottom = static_cast<double>(logical.y + logical.height) / PANGO_SCALE;
            if (lines >= maxLines || (lines > 0 && lineBottom > maxHeight + 0.01)) {
                cut = true;
                break;
            }
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle lineLogical;
            pango_layout_line_get_extents(line, nullptr, &lineLogical);
            width = std::max(width, static_cast<double>(lineLogical.width) / PANGO_SCALE);
            bottom = lineBottom;
            ++lines;
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        if (limitedWidth) width = std::min(width, constraint.width);
        size = {std::ceil(width - 1e-6), std::ceil(bottom - 1e-6)};
    }
};

class PangoTextEngine final : public TextEngine {
public:
    FontMetrics metrics(const Font& font) override {
        FontDescription desc(font);
        PangoFontMetrics* m = pango_context_get_metrics(threadContext(), desc.desc, nullptr);
        const double ascent = static_cast<double>(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
        const double descent = static_cast<double>(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
        pango_font_metrics_unref(m);
        // A line of a layout is as high as this, which keeps lineHeight and measured heights in step.
        return {ascent, -descent, lineHeightOf(font)};
    }

    Size measureLine(std::string_view text, const Font& font) override {
        return Layout(text, TextStyle{font, LineBreakMode::Clip}, {INFINITY, 0}).size;
    }

    Size measure(std::string_view text, const TextStyle& style, Size constraint) override {
        return Layout(text, style, constraint).size;
    }

    Size draw(Context& context, std::string_view text, const Rect& rect, const TextStyle& style, const Color& color,
              const std::optional<TextShadow>& shadow) override {
        Layout layout(text, style, rect.size);
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        if (layout.cut || layout.clipsSides) {
            // Where nothing is to be cut, room around the text for alignment and shadows.
            const double slack = std::max({rect.size.width, layout.size.height, 1.0});
            const double left = layout.clipsSides ? rect.origin.x : rect.origin.x - slack;
            const double width = layout.clipsSides ? rect.size.width : rect.size.width + 2 * slack;
            const double top = layout.cut ? rect.origin.y : rect.origin.y - slack;
            const double height = layout.cut ? layout.size.height : layout.size.height + 2 * slack;
            cairo_new_path(cr);
            cairo_rectangle(cr, left, top, width, height);
            cairo_clip(cr);
        }
        auto show = [&](const Color& c, Size offset) {
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * context.alpha());
            cairo_move_to(cr, rect.origin.x + offset.width, rect.origin.y + offset.height);
            pango_cairo_show_layout(cr, layout.layout);
        };
        if (shadow && shadow->color.alpha > 0) show(shadow->color, shadow->offset);
        show(color, {0, 0});
        cairo_restore(cr);
        return layout.size;
    }

    std::vector<TextLine> lines(std::string_view text, const TextStyle& style, double width) override {
        const Layout layout(text, style, {width, 0});
        std::vector<TextLine> out;
        PangoLayoutIter* iter = pango_layout_get_iter(layout.layout);
        do {
            const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const auto start = static_cast<std::size_t>(line->start_index);
            out.push_back(
                {start, start + static_cast<std::size_t>(line->length),
                 makeRect(static_cast<double>(logical.x) / PANGO_SCALE, static_cast<double>(logical.y) / PANGO_SCALE,
                          static_cast<double>(logical.width) / PANGO_SCALE,
                          static_cast<double>(logical.height) / PANGO_SCALE)});
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        return out;
    }

private:
    static double lineHeightOf(const Font& font) {
        PangoLayout* layout = pango_layout_new(threadContext());
        FontDescription desc(font);
        pango_layout_set_font_description(layout, desc.desc);
        pango_layout_set_text(layout, "Ag", 2);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        return static_cast<double>(logical.height) / PANGO_SCALE;
    }
};

}  // namespace

// Fontconfig loses track of some of its own configuration memory, which it cannot release while
// Cairo's font caches still refer to it; the leak checker is told to expect that, and only that.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    // The web engine's JavaScript runtime, too, keeps a few small allocations until exit.
    return "leak:libfontconfig.so\nleak:libjavascriptcoregtk-4.1.so\n";
}

TextEngine& TextEngine::pango() {
    static PangoTextEngine engine;
    return engine;
}

}  // namespace cg
