#pragma once

// Guarding a parsed reply: every dictionary and array of the tree, at every depth, is replaced by
// a guard (LZResponseObjectProxy.h) around a copy of it, so that only the typed reads reach the
// values. Texts, numbers and the JSON null stay as they are.

#include "platform/ns/Object.h"

class LZResponseObject : public ns::Object {
    NS_OBJECT(LZResponseObject, ns::Object)
public:
    // A dictionary gives an LZResponseDictionaryProxy, an array an LZResponseArrayProxy, each
    // around a new mutable container of the guarded elements; anything else is answered unchanged.
    static ns::Id responseObjectWithObject(const ns::Id& value);
    static ns::Id objectWithResponseObject(const ns::Id& value) { return value; }
};
