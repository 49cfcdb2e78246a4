/*
 * Holds the process-wide state of location services behind one mutex: the enabled and denied
 * flags, an optional standing position with its accuracy, and weak references to the managers that
 * are updating. Managers register when they start and unregister when they stop. Senders take a
 * snapshot of the live managers under the lock and deliver after releasing it. A delegate that
 * starts or stops a manager during a synchronous delivery therefore does not try to take the mutex
 * a second time. A manager that starts is also sent an answer, queued on the run loop of the
 * thread that started it.
 */
#include "platform/cl/LocationProvider.h"

#include <algorithm>

#include "platform/cl/LocationManager.h"

namespace cl {

LocationProvider& LocationProvider::shared() {
    // Built on first use; the language guarantees that this first construction happens only once,
    // even across threads.
    static LocationProvider provider;
    return provider;
}

bool LocationProvider::servicesEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void LocationProvider::setServicesEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool LocationProvider::accessDenied() const {
    std::lock_guard lock(mutex_);
    return denied_;
}

void LocationProvider::setAccessDenied(bool denied) {
    std::lock_guard lock(mutex_);
    denied_ = denied;
}

void LocationProvider::setStandingFix(std::optional<LocationCoordinate2D> coordinate, double horizontalAccuracy) {
    std::lock_guard lock(mutex_);
    standingFix_ = coordinate;
    standingAccuracy_ = horizontalAccuracy;
}

void LocationProvider::reset() {
    std::lock_guard lock(mutex_);
    enabled_ = true;
    denied_ = false;
    standingFix_.reset();
    standingAccuracy_ = 65;
    managers_.clear();
}

std::vector<ns::Ref<LocationManager>> LocationProvider::updatingManagers() {
    std::lock_guard lock(mutex_);
    std::vector<ns::Ref<LocationManager>> live;
    // Expired entries are dropped first, so they do not pile up between sends.
    std::erase_if(managers_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : managers_) {
        // Locking turns each entry into a strong reference, so every manager stays alive while it
        // is delivered to, after the mutex is released.
        if (auto manager = weak.lock()) live.push_back(manager);
    }
    return live;
}

void LocationProvider::sendLocation(const ns::Ref<Location>& location) {
    // Delivery works on the snapshot, outside the lock, because a delegate may start or stop
    // managers from inside its callback.
    for (const auto& manager : updatingManagers()) manager->deliverLocation(location);
}

void LocationProvider::sendError(const ns::Ref<ns::Error>& error) {
    for (const auto& manager : updatingManagers()) manager->deliverError(error);
}

void LocationProvider::managerStarted(LocationManager& manager) {
    bool denied = false;
    std::optional<LocationCoordinate2D> standing;
    double accuracy = 0;
    {
        // The state is copied under the lock, and the answer is prepared from the copy after the
        // lock is released.
        std::lock_guard lock(mutex_);
        managers_.emplace_back(&manager);
        denied = denied_;
        standing = standingFix_;
        accuracy = standingAccuracy_;
    }
    // Answers come after the start call has returned, as the platform's do.
    auto target = ns::retained(&manager);
    // The answer is queued on the starting thread's run loop, so the delegate hears of it only
    // after startUpdatingLocation has returned.
    auto loop = ns::RunLoop::current();
    // Denial takes precedence over a standing position: a denied start gets only the error.
    if (denied) {
        loop->perform([target] { target->deliverError(ns::Error::make(kCLErrorDomain, kCLErrorDenied)); });
    } else if (standing) {
        loop->perform([target, coordinate = *standing, accuracy] {
            // The timestamp is taken when the queued work runs, not when the manager started.
            target->deliverLocation(ns::make<Location>(coordinate, accuracy, ns::Date::now()));
        });
    }
}

void LocationProvider::managerStopped(LocationManager& manager) {
    std::lock_guard lock(mutex_);
    // Entries are matched by address rather than by locking them, and any expired entry is removed
    // in the same pass.
    std::erase_if(managers_, [&](const auto& weak) { return weak.expired() || weak.address() == &manager; });
}

}  // namespace cl
