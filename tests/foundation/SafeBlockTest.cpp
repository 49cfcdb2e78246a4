/*
 * Checks the safe-block registry, which gives an object a string identifier that resolves back to
 * it while it lives and reports it gone after release. Tests read liveness through
 * isSafeBlockObjectAlive and safeBlockObjectForIdentifier. They watch release through
 * SafeBlockObjectDidDeallocNotification and through a block set with setSafeBlockDeallocBlock.
 * Observers capture locals by reference, so each test removes its observer before returning.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/ObjectSafeBlock.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"

namespace {

class Owner : public ns::Object {
    NS_OBJECT(Owner, ns::Object)
};

class DidDeallocListener : public ns::Object {
    NS_OBJECT(DidDeallocListener, ns::Object)
};

// Yields an empty string when the key is missing or its value is not a string.
std::string identifierIn(const ns::Ref<ns::Notification>& note) {
    auto text = ns::cast<ns::String>(note->userInfo()->objectForKey(kSafeBlockObjectIdentifierKey));
    return text ? text->str() : "";
}

TEST(SafeBlock, IdentifiersAreStableAndDistinct) {
    auto a = ns::make<Owner>();
    auto b = ns::make<Owner>();
    // An identifier is 36 characters with none of the lowercase letters a to f. It stays the same
    // for one object and differs between objects.
    std::string first = safeBlockIdentifier(*a);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(safeBlockIdentifier(*a), first);
    EXPECT_NE(safeBlockIdentifier(*b), first);
    EXPECT_TRUE(isSafeBlockObjectAlive(first));
    EXPECT_EQ(safeBlockObjectForIdentifier(first).get(), a.get());
    // A missing identifier counts as alive.
    EXPECT_TRUE(isSafeBlockObjectAlive(std::nullopt));
    EXPECT_FALSE(isSafeBlockObjectAlive(std::string("00000000-0000-0000-0000-000000000000")));
}

TEST(SafeBlock, DepartureIsAnnouncedBeforeTheReleaseReturns) {
    auto listener = ns::make<DidDeallocListener>();
    std::vector<std::string> events;
    ns::NotificationCenter::defaultCenter()->addObserver(
        listener.get(), SafeBlockObjectDidDeallocNotification, ns::Id(), [&](const ns::Ref<ns::Notification>& note) {
            // The owner is already unreachable while observers run.
            events.push_back("notified " + std::to_string(isSafeBlockObjectAlive(identifierIn(note))));
        });
    auto owner = ns::make<Owner>();
    std::string identifier = safeBlockIdentifier(*owner);
    setSafeBlockDeallocBlock(
        *owner, [&](const std::string& id) { events.push_back("block " + std::to_string(id == identifier)); });
    // Both callbacks run synchronously inside this release. The notification comes before the
    // block, and the block receives the matching identifier.
    owner.reset();
    EXPECT_EQ(events, (std::vector<std::string>{"notified 0", "block 1"}));
    EXPECT_FALSE(isSafeBlockObjectAlive(identifier));
    ns::NotificationCenter::defaultCenter()->removeObserver(listener.get());
}

TEST(SafeBlock, ReadersWithoutCreateMakeNothing) {
    auto listener = ns::make<DidDeallocListener>();
    int posts = 0;
    ns::NotificationCenter::defaultCenter()->addObserver(listener.get(), SafeBlockObjectDidDeallocNotification,
                                                         ns::Id(), [&](const ns::Ref<ns::Notification>&) { ++posts; });
    auto owner = ns::make<Owner>();
    // Passing false only reads, so both calls return null. Releasing an owner that never got an
    // identifier posts nothing.
    EXPECT_FALSE(safeBlockIdentifierCreate(*owner, false));
    EXPECT_FALSE(safeBlockObjectHandlerCreate(*owner, false));
    owner.reset();
    EXPECT_EQ(posts, 0);
    ns::NotificationCenter::defaultCenter()->removeObserver(listener.get());
}

// A worker keeps polling while the main thread releases the owner: the answer turns from YES to
// NO once and stays NO, and nothing reads freed memory (run under the address sanitizer).
TEST(SafeBlock, LivenessUnderARace) {
    for (int round = 0; round < 200; ++round) {
        auto owner = ns::make<Owner>();
        std::string identifier = safeBlockIdentifier(*owner);
        // started holds back the release until polling has begun. revived records any change of
        // liveness from false back to true.
        std::atomic<bool> started{false};
        std::atomic<bool> sawDeath{false};
        std::atomic<bool> revived{false};
        std::thread worker([&] {
            started = true;
            for (int i = 0; i < 2000; ++i) {
                bool alive = isSafeBlockObjectAlive(identifier);
                if (!alive) sawDeath = true;
                if (alive && sawDeath) revived = true;
                // A lookup that succeeds must never hand out an object that is already being torn
                // down.
                if (auto held = safeBlockObjectForIdentifier(identifier)) {
                    EXPECT_FALSE(held->isDeallocating());
                }
            }
        });
        while (!started) std::this_thread::yield();
        owner.reset();
        // Joining first keeps the captured locals alive for the worker and makes its writes to the
        // flags visible.
        worker.join();
        EXPECT_FALSE(revived);
        EXPECT_FALSE(isSafeBlockObjectAlive(identifier));
    }
}

}  // namespace
