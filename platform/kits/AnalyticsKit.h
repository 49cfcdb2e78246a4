#pragma once

// Stand-in for the analytics kit: it records its start (KitCallLog) and reports nothing.

#include <optional>
#include <string>

namespace kits {

class AnalyticsKit {
public:
    static constexpr const char* kName = "AnalyticsKit";

    static void startWithAppKey(const std::string& appKey, int reportPolicy, const std::optional<std::string>& channel);
    static bool isStarted();
    static void resetForTesting();
};

}  // namespace kits
