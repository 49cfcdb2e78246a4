/*
 * Reads the bundle's region tree and turns a dash-joined region code into three row indices, one
 * per tree level. Each part is sought by its "Code" among the children of the row chosen for the
 * level before; a missing or unmatched part falls back to row 0, and the walk continues from
 * there.
 */
#include "courier/KQRegionTree.h"

#include <vector>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Json.h"

namespace {

std::vector<std::string> codeParts(const std::string& code) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto dash = code.find('-', start);
        // Past the last dash, find gives npos and the substring takes the rest: "1-2-3" gives "1",
        // "2", "3"; a trailing dash adds an empty part.
        parts.push_back(code.substr(start, dash - start));
        if (dash == std::string::npos) return parts;
        start = dash + 1;
    }
}

// A nil list or no matching entry gives row 0, never a "not found" value.
std::int64_t rowOfCode(const ns::Ref<ns::Array>& entries, const std::string& code) {
    if (!entries) return 0;
    for (std::size_t row = 0; row < entries->count(); ++row) {
        if (lz_stringForKey(lz_dictAtIndex(entries.get(), row), "Code") == code) return static_cast<std::int64_t>(row);
    }
    return 0;
}

ns::Ref<ns::Array> childrenAt(const ns::Ref<ns::Array>& entries, std::int64_t row) {
    // A nil list or a row past the end gives nil, so every deeper level then falls back to row 0.
    if (!entries || row >= static_cast<std::int64_t>(entries->count())) return {};
    return lz_arrayForKey(lz_dictAtIndex(entries.get(), static_cast<std::size_t>(row)), "Children");
}

}  // namespace

ns::Ref<ns::Array> loadRegionTree() {
    auto path = ns::Bundle::mainBundle()->pathForResource("city", "txt");
    if (!path) return {};
    auto data = ns::dataWithContentsOfFile(*path);
    if (!data) return {};
    return ns::cast<ns::Array>(ns::JSONSerialization::JSONObjectWithData(*data));
}

std::array<std::int64_t, 3> regionRowsForCode(const ns::Ref<ns::Array>& tree, const std::optional<std::string>& code) {
    std::array<std::int64_t, 3> rows{0, 0, 0};
    // An absent or empty code leaves all three rows 0.
    if (!code || code->empty()) return rows;
    const auto parts = codeParts(*code);
    ns::Ref<ns::Array> entries = tree;
    for (std::size_t level = 0; level < rows.size(); ++level) {
        if (level < parts.size()) rows[level] = rowOfCode(entries, parts[level]);
        // The walk descends through the chosen row even when it is only the 0 fallback, so later
        // parts are sought under the first entry.
        entries = childrenAt(entries, rows[level]);
    }
    return rows;
}
