#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace sampleservice {

// Keeps the answers of the requests that meet it until a test lets them go, so that the test
// orders an answer after whatever it must come after (an account switch, a screen closing)
// however slow the machine. A server lets every hold it was given go when it stops. Whole in this
// header, so that the tests' own loopback server keeps answers back with it too.
class ReplyHold {
public:
    // Lets the answers held now and every later one go.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

    // How many requests are kept waiting now.
    std::size_t waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

    // Waits (at most the timeout) until `count` requests are kept waiting.
    bool waitUntilWaiting(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return waiting_ >= count; });
    }

    // Called on the request's own thread: returns once the hold is released.
    void keep() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        --waiting_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool released_ = false;
    std::size_t waiting_ = 0;
};

}  // namespace sampleservice
