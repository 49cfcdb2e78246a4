/*
 * Loads the closed kits' five settings on each call. bundleSettings reads the bundle's JSON
 * dictionary once. setting then takes each value from its environment variable or from that
 * dictionary, and keeps it only if its Form matches. A missing file, unreadable data or a
 * non-dictionary root all give an empty dictionary, so every value then comes from the environment
 * alone.
 */
#include "shell/KVNKitSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Json.h"
#include "platform/ns/Log.h"
#include "platform/ns/String.h"

namespace {

ns::Ref<ns::Dictionary> bundleSettings() {
    if (auto path = ns::Bundle::mainBundle()->pathForResource("ClosedKits", "json")) {
        if (auto data = ns::dataWithContentsOfFile(*path, nullptr, ns::kStateFileSizeLimit)) {
            if (auto dictionary = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithData(*data))) {
                return dictionary;
            }
        }
    }
    // The empty dictionary lets setting look up names without a null check. A file that fails at
    // any of the three steps reads the same as an absent one.
    return ns::make<ns::Dictionary>();
}

// A kit's form: a fixed prefix, then so many lower-case hexadecimal digits. Checked by hand
// rather than by a regular expression, whose engine takes milliseconds to set up on its first
// use, in the middle of a launch.
struct Form {
    std::string_view prefix;
    std::size_t digits;

    // The length is checked first, so a value of the wrong size is never scanned. For example,
    // prefix "wx" with 16 digits needs exactly 18 characters, the last 16 all 0–9 or a–f; an
    // upper-case digit fails.
    bool matches(std::string_view value) const {
        if (value.size() != prefix.size() + digits || !value.starts_with(prefix)) return false;
        return std::all_of(value.begin() + static_cast<std::ptrdiff_t>(prefix.size()), value.end(),
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    }
};

std::optional<std::string> setting(const ns::Ref<ns::Dictionary>& settings, const char* name, const Form& form) {
    std::optional<std::string> value;
    const std::string variable = std::string("LZ_KIT_") + name;
    // A set but empty variable counts as unset, so the bundle's value is used. A non-empty
    // variable always wins: if it has the wrong form, the setting becomes missing and does not
    // fall back to the bundle.
    if (const char* environment = std::getenv(variable.c_str()); environment && *environment) {
        value = environment;
    } else if (auto text = ns::cast<ns::String>(settings->objectForKey(name))) {
        value = text->str();
    }
    if (!value) return std::nullopt;
    if (!form.matches(*value)) {
        ns::log::warn("the closed-kit setting {} does not have its form; it is left out", name);
        return std::nullopt;
    }
    return value;
}

}  // namespace

KVNKitSettings KVNKitSettings::load() {
    const auto settings = bundleSettings();
    // Aggregate initialisation, so these calls must stay in the order of the struct's members.
    return {
        setting(settings, "shareKitAppKey", {"", 12}),     setting(settings, "messagingAppID", {"wx", 16}),
        setting(settings, "messagingAppSecret", {"", 32}), setting(settings, "messagingDirectAppID", {"wx", 16}),
        setting(settings, "analyticsAppKey", {"", 24}),
    };
}
