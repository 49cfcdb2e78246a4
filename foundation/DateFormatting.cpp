/*
 * Thin ICU helpers. calendarDayOf reads a moment's Gregorian year, month and day, formatDate
 * builds a one-off SimpleDateFormat for each call, and nowSeconds reads the process clock that the
 * relative texts measure against.
 */
#include "foundation/DateFormatting.h"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include "platform/ns/Clock.h"

CalendarDay calendarDayOf(double secondsSince1970) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(status);
    calendar.setTime(secondsSince1970 * 1000.0, status);
    // A failed setTime answers the default CalendarDay.
    if (U_FAILURE(status)) return {};
    // ICU months count from 0, hence the +1: a March date gives 3.
    return {calendar.get(UCAL_YEAR, status), calendar.get(UCAL_MONTH, status) + 1, calendar.get(UCAL_DATE, status)};
}

std::string formatDate(double secondsSince1970, std::string_view pattern, std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(locale).c_str());
    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(pattern), where, status);
    if (U_FAILURE(status)) return {};
    formatter.adoptCalendar(new icu::GregorianCalendar(where, status));
    icu::UnicodeString text;
    formatter.format(secondsSince1970 * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

double nowSeconds() {
    return ns::Clock::current().wallSeconds();
}
