/*
 * Keeps the routes in the order they were added and returns the first one whose method equals the
 * request's method and whose regular expression matches the whole path, along with that route's
 * captured groups.
 */
#include "tools/sample_service/Router.h"

namespace sampleservice {

void Router::add(std::string method, const std::string& pattern, std::string name, Handler handler) {
    routes_.push_back({std::move(method), std::regex(pattern), std::move(name), std::move(handler)});
}

Router::Match Router::match(const std::string& method, const std::string& path) const {
    Match match;
    for (const auto& route : routes_) {
        std::smatch groups;
        if (route.method != method || !std::regex_match(path, groups, route.pattern)) continue;
        // These pointers point into routes_, so they stay valid only while no further route is
        // added.
        match.name = &route.name;
        match.handler = &route.handler;
        for (std::size_t i = 1; i < groups.size(); ++i) match.captures.push_back(groups[i].str());
        return match;
    }
    return match;
}

}  // namespace sampleservice
