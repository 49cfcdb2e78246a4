/*
 * Implements the reference counting, weak references, lazily made extras, dealloc hooks and class
 * registry declared in Object.h. Each object starts with one strong count; at zero, release marks
 * it deallocating, empties its weak control block under that block's mutex, and deletes it. Weak
 * references share a separately counted WeakControl, so they can outlive the object and still see
 * that it has gone. Extras hold the weak control, the associations and the monitor, and are made
 * on first use by a compare-and-swap, so concurrent first users end up sharing one.
 */
#include "platform/ns/Object.h"

#include "platform/ns/KeyValueCoding.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace ns {

namespace detail {

// Outlives the object for as long as weak references to it exist. `object` is cleared, under
// `mutex`, before the object's destructors run; a weak read takes the same mutex, so it either
// retains a live object or sees none.
struct WeakControl {
    // ~Object drops the object's own reference, and the block is freed when the last Weak drops
    // its reference too.
    std::atomic<int> refs{1};  // the object's own reference plus one per Weak
    std::mutex mutex;
    // Null before the block is attached to a live object and after release has begun the
    // destruction.
    const Object* object = nullptr;
};

struct Association {
    Id strong;
    Weak<Object> weak;
};

// Rarely needed parts of an object, made on first use so that plain objects stay small.
struct ObjectExtras {
    std::mutex mutex;
    WeakControl* weak = nullptr;
    std::vector<std::pair<const void*, Association>> associations;
    // Recursive, so a thread that already holds the monitor can lock it again.
    std::recursive_mutex monitor;
};

void retainControl(WeakControl* control) noexcept {
    control->refs.fetch_add(1, std::memory_order_relaxed);
}

void releaseControl(WeakControl* control) noexcept {
    // The thread that drops the count to zero frees the block; acq_rel orders earlier uses before
    // the delete.
    if (control->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete control;
}

WeakControl* weakControlFor(const Object& object) {
    ObjectExtras& extras = object.extras();
    std::lock_guard lock(extras.mutex);
    if (!extras.weak) {
        extras.weak = new WeakControl;
        // A control made during destruction is never attached, so Weak references made from a
        // dying object read empty from the start.
        if (!object.isDeallocating()) extras.weak->object = &object;
    }
    retainControl(extras.weak);
    return extras.weak;
}

bool tryRetainThrough(WeakControl* control) noexcept {
    std::lock_guard lock(control->mutex);
    // Holding the control mutex keeps release from clearing object, and so from deleting it,
    // between this check and tryRetain.
    return control->object && control->object->tryRetain();
}

bool controlAlive(const WeakControl* control) noexcept {
    auto* mutable_control = const_cast<WeakControl*>(control);
    std::lock_guard lock(mutable_control->mutex);
    // Read under the same mutex as tryRetainThrough, so the answer matches what a lock would find
    // at that moment.
    return control->object && !control->object->isDeallocating();
}

}  // namespace detail

namespace {

// Hooks are only ever added, and only a handful: a fixed table read without a lock, so that
// destructions (every object's, once a hook exists) neither lock nor allocate.
struct HookList {
    static constexpr std::size_t kCapacity = 16;
    std::mutex writerMutex;
    // A slot is written before count is raised with release ordering, and readers acquire count
    // first, so they read only filled slots.
    std::array<std::atomic<Object::DeallocHook>, kCapacity> hooks{};
    std::atomic<std::size_t> count{0};
};

HookList& deallocHooks() {
    static HookList list;
    return list;
}

struct Registry {
    std::mutex mutex;
    // std::less<> lets classNamed search by string_view without building a string.
    std::map<std::string, const ClassInfo*, std::less<>> classes;
};

Registry& classRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ClassInfo::ClassInfo(std::string name, const ClassInfo* superclass, Factory factory, PropertyDeclarer declarer)
    : name_(std::move(name)), superclass_(superclass), factory_(factory), declarer_(declarer) {}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    // The walk starts at the class itself, so every class counts as a subclass of itself; it stops
    // after the root, whose superclass is null.
    for (const ClassInfo* info = this; info; info = info->superclass_) {
        if (info == &other) return true;
    }
    return false;
}

Id ClassInfo::create() const {
    return factory_ ? factory_() : Id();
}

bool ClassRegistry::add(const ClassInfo& info) {
    Registry& registry = classRegistry();
    std::lock_guard lock(registry.mutex);
    // emplace keeps the first registration of a name and answers false for any later one.
    return registry.classes.emplace(info.name(), &info).second;
}

const ClassInfo* ClassRegistry::classNamed(std::string_view name) {
    Registry& registry = classRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.classes.find(name);
    return it == registry.classes.end() ? nullptr : it->second;
}

const ClassInfo& Object::staticClass() {
    // The root of every class chain: named NSObject, with no superclass.
    static const ClassInfo info{"NSObject", nullptr, detail::factoryFor<Object>()};
    return info;
}

void Object::retain() const noexcept {
    refs_.fetch_add(1, std::memory_order_relaxed);
}

void Object::release() const noexcept {
    // Only the release that takes the count from 1 to 0 goes on.
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // A reference taken and dropped again during destruction must not destroy twice.
    if (deallocating_.exchange(true, std::memory_order_acq_rel)) return;
    // Clearing the weak control before delete this makes every Weak read empty before any derived
    // destructor runs.
    if (detail::ObjectExtras* extras = extras_.load(std::memory_order_acquire)) {
        std::lock_guard lock(extras->mutex);
        if (extras->weak) {
            std::lock_guard weak_lock(extras->weak->mutex);
            extras->weak->object = nullptr;
        }
    }
    delete this;
}

bool Object::tryRetain() const noexcept {
    std::int64_t count = refs_.load(std::memory_order_relaxed);
    // Refuses once the count is zero or destruction has begun, so a Weak cannot revive the object;
    // the compare-exchange retries when the count changes underneath.
    while (count > 0 && !isDeallocating()) {
        if (refs_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

Object::~Object() {
    std::vector<std::function<void()>> continuations;
    HookList& list = deallocHooks();
    // Hooks added after this load do not run for this object.
    const std::size_t hookCount = list.count.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < hookCount; ++i) {
        // A hook's returned function, when non-empty, is kept and run after the associations are
        // released.
        if (auto after = list.hooks[i].load(std::memory_order_relaxed)(*this))
            continuations.push_back(std::move(after));
    }
    detail::ObjectExtras* extras = extras_.load(std::memory_order_acquire);
    if (extras) {
        std::vector<std::pair<const void*, detail::Association>> associations;
        {
            std::lock_guard lock(extras->mutex);
            // The swapped-out associations are destroyed when this block ends, before the
            // continuations run.
            associations.swap(extras->associations);
        }
        // Released outside the lock: their own teardown may read our associations.
    }
    for (auto& after : continuations) after();
    if (extras) {
        // Drops the object's own reference on the control; Weak references that still hold it keep
        // the block alive.
        if (extras->weak) detail::releaseControl(extras->weak);
        delete extras;
    }
}

std::string Object::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<" + className() + ": " + address + ">";
}

detail::ObjectExtras& Object::extras() const {
    detail::ObjectExtras* extras = extras_.load(std::memory_order_acquire);
    if (extras) return *extras;
    auto* fresh = new detail::ObjectExtras;
    // If another thread installed extras first, the failed exchange loads that pointer into extras
    // and this fresh copy is discarded.
    if (extras_.compare_exchange_strong(extras, fresh, std::memory_order_acq_rel)) return *fresh;
    delete fresh;
    return *extras;
}

void Object::setAssociatedObject(const void* key, const Id& value, Association policy) {
    detail::Association replaced;
    detail::ObjectExtras& ex = extras();
    {
        std::lock_guard lock(ex.mutex);
        auto it = ex.associations.begin();
        while (it != ex.associations.end() && it->first != key) ++it;
        // An existing key takes the new value, or is erased when the value is empty; the previous
        // association moves into replaced either way.
        if (it != ex.associations.end()) {
            replaced = std::move(it->second);
            if (!value) {
                ex.associations.erase(it);
            } else {
                it->second = policy == Association::Retain ? detail::Association{value, {}}
                                                           : detail::Association{{}, Weak<Object>(value)};
            }
        } else if (value) {
            // A new key is added only with a value, so clearing an absent key does nothing.
            ex.associations.emplace_back(key, policy == Association::Retain
                                                  ? detail::Association{value, {}}
                                                  : detail::Association{{}, Weak<Object>(value)});
        }
    }
    // `replaced` is released here, outside the lock.
}

Id Object::associatedObject(const void* key) const {
    detail::ObjectExtras* ex = extras_.load(std::memory_order_acquire);
    // Reading never creates extras, so an object without associations stays small.
    if (!ex) return {};
    std::lock_guard lock(ex->mutex);
    for (const auto& [k, association] : ex->associations) {
        // A Retain entry answers its held value; an Assign entry answers its locked weak value,
        // which is empty once that value has gone.
        if (k == key) return association.strong ? association.strong : association.weak.lock();
    }
    return {};
}

std::recursive_mutex& Object::monitor() const {
    return extras().monitor;
}

void Object::addDeallocHook(DeallocHook hook) {
    HookList& list = deallocHooks();
    std::lock_guard lock(list.writerMutex);
    const std::size_t index = list.count.load(std::memory_order_relaxed);
    // The table has 16 slots and cannot grow; a further hook writes a message and aborts the
    // process.
    if (index == HookList::kCapacity) {
        std::fputs("ns::Object: too many dealloc hooks\n", stderr);
        std::abort();
    }
    list.hooks[index].store(hook, std::memory_order_relaxed);
    // The release store publishes the slot written just above to destructors that acquire count.
    list.count.store(index + 1, std::memory_order_release);
}

bool isEqual(const Id& a, const Id& b) {
    // Two nils are equal; exactly one nil is not.
    if (!a || !b) return !a && !b;
    // Identity is checked before the virtual isEqual is called.
    return a.get() == b.get() || a->isEqual(*b);
}

}  // namespace ns
