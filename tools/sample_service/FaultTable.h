#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "tools/sample_service/Fault.h"

namespace sampleservice {

// The faults set per route name; each request on a route takes one use of its fault.
class FaultTable {
public:
    void set(const std::string& route, Fault fault);
    void clear();
    // The fault that spoils this request, if any; a fault used up leaves the table.
    std::optional<Fault> take(const std::string& route);

private:
    std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace sampleservice
