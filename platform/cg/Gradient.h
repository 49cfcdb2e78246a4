#pragma once

#include <vector>

#include "platform/cg/Color.h"

namespace cg {

// Colours at locations 0...1; without locations the colours are spread evenly.
struct Gradient {
    std::vector<Color> colors;
    std::vector<double> locations;

    double locationAt(std::size_t index) const {
        if (index < locations.size()) return locations[index];
        return colors.size() < 2 ? 0 : static_cast<double>(index) / static_cast<double>(colors.size() - 1);
    }
};

}  // namespace cg
