#include "shell/KVNKitSettings.h"

#include <cstdlib>

#include "foundation/StringUtils.h"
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
    return ns::make<ns::Dictionary>();
}

std::optional<std::string> setting(const ns::Ref<ns::Dictionary>& settings, const char* name, const char* form) {
    std::optional<std::string> value;
    const std::string variable = std::string("LZ_KIT_") + name;
    if (const char* environment = std::getenv(variable.c_str()); environment && *environment) {
        value = environment;
    } else if (auto text = ns::cast<ns::String>(settings->objectForKey(name))) {
        value = text->str();
    }
    if (!value) return std::nullopt;
    if (!matchRegex(*value, form)) {
        ns::log::warn("the closed-kit setting {} does not have its form; it is left out", name);
        return std::nullopt;
    }
    return value;
}

}  // namespace

KVNKitSettings KVNKitSettings::load() {
    const auto settings = bundleSettings();
    return {
        setting(settings, "shareKitAppKey", "^[0-9a-f]{12}$"),
        setting(settings, "messagingAppID", "^wx[0-9a-f]{16}$"),
        setting(settings, "messagingAppSecret", "^[0-9a-f]{32}$"),
        setting(settings, "messagingDirectAppID", "^wx[0-9a-f]{16}$"),
        setting(settings, "analyticsAppKey", "^[0-9a-f]{24}$"),
    };
}
