/*
 * Builds changed copies of a dictionary: it takes a mutable copy, edits it, and returns an
 * immutable copy of the result. The input is never modified, and it is handed back as it is when
 * either argument is nil.
 */
#include "foundation/DictionaryUtilities.h"

ns::Ref<ns::Dictionary> dictionaryBySettingObject(const ns::Ref<ns::Dictionary>& dict, const ns::Id& value,
                                                  const ns::Id& key) {
    if (!key || !dict) return dict;
    auto copy = dict->mutableCopy();
    if (value) {
        copy->setObject(value, key);
    } else {
        copy->removeObjectForKey(key);
    }
    return copy->copy();
}

ns::Ref<ns::Dictionary> dictionaryByAddingEntriesFromDictionary(const ns::Ref<ns::Dictionary>& dict,
                                                                const ns::Ref<ns::Dictionary>& other) {
    if (!other || !dict) return dict;
    auto copy = dict->mutableCopy();
    copy->addEntriesFromDictionary(*other);
    return copy->copy();
}
