#pragma once

// Copies of a dictionary with entries changed (the NSDictionary(Utilities) category).

#include "platform/ns/Dictionary.h"

// The receiver itself for a nil key; otherwise a new immutable dictionary with the value set under
// the key, or the key removed for a nil value.
ns::Ref<ns::Dictionary> dictionaryBySettingObject(const ns::Ref<ns::Dictionary>& dict, const ns::Id& value,
                                                  const ns::Id& key);
// The receiver itself for a nil other; otherwise a new immutable dictionary with the receiver's
// entries overwritten and extended by the other's.
ns::Ref<ns::Dictionary> dictionaryByAddingEntriesFromDictionary(const ns::Ref<ns::Dictionary>& dict,
                                                                const ns::Ref<ns::Dictionary>& other);
