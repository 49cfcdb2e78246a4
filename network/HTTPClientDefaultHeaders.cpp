/*
 * Builds the two identity headers every client sends. Accept-Language comes from the process
 * locale environment, with a fixed, lower-weighted English entry at the end. User-Agent comes from
 * the main bundle's name and version and from the current device's model, system version and
 * screen scale.
 */
#include "network/HTTPClientDefaultHeaders.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/String.h"

namespace {

// The user's languages in order of preference, as the process environment gives them
// ("LANGUAGE=fr_FR:en", else LC_ALL or LANG), written as language tags; "en" when none is set.
std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    const char* list = std::getenv("LANGUAGE");
    // A variable that is set but empty counts as unset. Once a non-empty LANGUAGE is found, the
    // others are not read, even if none of its entries survive.
    if (!list || !*list) list = std::getenv("LC_ALL");
    if (!list || !*list) list = std::getenv("LANG");
    std::string_view rest = list ? list : "";
    while (!rest.empty()) {
        std::size_t end = rest.find(':');
        std::string language(rest.substr(0, end));
        // The codeset and modifier are cut, so "fr_FR.UTF-8" and "de_DE@euro" give "fr_FR" and
        // "de_DE" before "_" becomes "-".
        language = language.substr(0, language.find_first_of(".@"));
        for (char& c : language) {
            if (c == '_') c = '-';
        }
        if (!language.empty() && language != "C" && language != "POSIX") languages.push_back(language);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // Also reached when every entry was empty, "C" or "POSIX".
    if (languages.empty()) languages.emplace_back("en");
    return languages;
}

std::string infoText(const ns::Bundle& bundle, const char* key) {
    auto value = bundle.objectForInfoDictionaryKey(key);
    return value ? value->description() : std::string();
}

}  // namespace

std::string HTTPClientAcceptLanguage() {
    std::string joined;
    for (const auto& language : preferredLanguages()) {
        if (!joined.empty()) joined += ", ";
        joined += language;
    }
    // Example: LANGUAGE=fr_FR:en gives "fr-FR, en, en-us;q=0.8".
    return joined + ", en-us;q=0.8";
}

std::string HTTPClientUserAgent() {
    auto bundle = ns::Bundle::mainBundle();
    std::string name = infoText(*bundle, ns::kBundleExecutableKey);
    // Falls back to the bundle identifier when the executable name is missing or empty.
    if (name.empty()) name = bundle->bundleIdentifier();
    auto device = ns::DeviceProfile::current();
    char scale[32];
    // A scale of 2 is written "2.00"; a scale of zero or below is written "1.00".
    std::snprintf(scale, sizeof scale, "%0.2f", device.scale > 0 ? device.scale : 1.0);
    return name + "/" + infoText(*bundle, ns::kBundleVersionKey) + " (" + device.model + "; iOS " +
           device.systemVersion + "; Scale/" + scale + ")";
}
