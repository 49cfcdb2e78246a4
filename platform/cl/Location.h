#pragma once

// One position fix: a coordinate, its horizontal accuracy in metres (negative: invalid) and the
// moment it was taken.

#include "platform/ns/Date.h"
#include "platform/ns/Object.h"

namespace cl {

struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LocationCoordinate2D&) const = default;
};

class Location : public ns::Object {
    NS_OBJECT_NAMED(Location, "CLLocation", ns::Object)
public:
    Location() = default;
    Location(LocationCoordinate2D coordinate, double horizontalAccuracy, ns::Ref<ns::Date> timestamp)
        : coordinate_(coordinate), horizontalAccuracy_(horizontalAccuracy), timestamp_(std::move(timestamp)) {}

    const LocationCoordinate2D& coordinate() const { return coordinate_; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    const ns::Ref<ns::Date>& timestamp() const { return timestamp_; }

    std::string description() const override;

private:
    LocationCoordinate2D coordinate_;
    double horizontalAccuracy_ = -1;
    ns::Ref<ns::Date> timestamp_ = ns::make<ns::Date>();
};

}  // namespace cl
