#pragma once

// A per-row object a cell class keeps in its table's userInfo. The table stamps it with its reload
// version whenever a reload measures the row, and drops it after a reload that did not.

#include <cstdint>

class LZTableViewCellContext {
public:
    virtual ~LZTableViewCellContext() = default;
    virtual void setContextVersion(std::uint64_t version) = 0;
    virtual std::uint64_t getContextVersion() const = 0;
};
