/*
 * Binds the guard types to the typed-read vocabulary. Each nested read fetches the raw element
 * with the shared typed accessor (lz_objectForKey or lz_safeObjectAtIndex), then passes it through
 * one of the typeCastResponse functions. A nested guard therefore comes back as it is, a plain
 * nested container comes back newly guarded, and a missing or mismatched element gives the
 * caller's default. The enumeration variants give the generic enumerators the same functions as
 * the per-element cast, so the block is handed guards rather than plain containers. Reads that end
 * in a scalar or text need nothing here and go straight to the shared typed reads.
 */
#pragma once

// Typed reads of a guarded reply. Every typed read of DictionaryTypeCast.h and ArrayTypeCast.h
// takes a guard as its receiver and runs on the wrapped container; the reads below, which hand
// back a nested container, hand it back still guarded. They are chosen over the plain reads
// whenever the receiver is a guard, given by reference or by `ns::Ref`.

#include <concepts>
#include <cstddef>
#include <string_view>
#include <utility>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/LZResponseObjectProxy.h"

// The match is exact: an ns::Id holding a guard, a Ref to the base LZResponseObjectProxy, or a
// guard of the other kind does not satisfy it. Such receivers fall to the plain reads.
template <class R, class Proxy>
concept GuardReceiver = std::same_as<R, Proxy> || std::same_as<R, ns::Ref<Proxy>>;

// A guard of the kind as it is, a plain container of the kind in a new guard, else the default.
ns::Ref<LZResponseDictionaryProxy> typeCastResponseDictionary(
    const ns::Id& value, const ns::Ref<LZResponseDictionaryProxy>& defaultValue = {});
// The array counterpart accepts only an array guard or a plain array.
ns::Ref<LZResponseArrayProxy> typeCastResponseArray(const ns::Id& value,
                                                    const ns::Ref<LZResponseArrayProxy>& defaultValue = {});
// The same for an array whose every element is text.
ns::Ref<LZResponseArrayProxy> typeCastResponseStringArray(const ns::Id& value,
                                                          const ns::Ref<LZResponseArrayProxy>& defaultValue = {});

template <GuardReceiver<LZResponseDictionaryProxy> R>
ns::Ref<LZResponseDictionaryProxy> lz_dictForKey(const R& dict, std::string_view key,
                                                 const ns::Ref<LZResponseDictionaryProxy>& defaultValue = {}) {
    // For example, when "list" holds an array guard, lz_dictForKey gives the default, while
    // lz_arrayForKey returns that same guard.
    return typeCastResponseDictionary(lz_objectForKey(dict, key), defaultValue);
}
template <GuardReceiver<LZResponseDictionaryProxy> R>
ns::Ref<LZResponseArrayProxy> lz_arrayForKey(const R& dict, std::string_view key,
                                             const ns::Ref<LZResponseArrayProxy>& defaultValue = {}) {
    // A dictionary found under the key gives the default, not an empty array.
    return typeCastResponseArray(lz_objectForKey(dict, key), defaultValue);
}
template <GuardReceiver<LZResponseDictionaryProxy> R>
ns::Ref<LZResponseArrayProxy> lz_stringArrayForKey(const R& dict, std::string_view key,
                                                   const ns::Ref<LZResponseArrayProxy>& defaultValue = {}) {
    // A single non-text element makes the whole array give the default.
    return typeCastResponseStringArray(lz_objectForKey(dict, key), defaultValue);
}

template <GuardReceiver<LZResponseArrayProxy> R>
ns::Ref<LZResponseDictionaryProxy> lz_dictAtIndex(const R& array, std::size_t index,
                                                  const ns::Ref<LZResponseDictionaryProxy>& defaultValue = {}) {
    // A nil element fails the cast and gives the default.
    return typeCastResponseDictionary(lz_safeObjectAtIndex(array, index), defaultValue);
}
template <GuardReceiver<LZResponseArrayProxy> R>
ns::Ref<LZResponseArrayProxy> lz_arrayAtIndex(const R& array, std::size_t index,
                                              const ns::Ref<LZResponseArrayProxy>& defaultValue = {}) {
    // A plain array at the index is handed back wrapped in a new guard.
    return typeCastResponseArray(lz_safeObjectAtIndex(array, index), defaultValue);
}
template <GuardReceiver<LZResponseArrayProxy> R>
ns::Ref<LZResponseArrayProxy> lz_stringArrayAtIndex(const R& array, std::size_t index,
                                                    const ns::Ref<LZResponseArrayProxy>& defaultValue = {}) {
    return typeCastResponseStringArray(lz_safeObjectAtIndex(array, index), defaultValue);
}

template <GuardReceiver<LZResponseDictionaryProxy> R, class Block>
void lz_enumerateKeysAndDictObjectsWithOptions(const R& dict, EnumerationOptions options, Block&& block) {
    // Passing typeCastResponseDictionary as the cast means each value the block is handed is a
    // dictionary guard.
    lz_enumerateKeysAndObjectsWithOptions(dict, options, std::forward<Block>(block), typeCastResponseDictionary);
}
template <GuardReceiver<LZResponseDictionaryProxy> R, class Block>
void lz_enumerateKeysAndDictObjectsUsingBlock(const R& dict, Block&& block) {
    // The UsingBlock form is the WithOptions form with default options.
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, std::forward<Block>(block),
                                          typeCastResponseDictionary);
}
template <GuardReceiver<LZResponseDictionaryProxy> R, class Block>
void lz_enumerateKeysAndArrayObjectsWithOptions(const R& dict, EnumerationOptions options, Block&& block) {
    // Here each value the block is handed is an array guard.
    lz_enumerateKeysAndObjectsWithOptions(dict, options, std::forward<Block>(block), typeCastResponseArray);
}
template <GuardReceiver<LZResponseDictionaryProxy> R, class Block>
void lz_enumerateKeysAndArrayObjectsUsingBlock(const R& dict, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, std::forward<Block>(block),
                                          typeCastResponseArray);
}

template <GuardReceiver<LZResponseArrayProxy> R, class Block>
void lz_enumerateDictObjectsWithOptions(const R& array, EnumerationOptions options, Block&& block) {
    // The array-receiver form passes the same converter to the array enumerator.
    lz_enumerateObjectsWithOptions(array, options, std::forward<Block>(block), typeCastResponseDictionary);
}
template <GuardReceiver<LZResponseArrayProxy> R, class Block>
void lz_enumerateDictObjectsUsingBlock(const R& array, Block&& block) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, std::forward<Block>(block), typeCastResponseDictionary);
}
template <GuardReceiver<LZResponseArrayProxy> R, class Block>
void lz_enumerateArrayObjectsWithOptions(const R& array, EnumerationOptions options, Block&& block) {
    // Each element the block is handed is an array guard.
    lz_enumerateObjectsWithOptions(array, options, std::forward<Block>(block), typeCastResponseArray);
}
template <GuardReceiver<LZResponseArrayProxy> R, class Block>
void lz_enumerateArrayObjectsUsingBlock(const R& array, Block&& block) {
    lz_enumerateObjectsWithOptions(array, EnumerationOptions{}, std::forward<Block>(block), typeCastResponseArray);
}
