/*
 * Each reader fetches its element through lz_safeObjectAtIndex and hands it, with the caller's
 * default, to the matching typeCast function, so a missing element and one that does not convert
 * give the same answer. The enumerators build on one untyped walk defined in ArrayTypeCast.cpp.
 * The typed forms wrap the caller's block in a filter that converts each element and drops
 * failures, and the UsingBlock forms are the WithOptions forms with default options.
 */
#pragma once

// Typed reads of an array's elements by index (the NSArray(TypeCast) category). Every read fetches
// the element (nil past the end) and passes it through the conversion of TypeCast.h; none fails
// for any index or value, and a nil array answers the default.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/TypeCast.h"
#include "foundation/TypeCastEnumeration.h"
#include "foundation/TypeCastReceiver.h"
#include "platform/ns/Array.h"

using ArrayReceiver = TypeCastReceiver<ns::Array>;

// The element when the index is below the count, else nil.
inline ns::Id lz_safeObjectAtIndex(ArrayReceiver array, std::size_t index) {
    // Only a nil array is checked here; the index goes straight to objectAtIndex.
    return array ? array->objectAtIndex(index) : ns::Id();
}

inline ns::Id lz_objectAtIndex(ArrayReceiver array, std::size_t index) {
    // Another name for lz_safeObjectAtIndex; it answers exactly what that does, including for a
    // nil array.
    return lz_safeObjectAtIndex(array, index);
}

inline ns::Ref<ns::Number> lz_numberAtIndex(ArrayReceiver array, std::size_t index,
                                            const ns::Ref<ns::Number>& defaultValue = {}) {
    // With the empty default, a missing or unconvertible element gives an empty reference.
    return typeCastNumber(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline std::optional<std::string> lz_stringAtIndex(ArrayReceiver array, std::size_t index,
                                                   const std::optional<std::string>& defaultValue = std::nullopt) {
    // The default is std::nullopt, so a caller can tell "no string" from an empty string.
    return typeCastString(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline ns::Ref<ns::Array> lz_stringArrayAtIndex(ArrayReceiver array, std::size_t index,
                                                const ns::Ref<ns::Array>& defaultValue = {}) {
    return typeCastStringArray(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline ns::Ref<ns::Dictionary> lz_dictAtIndex(ArrayReceiver array, std::size_t index,
                                              const ns::Ref<ns::Dictionary>& defaultValue = {}) {
    return typeCastDictionary(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline ns::Ref<ns::Array> lz_arrayAtIndex(ArrayReceiver array, std::size_t index,
                                          const ns::Ref<ns::Array>& defaultValue = {}) {
    return typeCastArray(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline ns::Ref<ui::Image> lz_imageAtIndex(ArrayReceiver array, std::size_t index,
                                          const ns::Ref<ui::Image>& defaultValue = {}) {
    return typeCastImage(lz_safeObjectAtIndex(array, index), defaultValue);
}

// Numeric readers default to zero, so an element that is 0 reads the same as one that is missing
// or does not convert, unless another default is given.
inline float lz_floatAtIndex(ArrayReceiver array, std::size_t index, float defaultValue = 0) {
    return typeCastFloat(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline double lz_doubleAtIndex(ArrayReceiver array, std::size_t index, double defaultValue = 0) {
    return typeCastDouble(lz_safeObjectAtIndex(array, index), defaultValue);
}

// Geometry readers default to value-initialized structs, so a missing element gives a zero point,
// size or rect.
inline cg::Point lz_pointAtIndex(ArrayReceiver array, std::size_t index, const cg::Point& defaultValue = {}) {
    return typeCastPoint(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline cg::Size lz_sizeAtIndex(ArrayReceiver array, std::size_t index, const cg::Size& defaultValue = {}) {
    return typeCastSize(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline cg::Rect lz_rectAtIndex(ArrayReceiver array, std::size_t index, const cg::Rect& defaultValue = {}) {
    return typeCastRect(lz_safeObjectAtIndex(array, index), defaultValue);
}

// With the false default, a missing element reads as false; pass true to tell it apart from a
// stored false.
inline bool lz_boolAtIndex(ArrayReceiver array, std::size_t index, bool defaultValue = false) {
    return typeCastBool(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline std::int32_t lz_intAtIndex(ArrayReceiver array, std::size_t index, std::int32_t defaultValue = 0) {
    return typeCastInt(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline std::uint32_t lz_unsignedIntAtIndex(ArrayReceiver array, std::size_t index, std::uint32_t defaultValue = 0) {
    return typeCastUnsignedInt(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline std::int64_t lz_longLongAtIndex(ArrayReceiver array, std::size_t index, std::int64_t defaultValue = 0) {
    return typeCastLongLong(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline std::uint64_t lz_unsignedLongLongAtIndex(ArrayReceiver array, std::size_t index,
                                                std::uint64_t defaultValue = 0) {
    return typeCastUnsignedLongLong(lz_safeObjectAtIndex(array, index), defaultValue);
}

// Gives the same 64-bit result type as lz_longLongAtIndex, but converts through typeCastInteger
// instead of typeCastLongLong.
inline std::int64_t lz_integerAtIndex(ArrayReceiver array, std::size_t index, std::int64_t defaultValue = 0) {
    return typeCastInteger(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline std::uint64_t lz_unsignedIntegerAtIndex(ArrayReceiver array, std::size_t index, std::uint64_t defaultValue = 0) {
    return typeCastUnsignedInteger(lz_safeObjectAtIndex(array, index), defaultValue);
}

// This overload has no default argument, so a call without one picks the short overload below and
// gets the current time.
inline std::int64_t lz_timeAtIndex(ArrayReceiver array, std::size_t index, std::int64_t defaultValue) {
    return typeCastTime(lz_safeObjectAtIndex(array, index), defaultValue);
}

// The short form's default is the current time in whole seconds, taken at the call.
inline std::int64_t lz_timeAtIndex(ArrayReceiver array, std::size_t index) {
    return typeCastTime(lz_safeObjectAtIndex(array, index), currentWholeSeconds());
}

inline ns::Ref<ns::Date> lz_dateAtIndex(ArrayReceiver array, std::size_t index) {
    // No default is passed here; typeCastDate alone decides the answer, including for a missing
    // element.
    return typeCastDate(lz_safeObjectAtIndex(array, index));
}

// Every element unchanged with its index, in order (reversed with the reverse option).
using ArrayElementBlock = std::function<void(const ns::Id& element, std::size_t index, bool& stop)>;
// Defined in ArrayTypeCast.cpp, where a nil array returns before the block is ever called.
void lz_enumerateObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, const ArrayElementBlock& block);
inline void lz_enumerateObjectsUsingBlock(ArrayReceiver array, const ArrayElementBlock& block) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, block);
}

// The elements that convert (with a nil default) to a value, with the converted value and the
// element's position in the whole array.
template <class Cast, class Block>
void lz_enumerateObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, Block&& block, Cast cast) {
    lz_enumerateObjectsWithOptions(array, options, [&](const ns::Id& element, std::size_t index, bool& stop) {
        // cast gets an empty default, so only a converted value passes this test. A null reference
        // or nullopt is skipped, while a number 0 or an empty string still reaches the block.
        // Indices are not renumbered: walking [dict, 3, dict] for dictionaries calls the block
        // with indices 0 and 2.
        if (auto converted = cast(element, {})) block(converted, index, stop);
    });
}

template <class Cast, class Block>
void lz_enumerateObjectsUsingBlock(ArrayReceiver array, Block&& block, Cast cast) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, std::forward<Block>(block), cast);
}

// The typed pairs for arrays, dictionaries, strings and numbers differ only in the typeCast
// function handed on as cast, and each UsingBlock twin passes default options.
template <class Block>
void lz_enumerateArrayObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, Block&& block) {
    lz_enumerateObjectsWithOptions(array, options, std::forward<Block>(block), typeCastArray);
}
template <class Block>
void lz_enumerateArrayObjectsUsingBlock(ArrayReceiver array, Block&& block) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, std::forward<Block>(block), typeCastArray);
}

template <class Block>
void lz_enumerateDictObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, Block&& block) {
    lz_enumerateObjectsWithOptions(array, options, std::forward<Block>(block), typeCastDictionary);
}
template <class Block>
void lz_enumerateDictObjectsUsingBlock(ArrayReceiver array, Block&& block) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, std::forward<Block>(block), typeCastDictionary);
}

template <class Block>
void lz_enumerateStringObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, Block&& block) {
    lz_enumerateObjectsWithOptions(array, options, std::forward<Block>(block), typeCastString);
}
template <class Block>
void lz_enumerateStringObjectsUsingBlock(ArrayReceiver array, Block&& block) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, std::forward<Block>(block), typeCastString);
}

template <class Block>
void lz_enumerateNumberObjectsWithOptions(ArrayReceiver array, EnumerationOptions options, Block&& block) {
    lz_enumerateObjectsWithOptions(array, options, std::forward<Block>(block), typeCastNumber);
}
template <class Block>
void lz_enumerateNumberObjectsUsingBlock(ArrayReceiver array, Block&& block) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, std::forward<Block>(block), typeCastNumber);
}

// The elements that are a kind of one of the classes, up to the first null in the list (none at
// all when the list starts with one), unchanged.
void lz_enumerateObjectsUsingBlock(ArrayReceiver array, const ArrayElementBlock& block,
                                   std::initializer_list<const ns::ClassInfo*> classes);
