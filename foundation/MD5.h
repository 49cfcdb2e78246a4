#pragma once

#include <optional>
#include <string>
#include <string_view>

// The MD5 of the text's UTF-8 bytes up to the first NUL, as 32 lower-case hexadecimal digits;
// nil for nil.
std::optional<std::string> md5HexString(const std::optional<std::string>& text);
std::string md5HexString(std::string_view text);
