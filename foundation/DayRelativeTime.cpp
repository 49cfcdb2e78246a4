/*
 * Picks one of three patterns by comparing the calendar day with today's; the today text uses the
 * default locale, the others zh_CN.
 */
#include "foundation/DayRelativeTime.h"

#include "foundation/DateFormatting.h"

std::string dayRelativeTimeString(double secondsSince1970) {
    const CalendarDay day = calendarDayOf(secondsSince1970);
    const CalendarDay today = calendarDayOf(nowSeconds());
    if (day == today) return formatDate(secondsSince1970, "'今天 'HH:mm");
    return formatDate(secondsSince1970, day.year == today.year ? "MM-dd' 'HH:mm" : "yyyy-MM-dd' 'HH:mm", "zh_CN");
}
