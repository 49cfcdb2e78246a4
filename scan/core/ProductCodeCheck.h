#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <ZXing/BarcodeFormat.h>

#include "scan/core/BarsAlongRow.h"

namespace zxing {

// EAN and UPC symbols carry one mod-10 check digit only. Blur at about two pixels a module moves a
// bar edge by a whole module, which turns a digit into a neighbour of the same or the other parity
// set, and one such misreading in ten passes the check; the left half of an EAN-13 symbol with its
// centre guard also reads as a whole UPC-E symbol. A reading of these formats is therefore taken
// only when the grey image agrees with the symbol its text makes, module by module: the symbol is
// laid over the line the reading was found on where it fits the image best, and every module centre,
// and the light margin on both sides, must fall on its own side of the local mid-grey.
class ProductCodeCheck {
public:
    using Point = BarsAlongRow::Point;

    // The grey image, `stride` bytes a row.
    ProductCodeCheck(const std::uint8_t* grey, int width, int height, int stride)
        : grey_(grey), width_(width), height_(height), stride_(stride) {}

    // Whether readings of the format are checked here.
    static bool checks(ZXing::BarcodeFormat format);
    // Whether the image shows the symbol of `text` along the line from the middle of the reading's
    // left side (top-left, bottom-left) to the middle of its right side; `corners` are top-left,
    // top-right, bottom-right, bottom-left as the library reports them, in either reading direction.
    bool confirms(ZXing::BarcodeFormat format, const std::string& text, const std::array<Point, 4>& corners) const;

private:
    const std::uint8_t* grey_;
    int width_;
    int height_;
    int stride_;
};

}  // namespace zxing
