/*
 * Keeps each manager's updating flag in step with its registration at the shared provider, and
 * passes every location or failure the provider sends on to the delegate. Delivery runs at once
 * when the caller is already on the run loop the manager was made on, or when that loop is gone;
 * otherwise it is queued onto that loop. The queued work holds a strong reference to the manager
 * and checks the flag again, so a stop that comes before the work runs drops the delivery.
 */
#include "platform/cl/LocationManager.h"

#include "platform/cl/LocationProvider.h"

namespace cl {

LocationManager::LocationManager() : loop_(ns::RunLoop::current()) {}

LocationManager::~LocationManager() {
    // Unregisters a manager destroyed while updating, so the provider no longer lists it.
    if (updating_) LocationProvider::shared().managerStopped(*this);
}

bool LocationManager::locationServicesEnabled() {
    return LocationProvider::shared().servicesEnabled();
}

void LocationManager::setDelegate(const ns::Id& delegate) {
    delegate_.setObject(delegate);
}

void LocationManager::startUpdatingLocation() {
    // Repeated starts are ignored, so the provider never holds two entries for one manager.
    if (updating_) return;
    updating_ = true;
    LocationProvider::shared().managerStarted(*this);
}

void LocationManager::stopUpdatingLocation() {
    if (!updating_) return;
    updating_ = false;
    LocationProvider::shared().managerStopped(*this);
}

void LocationManager::deliverLocation(const ns::Ref<Location>& location) {
    auto self = ns::retained(this);
    auto deliver = [self, location] {
        if (!self->updating_) return;
        // The old location is read before it is overwritten, so the delegate gets both; on the
        // first delivery the old one is nil.
        ns::Ref<Location> previous = self->location_;
        self->location_ = location;
        if (auto receiver = self->delegate_.lock()) {
            receiver->locationManagerDidUpdateToLocation(*self, location, previous);
        }
    };
    auto loop = loop_.lock();
    if (!loop || loop->isCurrent()) {
        deliver();
    } else {
        loop->perform(deliver);
    }
}

void LocationManager::deliverError(const ns::Ref<ns::Error>& error) {
    auto self = ns::retained(this);
    auto deliver = [self, error] {
        if (!self->updating_) return;
        if (auto receiver = self->delegate_.lock()) {
            receiver->locationManagerDidFailWithError(*self, error);
        }
    };
    auto loop = loop_.lock();
    if (!loop || loop->isCurrent()) {
        deliver();
    } else {
        loop->perform(deliver);
    }
}

}  // namespace cl
