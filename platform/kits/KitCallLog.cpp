/*
 * Keeps every kit call in one process-wide vector, in recording order; callsOf copies out the
 * calls whose kit name matches exactly.
 */
#include "platform/kits/KitCallLog.h"

#include "platform/kits/AnalyticsKit.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/ShareKit.h"

namespace kits {

namespace {

std::vector<KitCall>& recorded() {
    static std::vector<KitCall> calls;
    return calls;
}

}  // namespace

void KitCallLog::record(KitCall call) {
    recorded().push_back(std::move(call));
}

const std::vector<KitCall>& KitCallLog::calls() {
    return recorded();
}

std::vector<KitCall> KitCallLog::callsOf(const std::string& kit) {
    std::vector<KitCall> found;
    for (const auto& call : recorded()) {
        if (call.kit == kit) found.push_back(call);
    }
    return found;
}

void KitCallLog::clear() {
    recorded().clear();
}

void resetKitsForTesting() {
    KitCallLog::clear();
    ShareKit::resetForTesting();
    MessagingKit::resetForTesting();
    AnalyticsKit::resetForTesting();
}

}  // namespace kits
