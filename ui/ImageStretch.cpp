/*
 * Stretch caps are derived from an image's size, the centre caps through centerStretchCap, and the
 * opposite caps from an existing left or top cap.
 */
#include "ui/ImageStretch.h"

#include <cmath>

std::int64_t centerStretchCap(double side) {
    // The halving happens in float, so very large sides lose precision before the floor.
    const float half = static_cast<float>(side) * 0.5f;
    float cap = std::floor(half);
    if (cap == half) cap -= 1;
    return static_cast<std::int64_t>(cap);
}

ns::Ref<ui::Image> stretchableImageByCenter(const ui::Image& image) {
    const cg::Size size = image.size();
    return image.stretchableImage(centerStretchCap(size.width), centerStretchCap(size.height));
}

ns::Ref<ui::Image> stretchableImageByWidthCenter(const ui::Image& image) {
    return image.stretchableImage(centerStretchCap(image.size().width), 0);
}

ns::Ref<ui::Image> stretchableImageByHeightCenter(const ui::Image& image) {
    return image.stretchableImage(0, centerStretchCap(image.size().height));
}

std::int64_t rightCapWidth(const ui::Image& image) {
    // A 21-wide image with left cap 10 gets right cap 10, leaving one stretchable column.
    return static_cast<std::int64_t>(image.size().width) - image.leftCapWidth() - 1;
}

std::int64_t bottomCapHeight(const ui::Image& image) {
    return static_cast<std::int64_t>(image.size().height) - image.topCapHeight() - 1;
}
