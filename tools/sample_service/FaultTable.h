#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample_service/Fault.h"

namespace sampleservice {

// The faults set per route name; each request on a route takes one use of its fault.
class FaultTable {
public:
    void set(const std::string& route, Fault fault);
    void clear();
    // The fault that spoils this request, if any; a fault used up leaves the table.
    std::optional<Fault> take(const std::string& route);
    // Lets go every answer a Held fault set here keeps, now and later, so that the server's
    // threads can end.
    void releaseHolds();

private:
    std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::vector<std::shared_ptr<ReplyHold>> holds_;
};

}  // namespace sampleservice
