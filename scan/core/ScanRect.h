#pragma once

#include <cstdint>

namespace barcode {

// A crop rectangle in pixel coordinates of the input image, origin top left, both corners inclusive.
struct ScanRect {
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t x1;
    std::int32_t y1;
    bool operator==(const ScanRect&) const = default;
};

}  // namespace barcode
