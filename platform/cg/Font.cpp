#include "platform/cg/Font.h"

#include "platform/cg/TextEngine.h"

namespace cg {

const char* Font::systemFamily() { return "WenQuanYi Micro Hei"; }

Font Font::named(const std::string& name, double size) {
    if (name.empty()) return system(size);
    const std::size_t dash = name.find('-');
    const std::string family = name.substr(0, dash);
    const bool bold = dash != std::string::npos && name.find("Bold", dash) != std::string::npos;
    return {family.empty() ? systemFamily() : family, size, bold};
}

FontMetrics Font::metrics() const { return TextEngine::current().metrics(*this); }

}  // namespace cg
