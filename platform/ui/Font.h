#pragma once

#include <string>

#include "platform/ns/Object.h"

namespace ui {

// A font of a size in points. The system fonts are a sans-serif family with CJK fallback;
// named fonts are looked up by family, falling back to the system font.
class Font : public ns::Object {
    NS_OBJECT_NAMED(Font, "UIFont", ns::Object)
public:
    Font(std::string name, double pointSize, bool bold, bool italic = false);

    static ns::Ref<Font> systemFontOfSize(double size);
    static ns::Ref<Font> boldSystemFontOfSize(double size);
    static ns::Ref<Font> italicSystemFontOfSize(double size);
    // "Helvetica-Bold" and the like: a "-Bold" suffix asks for the bold face.
    static ns::Ref<Font> fontWithName(const std::string& name, double size);
    ns::Ref<Font> fontWithSize(double size) const;

    const std::string& fontName() const { return name_; }
    double pointSize() const { return pointSize_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    double ascender() const;
    // Negative, as the platform gives it.
    double descender() const;
    double lineHeight() const;

    bool isEqual(const ns::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    std::string name_;
    double pointSize_;
    bool bold_;
    bool italic_;
};

}  // namespace ui
