#include "foundation/ArrayTypeCast.h"

void lz_enumerateObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, const ArrayElementBlock& block) {
    if (!array) return;
    // Positions are re-checked and elements held while the block runs, so that a block that
    // changes a mutable array cannot make the walk read freed memory.
    const auto& items = array->items();
    const bool reverse = options & kEnumerationReverse;
    bool stop = false;
    for (std::size_t step = 0, count = items.size(); step < count && !stop; ++step) {
        std::size_t position = reverse ? count - 1 - step : step;
        if (position >= items.size()) break;
        ns::Id element = items[position];
        block(element, position, stop);
    }
}

void lz_enumerateObjectsUsingBlock(ArrayReceiver array, const ArrayElementBlock& block,
                                   std::initializer_list<const ns::ClassInfo*> classes) {
    if (classes.size() == 0 || *classes.begin() == nullptr) return;
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, [&](const ns::Id& element, std::size_t index, bool& stop) {
        for (const ns::ClassInfo* info : classes) {
            if (!info) break;
            if (element->isKindOfClass(*info)) {
                block(element, index, stop);
                return;
            }
        }
    });
}
