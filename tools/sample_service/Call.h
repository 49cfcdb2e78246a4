#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sampleservice {

// One request as a route sees it.
struct Call {
    std::string method;
    std::string path;      // the whole path, starting with "/"
    std::string rawQuery;  // as sent, without "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The groups of the route's pattern.
    std::vector<std::string> captures;

    // The first header of that name (any case).
    std::optional<std::string> header(std::string_view name) const;
    // The first query parameter of that name, percent-decoded.
    std::optional<std::string> queryValue(std::string_view name) const;
};

}  // namespace sampleservice
