/*
 * Rebuilds a reply tree with guards, depth first: each element is guarded before its container is
 * wrapped.
 */
#include "foundation/LZResponseObject.h"

#include "foundation/LZResponseObjectProxy.h"

ns::Id LZResponseObject::responseObjectWithObject(const ns::Id& value) {
    if (auto* dictionary = dynamic_cast<const ns::Dictionary*>(value.get())) {
        auto guarded = ns::make<ns::MutableDictionary>();
        // Keys are kept as they are. For example, {"a": [1]} becomes a dictionary guard around
        // {"a": an array guard around [1]}.
        for (const auto& [key, element] : *dictionary) guarded->setObject(responseObjectWithObject(element), key);
        return LZResponseDictionaryProxy::proxyWithResponseObject(std::move(guarded));
    }
    if (auto* array = dynamic_cast<const ns::Array*>(value.get())) {
        auto guarded = ns::make<ns::MutableArray>();
        for (const ns::Id& element : *array) guarded->addObject(responseObjectWithObject(element));
        return LZResponseArrayProxy::proxyWithResponseObject(std::move(guarded));
    }
    return value;
}
