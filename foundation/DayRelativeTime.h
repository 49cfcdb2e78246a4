#pragma once

#include <string>

// The time text of a moment: "今天 HH:mm" today, "MM-dd HH:mm" another day this year, else
// "yyyy-MM-dd HH:mm".
std::string dayRelativeTimeString(double secondsSince1970);
