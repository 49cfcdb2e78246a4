#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sampleservice {

// A small RGB picture drawn by code (icons, avatars, captcha, shop and stem pictures) and encoded
// as PNG.
class PngImage {
public:
    struct Color {
        std::uint8_t r = 0, g = 0, b = 0;
    };

    PngImage(int width, int height, Color background);

    void fillRect(int x, int y, int width, int height, Color color);
    void fillCircle(int centerX, int centerY, int radius, Color color);
    // The circle's ring between `radius - thickness` and `radius`.
    void strokeCircle(int centerX, int centerY, int radius, int thickness, Color color);
    void fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Color color);
    // A line `thickness` pixels wide with round ends.
    void drawLine(int x0, int y0, int x1, int y1, int thickness, Color color);
    // Digits and upper-case letters in a 3 x 5 grid, each grid cell `scale` pixels wide; other
    // characters leave a gap.
    void drawText(int x, int y, std::string_view text, int scale, Color color);

    std::string encoded() const;

    // A colour taken from the text, so that each name keeps its own.
    static Color colorFor(std::string_view text);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace sampleservice
