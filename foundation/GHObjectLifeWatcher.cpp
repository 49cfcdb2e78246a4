/*
 * Tracks one object's lifetime. Each watcher registers under a fresh UUID in a process-wide weak
 * map and holds per-object info and keyed dealloc callbacks. A counting lock lets normal users
 * block the dealloc step. objectBeginDealloc marks the object dead, posts the will-dealloc
 * notification and runs the callbacks; objectDidDealloced posts the did-dealloc notification. Both
 * notifications carry the identifier in their user info.
 */
#include "foundation/GHObjectLifeWatcher.h"

#include <algorithm>
#include <map>

#include "foundation/StringUUID.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"

namespace {

// Identifier -> watcher. Watchers are made and destroyed on many threads (every thread that runs
// database work has one), so the map has its own lock, and it holds its watchers weakly so that a
// look-up can never revive one that is being destroyed.
struct WatcherMap {
    std::mutex mutex;
    // std::less<> lets a string_view look-up find std::string keys without building a temporary
    // string.
    std::map<std::string, ns::Weak<GHObjectLifeWatcher>, std::less<>> watchers;
};

WatcherMap& watcherMap() {
    // A function-local static, so the map exists before the first watcher registers, whatever the
    // static initialisation order.
    static WatcherMap map;
    return map;
}

}  // namespace

GHObjectLifeWatcher::GHObjectLifeWatcher(ns::Object& object) : identifier_(stringWithNewUUID()), object_(&object) {
    WatcherMap& map = watcherMap();
    std::lock_guard lock(map.mutex);
    // The entry is weak, so the map alone never keeps a watcher alive.
    map.watchers[identifier_] = ns::Weak<GHObjectLifeWatcher>(this);
}

GHObjectLifeWatcher::~GHObjectLifeWatcher() {
    WatcherMap& map = watcherMap();
    std::lock_guard lock(map.mutex);
    auto it = map.watchers.find(identifier_);
    // Erases the entry only while it still points at this watcher, so a different watcher under
    // the same identifier is left in place.
    if (it != map.watchers.end() && it->second.address() == this) map.watchers.erase(it);
}

ns::Ref<GHObjectLifeWatcher> GHObjectLifeWatcher::watcherWithObject(ns::Object& object) {
    return ns::make<GHObjectLifeWatcher>(object);
}

ns::Ref<GHObjectLifeWatcher> GHObjectLifeWatcher::watcherForObjectIdentifier(std::string_view identifier) {
    WatcherMap& map = watcherMap();
    std::lock_guard lock(map.mutex);
    auto it = map.watchers.find(identifier);
    // lock() gives nil for a watcher whose last strong reference is gone, even before its
    // destructor has erased the entry.
    return it == map.watchers.end() ? ns::Ref<GHObjectLifeWatcher>() : it->second.lock();
}

ns::Id GHObjectLifeWatcher::object() const {
    // Answers nil as soon as objectBeginDealloc has cleared the alive flag, whatever the weak
    // reference would give.
    if (!isObjectAlive()) return {};
    return object_.lock();
}

bool GHObjectLifeWatcher::isObjectAlive() const {
    std::lock_guard lock(mutex_);
    return objectAlive_;
}

void GHObjectLifeWatcher::setObjectInfo(const ns::Id& value, std::string_view key) {
    std::lock_guard lock(mutex_);
    // The info dictionary is created on the first write; a nil value removes the key instead of
    // storing it.
    if (!objectInfos_) objectInfos_ = ns::make<ns::MutableDictionary>();
    if (value) {
        objectInfos_->setObject(value, key);
    } else {
        objectInfos_->removeObjectForKey(key);
    }
}

ns::Id GHObjectLifeWatcher::objectInfoForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return objectInfos_ ? objectInfos_->objectForKey(key) : ns::Id();
}

void GHObjectLifeWatcher::addDeallocedCallback(DeallocCallback callback, std::string_view key) {
    std::lock_guard lock(mutex_);
    // Callbacks are keyed. Adding under an existing key replaces that callback in place, so it
    // keeps its original position in the run order.
    auto it = std::find_if(deallocCallbacks_.begin(), deallocCallbacks_.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it != deallocCallbacks_.end()) {
        it->second = std::move(callback);
    } else {
        deallocCallbacks_.emplace_back(std::string(key), std::move(callback));
    }
}

void GHObjectLifeWatcher::removeDeallocedCallbackForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    std::erase_if(deallocCallbacks_, [&](const auto& entry) { return entry.first == key; });
}

bool GHObjectLifeWatcher::hasDeallocCallback() const {
    std::lock_guard lock(mutex_);
    return !deallocCallbacks_.empty();
}

void GHObjectLifeWatcher::lock() {
    std::unique_lock lock(mutex_);
    // Waits while a dealloc step holds the watcher, then adds a holder. Holders can nest, since
    // only a count is kept.
    condition_.wait(lock, [this] { return !deallocing_; });
    ++lockCount_;
}

void GHObjectLifeWatcher::unlock() {
    std::lock_guard lock(mutex_);
    // An unlock with no matching lock leaves the count at zero instead of wrapping. For example,
    // after two locks the count is 2, and only the second unlock brings it to 0 and wakes the
    // waiters.
    if (lockCount_ > 0 && --lockCount_ == 0) condition_.notify_all();
}

void GHObjectLifeWatcher::deallocLock() {
    std::unique_lock lock(mutex_);
    // Waits until no lock() holder remains and no other dealloc step is in progress. Setting
    // deallocing_ then makes new lock() calls wait until deallocUnlock.
    condition_.wait(lock, [this] { return lockCount_ == 0 && !deallocing_; });
    deallocing_ = true;
}

void GHObjectLifeWatcher::deallocUnlock() {
    std::lock_guard lock(mutex_);
    deallocing_ = false;
    // Wakes both blocked lock() calls and other deallocLock waiters.
    condition_.notify_all();
}

ns::Ref<ns::Dictionary> GHObjectLifeWatcher::userInfo() const {
    return ns::Dictionary::of({{kGHObjectIdentifier, ns::str(identifier_)}});
}

void GHObjectLifeWatcher::objectBeginDealloc() {
    std::vector<std::pair<std::string, DeallocCallback>> callbacks;
    {
        std::lock_guard lock(mutex_);
        objectAlive_ = false;
        // The callbacks are copied under the mutex and run after it is released. A callback can
        // then add or remove callbacks, or call other locking methods, without blocking on this
        // non-recursive mutex.
        callbacks = deallocCallbacks_;
    }
    auto self = ns::retained(this);
    ns::NotificationCenter::defaultCenter()->postNotificationName(GHObjectWillDeallocNotification, self, userInfo());
    for (auto& [key, callback] : callbacks) {
        // Callbacks run in insertion order, after the will-dealloc notification has been posted.
        if (callback) callback(*this);
    }
}

void GHObjectLifeWatcher::objectDidDealloced() {
    ns::NotificationCenter::defaultCenter()->postNotificationName(GHObjectDidDeallocNotification, ns::retained(this),
                                                                  userInfo());
}
