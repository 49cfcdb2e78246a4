#pragma once

#include <string>

#include "platform/cg/Font.h"
#include "platform/ns/Object.h"

namespace ui {

// A font of a size in points: a named object over the graphics layer's font, which measures and
// draws it. The system fonts are the graphics layer's system sans; named fonts are looked up by
// family, falling back to the system font.
class Font : public ns::Object {
    NS_OBJECT_NAMED(Font, "UIFont", ns::Object)
public:
    Font(std::string name, double pointSize, bool bold, bool italic = false);

    static ns::Ref<Font> systemFontOfSize(double size);
    static ns::Ref<Font> boldSystemFontOfSize(double size);
    static ns::Ref<Font> italicSystemFontOfSize(double size);
    // "Helvetica-Bold" and the like: a "Bold" style asks for the bold face, "Italic" or "Oblique"
    // for the slanted one.
    static ns::Ref<Font> fontWithName(const std::string& name, double size);
    ns::Ref<Font> fontWithSize(double size) const;

    const std::string& fontName() const { return name_; }
    double pointSize() const { return font_.pointSize; }
    bool isBold() const { return font_.bold; }
    bool isItalic() const { return font_.italic; }
    double ascender() const;
    // Negative, as the platform gives it.
    double descender() const;
    double lineHeight() const;
    const cg::Font& cgFont() const { return font_; }

    bool isEqual(const ns::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    std::string name_;
    cg::Font font_;
};

}  // namespace ui
