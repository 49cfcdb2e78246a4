/*
 * Runs one location attempt at a time over the platform's location manager, which calls back into
 * this object. startUpdatingLocation arms the platform updates and a delayed time-out. An update,
 * a failure or the time-out ends the run through markAsFinishedWithLocation or
 * markAsErrorOccurredWithError. Those clear locating_, queue a notification and later call the
 * weakly held delegate on the main queue.
 */
#include "foundation/LZLocationManager.h"

#include "foundation/Localization.h"
#include "platform/dispatch/NotificationQueue.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Clock.h"
#include "platform/ns/Notification.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/AlertView.h"

namespace {

// The time-out is registered under this name in startUpdatingLocation and cancelled under it in
// stopUpdatingLocation, both times with a nil argument.
constexpr const char* kTimeoutSelector = "timeout";
// A fix older than this is stale.
constexpr double kMaximumAge = 5;
// A fix at least this good ends a run at once; so does the platform's fixed cell-tower accuracy.
constexpr double kGoodEnoughAccuracy = 200;
constexpr double kCellTowerAccuracy = 1414;
constexpr std::uint64_t kMaximumUpdates = 4;

void enqueue(const char* name, const ns::Id& sender, ns::Ref<ns::Dictionary> userInfo) {
    ns::NotificationQueue::defaultQueue()->enqueue(ns::make<ns::Notification>(name, sender, std::move(userInfo)));
}

}  // namespace

LZLocationManager::LZLocationManager() : locationManager_(ns::make<cl::LocationManager>()) {
    locationManager_->setDelegate(ns::retained(this));
    locationManager_->setDistanceFilter(1);
    locationManager_->setDesiredAccuracy(cl::kCLLocationAccuracyBest);
}

LZLocationManager::~LZLocationManager() {
    // The platform manager is detached before it stops, so no later update reaches an object being
    // destroyed. Every delayed call aimed at this object, the time-out among them, is then
    // cancelled.
    locationManager_->setDelegate(ns::Id());
    locationManager_->stopUpdatingLocation();
    ns::cancelPreviousPerformRequests(*this);
}

const ns::Ref<LZLocationManager>& LZLocationManager::sharedManager() {
    static const ns::Ref<LZLocationManager> shared = ns::make<LZLocationManager>();
    return shared;
}

void LZLocationManager::startUpdatingLocation() {
    // A nonzero mode makes the call do nothing and send no notification. The services check comes
    // before the locating_ guard, so a start with services off reports code 1 even while a run is
    // in progress.
    if (locationManagerMode_ != 0) return;
    if (!cl::LocationManager::locationServicesEnabled()) {
        markAsErrorOccurredWithErrorCode(LZLocationErrorCodeServicesDisabled);
        return;
    }
    if (locating_) return;
    locating_ = true;
    bestEffortAtLocation_.reset();
    retryTimes_ = 0;
    locationManager_->startUpdatingLocation();
    ns::Weak<LZLocationManager> weak(this);
    // The delayed block holds the manager only weakly, so a destroyed manager is not called back
    // when the time-out fires.
    ns::performAfterDelay(ns::retained(this), kTimeoutSelector, ns::Id(), timeoutInterval_, [weak] {
        if (auto self = weak.lock()) self->timeout();
    });
}

void LZLocationManager::stopUpdatingLocation() {
    locating_ = false;
    locationManager_->stopUpdatingLocation();
    ns::cancelPreviousPerformRequests(*this, kTimeoutSelector, ns::Id());
}

void LZLocationManager::timeout() {
    stopUpdatingLocation();
    if (bestEffortAtLocation_) {
        markAsFinishedWithLocation(bestEffortAtLocation_);
    } else {
        markAsErrorOccurredWithErrorCode(LZLocationErrorCodeNoLocation);
    }
}

void LZLocationManager::locationManagerDidUpdateToLocation(cl::LocationManager&,
                                                           const ns::Ref<cl::Location>& newLocation,
                                                           const ns::Ref<cl::Location>&) {
    // Updates outside a run, such as one delivered after stopUpdatingLocation, are ignored.
    if (!locating_ || !newLocation) return;
    // Every update counts toward the four-update limit, including ones rejected below as stale or
    // invalid.
    ++retryTimes_;
    // age is negative for a past fix: a fix 3 s old gives -3 and is kept, while one 7 s old gives
    // -7 and is dropped. A negative accuracy marks an invalid fix.
    const double age = newLocation->timestamp()->timeIntervalSince1970() - ns::Clock::current().wallSeconds();
    const double accuracy = newLocation->horizontalAccuracy();
    const bool acceptable = age >= -kMaximumAge && accuracy >= 0;
    // A fix replaces the best one when it is at least as accurate, so a tie keeps the newer fix.
    // With a best of 300, a fix of 150 becomes the best and, being within 200, ends the run at
    // once.
    if (acceptable && (!bestEffortAtLocation_ || bestEffortAtLocation_->horizontalAccuracy() >= accuracy)) {
        bestEffortAtLocation_ = newLocation;
        if (accuracy <= kGoodEnoughAccuracy || accuracy == kCellTowerAccuracy) {
            stopUpdatingLocation();
            markAsFinishedWithLocation(newLocation);
            return;
        }
    }
    if (retryTimes_ >= kMaximumUpdates) {
        stopUpdatingLocation();
        // A run without an acceptable fix found nothing: it fails rather than report a stale or
        // invalid position as the user's.
        if (bestEffortAtLocation_) {
            markAsFinishedWithLocation(bestEffortAtLocation_);
        } else {
            markAsErrorOccurredWithErrorCode(LZLocationErrorCodeNoLocation);
        }
    }
}

void LZLocationManager::locationManagerDidFailWithError(cl::LocationManager&, const ns::Ref<ns::Error>& error) {
    if (!locating_) return;
    stopUpdatingLocation();
    // Only the platform's denied error maps to code 2; every other failure is reported as code 0.
    markAsErrorOccurredWithErrorCode(error && error->code() == cl::kCLErrorDenied ? LZLocationErrorCodeDenied
                                                                                  : LZLocationErrorCodeNoLocation);
}

void LZLocationManager::markAsFinishedWithExternalLocation(const ns::Ref<cl::Location>& location, bool hasOffset) {
    // Stopping first ends the platform run and its pending time-out, so neither can end this run a
    // second time.
    stopUpdatingLocation();
    markAsFinishedWithLocation(location, hasOffset);
}

void LZLocationManager::markAsFinishedWithLocation(const ns::Ref<cl::Location>& location, bool hasOffset) {
    locating_ = false;
    previousLocation_ = currentLocation_;
    previousLocationOffset_ = currentLocationOffset_;
    currentLocation_ = location;
    currentLocationOffset_ = hasOffset;
    auto userInfo = ns::make<ns::MutableDictionary>();
    // A nil location leaves out the location key, but the offset flag is always present.
    if (location) userInfo->setObject(location, LZLocationManagerNotificationLocationKey);
    userInfo->setObject(ns::Number::withBool(hasOffset), LZLocationManagerNotificationLocationOffsetKey);
    enqueue(LZLocationManagerDidFinishLocatingNotification, ns::retained(this), userInfo);
    auto self = ns::retained(this);
    // The block retains the manager and reads currentLocation_ and previousLocation_ when it runs,
    // not now. If a second finish happens before the block runs, both delegate calls receive the
    // newer pair.
    dispatch::async(dispatch::mainQueue(), [self] {
        if (auto receiver = self->delegate_.lock()) {
            receiver->locationManagerDidUpdateToLocation(*self, self->currentLocation_, self->previousLocation_);
        }
    });
}

void LZLocationManager::markAsErrorOccurredWithError(const ns::Ref<ns::Error>& error) {
    // Only locating_ is cleared here; the callers that end a platform run, such as timeout and the
    // failure callback, stop the updates themselves.
    locating_ = false;
    ns::Ref<ns::Error> reported = error ? error : errorWithCode(LZLocationErrorCodeNoLocation);
    enqueue(LZLocationManagerDidFailToLocateNotification, ns::retained(this),
            ns::Dictionary::of({{LZLocationManagerNotificationErrorKey, reported}}));
    auto self = ns::retained(this);
    dispatch::async(dispatch::mainQueue(), [self, reported] {
        if (auto receiver = self->delegate_.lock()) {
            receiver->locationManagerDidFailWithError(*self, reported);
        }
    });
}

ns::Ref<ns::Error> LZLocationManager::errorWithCode(std::int64_t code) {
    return ns::Error::make(LZLocationManagerErrorDomain, code,
                           ns::Dictionary::of({
                               {ns::kLocalizedFailureReasonErrorKey, ns::str(localizedFailureReasonForErrorCode(code))},
                               {ns::kLocalizedDescriptionKey, ns::str(localizedDescriptionForErrorCode(code))},
                           }));
}

void LZLocationManager::showError(const ns::Ref<ns::Error>& error) {
    std::optional<std::string> title;
    std::optional<std::string> message;
    if (error) {
        // An empty failure reason leaves the alert untitled, while the description is used even
        // when it is empty.
        if (auto reason = error->localizedFailureReason(); !reason.empty()) title = std::move(reason);
        message = error->localizedDescription();
    }
    // The system keeps a shown alert alive until it has been dismissed.
    ns::make<ui::AlertView>(std::move(title), std::move(message), localizedStringNoComment("确认"),
                            std::vector<std::string>{})
        ->show();
}

std::string LZLocationManager::localizedFailureReasonForErrorCode(std::int64_t code) {
    // Codes 0 and 2 have their own texts; code 1 and any other code share the default texts.
    switch (code) {
        case LZLocationErrorCodeNoLocation: return localizedStringNoComment("不能获取当前位置信息");
        case LZLocationErrorCodeDenied: return localizedStringNoComment("定位服务不可用");
        default: return localizedStringNoComment("本机的定位服务不可用");
    }
}

std::string LZLocationManager::localizedDescriptionForErrorCode(std::int64_t code) {
    switch (code) {
        case LZLocationErrorCodeNoLocation: return localizedStringNoComment("稍后重试");
        case LZLocationErrorCodeDenied:
            return localizedStringNoComment("建议开启定位服务(设置 > 定位服务 > 开启岚港絮札定位服务)");
        default: return localizedStringNoComment("你无法启用设备上的定位服务");
    }
}
