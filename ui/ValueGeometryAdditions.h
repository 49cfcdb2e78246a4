#pragma once

// Boxing of rectangles, points and sizes, and which of the three a box holds (the
// NSValue(ZIVGeometryAdditions) category).

#include <cstdint>

#include "platform/ns/Value.h"

inline ns::Ref<ns::Value> ziv_valueWithRect(const cg::Rect& rect) {
    return ns::Value::valueWithCGRect(rect);
}
inline ns::Ref<ns::Value> ziv_valueWithPoint(const cg::Point& point) {
    return ns::Value::valueWithCGPoint(point);
}
inline ns::Ref<ns::Value> ziv_valueWithSize(const cg::Size& size) {
    return ns::Value::valueWithCGSize(size);
}
inline cg::Rect ziv_rectValue(const ns::Value& value) {
    return value.CGRectValue();
}
inline cg::Point ziv_pointValue(const ns::Value& value) {
    return value.CGPointValue();
}
inline cg::Size ziv_sizeValue(const ns::Value& value) {
    return value.CGSizeValue();
}

// 1 for a rectangle, 2 for a point, 3 for a size, 0 for anything else (nil and other objects too).
std::uint64_t ziv_geometryStructType(const ns::Id& value);
