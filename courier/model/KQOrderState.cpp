/*
 * Maps an order's status number to its display text by indexing a fixed table of six texts.
 */
#include "courier/model/KQOrderState.h"

#include <array>

std::optional<std::string> orderStateString(std::uint64_t state) {
    static constexpr std::array<const char*, 6> kTexts = {"待取件", "在途中", "派送中", "已签收", "异常件", "已取消"};
    if (state >= kTexts.size()) return std::nullopt;
    return kTexts[state];
}
