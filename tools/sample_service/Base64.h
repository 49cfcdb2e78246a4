#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sampleservice {

// Standard Base64 with "=" padding; line breaks are skipped. Nothing for any other character
// or a wrong length.
std::optional<std::string> base64Decoded(std::string_view text);

}  // namespace sampleservice
