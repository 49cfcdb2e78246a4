/*
 * Keeps one process-wide device profile behind a mutex, hands out copies of it and fills the
 * vendor identifier lazily. The identifier comes from the profile when set, else from a
 * UUID-shaped file in the home's Library/Device folder, else from a fresh random UUID that is then
 * written there. Screen text is split at 'x' and '@', and each part must be a plain decimal within
 * range.
 */
#include "platform/ns/DeviceProfile.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>

#include <fmt/format.h>

#include "platform/ns/DataFile.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/HomeFolder.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"

namespace ns {

namespace {

// Every read and write of the shared profile, including the lazy fill of the vendor identifier,
// takes this lock.
std::mutex gDeviceProfileMutex;

constexpr const char* kVendorIdentifierName = "identifierForVendor";

DeviceProfile& profile() {
    static DeviceProfile* const current = new DeviceProfile;  // lives as long as the process
    return *current;
}

std::string randomUUID() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(byte(device));
    // Byte 6 gets version nibble 4 and byte 8 the variant bits 10, so the text reads
    // xxxxxxxx-xxxx-4xxx-[89AB]xxx-xxxxxxxxxxxx in uppercase hex.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 groups, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02X}", bytes[i]);
    }
    return text;
}

// Checks shape only: 36 characters, dashes at 8, 13, 18 and 23, hex digits of either case
// elsewhere; version and variant bits are not checked.
bool looksLikeUUID(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string persistedVendorIdentifier() {
    const auto folder = HomeFolder::open(HomeDirectory(), "Library/Device", HomeFolder::Missing::Make);
    // errno is read at once, before later calls can change it, so a failed open is reported with
    // its own cause.
    const int opening = errno;
    const std::string path = folder.path() + "/" + kVendorIdentifierName;
    if (folder.isOpen()) {
        auto data = dataWithContentsOfFileIn(folder.fd(), kVendorIdentifierName, path, nullptr, kStateFileSizeLimit);
        // A missing, unreadable or wrongly shaped file falls through to a fresh identifier.
        if (data && looksLikeUUID(data->view())) return std::string(data->view());
    }
    std::string identifier = randomUUID();
    Ref<Error> error;
    // When the folder cannot be opened or the write fails, the new identifier is still returned
    // and cached, so it holds for this process but a later run makes another.
    if (!folder.isOpen()) {
        error = fileError(false, "open the folder", folder.path(), opening);
    } else if (writeStateFileIn(folder.fd(), kVendorIdentifierName, path, *Data::fromString(identifier),
                                kStateFileSizeLimit, &error)) {
        return identifier;
    }
    log::warn("The vendor identifier is kept for this run only: {}", error->localizedDescription());
    return identifier;
}

// Digits, with a point and digits after them or not: the number as a person writes it. What else
// the standard readers take (a sign, blanks, an exponent, a hexadecimal number such as "0x10",
// "inf") is no screen a person means.
std::optional<double> plainDecimal(std::string_view text) {
    // Without a point the whole text must be digits; with one, both sides must be non-empty
    // digits, so ".5", "5." and "1.2.3" are refused.
    const std::size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(),
                                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (!digits(text.substr(0, point)) || (point != std::string_view::npos && !digits(text.substr(point + 1)))) {
        return std::nullopt;
    }
    double number = 0;
    // from_chars must consume the whole text; after the checks above it can still fail, for
    // example on a value too large for a double.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace

double DeviceProfile::systemVersionNumber() const {
    double number = 0;
    // Reads only the leading number: "8.1.2" stops at the second point, giving 8.1; with no
    // leading number from_chars writes nothing and 0 stays.
    std::from_chars(systemVersion.data(), systemVersion.data() + systemVersion.size(), number);
    return number;
}

bool DeviceProfile::setScreenFromText(const std::string& text) {
    const std::size_t x = text.find('x'), at = text.find('@');
    // The first 'x' must come before the first '@': "375x667@2" splits into "375", "667" and "2";
    // "3x4x5@2" fails because "4x5" is not a plain decimal.
    if (x == std::string::npos || at == std::string::npos || x > at) return false;
    const auto width = plainDecimal(std::string_view(text).substr(0, x));
    const auto height = plainDecimal(std::string_view(text).substr(x + 1, at - x - 1));
    const auto newScale = plainDecimal(std::string_view(text).substr(at + 1));
    // Sides must lie in 1 to 4096 points and scale in 1 to 4; the three fields change together or
    // not at all.
    if (!width || !height || !newScale || !(*width >= 1 && *width <= 4096) || !(*height >= 1 && *height <= 4096) ||
        !(*newScale >= 1 && *newScale <= 4)) {
        return false;
    }
    screenWidth = *width;
    screenHeight = *height;
    scale = *newScale;
    return true;
}

DeviceProfile DeviceProfile::current() {
    std::lock_guard lock(gDeviceProfileMutex);
    // Returns a copy taken under the lock, so a caller never sees a profile half replaced by
    // setCurrent.
    return profile();
}

std::string DeviceProfile::vendorIdentifier() {
    std::lock_guard lock(gDeviceProfileMutex);
    // The lock is held across the file read and write, so concurrent first callers share one
    // identifier; a profile that already carries one never touches the disk.
    if (profile().identifierForVendor.empty()) profile().identifierForVendor = persistedVendorIdentifier();
    return profile().identifierForVendor;
}

void DeviceProfile::setCurrent(DeviceProfile newProfile) {
    std::lock_guard lock(gDeviceProfileMutex);
    // A lazily made identifier is dropped unless the new profile carries one; the next
    // vendorIdentifier call goes back to the file.
    profile() = std::move(newProfile);
}

}  // namespace ns
