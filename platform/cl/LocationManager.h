#pragma once

// The platform's location manager: while updating, it passes the fixes and failures of the
// process's location provider (LocationProvider.h) to its delegate, on the thread that made it.

#include "platform/cl/Location.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"
#include "platform/ns/WeakProtocol.h"

namespace cl {

inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";
enum CLError : int { kCLErrorLocationUnknown = 0, kCLErrorDenied = 1 };

inline constexpr double kCLLocationAccuracyBest = -1;
inline constexpr double kCLDistanceFilterNone = -1;

class LocationManager;

// Implemented by ns::Object subclasses; both calls are optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateToLocation(LocationManager& /*manager*/,
                                                    const ns::Ref<Location>& /*newLocation*/,
                                                    const ns::Ref<Location>& /*oldLocation*/) {}
    virtual void locationManagerDidFailWithError(LocationManager& /*manager*/, const ns::Ref<ns::Error>& /*error*/) {}
};

class LocationManager : public ns::Object {
    NS_OBJECT_NAMED(LocationManager, "CLLocationManager", ns::Object)
public:
    LocationManager();
    ~LocationManager() override;

    // Whether location services are switched on for the device.
    static bool locationServicesEnabled();

    // Held weakly; must be a LocationManagerDelegate.
    void setDelegate(const ns::Id& delegate);
    ns::Id delegate() const { return delegate_.object(); }
    double distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }
    // The last fix delivered, or nil.
    const ns::Ref<Location>& location() const { return location_; }

    // Called by the provider: reaches the delegate at once on the manager's own thread, else on
    // the next pass of that thread's run loop.
    void deliverLocation(const ns::Ref<Location>& location);
    void deliverError(const ns::Ref<ns::Error>& error);

private:
    ns::WeakProtocol<LocationManagerDelegate> delegate_;
    double distanceFilter_ = kCLDistanceFilterNone;
    double desiredAccuracy_ = kCLLocationAccuracyBest;
    bool updating_ = false;
    ns::Ref<Location> location_;
    ns::Weak<ns::RunLoop> loop_;
};

}  // namespace cl
