/*
 * Reads a dictionary without failing by routing every lookup through a TypeCastReceiver, so a nil
 * dictionary yields a nil raw value instead of a crash. The typed getters hand that raw value,
 * with the caller's default, to the matching typeCast conversion. The enumeration functions build
 * on one walk. The typed walks convert each value with an empty default and skip entries that
 * convert to nothing. The class walk keeps values as they are.
 */
#pragma once

// Typed reads of a dictionary's values (the NSDictionary(TypeCast) category). Every read fetches
// the value and passes it through the conversion of TypeCast.h; none fails for any value, and a
// nil dictionary answers the default.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/TypeCast.h"
#include "foundation/TypeCastEnumeration.h"
#include "foundation/TypeCastReceiver.h"
#include "platform/ns/Dictionary.h"

using DictionaryReceiver = TypeCastReceiver<ns::Dictionary>;

// True only when the dictionary exists and objectForKey returns a non-nil value. The && stops
// first on a nil dictionary, so it is never dereferenced.
inline bool lz_hasKey(DictionaryReceiver dict, std::string_view key) {
    return dict && dict->objectForKey(key);
}

// Both overloads give an empty Id for a nil dictionary. This one takes a string key; the next
// takes an object key, such as an element of an ns::Array.
inline ns::Id lz_objectForKey(DictionaryReceiver dict, std::string_view key) {
    return dict ? dict->objectForKey(key) : ns::Id();
}

inline ns::Id lz_objectForKey(DictionaryReceiver dict, const ns::Id& key) {
    return dict ? dict->objectForKey(key) : ns::Id();
}

// Object-valued getters default to an empty Ref, so the caller sees nil whenever the conversion
// falls back, unless it passes its own default.
inline ns::Ref<ns::Number> lz_numberForKey(DictionaryReceiver dict, std::string_view key,
                                           const ns::Ref<ns::Number>& defaultValue = {}) {
    return typeCastNumber(lz_objectForKey(dict, key), defaultValue);
}

// Strings come back as std::optional with std::nullopt as the default, so the fallback case is not
// an empty string.
inline std::optional<std::string> lz_stringForKey(DictionaryReceiver dict, std::string_view key,
                                                  const std::optional<std::string>& defaultValue = std::nullopt) {
    return typeCastString(lz_objectForKey(dict, key), defaultValue);
}

inline ns::Ref<ns::Array> lz_stringArrayForKey(DictionaryReceiver dict, std::string_view key,
                                               const ns::Ref<ns::Array>& defaultValue = {}) {
    return typeCastStringArray(lz_objectForKey(dict, key), defaultValue);
}

inline ns::Ref<ns::Dictionary> lz_dictForKey(DictionaryReceiver dict, std::string_view key,
                                             const ns::Ref<ns::Dictionary>& defaultValue = {}) {
    return typeCastDictionary(lz_objectForKey(dict, key), defaultValue);
}

inline ns::Ref<ns::Array> lz_arrayForKey(DictionaryReceiver dict, std::string_view key,
                                         const ns::Ref<ns::Array>& defaultValue = {}) {
    return typeCastArray(lz_objectForKey(dict, key), defaultValue);
}

inline ns::Ref<ui::Image> lz_imageForKey(DictionaryReceiver dict, std::string_view key,
                                         const ns::Ref<ui::Image>& defaultValue = {}) {
    return typeCastImage(lz_objectForKey(dict, key), defaultValue);
}

// Scalar getters default to zero or false. A caller that must tell a stored 0 from an absent key
// has to check lz_hasKey first.
inline float lz_floatForKey(DictionaryReceiver dict, std::string_view key, float defaultValue = 0) {
    return typeCastFloat(lz_objectForKey(dict, key), defaultValue);
}

inline double lz_doubleForKey(DictionaryReceiver dict, std::string_view key, double defaultValue = 0) {
    return typeCastDouble(lz_objectForKey(dict, key), defaultValue);
}

// The geometry getters default to value-initialised cg::Point, cg::Size and cg::Rect.
inline cg::Point lz_pointForKey(DictionaryReceiver dict, std::string_view key, const cg::Point& defaultValue = {}) {
    return typeCastPoint(lz_objectForKey(dict, key), defaultValue);
}

inline cg::Size lz_sizeForKey(DictionaryReceiver dict, std::string_view key, const cg::Size& defaultValue = {}) {
    return typeCastSize(lz_objectForKey(dict, key), defaultValue);
}

inline cg::Rect lz_rectForKey(DictionaryReceiver dict, std::string_view key, const cg::Rect& defaultValue = {}) {
    return typeCastRect(lz_objectForKey(dict, key), defaultValue);
}

inline bool lz_boolForKey(DictionaryReceiver dict, std::string_view key, bool defaultValue = false) {
    return typeCastBool(lz_objectForKey(dict, key), defaultValue);
}

// The 32-bit and 64-bit forms differ only in the conversion they call; those conversions decide
// how a value out of range is narrowed.
inline std::int32_t lz_intForKey(DictionaryReceiver dict, std::string_view key, std::int32_t defaultValue = 0) {
    return typeCastInt(lz_objectForKey(dict, key), defaultValue);
}

inline std::uint32_t lz_unsignedIntForKey(DictionaryReceiver dict, std::string_view key,
                                          std::uint32_t defaultValue = 0) {
    return typeCastUnsignedInt(lz_objectForKey(dict, key), defaultValue);
}

inline std::int64_t lz_longLongForKey(DictionaryReceiver dict, std::string_view key, std::int64_t defaultValue = 0) {
    return typeCastLongLong(lz_objectForKey(dict, key), defaultValue);
}

inline std::uint64_t lz_unsignedLongLongForKey(DictionaryReceiver dict, std::string_view key,
                                               std::uint64_t defaultValue = 0) {
    return typeCastUnsignedLongLong(lz_objectForKey(dict, key), defaultValue);
}

// These use the same 64-bit types as the longLong forms but go through their own conversions.
inline std::int64_t lz_integerForKey(DictionaryReceiver dict, std::string_view key, std::int64_t defaultValue = 0) {
    return typeCastInteger(lz_objectForKey(dict, key), defaultValue);
}

inline std::uint64_t lz_unsignedIntegerForKey(DictionaryReceiver dict, std::string_view key,
                                              std::uint64_t defaultValue = 0) {
    return typeCastUnsignedInteger(lz_objectForKey(dict, key), defaultValue);
}

// This form has no default argument, so a call that leaves out the default resolves to the
// overload below and its clock-based default.
inline std::int64_t lz_timeForKey(DictionaryReceiver dict, std::string_view key, std::int64_t defaultValue) {
    return typeCastTime(lz_objectForKey(dict, key), defaultValue);
}

// The short form's default is the current time in whole seconds, taken at the call.
inline std::int64_t lz_timeForKey(DictionaryReceiver dict, std::string_view key) {
    return typeCastTime(lz_objectForKey(dict, key), currentWholeSeconds());
}

// No caller default is taken here, so whatever typeCastDate gives for a nil value is the answer
// for an absent key or a nil dictionary.
inline ns::Ref<ns::Date> lz_dateForKey(DictionaryReceiver dict, std::string_view key) {
    return typeCastDate(lz_objectForKey(dict, key));
}

// The values of the keys; a missing key gives the JSON null.
ns::Ref<ns::Dictionary> lz_dictionaryWithValuesForKeys(DictionaryReceiver dict, const ns::Array& keys);

// Every entry unchanged, in the dictionary's order (reversed with the reverse option).
using DictionaryEntryBlock = std::function<void(const ns::Id& key, const ns::Id& value, bool& stop)>;
// Returns at once for a nil dictionary, so the block is never called. The stop flag lets the block
// end the walk early.
void lz_enumerateKeysAndObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options,
                                           const DictionaryEntryBlock& block);
// The same walk with default-constructed options.
inline void lz_enumerateKeysAndObjectsUsingBlock(DictionaryReceiver dict, const DictionaryEntryBlock& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, block);
}

// The entries whose value converts (with a nil default) to a value, with the converted value.
template <class Cast, class Block>
void lz_enumerateKeysAndObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options, Block&& block,
                                           Cast cast) {
    // The caller's block is wrapped in a lambda that converts each value with an empty default and
    // calls the block only when the result tests true. Skipped entries never see the stop flag.
    // With typeCastString, for example, the block receives a std::optional<std::string> rather
    // than an ns::Id.
    lz_enumerateKeysAndObjectsWithOptions(dict, options, [&](const ns::Id& key, const ns::Id& value, bool& stop) {
        if (auto converted = cast(value, {})) block(key, converted, stop);
    });
}

// Default-constructed options; the block is forwarded unchanged into the options form.
template <class Cast, class Block>
void lz_enumerateKeysAndObjectsUsingBlock(DictionaryReceiver dict, Block&& block, Cast cast) {
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, std::forward<Block>(block), cast);
}

// The eight functions below only pick the cast: Array, Dictionary, String and Number, each with an
// options form and a default-options form.
template <class Block>
void lz_enumerateKeysAndArrayObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, options, std::forward<Block>(block), typeCastArray);
}
template <class Block>
void lz_enumerateKeysAndArrayObjectsUsingBlock(DictionaryReceiver dict, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, std::forward<Block>(block), typeCastArray);
}
template <class Block>
void lz_enumerateKeysAndDictObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, options, std::forward<Block>(block), typeCastDictionary);
}
template <class Block>
void lz_enumerateKeysAndDictObjectsUsingBlock(DictionaryReceiver dict, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, std::forward<Block>(block), typeCastDictionary);
}
template <class Block>
void lz_enumerateKeysAndStringObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, options, std::forward<Block>(block), typeCastString);
}
template <class Block>
void lz_enumerateKeysAndStringObjectsUsingBlock(DictionaryReceiver dict, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, std::forward<Block>(block), typeCastString);
}
// The block must accept an ns::Ref<ns::Number> as its value parameter.
template <class Block>
void lz_enumerateKeysAndNumberObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, options, std::forward<Block>(block), typeCastNumber);
}
template <class Block>
void lz_enumerateKeysAndNumberObjectsUsingBlock(DictionaryReceiver dict, Block&& block) {
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, std::forward<Block>(block), typeCastNumber);
}

// The entries whose value is a kind of one of the classes, up to the first null in the list
// (none at all when the list starts with one), with the value unchanged.
void lz_enumerateKeysAndObjectsUsingBlock(DictionaryReceiver dict, const DictionaryEntryBlock& block,
                                          std::initializer_list<const ns::ClassInfo*> classes);
