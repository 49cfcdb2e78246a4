#include "foundation/ObjectLifeWatching.h"

#include <mutex>

#include "foundation/StringUUID.h"

namespace {

const char kLifeWatcherKey[] = "com.tolv.Cocoa.GHObjectLifeWatcher";

ns::Ref<GHObjectLifeWatcher> attachedWatcher(ns::Object& object) {
    return ns::cast<GHObjectLifeWatcher>(object.associatedObject(kLifeWatcherKey));
}

// The watching destruction: runs after the object's own destructors and before its remaining
// associated objects go; the answered continuation runs after they have gone.
std::function<void()> watchDestruction(ns::Object& dying) {
    // Most objects have no watcher; they are told apart without taking their monitor.
    if (!attachedWatcher(dying)) return {};
    ns::Ref<GHObjectLifeWatcher> watcher;
    {
        std::lock_guard lock(dying.monitor());
        watcher = attachedWatcher(dying);
        if (!watcher) return {};
        dying.setAssociatedObject(kLifeWatcherKey, ns::Id());
    }
    watcher->deallocLock();
    watcher->objectBeginDealloc();
    return [watcher] {
        watcher->objectDidDealloced();
        watcher->deallocUnlock();
    };
}

}  // namespace

ns::Id objectForIdentifier(std::string_view identifier) {
    auto watcher = GHObjectLifeWatcher::watcherForObjectIdentifier(identifier);
    return watcher ? watcher->object() : ns::Id();
}

ns::Ref<GHObjectLifeWatcher> lifeWatcherForceEnable(ns::Object& object, bool force) {
    std::lock_guard lock(object.monitor());
    auto watcher = attachedWatcher(object);
    if (watcher || !force || object.isDeallocating()) return watcher;
    watcher = ns::make<GHObjectLifeWatcher>(object);
    object.setAssociatedObject(kLifeWatcherKey, watcher);
    static std::once_flag installed;
    std::call_once(installed, [] { ns::Object::addDeallocHook(watchDestruction); });
    return watcher;
}

std::optional<std::string> GHObjectIdentifier(ns::Object& object) {
    auto watcher = lifeWatcher(object);
    if (!watcher) return std::nullopt;
    return watcher->objectIdentifier();
}

std::string forceObjectIdentifier(ns::Object& object) {
    if (auto watcher = lifeWatcherForceEnable(object, true)) return watcher->objectIdentifier();
    // An object being destroyed gets no new watcher; a fresh identifier names no living object,
    // so whoever keeps it finds the object gone.
    return stringWithNewUUID();
}

void addDeallocedCallback(ns::Object& object, GHObjectLifeWatcher::DeallocCallback callback, std::string_view key) {
    if (auto watcher = lifeWatcherForceEnable(object, true)) watcher->addDeallocedCallback(std::move(callback), key);
}

void removeDeallocedCallbackForKey(ns::Object& object, std::string_view key) {
    if (auto watcher = lifeWatcher(object)) watcher->removeDeallocedCallbackForKey(key);
}

void setObjectInfo(ns::Object& object, const ns::Id& value, std::string_view key) {
    if (auto watcher = lifeWatcherForceEnable(object, true)) watcher->setObjectInfo(value, key);
}

ns::Id objectInfoForKey(ns::Object& object, std::string_view key) {
    auto watcher = lifeWatcher(object);
    return watcher ? watcher->objectInfoForKey(key) : ns::Id();
}
