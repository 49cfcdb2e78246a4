#pragma once

// New random UUIDs in their canonical text form (the NSString(UUID) categories): 36 characters,
// upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.

#include <string>

std::string stringWithUUID();
std::string stringWithNewUUID();
