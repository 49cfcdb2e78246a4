#pragma once

#include <cstdint>
#include <optional>

#include "platform/ns/Date.h"

namespace ns {

// The device's own time zone, as far as screens need it: how far local time stands from GMT. A
// test fixes the offset so that times shown on screen do not depend on the machine's zone.
class TimeZone final : public Object {
    NS_OBJECT_NAMED(TimeZone, "NSTimeZone", Object)
public:
    explicit TimeZone(std::optional<std::int64_t> fixedSecondsFromGMT) : fixed_(fixedSecondsFromGMT) {}

    static Ref<TimeZone> localTimeZone();
    // Every later localTimeZone() answers the offset; nothing (std::nullopt) brings back the
    // machine's zone.
    static void setLocalSecondsFromGMT(std::optional<std::int64_t> seconds);

    // Seconds east of GMT at the date (summer time included).
    std::int64_t secondsFromGMTForDate(const Date& date) const;

private:
    std::optional<std::int64_t> fixed_;
};

}  // namespace ns
