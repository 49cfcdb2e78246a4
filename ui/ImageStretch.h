#pragma once

// Stretchable copies of an image around its centre (the UIImage(Stretch) category).

#include <cstdint>

#include "platform/cg/UIImage.h"

// The cap that puts the stretching point at the centre of a side: half the side rounded down in
// single precision, one less when the half is whole (10 gives 4, 11 gives 5, 1 and 2 give 0).
std::int64_t centerStretchCap(double side);

// Left and top caps at the centre.
ns::Ref<ui::Image> stretchableImageByCenter(const ui::Image& image);
// Left cap at the horizontal centre, top cap 0.
ns::Ref<ui::Image> stretchableImageByWidthCenter(const ui::Image& image);
// Left cap 0, top cap at the vertical centre.
ns::Ref<ui::Image> stretchableImageByHeightCenter(const ui::Image& image);
// The width as a whole number minus the left cap minus 1.
std::int64_t rightCapWidth(const ui::Image& image);
// The height as a whole number minus the top cap minus 1.
std::int64_t bottomCapHeight(const ui::Image& image);
