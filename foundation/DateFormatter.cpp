/*
 * Wraps an ICU SimpleDateFormat that is built lazily from the stored pattern and locale, and keeps
 * one DateFormatter per thread as an associated object on the thread. setDateFormat updates a
 * built engine in place. setLocale with a new identifier drops the engine, so the next
 * stringFromDate rebuilds it. The default time zone is read again on every format.
 */
#include "foundation/DateFormatter.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "foundation/ObjectAssociatedObject.h"
#include "platform/dispatch/Thread.h"

namespace {

// Associated-object keys are told apart by address.
constexpr char kThreadDateFormatterKey[] = "com.tolv.mivra.thread-dateformatter";

}  // namespace

struct DateFormatter::Engine {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

// Defaulted here, where Engine is a complete type, because unique_ptr<Engine> needs it to destroy
// the engine.
DateFormatter::DateFormatter() = default;
DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string pattern) {
    pattern_ = std::move(pattern);
    if (engine_) engine_->format->applyPattern(icu::UnicodeString::fromUTF8(pattern_));
}

void DateFormatter::setLocale(std::string identifier) {
    // An unchanged locale keeps the built engine and the pattern already applied to it.
    if (identifier == locale_) return;
    locale_ = std::move(identifier);
    engine_.reset();
}

std::string DateFormatter::stringFromDate(const ns::Date& date) {
    if (!engine_) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale where = locale_.empty() ? icu::Locale::getDefault() : icu::Locale(locale_.c_str());
        auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_), where, status);
        // A failed build returns empty text and leaves engine_ null, so the next call tries again
        // with the same pattern and locale.
        if (U_FAILURE(status)) return {};
        format->adoptCalendar(new icu::GregorianCalendar(where, status));
        if (U_FAILURE(status)) return {};
        engine_ = std::make_unique<Engine>(Engine{std::move(format)});
    }
    // The device's time zone may have changed since the formatter was made.
    engine_->format->adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString text;
    engine_->format->format(date.timeIntervalSince1970() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

ns::Ref<DateFormatter> dateFormatterFromCurrentThread() {
    const ns::Ref<ns::Thread> thread = ns::Thread::current();
    if (auto kept = ns::cast<DateFormatter>(objectWithAssociatedKey(*thread, kThreadDateFormatterKey))) return kept;
    auto made = ns::make<DateFormatter>();
    setObjectForAssociatedKey(*thread, made, kThreadDateFormatterKey, true);
    return made;
}
