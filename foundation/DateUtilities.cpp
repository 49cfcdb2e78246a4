/*
 * Builds the relative date texts against nowSeconds. Each date is measured by calendar-field
 * differences (elapsedSince), by signed whole seconds (secondsFromNow) or by calendar day, and the
 * result chooses either a localized count text or a date pattern. Count texts are localization
 * keys whose localized form is a fmt pattern filled with the count. Patterns go either to a fresh
 * formatter for each call or to the calling thread's shared formatter, whose locale outlives the
 * call.
 */
#include "foundation/DateUtilities.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>
#include <unicode/gregocal.h>

#include "foundation/DateFormatter.h"
#include "foundation/DateFormatting.h"
#include "foundation/Localization.h"

namespace {

constexpr const char* kChina = "zh_CN";

struct Elapsed {
    int years = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
};

// Whole calendar units from the date to now, each beyond the larger ones.
Elapsed elapsedSince(double seconds, bool withYears) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(status);
    calendar.setTime(seconds * 1000.0, status);
    const UDate now = nowSeconds() * 1000.0;
    Elapsed elapsed;
    // fieldDifference advances the calendar by each result, so a date 1 day, 5 hours and 7 minutes
    // back gives days 1, hours 5 and minutes 7. Future dates give negative values.
    if (withYears) elapsed.years = calendar.fieldDifference(now, UCAL_YEAR, status);
    elapsed.days = calendar.fieldDifference(now, UCAL_DATE, status);
    elapsed.hours = calendar.fieldDifference(now, UCAL_HOUR_OF_DAY, status);
    elapsed.minutes = calendar.fieldDifference(now, UCAL_MINUTE, status);
    // Any ICU failure along the way discards every field and answers zeros.
    return U_SUCCESS(status) ? elapsed : Elapsed{};
}

// Seconds from now to the date, truncated to a signed 32-bit number (negative for the past).
std::int32_t secondsFromNow(double seconds) {
    return static_cast<std::int32_t>(std::trunc(seconds - nowSeconds()));
}

bool isToday(double seconds) {
    return calendarDayOf(seconds) == calendarDayOf(nowSeconds());
}

bool isYesterday(double seconds) {
    return calendarDayOf(seconds) == calendarDayOf(nowSeconds() - 86400);
}

bool isThisYear(double seconds) {
    return calendarDayOf(seconds).year == calendarDayOf(nowSeconds()).year;
}

std::string format(const char* pattern, int value) {
    return fmt::format(fmt::runtime(localizedStringNoComment(pattern)), value);
}

// "N分钟s前" or "刚刚"/"1分钟前" for the last hour.
std::string minutesAgo(std::int32_t r, bool justNow) {
    // r is negative for the past. Anything from 59 seconds back onward counts as 1 minute;
    // otherwise r is turned into whole minutes by truncation, so r = -150 gives 2 and r = -60
    // gives the single-minute text.
    const int n = r >= -59 ? 1 : r / -60;
    if (n > 1) return format("{}分钟s前", n);
    return justNow ? localizedStringNoComment("刚刚") : format("{}分钟前", 1);
}

// The date in the pattern, in the locale (empty: whatever the formatter has).
using DateText = std::string (*)(double seconds, const std::string& pattern, const char* locale);

std::string withFreshFormatter(double seconds, const std::string& pattern, const char* locale) {
    return formatDate(seconds, pattern, locale);
}

// The thread's formatter keeps a locale set here for its later users.
std::string withThreadFormatter(double seconds, const std::string& pattern, const char* locale) {
    auto formatter = dateFormatterFromCurrentThread();
    if (*locale) formatter->setLocale(locale);
    formatter->setDateFormat(pattern);
    return formatter->stringFromDate(ns::Date(seconds));
}

std::string relative(double seconds, DateText text, const char* todayPattern, const char* yearPattern,
                     const char* olderPattern) {
    if (isToday(seconds)) {
        const std::int32_t r = secondsFromNow(seconds);
        // A date a second or more ahead still reads as one minute ago.
        if (r >= 1) return format("{}分钟前", 1);
        if (r >= -3599) return minutesAgo(r, false);
        // For a time today but an hour or more back, the empty locale leaves the thread
        // formatter's locale as it is, while a fresh formatter uses the default locale.
        return text(seconds, localizedStringNoComment(todayPattern), "");
    }
    // Other days use zh_CN; with the thread formatter this also sets that locale for later users
    // on the thread.
    return text(seconds, localizedStringNoComment(isThisYear(seconds) ? yearPattern : olderPattern), kChina);
}

}  // namespace

std::string lz_formattedStringForMessageBoxDetailList(const ns::Date& date) {
    const double seconds = date.timeIntervalSince1970();
    const Elapsed elapsed = elapsedSince(seconds, true);
    std::string pattern;
    if (elapsed.years >= 1) {
        pattern = "yyyy-MM-dd HH:mm";
    } else if (elapsed.days >= 2) {
        pattern = "MM-dd HH:mm";
    } else if (elapsed.days == 1) {
        // The localized word is quoted so the formatter prints it as written instead of reading
        // its letters as fields.
        pattern = "'" + localizedStringNoComment("昨天") + "' HH:mm";
    } else {
        pattern = "HH:mm";
    }
    return formatDate(seconds, pattern);
}

std::string lz_briefRelativeFormattedString(const ns::Date& date) {
    const Elapsed elapsed = elapsedSince(date.timeIntervalSince1970(), false);
    // More than six days back always reads as one week, however many weeks have passed.
    if (elapsed.days > 6) return format("{}周前", 1);
    if (elapsed.days >= 2) return format("{}天s前", elapsed.days);
    if (elapsed.days == 1) return format("{}天前", 1);
    if (elapsed.hours >= 2) return format("{}小时s前", elapsed.hours);
    if (elapsed.hours == 1) return format("{}小时前", 1);
    // Under two minutes, a future date included, reads as one minute.
    if (elapsed.minutes < 2) return format("{}分钟前", 1);
    return format("{}分钟s前", elapsed.minutes);
}

std::string lz_generalRelativeFormattedString(const ns::Date& date) {
    const double seconds = date.timeIntervalSince1970();
    const std::int32_t r = secondsFromNow(seconds);
    // This branch is for 86400 seconds or more back. A date yesterday but less than a day ago
    // stays on the hour texts below.
    if (r < -86399) {
        if (isYesterday(seconds)) return localizedStringNoComment("昨天");
        return formatDate(seconds, isThisYear(seconds) ? "MM-dd" : "yyyy-MM-dd", kChina);
    }
    if (r >= 1) return format("{}分钟前", 1);
    if (r >= -3599) return minutesAgo(r, true);
    // r / -3600 truncates, so r = -5000 gives 1, and on the next line r = -9000 gives 2.
    if (r >= -7199) return format("{}小时前", r / -3600);
    return format("{}小时s前", r / -3600);
}

std::string lz_detailedrelativeFormattedString(const ns::Date& date) {
    const double seconds = date.timeIntervalSince1970();
    // Every branch here uses the thread formatter with an empty locale, so any locale an earlier
    // caller on the thread set (zh_CN from lz_relativeFormattedString) applies.
    if (isToday(seconds)) return withThreadFormatter(seconds, "H:mm", "");
    if (isYesterday(seconds)) return localizedStringNoComment("昨天");
    return withThreadFormatter(seconds, isThisYear(seconds) ? "M-d" : "yyyy-M-d", "");
}

std::string lz_relativeFormattedString(const ns::Date& date) {
    return relative(date.timeIntervalSince1970(), withThreadFormatter, "'今天 'HH:mm", "MM-dd' 'HH:mm",
                    "yyyy-MM-dd' 'HH:mm");
}

std::string lz_readableRelativeFormattedString(const ns::Date& date) {
    return relative(date.timeIntervalSince1970(), withFreshFormatter, "'今天 'HH点mm分", "MM月dd日' 'HH点mm分",
                    "yyyy年MM月dd日' 'HH点mm分");
}

std::string lz_dateTimeString(const ns::Date& date) {
    const double seconds = date.timeIntervalSince1970();
    return formatDate(seconds, isToday(seconds) ? "HH:mm" : "MM-dd' 'HH:mm", kChina);
}

std::string stringWithFormatter(const ns::Date& date, std::string_view pattern) {
    return formatDate(date.timeIntervalSince1970(), pattern);
}
