/*
 * Answers device questions from ns::DeviceProfile::current(), read anew on each call, except the
 * keychain identifier, which is fixed once per process. Screen kinds are derived from the
 * profile's point sizes and scale, network answers from its status number, and the standard
 * platform name from the model identifier through devicePlatformName.
 */
#include "ui/DeviceHelpers.h"

#include <algorithm>
#include <mutex>

#include "foundation/DevicePlatform.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Keychain.h"
#include "platform/ns/Text.h"
#include "platform/ns/Uuid.h"

namespace {

// Keychain service and account under which openUniqueIdentifier reads and writes its identifier.
constexpr const char* kKeychainAccount = "kKeyChainUDID";
constexpr const char* kKeychainService = "kKeyChainAuthService";

}  // namespace

bool isRetinaDisplay() {
    return ns::DeviceProfile::current().scale > 1;
}

bool is35InchRetinaDisplay() {
    const ns::DeviceProfile profile = ns::DeviceProfile::current();
    // Uses the height alone, minus the status bar: for example 480 - 20 = 460 passes, as does any
    // shorter screen.
    return profile.screenHeight - profile.statusBarHeight <= 480;
}

bool is4InchRetinaDisplay() {
    return screenType() == LZDeviceScreenType4Inch;
}

bool lzt_isLongScreen() {
    const ns::DeviceProfile profile = ns::DeviceProfile::current();
    return std::max(profile.screenWidth, profile.screenHeight) > 480;
}

LZDeviceScreenType screenType() {
    const ns::DeviceProfile profile = ns::DeviceProfile::current();
    // Taking the longer and the shorter side makes the result the same in either orientation; for
    // example 568 by 320 at any scale gives the 4-inch type.
    const auto longSide = static_cast<long>(std::max(profile.screenWidth, profile.screenHeight));
    const auto shortSide = static_cast<long>(std::min(profile.screenWidth, profile.screenHeight));
    // The scale is truncated to a whole number, and only exactly 2 selects the retina variants: a
    // 480 by 320 screen at scale 3 counts as the plain 3.5-inch type.
    const auto scale = static_cast<long>(profile.scale);
    if (longSide == 480 && shortSide == 320)
        return scale == 2 ? LZDeviceScreenType35InchRetina : LZDeviceScreenType35Inch;
    if (longSide == 568 && shortSide == 320) return LZDeviceScreenType4Inch;
    if (longSide == 667 && shortSide == 375) return LZDeviceScreenType47Inch;
    if (longSide == 736 && shortSide == 414) return LZDeviceScreenType55Inch;
    if (longSide == 1024 && shortSide == 768) return scale == 2 ? LZDeviceScreenTypePadRetina : LZDeviceScreenTypePad;
    return LZDeviceScreenTypeUnknown;
}

bool ack_isIPhone6Plus() {
    return screenType() == LZDeviceScreenType55Inch;
}

bool ack_isIPhone6() {
    return screenType() == LZDeviceScreenType47Inch;
}

bool ack_is4InchDevice() {
    return screenType() == LZDeviceScreenType4Inch;
}

int systemMainVersion() {
    return ns::intValue(ns::DeviceProfile::current().systemVersion);
}

bool shouldApplyiOS7Appearence() {
    return systemMainVersion() > 6;
}

int networkStatus() {
    return ns::DeviceProfile::current().networkStatus;
}

bool isWIFIConnected() {
    return networkStatus() == 1;
}

// Every status except 0 counts as connected, while isWIFIConnected accepts status 1 alone.
bool isNetworkConnected() {
    return networkStatus() != 0;
}

std::optional<std::string> carrierName() {
    return ns::DeviceProfile::current().carrierName;
}

std::optional<std::string> mobileCountryCode() {
    return ns::DeviceProfile::current().mobileCountryCode;
}

std::optional<std::string> mobileNetworkCode() {
    return ns::DeviceProfile::current().mobileNetworkCode;
}

bool canMakeCall() {
    return ns::DeviceProfile::current().canMakeCall;
}

bool canSendText() {
    return ns::DeviceProfile::current().canSendText;
}

std::string platform() {
    return ns::DeviceProfile::current().modelIdentifier;
}

std::string getReturnPlat(std::string_view model) {
    return devicePlatformName(model);
}

std::string getStandardPlat() {
    return getReturnPlat(platform());
}

std::optional<std::string> macAddress() {
    return ns::DeviceProfile::current().en0Address;
}

bool hasLedLight() {
    return ns::DeviceProfile::current().hasTorch;
}

std::string openUniqueIdentifier() {
    static std::once_flag once;
    static std::string identifier;
    // Runs once per process; concurrent first callers wait for it, and later keychain changes are
    // not seen.
    std::call_once(once, [] {
        identifier = ns::Keychain::password(kKeychainService, kKeychainAccount).value_or(ns::newUUIDString());
        // Writes the value back either way: update first, and add when the update fails, as it
        // does for a newly made identifier.
        if (!ns::Keychain::updatePassword(kKeychainService, kKeychainAccount, identifier)) {
            ns::Keychain::addPassword(kKeychainService, kKeychainAccount, identifier);
        }
    });
    return identifier;
}

std::string uniqueIdentifier() {
    return openUniqueIdentifier();
}

std::string uniqueGlobalDeviceIdentifier() {
    return ns::DeviceProfile::vendorIdentifier();
}
