#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/dispatch/RunLoop.h"

namespace ns {

// The platform's reachability flags, as far as callers read them.
enum NetworkReachabilityFlags : std::uint32_t {
    kNetworkReachabilityFlagsReachable = 1u << 1,
    kNetworkReachabilityFlagsConnectionRequired = 1u << 2,
    kNetworkReachabilityFlagsIsWWAN = 1u << 18,
};

// Whether a host can be reached. This machine always has its network, so the answer is
// "reachable" and never changes; making one costs nothing.
class NetworkReachability : public Object {
    NS_OBJECT_NAMED(NetworkReachability, "SCNetworkReachability", Object)
public:
    using Callback = std::function<void(std::uint32_t flags)>;

    explicit NetworkReachability(std::string hostName) : hostName_(std::move(hostName)) {}
    static Ref<NetworkReachability> withHostName(std::string hostName) {
        return make<NetworkReachability>(std::move(hostName));
    }

    const std::string& hostName() const { return hostName_; }
    std::uint32_t flags() const { return kNetworkReachabilityFlagsReachable; }
    void setCallback(Callback callback);
    // Reports on the run loop: a host given by name gets one first report soon after, as the
    // platform sends once it has looked the name up; a numeric address gets none.
    void scheduleWithRunLoop(const Ref<RunLoop>& runLoop);
    void unscheduleFromRunLoop();

private:
    std::string hostName_;
    mutable std::mutex mutex_;
    Callback callback_;
    Ref<RunLoop> runLoop_;
};

// True for a numeric IPv4 or IPv6 address.
bool isNumericHostAddress(const std::string& host);

}  // namespace ns
