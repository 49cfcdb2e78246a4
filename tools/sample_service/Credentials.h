#pragma once

#include <string>
#include <string_view>

namespace sampleservice {

// Random bytes as lower-case hex: tokens, salts, captcha identifiers.
std::string randomHex(std::size_t bytes);
// The stored form of a password: PBKDF2-HMAC-SHA256 over the salt, as hex.
std::string passwordHash(std::string_view password, std::string_view salt);
// Compares in time independent of where the texts differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace sampleservice
