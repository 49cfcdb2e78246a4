#include "platform/ui/Font.h"

#include <fmt/format.h>

#include <functional>

#include "platform/ui/TextEngine.h"

namespace ui {

Font::Font(std::string name, double pointSize, bool bold, bool italic)
    : name_(std::move(name)), pointSize_(pointSize), bold_(bold), italic_(italic) {}

ns::Ref<Font> Font::systemFontOfSize(double size) { return ns::make<Font>(".SystemFont", size, false); }
ns::Ref<Font> Font::boldSystemFontOfSize(double size) { return ns::make<Font>(".SystemFont-Bold", size, true); }
ns::Ref<Font> Font::italicSystemFontOfSize(double size) { return ns::make<Font>(".SystemFont-Italic", size, false, true); }

ns::Ref<Font> Font::fontWithName(const std::string& name, double size) {
    bool bold = name.find("-Bold") != std::string::npos;
    bool italic = name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
    return ns::make<Font>(name, size, bold, italic);
}

ns::Ref<Font> Font::fontWithSize(double size) const { return ns::make<Font>(name_, size, bold_, italic_); }

double Font::ascender() const { return detail::fontMetrics(*this).ascender; }
double Font::descender() const { return -detail::fontMetrics(*this).descender; }
double Font::lineHeight() const { return detail::fontMetrics(*this).lineHeight; }

bool Font::isEqual(const ns::Object& other) const {
    auto* font = dynamic_cast<const Font*>(&other);
    return font && font->name_ == name_ && font->pointSize_ == pointSize_ && font->bold_ == bold_ && font->italic_ == italic_;
}

std::size_t Font::hash() const { return std::hash<std::string>{}(name_) ^ std::hash<double>{}(pointSize_); }

std::string Font::description() const { return fmt::format("<UIFont: {}; font-size: {:g}pt>", name_, pointSize_); }

}  // namespace ui
