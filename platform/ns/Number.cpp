/*
 * Stores a number as a kind tag plus one union member: i_ for Bool and Int, u_ for UInt, d_ for
 * Double. Each factory sets the tag and the matching member, and every accessor switches on the
 * tag so that it reads only that member before converting it. compare, isEqual and hash work
 * across kinds, so Bool true, Int 1 and Double 1.0 compare equal and hash alike.
 */
#include "platform/ns/Number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ns {

Ref<Number> Number::withBool(bool value) {
    auto n = make<Number>();
    n->kind_ = Kind::Bool;
    // A bool is held as 0 or 1 in i_, so it reads and compares as that integer.
    n->i_ = value ? 1 : 0;
    return n;
}

Ref<Number> Number::withInt(std::int64_t value) {
    auto n = make<Number>();
    n->kind_ = Kind::Int;
    n->i_ = value;
    return n;
}

Ref<Number> Number::withUInt(std::uint64_t value) {
    auto n = make<Number>();
    n->kind_ = Kind::UInt;
    n->u_ = value;
    return n;
}

Ref<Number> Number::withDouble(double value) {
    auto n = make<Number>();
    n->kind_ = Kind::Double;
    n->d_ = value;
    return n;
}

bool Number::boolValue() const {
    switch (kind_) {
        case Kind::Bool:
        case Kind::Int: return i_ != 0;
        case Kind::UInt: return u_ != 0;
        case Kind::Double: return d_ != 0.0;
    }
    return false;
}

std::int64_t Number::longLongValue() const {
    switch (kind_) {
        case Kind::Bool:
        case Kind::Int: return i_;
        // Values above the int64 maximum wrap: a UInt of 2^63 reads as the int64 minimum.
        case Kind::UInt: return static_cast<std::int64_t>(u_);
        case Kind::Double:
            if (std::isnan(d_)) return 0;
            // Both bounds are exactly plus and minus 2^63 as doubles; values beyond them clamp
            // rather than overflow the cast, and values inside truncate toward zero, so -2.9 gives
            // -2.
            if (d_ >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
            if (d_ <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(d_);
    }
    return 0;
}

std::uint64_t Number::unsignedLongLongValue() const {
    switch (kind_) {
        case Kind::Bool:
        // Negative integers wrap modulo 2^64: -1 reads as 18446744073709551615.
        case Kind::Int: return static_cast<std::uint64_t>(i_);
        case Kind::UInt: return u_;
        case Kind::Double:
            if (std::isnan(d_) || d_ <= 0) return 0;
            // The bound is 2^64 as a double; anything at or above it clamps to the maximum.
            if (d_ >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
            return static_cast<std::uint64_t>(d_);
    }
    return 0;
}

double Number::doubleValue() const {
    switch (kind_) {
        case Kind::Bool:
        case Kind::Int: return static_cast<double>(i_);
        case Kind::UInt: return static_cast<double>(u_);
        case Kind::Double: return d_;
    }
    return 0;
}

std::string Number::stringValue() const {
    switch (kind_) {
        case Kind::Bool:
        case Kind::Int: return std::to_string(i_);
        case Kind::UInt: return std::to_string(u_);
        case Kind::Double: {
            if (std::isnan(d_)) return "nan";
            if (std::isinf(d_)) return d_ > 0 ? "inf" : "-inf";
            // Whole numbers below 1e21 are written out in digits, as the platform writes them
            // ("100000000000000000000", not "1e+20"); the rest in the shortest exact form.
            char buffer[32];
            // For example, 1e20 is whole, so the fixed form gives "100000000000000000000"; 0.1 is
            // not, so the shortest form gives "0.1". The 32-byte buffer holds the 21 digits plus a
            // sign.
            const bool wholeDigits = std::trunc(d_) == d_ && std::fabs(d_) < 1e21;
            auto result = wholeDigits ? std::to_chars(buffer, buffer + sizeof buffer, d_, std::chars_format::fixed)
                                      : std::to_chars(buffer, buffer + sizeof buffer, d_);
            return std::string(buffer, result.ptr);
        }
    }
    return {};
}

int Number::compare(const Number& other) const {
    auto isInteger = [](const Number& n) { return n.kind_ != Kind::Double; };
    if (isInteger(*this) && isInteger(other)) {
        // u_ shares storage with i_, so only the signed kinds are tested for a negative value.
        bool aNegative = kind_ != Kind::UInt && i_ < 0;
        bool bNegative = other.kind_ != Kind::UInt && other.i_ < 0;
        if (aNegative != bNegative) return aNegative ? -1 : 1;
        // Here both sides have the same sign, and the wrapped unsigned values keep signed order:
        // -5 and -3 become 2^64-5 and 2^64-3, so -5 still compares lower.
        std::uint64_t a = unsignedLongLongValue();
        std::uint64_t b = other.unsignedLongLongValue();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // A Double on either side makes both compare as doubles.
    double a = doubleValue();
    double b = other.doubleValue();
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool Number::isEqual(const Object& other) const {
    auto* number = dynamic_cast<const Number*>(&other);
    return number && compare(*number) == 0;
}

std::size_t Number::hash() const {
    // Equal numbers of different kinds must hash alike: integral values hash as integers.
    if (kind_ == Kind::Double) {
        // Whole doubles inside the int64 range hash as that integer, so 3.0 hashes like Int 3.
        if (std::trunc(d_) == d_ && std::fabs(d_) < 9.2e18) {
            return std::hash<std::int64_t>{}(static_cast<std::int64_t>(d_));
        }
        return std::hash<double>{}(d_);
    }
    // A UInt above the int64 maximum has no equal Int, so it hashes as unsigned.
    if (kind_ == Kind::UInt && u_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::hash<std::uint64_t>{}(u_);
    }
    return std::hash<std::int64_t>{}(longLongValue());
}

}  // namespace ns
