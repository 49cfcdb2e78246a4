#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ns/Data.h"

namespace ns {

// Standard Base64 (RFC 4648 alphabet, padded), on one line.
std::string base64Encode(std::string_view bytes);
std::string base64Encode(const Data& data);

// The bytes of Base64 text. Spaces, tabs and line breaks anywhere are ignored; any other
// character outside the alphabet, misplaced padding or a length that is not a multiple of four
// gives nothing.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace ns
