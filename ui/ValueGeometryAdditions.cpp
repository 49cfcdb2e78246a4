/*
 * Classifies a boxed value as a rectangle, a point or a size.
 */
#include "ui/ValueGeometryAdditions.h"

std::uint64_t ziv_geometryStructType(const ns::Id& value) {
    // dynamic_cast of a null pointer yields null, so nil falls to 0.
    auto* boxed = dynamic_cast<const ns::Value*>(value.get());
    if (!boxed) return 0;
    switch (boxed->kind()) {
        case ns::Value::Kind::Rect: return 1;
        case ns::Value::Kind::Point: return 2;
        case ns::Value::Kind::Size: return 3;
        default: return 0;
    }
}
