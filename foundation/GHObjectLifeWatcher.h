#pragma once

// A life watcher gives an object a stable identifier, a small store of private information and
// keyed callbacks that run when the object is destroyed. The object owns its watcher; see
// ObjectLifeWatching.h for the functions that make and read an object's watcher.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"

inline constexpr const char* GHObjectWillDeallocNotification = "GHObjectWillDeallocNotification";
inline constexpr const char* GHObjectDidDeallocNotification = "GHObjectDidDeallocNotification";
inline constexpr const char* kGHObjectIdentifier = "kGHObjectIdentifier";

class GHObjectLifeWatcher : public ns::Object {
    NS_OBJECT(GHObjectLifeWatcher, ns::Object)
public:
    // Runs while the watched object is destroyed; the watcher's `object()` already answers nil.
    using DeallocCallback = std::function<void(GHObjectLifeWatcher& watcher)>;

    explicit GHObjectLifeWatcher(ns::Object& object);
    ~GHObjectLifeWatcher() override;

    // A new watcher for the object, not attached to it.
    static ns::Ref<GHObjectLifeWatcher> watcherWithObject(ns::Object& object);
    // The watcher registered under the identifier, or nil.
    static ns::Ref<GHObjectLifeWatcher> watcherForObjectIdentifier(std::string_view identifier);

    const std::string& objectIdentifier() const { return identifier_; }
    // The watched object while it is alive, else nil.
    ns::Id object() const;
    bool isObjectAlive() const;

    void setObjectInfo(const ns::Id& value, std::string_view key);
    ns::Id objectInfoForKey(std::string_view key) const;

    // Stores the callback under the key, replacing any earlier one.
    void addDeallocedCallback(DeallocCallback callback, std::string_view key);
    void removeDeallocedCallbackForKey(std::string_view key);
    bool hasDeallocCallback() const;

    // Holding the watcher keeps the watched object's destruction from running its watcher steps
    // until `unlock`; `lock` waits while a destruction holds the watcher. Not re-entrant.
    void lock();
    void unlock();

    // Steps of the watching destruction.
    void deallocLock();
    void objectBeginDealloc();
    void objectDidDealloced();
    void deallocUnlock();

private:
    ns::Ref<ns::Dictionary> userInfo() const;

    std::string identifier_;
    ns::Weak<ns::Object> object_;
    mutable std::mutex mutex_;
    std::condition_variable condition_;
    bool objectAlive_ = true;
    bool deallocing_ = false;
    std::uint64_t lockCount_ = 0;
    ns::Ref<ns::MutableDictionary> objectInfos_;
    std::vector<std::pair<std::string, DeallocCallback>> deallocCallbacks_;
};
