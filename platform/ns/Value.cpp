/*
 * Boxes a point, size, rect, edge insets or range as one Value. The four geometry kinds share a
 * four-double array, filled in declaration order with unused slots set to zero. A range goes in
 * its own field and leaves the array at zero. The kind tag decides equality, the description
 * prefix and part of the hash.
 */
#include "platform/ns/Value.h"

#include <functional>

namespace ns {

Ref<Value> Value::valueWithCGPoint(const cg::Point& point) {
    auto value = make<Value>();
    value->kind_ = Kind::Point;
    value->fields_ = {point.x, point.y, 0, 0};
    return value;
}

Ref<Value> Value::valueWithCGSize(const cg::Size& size) {
    auto value = make<Value>();
    value->kind_ = Kind::Size;
    value->fields_ = {size.width, size.height, 0, 0};
    return value;
}

Ref<Value> Value::valueWithCGRect(const cg::Rect& rect) {
    auto value = make<Value>();
    value->kind_ = Kind::Rect;
    value->fields_ = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    return value;
}

Ref<Value> Value::valueWithUIEdgeInsets(const cg::EdgeInsets& insets) {
    auto value = make<Value>();
    value->kind_ = Kind::EdgeInsets;
    value->fields_ = {insets.top, insets.left, insets.bottom, insets.right};
    return value;
}

Ref<Value> Value::valueWithRange(const Range& range) {
    auto value = make<Value>();
    value->kind_ = Kind::Range;
    value->range_ = range;
    return value;
}

// A point {1, 2} and a size {1, 2} hold the same fields but differ by kind, so they are not equal;
// an object that is not a Value compares unequal.
bool Value::isEqual(const Object& other) const {
    auto* value = dynamic_cast<const Value*>(&other);
    return value && value->kind_ == kind_ && value->fields_ == fields_ && value->range_ == range_;
}

std::size_t Value::hash() const {
    std::size_t h = static_cast<std::size_t>(kind_);
    // Folds in the kind and each field with multiplier 31, then the range, so the hash uses the
    // same inputs as isEqual.
    for (double field : fields_) h = h * 31 + std::hash<double>{}(field);
    return h * 31 + std::hash<std::size_t>{}(range_.location) + range_.length;
}

std::string Value::description() const {
    switch (kind_) {
        case Kind::Point: return "NSPoint: " + cg::toString(CGPointValue());
        case Kind::Size: return "NSSize: " + cg::toString(CGSizeValue());
        case Kind::Rect: return "NSRect: " + cg::toString(CGRectValue());
        case Kind::EdgeInsets: return "UIEdgeInsets: " + cg::toString(UIEdgeInsetsValue());
        case Kind::Range: return "NSRange: " + range_.description();
    }
    // Reached only for a kind outside the five enumerators, and gives an empty string.
    return {};
}

}  // namespace ns
