#pragma once

// The region tree of the bundle ("city.txt"): one JSON array of provinces, each a dictionary of
// "Name", "Code" (a number) and "Children" (its cities, which hold their districts the same way;
// a city may have none).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Array.h"

// The tree, or nil when the resource is missing or is not a JSON array.
ns::Ref<ns::Array> loadRegionTree();

// The rows of the province, city and district that a "province-city-district" code names, each
// compared by its decimal text among the entries chosen before it; a part that is missing or
// matches nothing gives row 0 (and the next part is sought among the first entry's children).
std::array<std::int64_t, 3> regionRowsForCode(const ns::Ref<ns::Array>& tree, const std::optional<std::string>& code);
