#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tools/sample_service/LoggedRequest.h"

namespace sampleservice {

// The latest requests, in arrival order, kept in memory for tests; a sink (the program's log
// file) follows every one. The oldest go first once there are more than kMaximumEntries or their
// bodies pass kMaximumBodyBytes (the latest request always stays).
class RequestLog {
public:
    using Sink = std::function<void(const LoggedRequest&)>;
    static constexpr std::size_t kMaximumEntries = 4096;
    static constexpr std::size_t kMaximumBodyBytes = 64 * 1024 * 1024;

    void setSink(Sink sink);
    void append(LoggedRequest request);
    std::vector<LoggedRequest> entries() const;
    std::size_t size() const;
    // The bytes of the bodies kept.
    std::size_t bodyBytes() const;
    void clear();
    // Waits (at most the timeout) until at least `count` requests were logged since the last clear.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable appended_;
    std::deque<LoggedRequest> entries_;
    std::size_t bodyBytes_ = 0;
    std::size_t appendedCount_ = 0;
    Sink sink_;
};

// The request as one JSON line, with the secrets it carries (tokens, passwords, SMS codes,
// uploaded pictures) replaced by "***".
std::string maskedLogLine(const LoggedRequest& request);

}  // namespace sampleservice
