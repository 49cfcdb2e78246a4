#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sampleservice {

// A small RGB picture drawn by code (icons, avatars, captcha and shop pictures) and encoded as
// PNG.
class PngImage {
public:
    struct Color {
        std::uint8_t r = 0, g = 0, b = 0;
    };

    PngImage(int width, int height, Color background);

    void fillRect(int x, int y, int width, int height, Color color);
    void fillCircle(int centerX, int centerY, int radius, Color color);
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
