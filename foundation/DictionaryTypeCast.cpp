/*
 * Collects values for a list of keys and walks a dictionary's entries, either unchanged or
 * filtered to listed classes. The class-filtered walk wraps the caller's block in a class test and
 * hands it to the plain walk, which feeds the entries to typeCastWalk.
 */
#include "foundation/DictionaryTypeCast.h"

#include "platform/ns/Null.h"

ns::Ref<ns::Dictionary> lz_dictionaryWithValuesForKeys(DictionaryReceiver dict, const ns::Array& keys) {
    auto result = ns::make<ns::MutableDictionary>();
    for (const ns::Id& key : keys) {
        ns::Id value = lz_objectForKey(dict, key);
        // An absent key or a nil dictionary stores the null object, so each distinct key in the
        // list gets an entry. A key repeated in the list overwrites the same entry.
        result->setObject(value ? value : ns::Id(ns::Null::null()), key);
    }
    return result;
}

void lz_enumerateKeysAndObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options,
                                           const DictionaryEntryBlock& block) {
    if (!dict) return;
    typeCastWalk(dict->entries(), options, [&](const ns::Dictionary::Entry& entry, std::size_t, bool& stop) {
        block(entry.first, entry.second, stop);
    });
}

void lz_enumerateKeysAndObjectsUsingBlock(DictionaryReceiver dict, const DictionaryEntryBlock& block,
                                          std::initializer_list<const ns::ClassInfo*> classes) {
    // When typeCastListsClasses rejects the list, the walk is skipped and the block never runs.
    if (!typeCastListsClasses(classes)) return;
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{},
                                          [&](const ns::Id& key, const ns::Id& value, bool& stop) {
                                              // Only the value's class decides whether the block
                                              // runs; the value itself is passed on unchanged.
                                              if (typeCastIsKindOfListedClass(*value, classes)) block(key, value, stop);
                                          });
}
