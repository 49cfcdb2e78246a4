/*
 * Keeps entries in a list ordered from most to least recently used, with a map from each key to
 * its list node, and every public method takes the one mutex. Lookups and insertions move or push
 * nodes to the front, and evictLocked trims from the back until both limits hold. Removed or
 * evicted entries are spliced into a local list that is destroyed only after the lock is released,
 * so their objects are let go outside it.
 */
#include "platform/ns/Cache.h"

#include <utility>

namespace ns {

std::string Cache::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void Cache::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

std::uint64_t Cache::countLimit() const {
    std::lock_guard lock(mutex_);
    return countLimit_;
}

void Cache::setCountLimit(std::uint64_t limit) {
    setLimit(countLimit_, limit);
}

std::uint64_t Cache::totalCostLimit() const {
    std::lock_guard lock(mutex_);
    return totalCostLimit_;
}

void Cache::setTotalCostLimit(std::uint64_t limit) {
    setLimit(totalCostLimit_, limit);
}

void Cache::setLimit(std::uint64_t& field, std::uint64_t limit) {
    // Evicted objects are released after the lock (declared first, destroyed last).
    Order evicted;
    std::lock_guard lock(mutex_);
    field = limit;
    // A limit of 0 removes that bound. Lowering one evicts at once: countLimit going from 5 to 3
    // with 5 entries evicts the two oldest.
    evictLocked(evicted);
}

Id Cache::objectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end()) return {};
    // splice relinks the node without copying it, so the iterator stored in index_ stays valid and
    // needs no update.
    order_.splice(order_.begin(), order_, found->second);
    return found->second->object;
}

void Cache::setObject(const Id& object, const std::string& key, std::uint64_t cost) {
    // Dropped objects are released after the lock (declared first, destroyed last): their
    // destruction may run code that uses the cache.
    Order dropped;
    std::lock_guard lock(mutex_);
    // Any old entry of the key is dropped first, even when the new object is then refused, so the
    // key ends up absent.
    if (const auto found = index_.find(key); found != index_.end()) {
        totalCost_ -= found->second->cost;
        dropped.splice(dropped.end(), order_, found->second);
        index_.erase(found);
    }
    // An object that alone exceeds the budget would only flush everything else.
    if (object && (totalCostLimit_ == 0 || cost <= totalCostLimit_)) {
        order_.push_front(Entry{key, object, cost});
        index_.emplace(key, order_.begin());
        totalCost_ += cost;
        evictLocked(dropped);
    }
}

void Cache::removeObjectForKey(const std::string& key) {
    setObject(Id(), key);
}

void Cache::removeAllObjects() {
    Order dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(order_);
    index_.clear();
    totalCost_ = 0;
}

std::size_t Cache::count() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

std::uint64_t Cache::totalCost() const {
    std::lock_guard lock(mutex_);
    return totalCost_;
}

void Cache::evictLocked(Order& evicted) {
    while (!order_.empty() && ((countLimit_ != 0 && order_.size() > countLimit_) ||
                               (totalCostLimit_ != 0 && totalCost_ > totalCostLimit_))) {
        const auto oldest = std::prev(order_.end());
        totalCost_ -= oldest->cost;
        index_.erase(oldest->key);
        evicted.splice(evicted.begin(), order_, oldest);
    }
}

}  // namespace ns
