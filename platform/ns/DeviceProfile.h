#pragma once

// What the running device reports about itself: its screen, system, model, carrier, identifiers
// and hardware. The UI layer's screen and device read it; tests set the profile they need.
// The default is the 4.7-inch phone: 375 x 667 points at scale 2, system version "8.0".

#include <optional>
#include <string>

namespace ns {

struct DeviceProfile {
    // The screen in points, portrait.
    double screenWidth = 375;
    double screenHeight = 667;
    double scale = 2;
    // The application frame is the screen below the status bar.
    double statusBarHeight = 20;

    std::string systemVersion = "8.0";
    std::string model = "iPhone";
    std::string modelIdentifier = "iPhone7,2";
    // The vendor identifier as UUID text, when one is configured; `vendorIdentifier()` answers it.
    std::string identifierForVendor;

    // The cellular provider; none without a SIM.
    std::optional<std::string> carrierName;
    std::optional<std::string> mobileCountryCode;
    std::optional<std::string> mobileNetworkCode;

    // How the device is held, in the platform's numbering: 0 unknown, 1 portrait, 2 portrait
    // upside down, 3 landscape left, 4 landscape right, 5 face up, 6 face down.
    int orientation = 1;

    // The network as the device helpers report it: 0 nothing known, which is all this machine
    // ever answers, or 1 on Wi-Fi. Tests set 1 for what a device on Wi-Fi does.
    int networkStatus = 0;

    bool canMakeCall = true;
    bool canSendText = true;
    bool hasTorch = true;
    // The link-level address of "en0" as "XX:XX:XX:XX:XX:XX"; none when there is no such interface.
    // The platform hides the real address behind this fixed one.
    std::optional<std::string> en0Address = std::string("02:00:00:00:00:00");

    // The leading number of the system version: 8.0 for "8.0", 8.1 for "8.1.2", 0 when none.
    double systemVersionNumber() const;

    // Takes the screen from text such as "375x667@2" or "375.5x667@1.5" (points and scale in plain
    // decimals, as the programs' --device option gives them). Text that is not of that form, or
    // out of range, changes nothing: false.
    bool setScreenFromText(const std::string& text);

    // The profile in force.
    static DeviceProfile current();
    // The profile's vendor identifier; with none configured, a random one made on first use and
    // kept in the application home ("Library/Device/identifierForVendor"), so that it survives
    // restarts. Only this reads or writes that file: a launch that never asks for the identifier
    // never waits for the disk.
    static std::string vendorIdentifier();
    static void setCurrent(DeviceProfile profile);
    // Back to the default profile.
    static void reset() { setCurrent(DeviceProfile()); }
};

}  // namespace ns
