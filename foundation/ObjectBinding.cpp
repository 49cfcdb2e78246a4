/*
 * Implements the binding helpers for any object on top of the shared bind manager. bindPath makes
 * two-way or callback bindings, and unbindPath and unbindAllPath remove the object's bindings that
 * match. didAddToBinding records each binding identifier in the object's life watcher, so that a
 * destruction callback removes those bindings from the manager when the object goes.
 * didRemoveFromBinding drops the identifier again.
 */
#include "foundation/ObjectBinding.h"

#include "foundation/GHBindManager.h"
#include "foundation/ObjectLifeWatching.h"
#include "platform/ns/Array.h"
#include "platform/ns/String.h"

namespace {

constexpr const char* kBindingIdentifiersKey = "kGHObjectBindingIdentifiers";
constexpr const char* kBindingCleanBlockKey = "kGHObjectBindingCleanBlock";

void removeBindingsWhere(ns::Object& object, const std::function<bool(GHBinding&)>& matches) {
    auto manager = GHBindManager::sharedManager();
    for (const auto& binding : manager->bindingsForObject(object)) {
        if (matches(*binding)) manager->removeBinding(binding);
    }
}

}  // namespace

void bindPath(ns::Object& object, const std::string& ownPath, const ns::Id& other, const std::string& otherPath) {
    if (ownPath.empty() || !other || otherPath.empty()) return;
    // The other object is the source and this object the target, and both directions are enabled,
    // so changes flow either way.
    GHBinding::bindingWithSource(GHBindSourceDescribtion::describtionWithObject(other, otherPath),
                                 GHBindSourceDescribtion::describtionWithObject(ns::retained(&object), ownPath),
                                 GHBindingOptionSourceToTarget | GHBindingOptionTargetToSource);
}

ns::Ref<GHBinding> bindPath(
    ns::Object& object, const std::string& path,
    std::function<void(const ns::Id& object, const ns::Ref<ns::Dictionary>& information)> onChange) {
    return GHBinding::bindingWithSource(ns::retained(&object), path, std::move(onChange));
}

void unbindPath(ns::Object& object, const std::string& path) {
    removeBindingsWhere(object, [&](GHBinding& binding) { return binding.source()->path() == path; });
}

void unbindAllPath(ns::Object& object) {
    removeBindingsWhere(object, [](GHBinding&) { return true; });
}

void didAddToBinding(ns::Object& object, GHBinding& binding) {
    // Forcing makes a watcher when the object has none; a null answer, as for an object already
    // being destroyed, means nothing is recorded.
    auto watcher = lifeWatcherForceEnable(object, true);
    if (!watcher) return;
    auto identifiers = ns::cast<ns::MutableArray>(watcher->objectInfoForKey(kBindingIdentifiersKey));
    // The first binding creates the identifier list and installs the clean-up callback under one
    // key; later bindings only append to the list.
    if (!identifiers) {
        identifiers = ns::make<ns::MutableArray>();
        watcher->setObjectInfo(identifiers, kBindingIdentifiersKey);
        watcher->addDeallocedCallback(
            [](GHObjectLifeWatcher& dying) {
                auto list = ns::cast<ns::Array>(dying.objectInfoForKey(kBindingIdentifiersKey));
                if (!list) return;
                auto manager = GHBindManager::sharedManager();
                // The loop runs over a copy, so removals that edit the stored list while it runs
                // cannot disturb it.
                auto snapshot = list->copy();
                for (const ns::Id& identifier : *snapshot) {
                    manager->removeBindingWithIdentifier(ns::cast<ns::String>(identifier)->str());
                }
            },
            kBindingCleanBlockKey);
    }
    identifiers->addObject(ns::str(binding.identifier()));
}

void didRemoveFromBinding(ns::Object& object, GHBinding& binding) {
    // This reader never creates a watcher, so a removal does not make one.
    auto watcher = lifeWatcher(object);
    if (!watcher) return;
    if (auto identifiers = ns::cast<ns::MutableArray>(watcher->objectInfoForKey(kBindingIdentifiersKey))) {
        identifiers->removeObject(ns::str(binding.identifier()));
    }
}
