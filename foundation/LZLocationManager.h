#pragma once

// One-shot location: a run starts the platform's location manager, keeps the best fix it sees and
// ends at the first fix good enough, after four updates, on a failure or after the time-out. Each
// run ends in exactly one notification, queued to be posted as soon as possible, and one
// delegate call on the main queue.

#include <cstdint>
#include <string>

#include "platform/cl/LocationManager.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"
#include "platform/ns/WeakProtocol.h"

inline constexpr const char* LZLocationManagerErrorDomain = "LZLocationManagerErrorDomain";
inline constexpr const char* LZLocationManagerDidFinishLocatingNotification =
    "LZLocationManagerDidFinishLocatingNotification";
inline constexpr const char* LZLocationManagerDidFailToLocateNotification =
    "LZLocationManagerDidFailToLocateNotification";
inline constexpr const char* LZLocationManagerNotificationLocationKey = "LZLocationManagerNotificationLocationKey";
inline constexpr const char* LZLocationManagerNotificationLocationOffsetKey =
    "LZLocationManagerNotificationLocationOffsetKey";
inline constexpr const char* LZLocationManagerNotificationErrorKey = "LZLocationManagerNotificationErrorKey";

enum LZLocationErrorCode : std::int64_t {
    LZLocationErrorCodeNoLocation = 0,
    LZLocationErrorCodeServicesDisabled = 1,
    LZLocationErrorCodeDenied = 2,
};

class LZLocationManager;

// Implemented by ns::Object subclasses; both calls are optional.
class LZLocationManagerDelegate {
public:
    virtual ~LZLocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateToLocation(LZLocationManager& /*manager*/,
                                                    const ns::Ref<cl::Location>& /*current*/,
                                                    const ns::Ref<cl::Location>& /*previous*/) {}
    virtual void locationManagerDidFailWithError(LZLocationManager& /*manager*/, const ns::Ref<ns::Error>& /*error*/) {}
};

class LZLocationManager : public ns::Object, public cl::LocationManagerDelegate {
    NS_OBJECT(LZLocationManager, ns::Object)
public:
    LZLocationManager();
    ~LZLocationManager() override;

    // The one service of the process, made on first use (on the main thread).
    static const ns::Ref<LZLocationManager>& sharedManager();

    // Held weakly; must be an LZLocationManagerDelegate.
    void setDelegate(const ns::Id& delegate) { delegate_.setObject(delegate); }
    ns::Id delegate() const { return delegate_.object(); }
    std::uint64_t locationManagerMode() const { return locationManagerMode_; }
    void setLocationManagerMode(std::uint64_t mode) { locationManagerMode_ = mode; }
    const ns::Ref<cl::LocationManager>& locationManager() const { return locationManager_; }
    bool isLocating() const { return locating_; }
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    std::uint64_t retryTimes() const { return retryTimes_; }
    const ns::Ref<cl::Location>& bestEffortAtLocation() const { return bestEffortAtLocation_; }
    const ns::Ref<cl::Location>& currentLocation() const { return currentLocation_; }
    const ns::Ref<cl::Location>& previousLocation() const { return previousLocation_; }
    bool currentLocationOffset() const { return currentLocationOffset_; }
    bool previousLocationOffset() const { return previousLocationOffset_; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    void timeout();

    void markAsFinishedWithMapKitLocation(const ns::Ref<cl::Location>& location) {
        markAsFinishedWithExternalLocation(location, true);
    }
    void markAsFinishedWithExternalLocation(const ns::Ref<cl::Location>& location, bool hasOffset);
    void markAsFinishedWithLocation(const ns::Ref<cl::Location>& location, bool hasOffset = false);
    // A nil error stands for the code-0 error.
    void markAsErrorOccurredWithError(const ns::Ref<ns::Error>& error);
    void markAsErrorOccurredWithErrorCode(std::int64_t code) { markAsErrorOccurredWithError(errorWithCode(code)); }

    static ns::Ref<ns::Error> errorWithCode(std::int64_t code);
    static std::string localizedFailureReasonForErrorCode(std::int64_t code);
    static std::string localizedDescriptionForErrorCode(std::int64_t code);
    // A system alert titled with the error's failure reason, its description as the message and
    // the single button "确认"; nobody hears the tap. A nil error gives an alert without texts.
    static void showError(const ns::Ref<ns::Error>& error);

    // The platform manager's calls.
    void locationManagerDidUpdateToLocation(cl::LocationManager& manager, const ns::Ref<cl::Location>& newLocation,
                                            const ns::Ref<cl::Location>& oldLocation) override;
    void locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Ref<ns::Error>& error) override;

private:
    ns::WeakProtocol<LZLocationManagerDelegate> delegate_;
    std::uint64_t locationManagerMode_ = 0;
    ns::Ref<cl::LocationManager> locationManager_;
    bool locating_ = false;
    double timeoutInterval_ = 5;
    std::uint64_t retryTimes_ = 0;
    ns::Ref<cl::Location> bestEffortAtLocation_;
    ns::Ref<cl::Location> currentLocation_;
    ns::Ref<cl::Location> previousLocation_;
    bool currentLocationOffset_ = false;
    bool previousLocationOffset_ = false;
};
