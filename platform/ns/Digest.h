#pragma once

// Message digests and keyed digests of byte strings (OpenSSL). Text is digested as its UTF-8
// bytes; lowercaseHex (Hex.h) gives the usual text form.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ns {

std::vector<std::uint8_t> md5Digest(std::string_view bytes);
std::vector<std::uint8_t> sha1Digest(std::string_view bytes);
std::vector<std::uint8_t> sha256Digest(std::string_view bytes);

std::vector<std::uint8_t> hmacSha1(std::string_view key, std::string_view message);
std::vector<std::uint8_t> hmacSha256(std::string_view key, std::string_view message);

}  // namespace ns
