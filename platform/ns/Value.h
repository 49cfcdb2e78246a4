#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/ns/Object.h"
#include "platform/ns/Range.h"

namespace ns {

// A boxed geometry value or range, so that it can live in arrays and dictionaries.
class Value : public Object {
    NS_OBJECT_NAMED(Value, "NSValue", Object)
public:
    enum class Kind { Point, Size, Rect, EdgeInsets, Range };

    Value() = default;
    static Ref<Value> valueWithCGPoint(const cg::Point& point);
    static Ref<Value> valueWithCGSize(const cg::Size& size);
    static Ref<Value> valueWithCGRect(const cg::Rect& rect);
    static Ref<Value> valueWithUIEdgeInsets(const cg::EdgeInsets& insets);
    static Ref<Value> valueWithRange(const Range& range);

    Kind kind() const { return kind_; }

    // As on the platform, asking for another kind than the one stored reads the stored fields in
    // order (a rect's point is its origin); fields the stored kind does not have read 0.
    cg::Point CGPointValue() const { return {fields_[0], fields_[1]}; }
    cg::Size CGSizeValue() const { return {fields_[0], fields_[1]}; }
    cg::Rect CGRectValue() const { return {{fields_[0], fields_[1]}, {fields_[2], fields_[3]}}; }
    cg::EdgeInsets UIEdgeInsetsValue() const { return {fields_[0], fields_[1], fields_[2], fields_[3]}; }
    Range rangeValue() const { return kind_ == Kind::Range ? range_ : Range{}; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "NSPoint: {1, 2}", "NSSize: {w, h}", "NSRect: {{x, y}, {w, h}}",
    // "UIEdgeInsets: {top, left, bottom, right}", "NSRange: {location, length}".
    std::string description() const override;

private:
    Kind kind_ = Kind::Point;
    std::array<double, 4> fields_{};
    Range range_;
};

}  // namespace ns
