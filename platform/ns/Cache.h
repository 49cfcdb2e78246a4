#pragma once

// A thread-safe store of objects by text key with a count limit and a total-cost limit. When an
// insertion goes over either limit, the entries used least recently go first; an object whose
// cost alone exceeds the total-cost limit is not kept. Unlike a
// dictionary it may drop entries at any time, so callers treat a miss as normal.

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/ns/Object.h"

namespace ns {

class Cache : public Object {
    NS_OBJECT_NAMED(Cache, "NSCache", Object)
public:
    Cache() = default;

    std::string name() const;
    void setName(std::string name);

    // 0 means no limit.
    std::uint64_t countLimit() const;
    void setCountLimit(std::uint64_t limit);
    std::uint64_t totalCostLimit() const;
    void setTotalCostLimit(std::uint64_t limit);

    // The entry, now the most recently used one; empty on a miss.
    Id objectForKey(const std::string& key);
    // Replaces any entry of the key. An empty object removes the entry.
    void setObject(const Id& object, const std::string& key, std::uint64_t cost = 0);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    std::size_t count() const;
    std::uint64_t totalCost() const;

private:
    struct Entry {
        std::string key;
        Id object;
        std::uint64_t cost;
    };
    using Order = std::list<Entry>;

    // Sets one of the limits and lets go of what no longer fits.
    void setLimit(std::uint64_t& field, std::uint64_t limit);
    // Moves the least recently used entries into `evicted` until both limits hold.
    void evictLocked(Order& evicted);

    mutable std::mutex mutex_;
    std::string name_;
    std::uint64_t countLimit_ = 0;
    std::uint64_t totalCostLimit_ = 0;
    std::uint64_t totalCost_ = 0;
    Order order_;  // most recently used first
    std::unordered_map<std::string, Order::iterator> index_;
};

}  // namespace ns
