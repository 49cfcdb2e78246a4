#pragma once

// The life-watcher functions every object answers (the NSObject(GHObjectLifeWatcher) category).
// An object's watcher is made on demand by the forcing functions and never by the readers.
// Making the first watcher of the process installs the watching destruction, once.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/GHObjectLifeWatcher.h"

// The object of the watcher registered under the identifier, or nil when there is none or the
// object's destruction has begun.
ns::Id objectForIdentifier(std::string_view identifier);

// The object's watcher, made when `force` is YES and it has none.
ns::Ref<GHObjectLifeWatcher> lifeWatcherForceEnable(ns::Object& object, bool force);
inline ns::Ref<GHObjectLifeWatcher> lifeWatcher(ns::Object& object) {
    return lifeWatcherForceEnable(object, false);
}

// The identifier of the object's watcher, or nothing when it has none.
std::optional<std::string> GHObjectIdentifier(ns::Object& object);
// The identifier, making the watcher when needed. Once the object's destruction has begun and its
// watcher is gone (or it never had one), an identifier that names no object.
std::string forceObjectIdentifier(ns::Object& object);

void addDeallocedCallback(ns::Object& object, GHObjectLifeWatcher::DeallocCallback callback, std::string_view key);
// Makes no watcher.
void removeDeallocedCallbackForKey(ns::Object& object, std::string_view key);
void setObjectInfo(ns::Object& object, const ns::Id& value, std::string_view key);
// Makes no watcher.
ns::Id objectInfoForKey(ns::Object& object, std::string_view key);
