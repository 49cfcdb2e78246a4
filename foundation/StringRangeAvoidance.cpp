/*
 * Guards substring searches against nil and empty search text. The object overload narrows to text
 * and passes on to the optional overload, which substringAfterSubstring also relies on before it
 * touches the range.
 */
#include "foundation/StringRangeAvoidance.h"

#include "platform/ns/String.h"
#include "platform/ns/Text.h"

bool hasSubstring(std::string_view text, const ns::Id& object) {
    // Only text can be searched for; nil, the JSON null and containers answer NO.
    auto search = ns::cast<ns::String>(object);
    return search && hasSubstring(text, std::optional<std::string>(search->str()));
}

bool hasSubstring(std::string_view text, const std::optional<std::string>& search) {
    return search && !search->empty() && ns::containsString(text, *search);
}

std::optional<std::string> substringAfterSubstring(std::string_view text, const std::optional<std::string>& search) {
    if (!hasSubstring(text, search)) return std::nullopt;
    // The tail starts at the end of the first occurrence: searching "b" in "abcb" finds range
    // {1,1}, whose max is 2, giving "cb".
    return ns::substringFromIndex(text, ns::rangeOfString(text, *search).max());
}

bool isEqualToStringIgnoringCase(std::string_view text, const std::optional<std::string>& other) {
    return other && ns::compare(text, *other, ns::CaseInsensitiveSearch | ns::WidthInsensitiveSearch) == 0;
}
