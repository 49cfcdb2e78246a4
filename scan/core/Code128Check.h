#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scan/core/BarsAlongRow.h"

namespace zxing {

// Code 128 carries one mod-103 check character. Blur at two to three pixels a module moves bar
// edges in two neighbouring characters at once, and now and then the two misread values still
// satisfy the check; the library then reads that text on every row of the symbol, so rows agreeing
// prove nothing. Nor can the text simply be drawn again and laid over the image, as with EAN: a
// printer chooses its own code sets, so one text has many symbols. A reading is therefore taken only
// when the image itself shows a symbol of that text: its characters are read off the grey line
// across the bars, each eleven-module slot taking the character pattern that fits it best; that
// symbol must bear out module by module, as EAN symbols must, and drawn sharp it must read as the
// same text.
class Code128Check {
public:
    using Point = BarsAlongRow::Point;

    // The grey image, `stride` bytes a row.
    Code128Check(const std::uint8_t* grey, int width, int height, int stride)
        : grey_(grey), width_(width), height_(height), stride_(stride) {}

    // Whether the image shows a Code 128 symbol of `text` along the reading; `corners` are top-left,
    // top-right, bottom-right, bottom-left as the library reports them, in either reading direction.
    bool confirms(const std::string& text, const std::array<Point, 4>& corners) const;

private:
    const std::uint8_t* grey_;
    int width_;
    int height_;
    int stride_;
};

}  // namespace zxing
