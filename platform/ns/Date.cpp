/*
 * Builds dates from the process clock's wall seconds and renders a date as UTC text; the offset
 * from now is the stored seconds minus the current clock reading.
 */
#include "platform/ns/Date.h"

#include <cmath>
#include <ctime>

#include "platform/ns/Clock.h"

namespace ns {

Ref<Date> Date::now() {
    return make<Date>(Clock::current().wallSeconds());
}

Ref<Date> Date::withTimeIntervalSinceNow(double seconds) {
    return make<Date>(Clock::current().wallSeconds() + seconds);
}

double Date::timeIntervalSinceNow() const {
    return seconds_ - Clock::current().wallSeconds();
}

std::string Date::description() const {
    // Floor rather than truncation, so -0.5 prints as 1969-12-31 23:59:59, not midnight.
    std::time_t t = static_cast<std::time_t>(std::floor(seconds_));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &tm);
    return buffer;
}

}  // namespace ns
