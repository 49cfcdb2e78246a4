/*
 * Converts loosely typed values to typed ones. Each read first asks, through dynamic_cast, whether
 * the value is a number, text or the wanted container, and falls back to the default when it is
 * none of these. Text becomes a number object through a per-thread ICU NumberFormat that must
 * consume the whole text. Text becomes a time through strptime against two fixed formats, with the
 * parsed offset subtracted from the UTC reading. typeCastDate builds on typeCastTime with the
 * current whole second as its default.
 */
#include "foundation/TypeCast.h"

#include <cmath>
#include <ctime>
#include <memory>

#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/unistr.h>

#include "platform/ns/Clock.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"
#include "platform/ns/Value.h"

namespace {

// Null both for a nil value and for an object of any other class, so callers can chain these
// checks.
const ns::String* asText(const ns::Id& value) {
    return dynamic_cast<const ns::String*>(value.get());
}

const ns::Number* asNumber(const ns::Id& value) {
    return dynamic_cast<const ns::Number*>(value.get());
}

// Formatters are costly to make, so each thread keeps its own for its whole life.
icu::NumberFormat* threadNumberFormatter() {
    // The lambda runs once per thread. If ICU fails to create the formatter, the pointer stays
    // null for the rest of that thread's life, and parseNumber then answers nil for every text on
    // that thread.
    thread_local std::unique_ptr<icu::NumberFormat> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> made(icu::NumberFormat::createInstance(status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return formatter.get();
}

ns::Ref<ns::Number> parseNumber(const std::string& text) {
    icu::NumberFormat* formatter = threadNumberFormatter();
    if (!formatter || text.empty()) return {};
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    icu::Formattable result;
    icu::ParsePosition position(0);
    formatter->parse(unicode, result, position);
    // The whole text must be consumed. For "12abc", parsing stops at index 2, which is not the
    // length 5, so the answer is nil rather than 12.
    if (position.getIndex() != unicode.length() || position.getErrorIndex() >= 0) return {};
    UErrorCode status = U_ZERO_ERROR;
    switch (result.getType()) {
        case icu::Formattable::kLong:
        // A kLong result is widened through getInt64, so both integer kinds give the same integer
        // number object.
        case icu::Formattable::kInt64: return ns::Number::withInt(result.getInt64(status));
        case icu::Formattable::kDouble: {
            double number = result.getDouble(status);
            // Whole doubles below 9.0e15, which lies under 2^53, convert to int64 exactly. For
            // example, "3.0" parsed as the double 3 becomes the integer 3, while "1.5" stays a
            // double.
            if (std::trunc(number) == number && std::fabs(number) < 9.0e15) {
                return ns::Number::withInt(static_cast<std::int64_t>(number));
            }
            return ns::Number::withDouble(number);
        }
        // Other Formattable kinds, such as arrays or objects, give nil.
        default: return {};
    }
}

// Parses one of the two server time forms into seconds since 1970, honouring the offset.
std::optional<std::int64_t> parseServerTime(const std::string& text) {
    // The first format is the "Tue May 31 17:46:55 +0800 2011" form and the second is the "Tue, 31
    // May 2011 17:46:55 +0800" form. They are tried in that order.
    static const char* const kFormats[] = {"%a %b %d %H:%M:%S %z %Y", "%a, %d %b %Y %H:%M:%S %z"};
    for (const char* format : kFormats) {
        std::tm fields{};
        // strptime answers null when the text does not match the format, and the loop then moves
        // on to the next format.
        const char* end = strptime(text.c_str(), format, &fields);
        // Text after the offset and year (a zone name, say) does not change the instant.
        if (!end) continue;
        // tm_gmtoff holds the %z offset in seconds, for example 28800 for "+0800". timegm reads
        // the fields as UTC, so 17:46:55 +0800 gives 17:46:55 UTC minus 28800 seconds, which is
        // 09:46:55 UTC.
        long offset = fields.tm_gmtoff;
        fields.tm_isdst = 0;
        return static_cast<std::int64_t>(timegm(&fields)) - offset;
    }
    return std::nullopt;
}

}  // namespace

ns::Ref<ns::Number> typeCastNumber(const ns::Id& value, const ns::Ref<ns::Number>& defaultValue) {
    // The same number object is answered, retained; const_cast only lets it be wrapped in a Ref.
    if (auto* number = asNumber(value)) return ns::retained(const_cast<ns::Number*>(number));
    if (auto* text = asText(value)) return parseNumber(text->str());
    return defaultValue;
}

std::optional<std::string> typeCastString(const ns::Id& value, const std::optional<std::string>& defaultValue) {
    if (auto* text = asText(value)) return text->str();
    if (auto* number = asNumber(value)) return number->stringValue();
    return defaultValue;
}

ns::Ref<ns::Array> typeCastStringArray(const ns::Id& value, const ns::Ref<ns::Array>& defaultValue) {
    auto array = ns::cast<ns::Array>(value);
    if (!array) return defaultValue;
    for (const ns::Id& element : *array) {
        // A single non-text element rejects the whole array, so a mixed array gives the default.
        if (!asText(element)) return defaultValue;
    }
    return array;
}

ns::Ref<ns::Dictionary> typeCastDictionary(const ns::Id& value, const ns::Ref<ns::Dictionary>& defaultValue) {
    auto dictionary = ns::cast<ns::Dictionary>(value);
    return dictionary ? dictionary : defaultValue;
}

ns::Ref<ns::Array> typeCastArray(const ns::Id& value, const ns::Ref<ns::Array>& defaultValue) {
    auto array = ns::cast<ns::Array>(value);
    return array ? array : defaultValue;
}

ns::Ref<ui::Image> typeCastImage(const ns::Id& value, const ns::Ref<ui::Image>& defaultValue) {
    auto image = ns::cast<ui::Image>(value);
    return image ? image : defaultValue;
}

float typeCastFloat(const ns::Id& value, float defaultValue) {
    if (auto* number = asNumber(value)) return number->floatValue();
    // Unlike typeCastNumber, text here never gives the default. Non-numeric text reads as 0
    // through the text accessor.
    if (auto* text = asText(value)) return ns::floatValue(text->str());
    return defaultValue;
}

double typeCastDouble(const ns::Id& value, double defaultValue) {
    if (auto* number = asNumber(value)) return number->doubleValue();
    if (auto* text = asText(value)) return ns::doubleValue(text->str());
    return defaultValue;
}

bool typeCastBool(const ns::Id& value, bool defaultValue) {
    if (auto* number = asNumber(value)) return number->boolValue();
    if (auto* text = asText(value)) return ns::boolValue(text->str());
    return defaultValue;
}

std::int32_t typeCastInt(const ns::Id& value, std::int32_t defaultValue) {
    if (auto* number = asNumber(value)) return number->intValue();
    if (auto* text = asText(value)) return ns::intValue(text->str());
    return defaultValue;
}

std::int64_t typeCastLongLong(const ns::Id& value, std::int64_t defaultValue) {
    if (auto* number = asNumber(value)) return number->longLongValue();
    if (auto* text = asText(value)) return ns::longLongValue(text->str());
    return defaultValue;
}

std::int64_t typeCastInteger(const ns::Id& value, std::int64_t defaultValue) {
    return typeCastLongLong(value, defaultValue);
}

std::uint32_t typeCastUnsignedInt(const ns::Id& value, std::uint32_t defaultValue) {
    // The unsigned 64-bit reading is cut to its low 32 bits, so 2^32 + 5 becomes 5.
    if (auto* number = asNumber(value)) return static_cast<std::uint32_t>(number->unsignedLongLongValue());
    return defaultValue;
}

std::uint64_t typeCastUnsignedLongLong(const ns::Id& value, std::uint64_t defaultValue) {
    if (auto* number = asNumber(value)) return number->unsignedLongLongValue();
    return defaultValue;
}

std::uint64_t typeCastUnsignedInteger(const ns::Id& value, std::uint64_t defaultValue) {
    return typeCastUnsignedLongLong(value, defaultValue);
}

cg::Point typeCastPoint(const ns::Id& value, const cg::Point& defaultValue) {
    // Empty text gives the default; any other text is handed to the geometry parser.
    if (auto* text = asText(value)) return text->str().empty() ? defaultValue : cg::pointFromString(text->str());
    // A boxed value answers its point directly. The size and rect reads below use the same two
    // branches.
    if (auto* boxed = dynamic_cast<const ns::Value*>(value.get())) return boxed->CGPointValue();
    return defaultValue;
}

cg::Size typeCastSize(const ns::Id& value, const cg::Size& defaultValue) {
    if (auto* text = asText(value)) return text->str().empty() ? defaultValue : cg::sizeFromString(text->str());
    if (auto* boxed = dynamic_cast<const ns::Value*>(value.get())) return boxed->CGSizeValue();
    return defaultValue;
}

cg::Rect typeCastRect(const ns::Id& value, const cg::Rect& defaultValue) {
    if (auto* text = asText(value)) return text->str().empty() ? defaultValue : cg::rectFromString(text->str());
    if (auto* boxed = dynamic_cast<const ns::Value*>(value.get())) return boxed->CGRectValue();
    return defaultValue;
}

std::int64_t typeCastTime(const ns::Id& value, std::int64_t defaultValue) {
    // Going through typeCastString lets a number take part as its digits. Digits alone match
    // neither format, so a number gives the default.
    std::optional<std::string> text = typeCastString(value);
    if (!text) return defaultValue;
    return parseServerTime(*text).value_or(defaultValue);
}

std::int64_t currentWholeSeconds() {
    // floor keeps the whole seconds of the wall clock: 1700000000.7 becomes 1700000000.
    return static_cast<std::int64_t>(std::floor(ns::Clock::current().wallSeconds()));
}

ns::Ref<ns::Date> typeCastDate(const ns::Id& value) {
    if (auto* number = asNumber(value)) {
        // The number is read through longLongValue, so the date lands on a whole second.
        return ns::Date::withTimeIntervalSince1970(static_cast<double>(number->longLongValue()));
    }
    if (auto* text = asText(value)) {
        if (text->str().empty()) return {};
        // Passing the current second as the default means text in neither server form gives the
        // present moment, never nil.
        return ns::Date::withTimeIntervalSince1970(static_cast<double>(typeCastTime(value, currentWholeSeconds())));
    }
    return {};
}
