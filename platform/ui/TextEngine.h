#pragma once

#include <string>
#include <vector>

#include "platform/cg/Geometry.h"

namespace ui {

class Font;
struct TextStyle;

namespace detail {

struct FontMetrics {
    double ascender = 0;
    double descender = 0;  // positive, below the baseline
    double lineHeight = 0;
};

FontMetrics fontMetrics(const Font& font);

}  // namespace detail
}  // namespace ui
