#pragma once

// Base64 for the two request signers (RFC 4648 alphabet, "=" padding, no line breaks).

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ns/Data.h"

// Raised when a Base64 text ends inside a group of four characters.
class RVBase64Error : public std::runtime_error {
public:
    RVBase64Error() : std::runtime_error("Premature end of Base64 string") {}
    static constexpr const char* name = "Base64Error";
};

std::string rvnetworking_base64EncodedString(std::string_view bytes);
std::string rvnetworking_base64EncodedString(const ns::Data& data);
// Skips bytes outside the alphabet and stops at the first "="; throws RVBase64Error when the text
// ends inside a group.
ns::Ref<ns::Data> rvnetworking_dataFromBase64String(std::string_view text);

// The form request's copy of the same encoding.
inline std::string base64EncodedString(const ns::Data& data) {
    return rvnetworking_base64EncodedString(data);
}
inline ns::Ref<ns::Data> dataFromBase64String(std::string_view text) {
    return rvnetworking_dataFromBase64String(text);
}
