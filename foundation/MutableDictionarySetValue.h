#pragma once

// Nil-safe writes into a mutable dictionary (the NSMutableDictionary(SetValue) category).

#include <string_view>

#include "platform/ns/Dictionary.h"

// Stores the value when both it and the key are present; otherwise does nothing (no removal).
inline void setSafeObject(ns::MutableDictionary& dict, const ns::Id& value, const ns::Id& key) {
    if (value && key) dict.setObject(value, key);
}
inline void setSafeObject(ns::MutableDictionary& dict, const ns::Id& value, std::string_view key) {
    if (value) dict.setObject(value, key);
}

// Stores the value, or removes the key when the value is nil.
inline void lz_setObject(ns::MutableDictionary& dict, const ns::Id& value, const ns::Id& key) {
    if (value) {
        dict.setObject(value, key);
    } else {
        dict.removeObjectForKey(key);
    }
}
inline void lz_setObject(ns::MutableDictionary& dict, const ns::Id& value, std::string_view key) {
    if (value) {
        dict.setObject(value, key);
    } else {
        dict.removeObjectForKey(key);
    }
}
