#pragma once

// Small layout helpers on points, sizes, rectangles and edge insets, in points.

#include <cstdint>

#include "platform/geometry/Geometry.h"

// Horizontal: 0 centre, 1 left, 2 right, other values keep the rectangle's x. Vertical: 0 centre,
// 1 top, 2 bottom, other values keep its y.
cg::Rect alignedRectInRect(std::uint64_t horizontal, std::uint64_t vertical, const cg::Rect& container,
                           const cg::Rect& rect);
// Each side raised to the minimum, then lowered to the maximum (the maximum wins a conflict).
cg::Size clampedSize(const cg::Size& size, const cg::Size& minimum, const cg::Size& maximum);
cg::EdgeInsets negatedEdgeInsets(const cg::EdgeInsets& insets);
// The centre of the standardised rectangle.
cg::Point rectCenter(const cg::Rect& rect);
cg::Rect flooredRect(const cg::Rect& rect);
cg::Point addedPoints(const cg::Point& a, const cg::Point& b);
