/*
 * Caps a reply's list at a bound by copying its leading elements into a new array when the list is
 * longer.
 */
#include "courier/model/KQReplyList.h"

ns::Ref<ns::Array> boundedReplyList(const ns::Ref<ns::Array>& list, std::size_t limit) {
    if (!list || list->count() <= limit) return list;
    auto kept = ns::make<ns::MutableArray>();
    kept->reserve(limit);
    for (std::size_t index = 0; index < limit; ++index) kept->addObject(list->objectAtIndex(index));
    return kept;
}
