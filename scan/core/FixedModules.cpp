/*
 * Lists the modules whose colour a QR code of the given dimension fixes by position alone, and
 * tells for one module whether it falls in a corner square. Both go through cornerSquares, so the
 * three squares sit in the same places in each; fixedModules clips each square's one-module
 * separator to the grid before asking cornerSquareModule for its colour.
 */
#include "scan/core/FixedModules.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <utility>

namespace zxing::qrcode {

namespace {

// The top-left module of each corner square.
std::array<std::pair<int, int>, 3> cornerSquares(int dimension) {
    return {std::pair{0, 0}, std::pair{dimension - 7, 0}, std::pair{0, dimension - 7}};
}

}  // namespace

bool cornerSquareModule(int x, int y, int dimension, bool& dark) {
    for (const auto& [left, top] : cornerSquares(dimension)) {
        const int dx = x - left, dy = y - top;
        if (dx < -1 || dx > 7 || dy < -1 || dy > 7) continue;
        // Rings count outward from the square's centre (3, 3): rings 0 and 1 are the dark centre,
        // 2 is light, 3 is the dark border and 4 is the separator, so dx = -1 gives ring 4, light.
        const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
        dark = ring != 2 && ring != 4;
        return true;
    }
    return false;
}

std::vector<FixedModule> fixedModules(int dimension) {
    std::vector<FixedModule> modules;
    for (const auto& [left, top] : cornerSquares(dimension))
        for (int y = std::max(top - 1, 0); y <= std::min(top + 7, dimension - 1); ++y)
            for (int x = std::max(left - 1, 0); x <= std::min(left + 7, dimension - 1); ++x) {
                bool dark = false;
                if (cornerSquareModule(x, y, dimension, dark)) modules.push_back({x, y, dark});
            }
    // Between the separators the timing lines alternate, dark on even places.
    for (int i = 8; i < dimension - 8; ++i) {
        modules.push_back({i, 6, i % 2 == 0});
        modules.push_back({6, i, i % 2 == 0});
    }
    if (dimension >= 25) {
        // The square's centre lies 7 modules in from the right and bottom edges, module 18 for
        // dimension 25; only its centre and its outer ring are dark.
        const int centre = dimension - 7;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                modules.push_back({centre + dx, centre + dy, std::max(std::abs(dx), std::abs(dy)) != 1});
    }
    return modules;
}

}  // namespace zxing::qrcode
