/*
 * Wraps the graphics layer's font with a name, mapping names that start with a dot to the system
 * family. Bold and italic are set after lookup, and equality compares both the name and the whole
 * graphics font.
 */
#include "platform/ui/Font.h"

#include <fmt/format.h>

#include <functional>

namespace ui {

namespace {

// System fonts answer to names starting with a dot (".SystemFont-Bold"), which no family on the
// machine has.
cg::Font fontNamed(const std::string& name, double size) {
    cg::Font font = cg::Font::named(name, size);
    // For example, ".SystemFont-Bold" gets the system family in place of a failed family lookup.
    if (name.starts_with('.')) font.family = cg::Font::systemFamily();
    return font;
}

}  // namespace

Font::Font(std::string name, double pointSize, bool bold, bool italic)
    : name_(std::move(name)), font_(fontNamed(name_, pointSize)) {
    // These override whatever style the lookup set.
    font_.bold = bold;
    font_.italic = italic;
}

ns::Ref<Font> Font::systemFontOfSize(double size) {
    return ns::make<Font>(".SystemFont", size, false);
}
ns::Ref<Font> Font::boldSystemFontOfSize(double size) {
    return ns::make<Font>(".SystemFont-Bold", size, true);
}
ns::Ref<Font> Font::italicSystemFontOfSize(double size) {
    return ns::make<Font>(".SystemFont-Italic", size, false, true);
}

ns::Ref<Font> Font::fontWithName(const std::string& name, double size) {
    const cg::Font font = fontNamed(name, size);
    // The lookup decides bold and italic from the name, and the constructor applies them again.
    return ns::make<Font>(name, size, font.bold, font.italic);
}

ns::Ref<Font> Font::fontWithSize(double size) const {
    return ns::make<Font>(name_, size, font_.bold, font_.italic);
}

double Font::ascender() const {
    return font_.metrics().ascender;
}
double Font::descender() const {
    return font_.metrics().descender;
}
double Font::lineHeight() const {
    return font_.lineHeight();
}

bool Font::isEqual(const ns::Object& other) const {
    auto* font = dynamic_cast<const Font*>(&other);
    return font && font->name_ == name_ && font->font_ == font_;
}

std::size_t Font::hash() const {
    // Only the name and size are hashed, which is enough since equal fonts match in both.
    return std::hash<std::string>{}(name_) ^ std::hash<double>{}(font_.pointSize);
}

std::string Font::description() const {
    // With {:g} a size of 12.0 prints as "12pt".
    return fmt::format("<UIFont: {}; font-size: {:g}pt>", name_, pointSize());
}

}  // namespace ui
