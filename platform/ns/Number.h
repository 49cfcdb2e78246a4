#pragma once

#include <cstdint>
#include <string>

#include "platform/ns/Object.h"

namespace ns {

// A boxed number that remembers whether it was made from a bool, a signed or unsigned integer or
// a double, so that JSON round trips keep them apart.
class Number : public Object {
    NS_OBJECT_NAMED(Number, "NSNumber", Object)
public:
    enum class Kind { Bool, Int, UInt, Double };

    Number() = default;
    static Ref<Number> withBool(bool value);
    static Ref<Number> withInt(std::int64_t value);
    static Ref<Number> withUInt(std::uint64_t value);
    static Ref<Number> withDouble(double value);

    Kind kind() const { return kind_; }
    bool isBool() const { return kind_ == Kind::Bool; }

    bool boolValue() const;
    // Truncated to 32 bits, as the platform's intValue.
    std::int32_t intValue() const { return static_cast<std::int32_t>(longLongValue()); }
    std::int64_t longLongValue() const;
    std::int64_t integerValue() const { return longLongValue(); }
    std::uint64_t unsignedLongLongValue() const;
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    // "1"/"0" for booleans, the shortest exact text for doubles.
    std::string stringValue() const;

    // -1, 0 or 1, comparing numerically across kinds.
    int compare(const Number& other) const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return stringValue(); }

private:
    Kind kind_ = Kind::Int;
    union {
        std::int64_t i_ = 0;
        std::uint64_t u_;
        double d_;
    };
};

}  // namespace ns
