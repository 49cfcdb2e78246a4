#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ns {

// Which bytes stay as they are when text is percent-escaped; every other byte of the UTF-8 text
// becomes "%XX" with upper-case hexadecimal digits.
enum class PercentEscaping {
    // Only the unreserved characters of RFC 3986: letters, digits, "-", ".", "_", "~".
    Unreserved,
    // The platform's plain URL escaping: letters, digits and ! $ & ' ( ) * + , - . / : ; = ? @ _ ~
    // stay, so a whole URL text keeps its structure.
    URLString,
    // A field or value inside a query string: the plain URL escaping with : / . ? & = ; + ! @ $ ( ) ~
    // escaped as well.
    QueryComponent,
};

std::string percentEscape(std::string_view text, PercentEscaping escaping);

// Replaces every "%XX" by its byte. Nothing when a "%" is not followed by two hexadecimal digits
// or the bytes are not valid UTF-8. A "+" stays a "+".
std::optional<std::string> percentDecode(std::string_view text);

bool isValidUTF8(std::string_view bytes);

}  // namespace ns
