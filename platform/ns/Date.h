#pragma once

#include "platform/ns/Object.h"

namespace ns {

// A point in time, as seconds since 1970-01-01 UTC.
class Date : public Object {
    NS_OBJECT_NAMED(Date, "NSDate", Object)
public:
    // Seconds between 1970-01-01 and the platform's reference date 2001-01-01.
    static constexpr double kReferenceDateOffset = 978307200.0;

    Date() = default;
    explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}
    // The current time of the process clock.
    static Ref<Date> now();
    static Ref<Date> withTimeIntervalSince1970(double seconds) { return make<Date>(seconds); }
    static Ref<Date> withTimeIntervalSinceNow(double seconds);

    double timeIntervalSince1970() const { return seconds_; }
    double timeIntervalSinceReferenceDate() const { return seconds_ - kReferenceDateOffset; }
    double timeIntervalSinceDate(const Date& other) const { return seconds_ - other.seconds_; }
    double timeIntervalSinceNow() const;

    bool isEqual(const Object& other) const override {
        auto* date = dynamic_cast<const Date*>(&other);
        return date && date->seconds_ == seconds_;
    }
    std::size_t hash() const override { return std::hash<double>{}(seconds_); }
    std::string description() const override;

private:
    double seconds_ = 0;
};

}  // namespace ns
