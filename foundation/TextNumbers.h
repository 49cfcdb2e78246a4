#pragma once

// The numeric readings of text the platform's text class gives: leading blanks are skipped and
// the leading decimal number is taken (with an optional sign; the rest of the text is ignored),
// 0 when there is none, the largest or smallest value when it does not fit.

#include <cstdint>
#include <string_view>

std::int64_t textLongLongValue(std::string_view text);
double textDoubleValue(std::string_view text);
// YES when the first character after blanks, an optional sign and leading zeros is Y, y, T, t or
// a digit from 1 to 9.
bool textBoolValue(std::string_view text);
