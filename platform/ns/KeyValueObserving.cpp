/*
 * Implements key-value observing by attaching an ObservationInfo record, holding hooks, to each
 * observed object. addObserver builds one shared KeyPathObservation, hooks the root at depth 0,
 * then lets rewire hook every intermediate object along the key path. A ChangeScope around a
 * change of one key gathers the hooks that watch that key and reads the old value of the rest of
 * each path. When it closes it reads the new value, re-hooks the path below the changed key, and
 * notifies if the values differ. Observers and hops are held weakly. An observation whose observer
 * has expired is dropped at its next differing change.
 */
#include "platform/ns/KeyValueObserving.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"

namespace ns {

// One addObserver call (named outside this file's own namespace: ChangeScope, of the header, holds
// it). A key path of several keys is watched on every object along the path:
// `hops[k]` is the object at depth k + 1, which carries a hook for `keys[k + 1]`.
struct KeyPathObservation {
    Weak<Object> observer;
    // Kept as a raw address so that removeObserver can match observations by identity through the
    // weak `observer`, even after that observer has expired.
    const Object* observerAddress = nullptr;
    Weak<Object> root;
    std::string keyPath;
    std::vector<std::string> keys;
    unsigned options = 0;
    void* context = nullptr;
    // Guards `hops`, which rewire and dropObservation rebuild or clear.
    std::mutex mutex;
    std::vector<Weak<Object>> hops;

    // Joins the keys from `depth` on. For keys {a,b,c}, depth 1 gives "b.c", and a depth at or
    // past the end gives "".
    std::string pathFrom(std::size_t depth) const {
        std::string path;
        for (std::size_t i = depth; i < keys.size(); ++i) {
            if (!path.empty()) path += '.';
            path += keys[i];
        }
        return path;
    }
};

namespace {

// Only this variable's address is used, as the associated-object key.
const char kObservationInfoKey = 0;

struct Hook {
    std::shared_ptr<KeyPathObservation> observation;
    // Index into the observation's keys of the key watched on the hooked object; 0 means the
    // object is the observation's root.
    std::size_t depth;
};

// The observation record of one observed object, attached to it.
class ObservationInfo : public Object {
public:
    std::mutex mutex;
    std::vector<Hook> hooks;
    // How many ChangeScopes are open per key, so that only the outermost scope announces.
    std::map<std::string, int, std::less<>> openScopes;
};

// Without `create` this returns null for an object nobody observes. With it, the unlocked first
// lookup is repeated under a process-wide mutex, so two threads cannot attach two records to one
// object.
Ref<ObservationInfo> observationInfoFor(Object& object, bool create) {
    auto info = cast<ObservationInfo>(object.associatedObject(&kObservationInfoKey));
    if (info || !create) return info;
    static std::mutex creation;
    std::lock_guard lock(creation);
    info = cast<ObservationInfo>(object.associatedObject(&kObservationInfoKey));
    if (!info) {
        info = make<ObservationInfo>();
        object.setAssociatedObject(&kObservationInfoKey, info);
    }
    return info;
}

void installHook(Object& object, const std::shared_ptr<KeyPathObservation>& observation, std::size_t depth) {
    auto info = observationInfoFor(object, true);
    std::lock_guard lock(info->mutex);
    info->hooks.push_back({observation, depth});
}

// Matches the observation by address and removes only its hooks deeper than `deeperThan`. Passing
// 0 clears every hop hook, since hooks on hop objects have depth 1 or more.
void removeHooks(Object& object, const KeyPathObservation& observation, std::size_t deeperThan) {
    auto info = observationInfoFor(object, false);
    if (!info) return;
    std::lock_guard lock(info->mutex);
    std::erase_if(info->hooks,
                  [&](const Hook& hook) { return hook.observation.get() == &observation && hook.depth > deeperThan; });
}

// Drops the hooks below `depth` and hooks the objects now found along the rest of the path.
void rewire(const std::shared_ptr<KeyPathObservation>& observation, std::size_t depth, const Object& from) {
    std::lock_guard lock(observation->mutex);
    // hops[k] carries the hook at depth k + 1, so hops from `depth` on hold exactly the hooks
    // deeper than `depth`.
    for (std::size_t k = depth; k < observation->hops.size(); ++k) {
        if (auto hop = observation->hops[k].lock()) removeHooks(*hop, *observation, depth);
    }
    observation->hops.resize(std::min(depth, observation->hops.size()));
    const Object* current = &from;
    Id holder;
    // Stops before the last key, because the object holding the leaf value needs no hook. For
    // a.b.c at depth 0, the value of a is hooked at depth 1 and the value of a.b at depth 2.
    for (std::size_t i = depth; i + 1 < observation->keys.size(); ++i) {
        Id next = valueForKey(*current, observation->keys[i]);
        // A nil link ends the walk; the deeper objects stay unhooked until a later rewire finds
        // them.
        if (!next) break;
        installHook(*next, observation, i + 1);
        observation->hops.emplace_back(next);
        // `holder` keeps the object alive while the raw `current` points to it.
        holder = next;
        current = holder.get();
    }
}

// Clears the hop hooks under the observation's mutex first. It then removes every hook of the
// observation on the root, at any depth.
void dropObservation(Object& root, const std::shared_ptr<KeyPathObservation>& observation) {
    {
        std::lock_guard lock(observation->mutex);
        for (auto& hop : observation->hops) {
            if (auto object = hop.lock()) removeHooks(*object, *observation, 0);
        }
        observation->hops.clear();
    }
    auto info = observationInfoFor(root, false);
    if (!info) return;
    std::lock_guard lock(info->mutex);
    std::erase_if(info->hooks, [&](const Hook& hook) { return hook.observation == observation; });
}

// withOld is false for the initial announcement, so "old" is left out then. Nil values are sent as
// Null. If the observer is gone, nothing is sent.
void notify(const KeyPathObservation& observation, const Id& oldValue, const Id& newValue, bool withOld) {
    Id observer = observation.observer.lock();
    auto* receiver = dynamic_cast<KeyValueObserver*>(observer.get());
    if (!receiver) return;
    auto change = make<MutableDictionary>();
    change->setObject(Number::withInt(kKeyValueChangeSetting), kKeyValueChangeKindKey);
    if (observation.options & kKeyValueObservingOptionNew) {
        change->setObject(newValue ? newValue : Id(Null::null()), kKeyValueChangeNewKey);
    }
    if (withOld && (observation.options & kKeyValueObservingOptionOld)) {
        change->setObject(oldValue ? oldValue : Id(Null::null()), kKeyValueChangeOldKey);
    }
    receiver->observeValueForKeyPath(observation.keyPath, observation.root.lock(), change, observation.context);
}

// Splits on every dot and keeps empty keys: "a..b" gives {"a","","b"}, "a." gives {"a",""}. When
// no dot is found, substr clamps npos to the end.
std::vector<std::string> splitKeyPath(const std::string& keyPath) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = keyPath.find('.', start);
        keys.push_back(keyPath.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return keys;
}

// Only depth-0 hooks are matched, that is, observations rooted at `object`. Matches are collected
// first and dropped after the lock is released, because dropObservation locks the same
// non-recursive mutex.
void removeMatching(Object& object, const Object& observer, std::string_view keyPath, bool anyContext, void* context) {
    std::vector<std::shared_ptr<KeyPathObservation>> matches;
    if (auto info = observationInfoFor(object, false)) {
        std::lock_guard lock(info->mutex);
        for (const Hook& hook : info->hooks) {
            const KeyPathObservation& observation = *hook.observation;
            if (hook.depth == 0 && observation.observerAddress == &observer && observation.keyPath == keyPath &&
                (anyContext || observation.context == context)) {
                matches.push_back(hook.observation);
            }
        }
    }
    for (auto& observation : matches) dropObservation(object, observation);
}

}  // namespace

struct ChangeScope::Pending {
    std::shared_ptr<KeyPathObservation> observation;
    std::size_t depth;
    // Value at pathFrom(depth), read when the outermost scope opened.
    Id oldValue;
};

void addObserver(Object& object, const Id& observer, const std::string& keyPath, unsigned options, void* context) {
    // A null observer, an empty key path or an observer that is not a KeyValueObserver is ignored
    // without any error.
    if (!observer || keyPath.empty() || !dynamic_cast<KeyValueObserver*>(observer.get())) return;
    auto observation = std::make_shared<KeyPathObservation>();
    observation->observer = Weak<Object>(observer);
    observation->observerAddress = observer.get();
    observation->root = Weak<Object>(&object);
    observation->keyPath = keyPath;
    observation->keys = splitKeyPath(keyPath);
    observation->options = options;
    observation->context = context;
    installHook(object, observation, 0);
    rewire(observation, 0, object);
    // The initial announcement carries the current value and no old one.
    if (options & kKeyValueObservingOptionInitial) {
        notify(*observation, Id(), valueForKeyPath(object, keyPath), false);
    }
}

void removeObserver(Object& object, const Object& observer, std::string_view keyPath) {
    removeMatching(object, observer, keyPath, true, nullptr);
}

void removeObserver(Object& object, const Object& observer, std::string_view keyPath, void* context) {
    removeMatching(object, observer, keyPath, false, context);
}

ChangeScope::ChangeScope(Object& object, std::string_view key) : object_(object), key_(key) {
    auto info = observationInfoFor(object, false);
    // With no record nothing is observed: `info_` stays empty and the destructor returns at once.
    if (!info) return;
    info_ = info;
    std::vector<Hook> hooks;
    {
        std::lock_guard lock(info->mutex);
        // Inner scopes still raise the count so the destructor stays balanced, but they collect
        // nothing.
        outermost_ = info->openScopes[key_]++ == 0;
        if (!outermost_) return;
        for (const Hook& hook : info->hooks) {
            // A hook on this object watches keys[depth]. For a.b rooted at R, R's depth-0 hook
            // matches "a", and the object at a has a depth-1 hook matching "b".
            if (hook.observation->keys[hook.depth] == key_) hooks.push_back(hook);
        }
    }
    // Old values are read from the copied hooks after the mutex is released, so getters do not run
    // under the lock.
    for (const Hook& hook : hooks) {
        pending_.push_back(
            {hook.observation, hook.depth, valueForKeyPath(object, hook.observation->pathFrom(hook.depth))});
    }
}

ChangeScope::~ChangeScope() {
    // `info_` kept the record alive for the scope's whole life.
    auto info = cast<ObservationInfo>(info_);
    if (!info) return;
    {
        std::lock_guard lock(info->mutex);
        auto it = info->openScopes.find(key_);
        if (it != info->openScopes.end() && --it->second == 0) info->openScopes.erase(it);
    }
    for (Pending& pending : pending_) {
        KeyPathObservation& observation = *pending.observation;
        Id newValue = valueForKeyPath(object_, observation.pathFrom(pending.depth));
        // The hooks are moved to the new intermediate objects even when the leaf value turns out
        // equal.
        if (pending.depth + 1 < observation.keys.size()) rewire(pending.observation, pending.depth, object_);
        if (isEqual(pending.oldValue, newValue)) continue;
        // An expired observer's observation is removed through its root. If the root is gone too,
        // nothing is removed.
        if (observation.observer.expired()) {
            if (auto root = observation.root.lock()) dropObservation(*root, pending.observation);
            continue;
        }
        notify(observation, pending.oldValue, newValue, true);
    }
}

}  // namespace ns
