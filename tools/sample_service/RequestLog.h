#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tools/sample_service/LoggedRequest.h"

namespace sampleservice {

// Every request, in arrival order, kept in memory for tests; a sink (the program's log file)
// can follow along.
class RequestLog {
public:
    using Sink = std::function<void(const LoggedRequest&)>;

    void setSink(Sink sink);
    void append(LoggedRequest request);
    std::vector<LoggedRequest> entries() const;
    std::size_t size() const;
    void clear();
    // Waits (at most the timeout) until at least `count` requests are logged.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable appended_;
    std::vector<LoggedRequest> entries_;
    Sink sink_;
};

// The request as one JSON line, with the secrets it carries (tokens, passwords, SMS codes,
// uploaded pictures) replaced by "***".
std::string maskedLogLine(const LoggedRequest& request);

}  // namespace sampleservice
