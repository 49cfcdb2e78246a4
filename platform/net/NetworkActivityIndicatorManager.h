#pragma once

#include <cstdint>
#include <mutex>

#include "platform/ns/Object.h"

namespace net {

// Counts the network activity in progress: each operation-started notification adds one, each
// operation-finished notification takes one away (never below zero), and the indicator shows
// while the count is above zero and the manager is enabled.
class NetworkActivityIndicatorManager : public ns::Object {
    NS_OBJECT(NetworkActivityIndicatorManager, ns::Object)
public:
    NetworkActivityIndicatorManager();
    ~NetworkActivityIndicatorManager() override;
    static ns::Ref<NetworkActivityIndicatorManager> sharedManager();

    bool isEnabled() const;
    void setEnabled(bool enabled);
    std::int64_t activityCount() const;
    void incrementActivityCount();
    void decrementActivityCount();
    bool isNetworkActivityIndicatorVisible() const;

private:
    mutable std::mutex mutex_;
    bool enabled_ = false;
    std::int64_t count_ = 0;
};

}  // namespace net
