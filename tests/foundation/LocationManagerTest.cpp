/*
 * Drives LZLocationManager against a scripted location provider and a manual clock, checking when
 * a locating run ends, which fix it reports, and how errors are shown. The fixture installs the
 * clock, resets the shared provider, makes a fresh manager with a Recorder as its delegate, and
 * observes the finished and failed notifications sent by that manager. Each test starts a run,
 * then feeds fixes through send or moves the clock. It then calls drain, so that queued run-loop
 * work, including notification posting, takes place before the checks. finishedLocation and
 * failureCode read the single notification a run is expected to post.
 */
#include <gtest/gtest.h>

#include "foundation/LZLocationManager.h"
#include "platform/cl/LocationProvider.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Clock.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DialogWindow.h"

namespace {

// Keeps every delegate callback in arrival order, so tests can check both the current and the
// previous fix handed over, and each error.
class Recorder : public ns::Object, public LZLocationManagerDelegate {
public:
    void locationManagerDidUpdateToLocation(LZLocationManager&, const ns::Ref<cl::Location>& current,
                                            const ns::Ref<cl::Location>& previous) override {
        updates.emplace_back(current, previous);
    }
    void locationManagerDidFailWithError(LZLocationManager&, const ns::Ref<ns::Error>& error) override {
        failures.push_back(error);
    }
    // Each entry is the (current, previous) pair exactly as passed to the delegate.
    std::vector<std::pair<ns::Ref<cl::Location>, ns::Ref<cl::Location>>> updates;
    std::vector<ns::Ref<ns::Error>> failures;
};

class LocationManagerTest : public testing::Test {
protected:
    // The manual clock is installed before the manager is made, so any timer the manager schedules
    // runs on test-controlled time from a fixed starting wall value.
    void SetUp() override {
        clock_ = std::make_shared<ns::ManualClock>(1800000000.0);
        ns::Clock::install(clock_);
        cl::LocationProvider::shared().reset();
        manager_ = ns::make<LZLocationManager>();
        recorder_ = ns::make<Recorder>();
        manager_->setDelegate(recorder_);
        auto center = ns::NotificationCenter::defaultCenter();
        // Both observers are bound to manager_ as sender, so only this manager's posts land in
        // notifications_. recorder_ serves as the observer handle that TearDown removes.
        for (const char* name :
             {LZLocationManagerDidFinishLocatingNotification, LZLocationManagerDidFailToLocateNotification}) {
            center->addObserver(recorder_.get(), name, manager_,
                                [this](const ns::Ref<ns::Notification>& note) { notifications_.push_back(note); });
        }
    }
    // Order matters here. The observer goes first, so work drained after the manager is released
    // can no longer append to notifications_. The manual clock is uninstalled last, so that
    // drained work still reads it.
    void TearDown() override {
        ns::NotificationCenter::defaultCenter()->removeObserver(recorder_.get());
        manager_.reset();
        drain();
        cl::LocationProvider::shared().reset();
        ns::Clock::install(nullptr);
    }
    // Runs queued run-loop work until runOnce reports nothing left; timers due at the manual
    // clock's current time fire here.
    void drain() {
        while (ns::RunLoop::current()->runOnce()) {}
    }
    // Builds a fix at a fixed coordinate whose timestamp lies ageSeconds before the manual clock's
    // wall time; for example, age 6 stamps it six seconds in the past.
    ns::Ref<cl::Location> fix(double accuracy, double ageSeconds = 0) {
        return ns::make<cl::Location>(cl::LocationCoordinate2D{31.2, 121.5}, accuracy,
                                      ns::Date::withTimeIntervalSince1970(clock_->wallSeconds() - ageSeconds));
    }
    void send(const ns::Ref<cl::Location>& location) { cl::LocationProvider::shared().sendLocation(location); }
    // Answers null unless exactly one notification arrived and it is the finish notification, so a
    // run that posted twice or failed also fails the caller's check.
    ns::Ref<cl::Location> finishedLocation() {
        if (notifications_.size() != 1 || notifications_[0]->name() != LZLocationManagerDidFinishLocatingNotification)
            return {};
        return ns::cast<cl::Location>(
            notifications_[0]->userInfo()->objectForKey(LZLocationManagerNotificationLocationKey));
    }
    // Answers -1 when there is not exactly one failure notification, a value that no expected code
    // matches.
    std::int64_t failureCode() {
        if (notifications_.size() != 1 || notifications_[0]->name() != LZLocationManagerDidFailToLocateNotification)
            return -1;
        return ns::cast<ns::Error>(notifications_[0]->userInfo()->objectForKey(LZLocationManagerNotificationErrorKey))
            ->code();
    }

    std::shared_ptr<ns::ManualClock> clock_;
    ns::Ref<LZLocationManager> manager_;
    ns::Ref<Recorder> recorder_;
    std::vector<ns::Ref<ns::Notification>> notifications_;
};

// Every case restarts the same manager, so the loop also checks that a finished run leaves it
// ready for the next start.
TEST_F(LocationManagerTest, RunsEndAsTheRulesSay) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> fixes;  // accuracy, age
        double expectedAccuracy;                       // negative: the run fails with code 0
        std::uint64_t updatesUsed;
    };
    // A fix of 150 ends the run at once, while fixes of 300 to 900 keep it going until the fourth
    // update, which ends it with the best seen. Exactly 1414 ends at once, but 1413 and 1415 each
    // use four updates. Fixes aged 6 seconds or more, or with negative accuracy, never count, so
    // four of them fail. An age of 5 is accepted, as 'stale then good' shows.
    const std::vector<Case> cases = {
        {"good first fix", {{150, 0}}, 150, 1},
        {"best of four", {{500, 0}, {400, 0}, {800, 0}, {300, 0}}, 300, 4},
        {"best kept when later ones are worse", {{500, 0}, {400, 0}, {800, 0}, {900, 0}}, 400, 4},
        {"cell tower accuracy", {{1414, 0}}, 1414, 1},
        {"just below the cell tower", {{1413, 0}, {1413, 0}, {1413, 0}, {1413, 0}}, 1413, 4},
        {"just above the cell tower", {{1415, 0}, {1415, 0}, {1415, 0}, {1415, 0}}, 1415, 4},
        {"all stale", {{100, 6}, {100, 6}, {100, 6}, {100, 7}}, -1, 4},
        {"invalid accuracy", {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}, -1, 4},
        {"stale then good", {{100, 10}, {180, 5}}, 180, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifications_.clear();
        manager_->startUpdatingLocation();
        ASSERT_TRUE(manager_->isLocating());
        // Fixes are delivered synchronously, so the run must already have ended when this loop
        // finishes, before any drain.
        for (const auto& [accuracy, age] : c.fixes) send(fix(accuracy, age));
        EXPECT_FALSE(manager_->isLocating());
        EXPECT_EQ(manager_->retryTimes(), c.updatesUsed);
        // The underlying location source must be stopped once the run ends.
        EXPECT_FALSE(manager_->locationManager()->isUpdating());
        // Notifications are checked only after draining, because they are delivered through the
        // run loop.
        drain();
        if (c.expectedAccuracy >= 0) {
            auto found = finishedLocation();
            ASSERT_TRUE(found);
            EXPECT_EQ(found->horizontalAccuracy(), c.expectedAccuracy);
        } else {
            EXPECT_EQ(failureCode(), LZLocationErrorCodeNoLocation);
        }
        // The time-out of a finished run never fires.
        clock_->advanceSeconds(10);
        drain();
        EXPECT_EQ(notifications_.size(), 1u);
    }
}

// The time-out lies between 4.9 and 5.1 seconds after the start: at 4.9 the run is still going,
// and 0.2 seconds later it has failed.
TEST_F(LocationManagerTest, TimeOutWithoutAFixFails) {
    manager_->startUpdatingLocation();
    clock_->advanceSeconds(4.9);
    drain();
    EXPECT_TRUE(manager_->isLocating());
    clock_->advanceSeconds(0.2);
    drain();
    EXPECT_FALSE(manager_->isLocating());
    ASSERT_EQ(failureCode(), LZLocationErrorCodeNoLocation);
    ASSERT_EQ(recorder_->failures.size(), 1u);
    // The failure also reaches the delegate, carrying the localized texts of the no-location
    // error.
    EXPECT_EQ(recorder_->failures[0]->localizedFailureReason(), "不能获取当前位置信息");
    EXPECT_EQ(recorder_->failures[0]->localizedDescription(), "稍后重试");
}

// Once the 5-second time-out passes, the best fix seen (here the only one, at 600) finishes the
// run instead of failing it.
TEST_F(LocationManagerTest, TimeOutWithABestFixFinishesWithIt) {
    manager_->startUpdatingLocation();
    send(fix(600));
    clock_->advanceSeconds(5);
    drain();
    auto found = finishedLocation();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->horizontalAccuracy(), 600);
}

// With services off, the start fails at once without starting the underlying source; the
// notification still comes only after drain.
TEST_F(LocationManagerTest, ServicesOffOrDenied) {
    cl::LocationProvider::shared().setServicesEnabled(false);
    manager_->startUpdatingLocation();
    EXPECT_FALSE(manager_->isLocating());
    EXPECT_FALSE(manager_->locationManager()->isUpdating());
    drain();
    EXPECT_EQ(failureCode(), LZLocationErrorCodeServicesDisabled);
    // errorWithCode also accepts a plain integer code and attaches that code's localized reason.
    EXPECT_EQ(LZLocationManager::errorWithCode(7)->localizedFailureReason(), "本机的定位服务不可用");

    notifications_.clear();
    // Services on but access denied gives a separate error code, and the run again ends without
    // locating.
    cl::LocationProvider::shared().setServicesEnabled(true);
    cl::LocationProvider::shared().setAccessDenied(true);
    manager_->startUpdatingLocation();
    drain();
    EXPECT_EQ(failureCode(), LZLocationErrorCodeDenied);
    EXPECT_FALSE(manager_->isLocating());
}

// A start during a run keeps the first run's time-out. At 3 + 2.5 = 5.5 seconds the first deadline
// has passed, though a restart's deadline of 3 + 5 = 8 would not have, and the run has failed.
TEST_F(LocationManagerTest, ASecondStartDuringARunChangesNothing) {
    manager_->startUpdatingLocation();
    clock_->advanceSeconds(3);
    drain();
    manager_->startUpdatingLocation();
    clock_->advanceSeconds(2.5);  // past the first run's time-out, short of a rescheduled one
    drain();
    EXPECT_EQ(failureCode(), LZLocationErrorCodeNoLocation);
}

// The provider's standing fix (accuracy 50 at (1, 2)) finishes the first run during drain. The
// second run's fix of 100 is then passed to the delegate, with the first run's result as the
// previous fix.
TEST_F(LocationManagerTest, DelegateGetsCurrentAndPreviousRuns) {
    cl::LocationProvider::shared().setStandingFix(cl::LocationCoordinate2D{1, 2}, 50);
    manager_->startUpdatingLocation();
    drain();
    manager_->startUpdatingLocation();
    send(fix(100));
    drain();
    ASSERT_EQ(recorder_->updates.size(), 2u);
    EXPECT_EQ(recorder_->updates[1].first->horizontalAccuracy(), 100);
    EXPECT_EQ(recorder_->updates[1].second->horizontalAccuracy(), 50);
    EXPECT_EQ(recorder_->updates[1].second->coordinate(), (cl::LocationCoordinate2D{1, 2}));
    EXPECT_EQ(notifications_.size(), 2u);
    // The offset flag posted with the finish notification is false for a fix that came from the
    // provider.
    EXPECT_FALSE(ns::cast<ns::Number>(
                     notifications_[1]->userInfo()->objectForKey(LZLocationManagerNotificationLocationOffsetKey))
                     ->boolValue());

    // Finishing through markAsFinishedWithMapKitLocation marks the current location as offset,
    // while the previous one stays unmarked.
    manager_->markAsFinishedWithMapKitLocation(fix(10));
    EXPECT_TRUE(manager_->currentLocationOffset());
    EXPECT_FALSE(manager_->previousLocationOffset());
}

// showError is static and shows one alert per call. Tapping its only button and letting one second
// of clock pass must dismiss it, so every case starts with no dialog on screen.
TEST_F(LocationManagerTest, ShowErrorPutsUpAnAlertWithTheErrorsTextsAndOneButton) {
    struct Case {
        ns::Ref<ns::Error> error;
        std::optional<std::string> title;
        std::optional<std::string> message;
    };
    // The cases are an error with the manager's own denied code, a foreign error with only a
    // description (which leaves the title empty), and a null error, which still shows an alert
    // with neither title nor message.
    const Case cases[] = {
        {LZLocationManager::errorWithCode(LZLocationErrorCodeDenied), "定位服务不可用",
         "建议开启定位服务(设置 > 定位服务 > 开启岚港絮札定位服务)"},
        {ns::Error::make("Elsewhere", 3,
                         ns::Dictionary::of({{ns::kLocalizedDescriptionKey, ns::str("only a description")}})),
         std::nullopt, "only a description"},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.value_or("nil error"));
        LZLocationManager::showError(c.error);
        const auto shown = ui::DialogWindow::shown();
        ASSERT_EQ(shown.size(), 1u);
        auto alert = ns::cast<ui::AlertView>(shown[0]->dialog());
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->title(), c.title);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确认");
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        // With no delegate set, tapping the button only dismisses the alert.
        EXPECT_FALSE(alert->delegate());

        alert->tapButtonAtIndex(0);
        clock_->advanceSeconds(1);
        drain();
        EXPECT_FALSE(alert->isVisible());
        EXPECT_TRUE(ui::DialogWindow::shown().empty());
    }
}

}  // namespace
