#pragma once

// Attaching an object to any object under a key (the NSObject(AssociatedObject) category). Keys
// are told apart by address, not by text.

#include "platform/ns/Object.h"

// `retained` keeps a strong reference released when the owner goes; otherwise the value is held
// without a reference and reads nil once it is gone. A nil value removes the attachment.
inline void setObjectForAssociatedKey(ns::Object& owner, const ns::Id& value, const void* key, bool retained) {
    owner.setAssociatedObject(key, value, retained ? ns::Object::Association::Retain : ns::Object::Association::Assign);
}

inline ns::Id objectWithAssociatedKey(const ns::Object& owner, const void* key) {
    return owner.associatedObject(key);
}
