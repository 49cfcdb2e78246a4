#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace ns {

// The name-value pairs of a query or form-encoded text, in order. Pieces lie between "&"; a piece
// counts only with exactly one "=". Names and values come back as written, still escaped.
std::vector<std::pair<std::string_view, std::string_view>> queryPairs(std::string_view query);

}  // namespace ns
