/*
 * Standalone value helpers for layout. Each function takes geometry structs by const reference and
 * returns a new value, so there is no shared state and no required call order.
 */
#include "ui/GeometryFunctions.h"

#include <algorithm>
#include <cmath>

cg::Rect alignedRectInRect(std::uint64_t horizontal, std::uint64_t vertical, const cg::Rect& container,
                           const cg::Rect& rect) {
    cg::Rect result = rect;
    const double cx = container.origin.x, cy = container.origin.y;
    const double cw = container.size.width, ch = container.size.height;
    // Centring splits the leftover space in half. For a container at x 10 with width 100 and a
    // rect of width 40, centre gives x 40 and right gives x 70. A rect wider than the container
    // gets a negative leftover, so it overhangs both edges, or only the left edge when aligned
    // right.
    switch (horizontal) {
        case 0: result.origin.x = cx + (cw - rect.size.width) * 0.5; break;
        case 1: result.origin.x = cx; break;
        case 2: result.origin.x = cx + cw - rect.size.width; break;
        default: break;
    }
    switch (vertical) {
        case 0: result.origin.y = cy + (ch - rect.size.height) * 0.5; break;
        case 1: result.origin.y = cy; break;
        case 2: result.origin.y = cy + ch - rect.size.height; break;
        default: break;
    }
    return result;
}

cg::Size clampedSize(const cg::Size& size, const cg::Size& minimum, const cg::Size& maximum) {
    return {std::min(std::max(size.width, minimum.width), maximum.width),
            std::min(std::max(size.height, minimum.height), maximum.height)};
}

cg::EdgeInsets negatedEdgeInsets(const cg::EdgeInsets& insets) {
    return {-insets.top, -insets.left, -insets.bottom, -insets.right};
}

// A negative size is standardised first. Origin x 10 with width -4 spans 6 to 10, so the centre x
// is 8.
cg::Point rectCenter(const cg::Rect& rect) {
    const double width = std::fabs(rect.size.width);
    const double height = std::fabs(rect.size.height);
    const double minX = std::min(rect.origin.x, rect.origin.x + rect.size.width);
    const double minY = std::min(rect.origin.y, rect.origin.y + rect.size.height);
    return {minX + width / 2, minY + height / 2};
}

// The size is floored as well as the origin. A rect at x 0.5 with width 10.7 becomes x 0 width 10,
// so its right edge moves from 11.2 to 10.
cg::Rect flooredRect(const cg::Rect& rect) {
    return {{std::floor(rect.origin.x), std::floor(rect.origin.y)},
            {std::floor(rect.size.width), std::floor(rect.size.height)}};
}

cg::Point addedPoints(const cg::Point& a, const cg::Point& b) {
    return {a.x + b.x, a.y + b.y};
}
