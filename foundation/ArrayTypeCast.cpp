/*
 * Out-of-line enumeration for the array readers: the plain walk over the items, and the
 * class-filtered walk. The filtered walk wraps the caller's block so only elements of a listed
 * class reach it, with their original indices.
 */
#include "foundation/ArrayTypeCast.h"

void lz_enumerateObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, const ArrayElementBlock& block) {
    if (!array) return;
    typeCastWalk(array->items(), options, block);
}

void lz_enumerateObjectsUsingBlock(ArrayReceiver array, const ArrayElementBlock& block,
                                   std::initializer_list<const ns::ClassInfo*> classes) {
    if (!typeCastListsClasses(classes)) return;
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{},
                                   [&](const ns::Id& element, std::size_t index, bool& stop) {
                                       if (typeCastIsKindOfListedClass(*element, classes)) block(element, index, stop);
                                   });
}
