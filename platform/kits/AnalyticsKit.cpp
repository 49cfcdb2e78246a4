/*
 * Records the start call with its key, policy and channel (empty when there is none), and sets a
 * file-wide flag that isStarted reads until resetForTesting clears it.
 */
#include "platform/kits/AnalyticsKit.h"

#include "platform/kits/KitCallLog.h"

namespace kits {

namespace {

bool started = false;

}  // namespace

void AnalyticsKit::startWithAppKey(const std::string& appKey, int reportPolicy,
                                   const std::optional<std::string>& channel) {
    KitCallLog::record({kName, "start", {appKey, std::to_string(reportPolicy), channel.value_or("")}});
    started = true;
}

bool AnalyticsKit::isStarted() {
    return started;
}

void AnalyticsKit::resetForTesting() {
    started = false;
}

}  // namespace kits
