#pragma once

// Named stopwatches for timing code in logs.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ns/Date.h"
#include "platform/ns/Object.h"

class MMStopwatchItem : public ns::Object {
    NS_OBJECT(MMStopwatchItem, ns::Object)
public:
    MMStopwatchItem() = default;
    // A new item started now.
    static ns::Ref<MMStopwatchItem> itemWithName(std::string name);

    const std::string& name() const { return name_; }
    const ns::Ref<ns::Date>& started() const { return started_; }
    const ns::Ref<ns::Date>& stopped() const { return stopped_; }
    void setStarted(ns::Ref<ns::Date> started) { started_ = std::move(started); }
    void setStopped(ns::Ref<ns::Date> stopped) { stopped_ = std::move(stopped); }

    // Sets `stopped` to now, again on every call.
    void stop();
    // Seconds: 0 never started, stopped minus started once stopped, now minus started while running.
    double runtime() const;
    double runtimeMills() const { return runtime() * 1000; }
    // "H:M:S" from an hour on, "M:S" from a minute on, else "S" (seconds with six decimals).
    std::string runtimePretty() const;
    std::string description() const override;
    std::string fullDescription() const;

private:
    std::string name_;
    ns::Ref<ns::Date> started_;
    ns::Ref<ns::Date> stopped_;
};

class MMStopwatch : public ns::Object {
    NS_OBJECT(MMStopwatch, ns::Object)
public:
    static const ns::Ref<MMStopwatch>& sharedInstance();

    static void start(const std::optional<std::string>& name);
    // Stops the stopwatch (when there is one) and prints it.
    static void stop(const std::optional<std::string>& name);
    // Logs the item, "(running)" while it runs, or "No stopwatch named [name] found".
    static void print(const std::optional<std::string>& name);
    // 20 characters of the stopwatch alphabet.
    static std::string randomName();

    // Replaces any stopwatch of the name by one started now.
    void add(const std::optional<std::string>& name);
    ns::Ref<MMStopwatchItem> get(const std::optional<std::string>& name) const;
    void remove(const std::optional<std::string>& name);

private:
    std::map<std::string, ns::Ref<MMStopwatchItem>> items_;
};
