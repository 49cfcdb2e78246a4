#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sampleservice {

// One request as the service received it, with the route that took it and the status it got
// (0 when the connection was dropped before the answer).
struct LoggedRequest {
    std::string method;
    std::string path;
    std::string query;  // raw, without "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string route;  // "" when no route matched
    int status = 0;
};

}  // namespace sampleservice
