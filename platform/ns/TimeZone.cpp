/*
 * Holds a process-wide fixed offset behind a mutex. localTimeZone copies it into each new
 * TimeZone, which then answers that offset or, without one, asks the C library for the local
 * offset at the date.
 */
#include "platform/ns/TimeZone.h"

#include <ctime>
#include <mutex>

#include "platform/ns/NoDestructor.h"

namespace ns {

namespace {

std::mutex& fixedMutex() {
    static NoDestructor<std::mutex> mutex;
    return *mutex;
}

std::optional<std::int64_t>& fixedOffset() {
    static NoDestructor<std::optional<std::int64_t>> offset;
    return *offset;
}

}  // namespace

Ref<TimeZone> TimeZone::localTimeZone() {
    const std::lock_guard lock(fixedMutex());
    return make<TimeZone>(fixedOffset());
}

void TimeZone::setLocalSecondsFromGMT(std::optional<std::int64_t> seconds) {
    const std::lock_guard lock(fixedMutex());
    fixedOffset() = seconds;
}

std::int64_t TimeZone::secondsFromGMTForDate(const Date& date) const {
    if (fixed_) return *fixed_;
    const auto time = static_cast<std::time_t>(date.timeIntervalSince1970());
    std::tm local{};
    // A date that localtime_r cannot convert gives an offset of 0.
    if (!localtime_r(&time, &local)) return 0;
    return local.tm_gmtoff;
}

}  // namespace ns
