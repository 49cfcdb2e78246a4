/*
 * Watches whether the client's base host can be reached. Starting replaces any earlier monitor
 * with a new one for baseURL_'s host, scheduled on the main run loop. Each report is turned into a
 * status, which is stored, given to reachabilityStatusBlock_ and posted as a notification. A
 * numeric host's flags are read once and reported without posting.
 */
#include "network/HTTPClient.h"

#include "platform/ns/Number.h"
#include "platform/ns/NotificationCenter.h"

namespace {

// Missing the reachable flag, or needing a connection first, gives NotReachable; otherwise the
// WWAN flag picks WWAN over WiFi. Example: reachable plus connection-required gives NotReachable
// even with WWAN set.
NetworkReachabilityStatus statusOfFlags(std::uint32_t flags) {
    bool reachable = (flags & ns::kNetworkReachabilityFlagsReachable) != 0;
    bool needsConnection = (flags & ns::kNetworkReachabilityFlagsConnectionRequired) != 0;
    if (!reachable || needsConnection) return NetworkReachabilityStatusNotReachable;
    return (flags & ns::kNetworkReachabilityFlagsIsWWAN) ? NetworkReachabilityStatusReachableViaWWAN
                                                         : NetworkReachabilityStatusReachableViaWiFi;
}

}  // namespace

void HTTPClient::startMonitoringNetworkReachability() {
    // Stopping first means a second start never leaves the earlier monitor scheduled beside the
    // new one.
    stopMonitoringNetworkReachability();
    if (!baseURL_) return;
    reachability_ = ns::NetworkReachability::withHostName(baseURL_->host());
    // The callbacks hold the client only weakly, so the monitor does not keep it alive; a report
    // after it has gone does nothing.
    auto weakSelf = ns::Weak<HTTPClient>(this);
    auto report = [weakSelf](std::uint32_t flags, bool notify) {
        auto self = weakSelf.lock();
        if (!self) return;
        NetworkReachabilityStatus status = statusOfFlags(flags);
        self->reachabilityStatus_ = status;
        if (self->reachabilityStatusBlock_) self->reachabilityStatusBlock_(status);
        if (notify) {
            ns::NotificationCenter::defaultCenter()->postNotificationName(
                HTTPClientReachabilityDidChangeNotification, nullptr,
                ns::Dictionary::of({{HTTPClientReachabilityStatusKey, ns::Number::withInt(status)}}));
        }
    };
    reachability_->setCallback([report](std::uint32_t flags) { report(flags, true); });
    reachability_->scheduleWithRunLoop(ns::RunLoop::main());
    // A numeric host gets no first report from the platform: read the flags once, now.
    if (ns::isNumericHostAddress(baseURL_->host())) {
        std::uint32_t flags = reachability_->flags();
        // The first report runs later on the main queue, as the run-loop reports do; false means
        // no notification is posted.
        dispatch::async(dispatch::mainQueue(), [report, flags] { report(flags, false); });
    }
}

void HTTPClient::stopMonitoringNetworkReachability() {
    if (!reachability_) return;
    reachability_->unscheduleFromRunLoop();
    reachability_.reset();
}
