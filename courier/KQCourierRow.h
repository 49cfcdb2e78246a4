#pragma once

// What the courier's rows share: clear labels in the skin's colours, the arrow at the right and
// the rule along the bottom of the row.

#include "platform/geometry/Geometry.h"
#include "platform/ns/Object.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

inline constexpr double KQCourierRowArrowRightInset = 15;

// A clear label in the system font of the size and the skin colour of the key.
ns::Ref<ui::Label> courierRowLabel(double fontSize, const char* colorKey);
// "common_icon_arrow.png", sized to the image.
ns::Ref<ui::ImageView> courierRowArrow();
// "common_line_horizontal.png" stretched about its centre, as high as the image.
ns::Ref<ui::ImageView> courierRowLine();
// The arrow centred on half the row's height rounded down, its right edge 15 in from the row's.
void placeCourierRowArrow(ui::ImageView& arrow, const cg::Size& row);
// The rule across the whole row, its bottom on the row's.
void placeCourierRowLine(ui::ImageView& line, const cg::Size& row);
