#pragma once

#include <vector>

namespace zxing::qrcode {

// A module that every QR code of a dimension has in the same place and colour, whatever it carries.
struct FixedModule {
    int x;
    int y;
    bool dark;
};

// Whether (x, y) lies in one of the three corner squares or the light separator around it; if so,
// `dark` tells its colour.
bool cornerSquareModule(int x, int y, int dimension, bool& dark);

// The corner squares with their separators, the two timing lines between them and, from version 2
// on, the alignment square nearest the bottom-right corner.
std::vector<FixedModule> fixedModules(int dimension);

}  // namespace zxing::qrcode
