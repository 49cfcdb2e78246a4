/*
 * Turns font names into Font values and back, and fetches metrics from the current text engine.
 */
#include "platform/cg/Font.h"

#include "platform/cg/TextEngine.h"

namespace cg {

const char* Font::systemFamily() {
    return "WenQuanYi Micro Hei";
}

Font Font::named(const std::string& name, double size) {
    if (name.empty()) return system(size);
    // Splits at the first dash, so "Serif-BoldOblique" gives family "Serif", bold and italic; a
    // name starting with a dash, such as "-Bold", leaves the family empty, and the system family
    // is used.
    const std::size_t dash = name.find('-');
    const std::string family = name.substr(0, dash);
    auto styleHas = [&](const char* word) {
        return dash != std::string::npos && name.find(word, dash) != std::string::npos;
    };
    return {family.empty() ? systemFamily() : family, size, styleHas("Bold"),
            styleHas("Italic") || styleHas("Oblique")};
}

std::string Font::fontName() const {
    if (!bold && !italic) return family;
    return family + "-" + (bold ? "Bold" : "") + (italic ? "Italic" : "");
}

FontMetrics Font::metrics() const {
    return TextEngine::current().metrics(*this);
}

}  // namespace cg
