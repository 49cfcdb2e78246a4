/*
 * Answers a fixed reachable flag and, when scheduled for a host name, posts one callback with it
 * to the given run loop. runLoop_ is shared under mutex_, so the posted task can tell whether its
 * scheduling still stands.
 */
#include "platform/net/NetworkReachability.h"

#include <arpa/inet.h>

namespace ns {

bool isNumericHostAddress(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

void NetworkReachability::setCallback(Callback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
}

void NetworkReachability::scheduleWithRunLoop(const Ref<RunLoop>& runLoop) {
    {
        std::lock_guard lock(mutex_);
        runLoop_ = runLoop;
    }
    if (!runLoop || isNumericHostAddress(hostName_)) return;
    runLoop->perform([weak = Weak<NetworkReachability>(retained(this)), runLoop] {
        auto self = weak.lock();
        if (!self) return;
        Callback callback;
        {
            std::lock_guard lock(self->mutex_);
            // If the object was unscheduled or moved to another run loop before this ran, the
            // report is dropped.
            if (self->runLoop_ != runLoop) return;
            callback = self->callback_;
        }
        if (callback) callback(self->flags());
    });
}

void NetworkReachability::unscheduleFromRunLoop() {
    std::lock_guard lock(mutex_);
    runLoop_.reset();
}

}  // namespace ns
