#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

// Two lower-case hexadecimal digits per byte.
std::string lowercaseHex(std::string_view bytes);
std::string lowercaseHex(const std::vector<std::uint8_t>& bytes);

}  // namespace ns
