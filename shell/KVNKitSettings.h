#pragma once

// The closed kits' application keys, ids and secret. They are configuration, never code: the
// bundle resource "ClosedKits.json" holds them, and an environment variable LZ_KIT_<name>
// replaces one. Each value must have its kit's form, else it counts as missing; values are never
// logged.

#include <optional>
#include <string>

struct KVNKitSettings {
    // 12 hexadecimal digits.
    std::optional<std::string> shareKitAppKey;
    // "wx" and 16 hexadecimal digits; also the scheme of the messaging app's callbacks.
    std::optional<std::string> messagingAppID;
    // 32 hexadecimal digits.
    std::optional<std::string> messagingAppSecret;
    // The second messaging app id, registered by the direct messaging-app manager.
    std::optional<std::string> messagingDirectAppID;
    // 24 hexadecimal digits.
    std::optional<std::string> analyticsAppKey;

    static KVNKitSettings load();
};
