#pragma once

// Relative date texts (the NSDate(Utilities) category), in the Gregorian calendar and the
// device's time zone, against the current time of the process clock. The detailed and plain
// relative texts use the calling thread's formatter (dateFormatterFromCurrentThread).

#include <string>
#include <string_view>

#include "platform/ns/Date.h"

std::string lz_formattedStringForMessageBoxDetailList(const ns::Date& date);
std::string lz_briefRelativeFormattedString(const ns::Date& date);
std::string lz_generalRelativeFormattedString(const ns::Date& date);
std::string lz_detailedrelativeFormattedString(const ns::Date& date);
std::string lz_relativeFormattedString(const ns::Date& date);
std::string lz_readableRelativeFormattedString(const ns::Date& date);
std::string lz_dateTimeString(const ns::Date& date);
// The date formatted with a fresh formatter of the pattern in the default locale.
std::string stringWithFormatter(const ns::Date& date, std::string_view format);
