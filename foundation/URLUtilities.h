#pragma once

// Percent-escaping, query reading and query building for the links screens build and parse.
// Escaping works on UTF-8 bytes and writes upper-case hexadecimal digits.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Dictionary.h"

// Every byte escaped except A-Z, a-z, 0-9, "-", ".", "_" and "~"; nil for nil.
std::optional<std::string> urlEncodedString(const std::optional<std::string>& text);
std::string urlEncodedString(std::string_view text);
// The platform's plain URL escape: letters, digits and ! $ & ' ( ) * + , - . / : ; = ? @ _ ~ stay.
std::string urlPlainEscapedString(std::string_view text);
// Every %XX replaced by its byte, read as UTF-8; nil when the bytes are not valid UTF-8. A plus
// sign stays a plus sign.
std::optional<std::string> percentDecodedString(std::string_view text);

// The percent-decoded value of the first occurrence (ignoring case) of "key=" in the URL text,
// accepted only at the start or right after "?", "&" or "#"; nil otherwise.
std::optional<std::string> urlQueryValueForKey(std::string_view url, std::string_view key);

// The base with the parameters appended as "key=value" pairs in the dictionary's order ("?" or
// "&" as the base's query asks), its fragment kept last. Image and data values are skipped (with
// a log line for GET). Nil for a nil base.
std::optional<std::string> urlStringWithParameters(const std::optional<std::string>& base,
                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                   const std::optional<std::string>& method, bool escape);
inline std::optional<std::string> urlStringWithEscapedParameters(const std::optional<std::string>& base,
                                                                 const ns::Ref<ns::Dictionary>& parameters,
                                                                 const std::optional<std::string>& method) {
    return urlStringWithParameters(base, parameters, method, true);
}
