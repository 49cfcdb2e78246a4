#pragma once

// A date formatter that keeps its pattern and locale between uses, and the one each thread keeps
// on its thread object (the NSDate(Utilities) thread formatter). Dates are shown in the Gregorian
// calendar and the device's time zone.

#include <memory>
#include <string>

#include "platform/ns/Date.h"
#include "platform/ns/Object.h"

class DateFormatter : public ns::Object {
    NS_OBJECT_NAMED(DateFormatter, "NSDateFormatter", ns::Object)
public:
    DateFormatter();
    ~DateFormatter() override;

    const std::string& dateFormat() const { return pattern_; }
    void setDateFormat(std::string pattern);
    // The locale identifier; empty for the default locale.
    const std::string& localeIdentifier() const { return locale_; }
    void setLocale(std::string identifier);
    std::string stringFromDate(const ns::Date& date);

private:
    struct Engine;
    std::string pattern_;
    std::string locale_;
    // Made on first use and again after a change of locale; a change of pattern is applied to it.
    std::unique_ptr<Engine> engine_;
};

// The calling thread's formatter, made on first use and released with the thread object. Callers
// set its pattern each time; a locale they set stays for later callers on the same thread.
ns::Ref<DateFormatter> dateFormatterFromCurrentThread();
