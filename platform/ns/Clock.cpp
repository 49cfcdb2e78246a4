#include "platform/ns/Clock.h"

#include "platform/ns/NoDestructor.h"

namespace ns {

namespace {

// Both live for the process: threads still running at exit keep reading the time.
std::shared_ptr<Clock>& installedClock() {
    static NoDestructor<std::shared_ptr<Clock>> clock(std::make_shared<RealClock>());
    return *clock;
}

std::mutex& installMutex() {
    static NoDestructor<std::mutex> mutex;
    return *mutex;
}

struct AnyAdvanceListeners {
    std::mutex mutex;
    std::vector<std::function<void()>> listeners;
};

AnyAdvanceListeners& anyAdvanceListeners() {
    static auto* listeners = new AnyAdvanceListeners;  // outlives threads still advancing at exit
    return *listeners;
}

}  // namespace

Clock& Clock::current() {
    std::lock_guard lock(installMutex());
    return *installedClock();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    // Another thread may still be reading the clock it got from current(): a replaced clock is
    // kept for the life of the process rather than destroyed under it.
    static auto* replaced = new std::vector<std::shared_ptr<Clock>>;
    std::lock_guard lock(installMutex());
    replaced->push_back(std::move(installedClock()));
    installedClock() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

Clock::Duration RealClock::monotonic() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

double RealClock::wallSeconds() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Clock::Duration ManualClock::monotonic() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double ManualClock::wallSeconds() const {
    std::lock_guard lock(mutex_);
    return wallStart_ + std::chrono::duration<double>(now_).count();
}

void ManualClock::advance(Duration by) {
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(mutex_);
        now_ += by;
        listeners = listeners_;
    }
    for (auto& listener : listeners) listener();
    auto& any = anyAdvanceListeners();
    {
        std::lock_guard lock(any.mutex);
        listeners = any.listeners;
    }
    for (auto& listener : listeners) listener();
}

void ManualClock::addAnyAdvanceListener(std::function<void()> listener) {
    auto& any = anyAdvanceListeners();
    std::lock_guard lock(any.mutex);
    any.listeners.push_back(std::move(listener));
}

void ManualClock::addAdvanceListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
}

}  // namespace ns
