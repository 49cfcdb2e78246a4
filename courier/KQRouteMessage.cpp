/*
 * Reads a route message with plain string searches. The shown text strips markup only when the
 * link mark is present, the measured text swaps the bracketed part for the number after "tel:",
 * and the call number is that number when it is eleven ASCII digits.
 */
#include "courier/KQRouteMessage.h"

#include <algorithm>

#include "platform/ns/Text.h"
#include "platform/ui/HTMLTitle.h"

namespace {

constexpr const char* kLinkMark = "href";
constexpr const char* kTelMark = "tel:";
// A mainland mobile number.
constexpr std::size_t kCallNumberLength = 11;

bool isASCIIDigit(char c) {
    return c >= '0' && c <= '9';
}

// The (up to) 11 characters after the first "tel:"; nil without one.
std::optional<std::string> charactersAfterTel(const std::string& message) {
    const ns::Range tel = ns::rangeOfString(message, kTelMark);
    if (!tel.found()) return std::nullopt;
    // tel.max() is the index just past "tel:": "x tel:12345678901" gives "12345678901".
    return ns::substringWithRange(message, {tel.max(), kCallNumberLength});
}

}  // namespace

std::string routeDisplayText(const std::string& message) {
    return ns::containsString(message, kLinkMark) ? ui::htmlPlainText(message) : message;
}

std::string routeMeasuredText(const std::string& message) {
    const ns::Range open = ns::rangeOfString(message, "(");
    const auto number = charactersAfterTel(message);
    // All three marks are needed; without any one of them the message is measured as it is.
    if (!open.found() || !number || !ns::containsString(message, kLinkMark)) return message;
    const ns::Range close = ns::rangeOfString(message, ")");
    const std::string after = close.found() ? ns::substringFromIndex(message, close.max()) : std::string();
    return ns::substringToIndex(message, open.location) + *number + after;
}

std::optional<std::string> routeCallNumber(const std::string& message) {
    auto number = charactersAfterTel(message);
    // A shorter tail or any non-digit gives nil: "tel:12345" yields nothing to call.
    if (!number || number->size() != kCallNumberLength || !std::all_of(number->begin(), number->end(), isASCIIDigit))
        return std::nullopt;
    return number;
}

bool isDialablePhoneNumber(const std::string& number) {
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return isASCIIDigit(c) || c == '+' || c == '-'; });
}
