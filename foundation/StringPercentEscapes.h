#pragma once

// Percent escapes that are never applied twice (the NSString(IndempotentPercentEscapes) category).

#include <string>
#include <string_view>

// The text percent-decoded, or the text itself when decoding fails.
std::string stringByReplacingPercentEscapesOnce(std::string_view text);
// Decoded once as above, then escaped with the platform's plain URL escape.
std::string stringByAddingPercentEscapesOnce(std::string_view text);
