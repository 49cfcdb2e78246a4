#pragma once

// What the rest of the system asks about the phone (the UIDevice(Helpers) category on the current
// device): screen kind, system version, network state, carrier, model and platform name, the
// "en0" address and the device identifiers. Everything is read from the device profile in force.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum LZDeviceScreenType : std::uint64_t {
    LZDeviceScreenTypeUnknown = 0,
    LZDeviceScreenType35Inch = 1,
    LZDeviceScreenType35InchRetina = 2,
    LZDeviceScreenType4Inch = 3,
    LZDeviceScreenType47Inch = 4,
    LZDeviceScreenType55Inch = 5,
    LZDeviceScreenTypePad = 6,
    LZDeviceScreenTypePadRetina = 7,
};

// Screen.
bool isRetinaDisplay();
// The application frame is at most 480 points high.
bool is35InchRetinaDisplay();
// The 4-inch phone's screen (568 by 320 points), which the 4-inch layouts are made for.
bool is4InchRetinaDisplay();
bool lzt_isLongScreen();
LZDeviceScreenType screenType();
bool ack_isIPhone6Plus();
bool ack_isIPhone6();
bool ack_is4InchDevice();

// System.
int systemMainVersion();
bool shouldApplyiOS7Appearence();

// Network: as the device profile reports it; the default profile never reports Wi-Fi.
int networkStatus();
bool isWIFIConnected();
bool isNetworkConnected();
std::optional<std::string> carrierName();
std::optional<std::string> mobileCountryCode();
std::optional<std::string> mobileNetworkCode();
bool canMakeCall();
bool canSendText();

// Model.
std::string platform();
std::string getReturnPlat(std::string_view modelIdentifier);
std::string getStandardPlat();
std::optional<std::string> macAddress();
bool hasLedLight();
// The torch of the default video device: on only when there is one and its mode is on.
bool isLedLightOn();
// Switches the torch under the device's configuration lock; without a torch nothing happens.
void turnLedLightTo(bool on);

// Identifiers: the one kept in the keychain (made once and stored there, so that it survives a
// reinstall), and the vendor identifier.
std::string uniqueIdentifier();
std::string openUniqueIdentifier();
std::string uniqueGlobalDeviceIdentifier();
