#pragma once

#include <string>

namespace cg {

struct FontMetrics {
    double ascender = 0;
    double descender = 0;  // negative: below the baseline
    double lineHeight = 0;
};

// A font by family, size in points, weight and slant. The system font is a sans that covers CJK text.
struct Font {
    std::string family;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const Font&, const Font&) = default;

    static const char* systemFamily();
    static Font system(double size) { return {systemFamily(), size, false}; }
    static Font boldSystem(double size) { return {systemFamily(), size, true}; }
    // "Family" or "Family-Style"; a style containing "Bold" is bold, one containing "Italic" or
    // "Oblique" is italic. Families the machine lacks fall back to the system sans. Empty name: the
    // system font.
    static Font named(const std::string& name, double size);

    // The name the font answers to ("Family", "Family-Bold", "Family-Italic" or "Family-BoldItalic").
    std::string fontName() const;
    Font withSize(double size) const { return {family, size, bold, italic}; }
    // Metrics from the current text engine.
    FontMetrics metrics() const;
    double lineHeight() const { return metrics().lineHeight; }
};

}  // namespace cg
