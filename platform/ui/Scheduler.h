#pragma once

#include <functional>

#include "platform/ns/Object.h"

namespace ui {

// Work the toolkit defers on the main run loop: animation completions, transition ends, tap
// time-outs. All of it runs on the process clock, so a manual clock makes it deterministic.
class ScheduledTask {
public:
    ScheduledTask() = default;
    explicit ScheduledTask(ns::Id timer) : timer_(std::move(timer)) {}
    // Drops the task if it has not run yet.
    void cancel();
    bool isPending() const;

private:
    ns::Id timer_;
};

// Runs `task` on the main run loop after `seconds` (0: on the next turn of the loop).
ScheduledTask runAfter(double seconds, std::function<void()> task);

}  // namespace ui
