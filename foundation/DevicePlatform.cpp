/*
 * Maps a device model identifier to a service platform name by a linear search through a fixed
 * table, falling back to "iphone" for identifiers not in it.
 */
#include "foundation/DevicePlatform.h"

#include "platform/ns/DeviceProfile.h"

std::string devicePlatformName(std::string_view modelIdentifier) {
    struct Entry {
        std::string_view model;
        std::string_view name;
    };
    static constexpr Entry kTable[] = {
        {"iPod1,1", "ipodtouch1"}, {"iPod2,1", "ipodtouch2"}, {"iPod3,1", "ipodtouch3"},     {"iPod4,1", "ipodtouch4"},
        {"iPhone1,1", "iphone1"},  {"iPhone1,2", "iphone3g"}, {"iPhone2,1", "iphone3gs"},    {"iPhone3,1", "iphone4"},
        {"iPhone3,2", "iphone4"},  {"iPhone4,1", "iphone4s"}, {"iPhone5,1", "iphone4"},      {"iPhone5,2", "iphone4"},
        {"iPhone6,1", "iphone4"},  {"iPhone6,2", "iphone4"},  {"iPhone7,1", "iphone6 plus"}, {"iPhone7,2", "iphone6"},
        {"iPad1,1", "ipad1"},      {"iPad2,1", "ipad2"},
    };
    for (const Entry& entry : kTable) {
        // The match is exact and case-sensitive, so "iphone7,1" gets the fallback name.
        if (entry.model == modelIdentifier) return std::string(entry.name);
    }
    return "iphone";
}

std::string currentDevicePlatformName() {
    // Reads the running device's model identifier from the device profile.
    return devicePlatformName(ns::DeviceProfile::current().modelIdentifier);
}
