#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tools/sample_service/Call.h"
#include "tools/sample_service/Reply.h"

namespace sampleservice {

// The routes of the service, matched in the order they were added on method and whole path.
class Router {
public:
    using Handler = std::function<Reply(const Call&)>;

    // `pattern` is a regular expression for the whole path; its groups become the call's
    // captures. `name` identifies the route in the log and in the fault table.
    void add(std::string method, const std::string& pattern, std::string name, Handler handler);

    struct Match {
        const std::string* name = nullptr;
        const Handler* handler = nullptr;
        std::vector<std::string> captures;
    };
    // The route taking this request; no name when none does.
    Match match(const std::string& method, const std::string& path) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        std::string name;
        Handler handler;
    };
    std::vector<Route> routes_;
};

}  // namespace sampleservice
