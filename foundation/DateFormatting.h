#pragma once

// Dates as text and calendar days, in the Gregorian calendar and the device's time zone (ICU's
// default zone). Patterns are the platform's date-format patterns.

#include <string>
#include <string_view>

struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CalendarDay&) const = default;
};

CalendarDay calendarDayOf(double secondsSince1970);
// The date formatted with a fresh formatter of the pattern, in the locale (empty: the default one).
std::string formatDate(double secondsSince1970, std::string_view pattern, std::string_view locale = {});
// The current time of the process clock.
double nowSeconds();
