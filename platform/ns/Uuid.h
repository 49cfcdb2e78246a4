#pragma once

#include <string>

namespace ns {

// A new random (version 4) UUID in the canonical text form: 36 characters, upper-case hex
// digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.
std::string newUUIDString();

}  // namespace ns
