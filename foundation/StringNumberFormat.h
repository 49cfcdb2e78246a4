#pragma once

// Short texts of large counts (the NSString(NumberFormat) category), in units of ten thousand or
// thousands as the user-defaults integer "MulanguageSet" chooses (0 "万", 1 "萬", 2 "k"/"m").

#include <cstdint>
#include <string>

std::string shortStringForInteger(std::int64_t count);
std::string statusPropertyShortStringForInteger(std::int64_t count);
std::string contentPropertyShortStringForInteger(std::int64_t count);
