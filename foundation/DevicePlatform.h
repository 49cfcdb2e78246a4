#pragma once

// The short platform names the services expect for a device model ("iphone6 plus" for
// "iPhone7,1"), kept below the user-interface and network layers so both can send it.

#include <string>
#include <string_view>

// The name of a model identifier; "iphone" for any model without one of its own.
std::string devicePlatformName(std::string_view modelIdentifier);
// The name of the device in use.
std::string currentDevicePlatformName();
