/*
 * Tracks how many HTTP operations are running by observing start and finish notifications on the
 * default center, from construction until destruction. enabled_ and count_ are read and changed
 * only under mutex_. The indicator counts as visible only when the manager is enabled and the
 * count is positive.
 */
#include "platform/net/NetworkActivityIndicatorManager.h"

#include "platform/net/HTTPRequestOperation.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/NoDestructor.h"

namespace net {

NetworkActivityIndicatorManager::NetworkActivityIndicatorManager() {
    auto center = ns::NotificationCenter::defaultCenter();
    // The observers capture a raw this, and the destructor removes them before the object goes
    // away.
    center->addObserver(this, kHTTPOperationDidStartNotification, {},
                        [this](const auto&) { incrementActivityCount(); });
    center->addObserver(this, kHTTPOperationDidFinishNotification, {},
                        [this](const auto&) { decrementActivityCount(); });
}

NetworkActivityIndicatorManager::~NetworkActivityIndicatorManager() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

ns::Ref<NetworkActivityIndicatorManager> NetworkActivityIndicatorManager::sharedManager() {
    // Operations finishing while the process exits still report here.
    static const ns::NoDestructor<ns::Ref<NetworkActivityIndicatorManager>> shared(
        ns::make<NetworkActivityIndicatorManager>());
    return *shared;
}

bool NetworkActivityIndicatorManager::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void NetworkActivityIndicatorManager::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

std::int64_t NetworkActivityIndicatorManager::activityCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

void NetworkActivityIndicatorManager::incrementActivityCount() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void NetworkActivityIndicatorManager::decrementActivityCount() {
    std::lock_guard lock(mutex_);
    // A finish with no matching start leaves the count at 0 instead of going negative.
    if (count_ > 0) --count_;
}

bool NetworkActivityIndicatorManager::isNetworkActivityIndicatorVisible() const {
    std::lock_guard lock(mutex_);
    // With a count of 3 and the manager disabled this is false; enabling alone turns it true.
    return enabled_ && count_ > 0;
}

}  // namespace net
