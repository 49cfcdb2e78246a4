/*
 * Keeps named stopwatches in one shared registry. start adds an item stamped with the current
 * time, replacing any item of that name; stop stamps its end and logs it. print formats the
 * runtime as hours, minutes and seconds. Each item holds a start and a stop date, and its runtime
 * is measured against the current time while no stop date exists.
 */
#include "foundation/MMStopwatch.h"

#include <cmath>
#include <random>

#include <fmt/format.h>

#include "platform/ns/Log.h"

ns::Ref<MMStopwatchItem> MMStopwatchItem::itemWithName(std::string name) {
    auto item = ns::make<MMStopwatchItem>();
    item->name_ = std::move(name);
    item->started_ = ns::Date::now();
    return item;
}

void MMStopwatchItem::stop() {
    stopped_ = ns::Date::now();
}

double MMStopwatchItem::runtime() const {
    if (!started_) return 0;
    if (stopped_) return stopped_->timeIntervalSinceDate(*started_);
    return ns::Date::now()->timeIntervalSinceDate(*started_);
}

std::string MMStopwatchItem::runtimePretty() const {
    const double total = runtime();
    // Example: 3725.5 s gives hours 1, minutes 2 and seconds 5.5, printed "1:2:5.500000"; the
    // fields are not zero-padded.
    const int hours = static_cast<int>(total / 3600);
    const int minutes = static_cast<int>((total - hours * 3600.0) / 60);
    const double seconds = total - hours * 3600.0 - minutes * 60.0;
    if (hours >= 1) return fmt::format("{}:{}:{:f}", hours, minutes, seconds);
    if (minutes >= 1) return fmt::format("{}:{:f}", minutes, seconds);
    return fmt::format("{:f}", seconds);
}

std::string MMStopwatchItem::description() const {
    return fmt::format("Stopwatch: [{}] runtime: [{}]", name_, runtimePretty());
}

std::string MMStopwatchItem::fullDescription() const {
    auto dateText = [](const ns::Ref<ns::Date>& date) { return date ? date->description() : std::string("(null)"); };
    return fmt::format("Stopwatch:\t[{}]\n\tstarted:\t[{}]\n\tstopped:\t[{}]\n\t\t\t  --------\n\truntime:\t[{}]\n",
                       name_, dateText(started_), dateText(stopped_), runtimePretty());
}

const ns::Ref<MMStopwatch>& MMStopwatch::sharedInstance() {
    // Built once on the first call (function-local static initialization is thread-safe) and kept
    // for the life of the process.
    static const ns::Ref<MMStopwatch> shared = ns::make<MMStopwatch>();
    return shared;
}

void MMStopwatch::start(const std::optional<std::string>& name) {
    sharedInstance()->add(name);
}

void MMStopwatch::stop(const std::optional<std::string>& name) {
    // print runs even when no item exists, so an unknown name still logs the not-found line.
    if (auto item = sharedInstance()->get(name)) item->stop();
    print(name);
}

void MMStopwatch::print(const std::optional<std::string>& name) {
    auto item = sharedInstance()->get(name);
    if (!item) {
        ns::log::info("No stopwatch named [{}] found", name.value_or("(null)"));
    } else if (item->stopped()) {
        ns::log::info(item->description());
    } else {
        ns::log::info("{} (running)", item->description());
    }
}

std::string MMStopwatch::randomName() {
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXZY0123456789";
    // Each thread has its own generator, seeded once from random_device, so concurrent callers
    // share no generator state.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::string name;
    for (int i = 0; i < 20; ++i) name += kAlphabet[generator() % kAlphabet.size()];
    return name;
}

void MMStopwatch::add(const std::optional<std::string>& name) {
    // A nil name is ignored; an existing entry is replaced, which restarts its timing.
    if (name) items_[*name] = MMStopwatchItem::itemWithName(*name);
}

ns::Ref<MMStopwatchItem> MMStopwatch::get(const std::optional<std::string>& name) const {
    // A nil name and an unknown name both answer a null reference.
    if (!name) return {};
    auto it = items_.find(*name);
    return it == items_.end() ? ns::Ref<MMStopwatchItem>() : it->second;
}

void MMStopwatch::remove(const std::optional<std::string>& name) {
    // Erasing an absent name does nothing.
    if (name) items_.erase(*name);
}
