#pragma once

#include <cstdint>

#include "platform/ns/Object.h"

// The integer a reply member stands for: a number's value, a numeric text's leading integer
// (blanks skipped, optional sign, saturating), 0 for anything else.
std::int64_t rvreply_longLongValue(const ns::Id& value);
