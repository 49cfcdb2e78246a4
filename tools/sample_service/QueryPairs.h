#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace sampleservice {

// One "name=value" piece of a raw query, as sent (not decoded); no value when there is no "=".
struct QueryPair {
    std::string_view name;
    std::optional<std::string_view> value;
};

// The pieces of a raw query between its "&", in order.
std::vector<QueryPair> queryPairs(std::string_view rawQuery);

// Header names compare without regard to case.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace sampleservice
