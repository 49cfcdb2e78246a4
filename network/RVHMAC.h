#pragma once

#include <string>
#include <string_view>

// The 20-byte keyed SHA-1 digest of a message, as raw bytes.
std::string rvhmac_sha1(std::string_view key, std::string_view message);
