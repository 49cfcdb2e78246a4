#include "platform/ns/Cache.h"

#include <gtest/gtest.h>

#include "platform/ns/String.h"

namespace {

std::string textAt(ns::Cache& cache, const std::string& key) {
    const auto value = ns::cast<ns::String>(cache.objectForKey(key));
    return value ? value->str() : "";
}

TEST(CacheTest, EvictsLeastRecentlyUsedEntriesBeyondTheCountLimit) {
    auto cache = ns::make<ns::Cache>();
    cache->setCountLimit(2);
    cache->setObject(ns::str("A"), "a");
    cache->setObject(ns::str("B"), "b");
    EXPECT_EQ(textAt(*cache, "a"), "A");  // a is now used more recently than b
    cache->setObject(ns::str("C"), "c");
    EXPECT_EQ(cache->count(), 2u);
    EXPECT_EQ(textAt(*cache, "b"), "");
    EXPECT_EQ(textAt(*cache, "a"), "A");
    EXPECT_EQ(textAt(*cache, "c"), "C");

    cache->setCountLimit(1);  // lowering a limit trims at once
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(textAt(*cache, "c"), "C");
}

TEST(CacheTest, KeepsTheTotalCostWithinItsLimitAndCountsReplacementsOnce) {
    auto cache = ns::make<ns::Cache>();
    cache->setTotalCostLimit(100);
    cache->setObject(ns::str("A"), "a", 40);
    cache->setObject(ns::str("B"), "b", 40);
    cache->setObject(ns::str("A2"), "a", 50);  // replaces a: 90 in all
    EXPECT_EQ(cache->totalCost(), 90u);
    EXPECT_EQ(textAt(*cache, "a"), "A2");
    cache->setObject(ns::str("C"), "c", 30);  // b is the least recently used
    EXPECT_EQ(textAt(*cache, "b"), "");
    EXPECT_EQ(cache->totalCost(), 80u);

    cache->setObject(ns::str("huge"), "h", 101);  // alone over the limit: not kept, nothing flushed
    EXPECT_EQ(textAt(*cache, "h"), "");
    EXPECT_EQ(cache->count(), 2u);

    cache->removeObjectForKey("c");
    cache->setObject({}, "a");
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_EQ(cache->totalCost(), 0u);
}

TEST(CacheTest, ReleasesDroppedObjectsOutsideItsLock) {
    // An object whose destruction uses the cache must not deadlock it.
    struct Reentrant : ns::Object {
        explicit Reentrant(ns::Cache* owner) : cache(owner) {}
        ~Reentrant() override { cache->objectForKey("other"); }
        ns::Cache* cache;
    };
    auto cache = ns::make<ns::Cache>();
    cache->setObject(ns::make<Reentrant>(cache.get()), "r");
    cache->setObject(ns::str("x"), "r");
    cache->setObject(ns::make<Reentrant>(cache.get()), "r");
    cache->removeAllObjects();
    EXPECT_EQ(cache->count(), 0u);
}

}  // namespace
