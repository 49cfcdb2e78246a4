#pragma once

// Where fixes come from: the process-wide provider that updating location managers listen to.
// Tests (and settings) drive it: whether location services are on, whether this application is
// denied access, a standing fix handed to every manager that starts, and fixes or failures sent
// at any moment. Deliveries reach each manager on the run loop of the thread that made it.

#include <mutex>
#include <optional>
#include <vector>

#include "platform/cl/Location.h"
#include "platform/ns/Error.h"

namespace cl {

class LocationManager;

class LocationProvider {
public:
    static LocationProvider& shared();

    bool servicesEnabled() const;
    void setServicesEnabled(bool enabled);
    // A denied application gets a kCLErrorDenied failure whenever a manager starts.
    bool accessDenied() const;
    void setAccessDenied(bool denied);
    // A fix (its timestamp taken at delivery) handed to every manager that starts; none by default.
    void setStandingFix(std::optional<LocationCoordinate2D> coordinate, double horizontalAccuracy = 65);

    // Sends a fix, or a failure, to every updating manager.
    void sendLocation(const ns::Ref<Location>& location);
    void sendError(const ns::Ref<ns::Error>& error);
    // Back to the defaults: enabled, not denied, no standing fix, no managers.
    void reset();

    // Called by managers.
    void managerStarted(LocationManager& manager);
    void managerStopped(LocationManager& manager);

private:
    std::vector<ns::Ref<LocationManager>> updatingManagers();

    mutable std::mutex mutex_;
    bool enabled_ = true;
    bool denied_ = false;
    std::optional<LocationCoordinate2D> standingFix_;
    double standingAccuracy_ = 65;
    std::vector<ns::Weak<LocationManager>> managers_;
};

}  // namespace cl
