#include "foundation/DictionaryTypeCast.h"

#include "platform/ns/Null.h"

ns::Ref<ns::Dictionary> lz_dictionaryWithValuesForKeys(DictionaryReceiver dict, const ns::Array& keys) {
    auto result = ns::make<ns::MutableDictionary>();
    for (const ns::Id& key : keys) {
        ns::Id value = lz_objectForKey(dict, key);
        result->setObject(value ? value : ns::Id(ns::Null::null()), key);
    }
    return result;
}

void lz_enumerateKeysAndObjectsWithOptions(DictionaryReceiver dict, EnumerationOptions options,
                                           const DictionaryEntryBlock& block) {
    if (!dict) return;
    // Positions are re-checked and entries held while the block runs, so that a block that
    // changes a mutable dictionary cannot make the walk read freed memory.
    const auto& entries = dict->entries();
    const bool reverse = options & kEnumerationReverse;
    bool stop = false;
    for (std::size_t step = 0, count = entries.size(); step < count && !stop; ++step) {
        std::size_t position = reverse ? count - 1 - step : step;
        if (position >= entries.size()) break;
        ns::Dictionary::Entry entry = entries[position];
        block(entry.first, entry.second, stop);
    }
}

void lz_enumerateKeysAndObjectsUsingBlock(DictionaryReceiver dict, const DictionaryEntryBlock& block,
                                          std::initializer_list<const ns::ClassInfo*> classes) {
    if (classes.size() == 0 || *classes.begin() == nullptr) return;
    lz_enumerateKeysAndObjectsWithOptions(dict, EnumerationOptions{}, [&](const ns::Id& key, const ns::Id& value, bool& stop) {
        for (const ns::ClassInfo* info : classes) {
            if (!info) break;
            if (value->isKindOfClass(*info)) {
                block(key, value, stop);
                return;
            }
        }
    });
}
