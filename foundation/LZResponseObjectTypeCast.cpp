/*
 * Converts a fetched element into a guard of the expected kind. An existing guard passes through
 * only if its wrapped value really is that container, a plain container gets a new guard, and
 * anything else, including nil, gives the default.
 */
#include "foundation/LZResponseObjectTypeCast.h"

ns::Ref<LZResponseDictionaryProxy> typeCastResponseDictionary(const ns::Id& value,
                                                              const ns::Ref<LZResponseDictionaryProxy>& defaultValue) {
    if (auto guarded = ns::cast<LZResponseDictionaryProxy>(value))
        return guarded->typedReadTarget() ? guarded : defaultValue;
    if (dynamic_cast<const ns::Dictionary*>(value.get()))
        return LZResponseDictionaryProxy::proxyWithResponseObject(value);
    return defaultValue;
}

ns::Ref<LZResponseArrayProxy> typeCastResponseArray(const ns::Id& value,
                                                    const ns::Ref<LZResponseArrayProxy>& defaultValue) {
    if (auto guarded = ns::cast<LZResponseArrayProxy>(value))
        return guarded->typedReadTarget() ? guarded : defaultValue;
    if (dynamic_cast<const ns::Array*>(value.get())) return LZResponseArrayProxy::proxyWithResponseObject(value);
    return defaultValue;
}

ns::Ref<LZResponseArrayProxy> typeCastResponseStringArray(const ns::Id& value,
                                                          const ns::Ref<LZResponseArrayProxy>& defaultValue) {
    auto guarded = typeCastResponseArray(value);
    // The string check runs on the wrapped array, and the guard, not a plain array, is handed
    // back.
    return guarded && typeCastStringArray(guarded->responseObject()) ? guarded : defaultValue;
}
