#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace barcode {

struct ResPoint {
    std::int32_t x;
    std::int32_t y;
    bool operator==(const ResPoint&) const = default;
};

// What a successful decode fills; a decode that finds nothing leaves it as the caller made it.
struct ScanResult {
    std::string text;  // the library's text, UTF-8
    std::int32_t format = 0;
    std::vector<ResPoint> points;
};

}  // namespace barcode
