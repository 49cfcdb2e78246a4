/*
 * Tests the life watcher attached to objects: identifiers, per-object info, callbacks run on
 * destruction, and the notifications posted around it. Readers such as GHObjectIdentifier and
 * lifeWatcher never attach a watcher. forceObjectIdentifier and lifeWatcherForceEnable do, after
 * which the identifier resolves back to the object until it is destroyed. On destruction, the
 * will-dealloc notification, the keyed callbacks, the safe-block notification and the did-dealloc
 * notification follow in that order, and the identifier stops resolving.
 */
#include <gtest/gtest.h>

#include "foundation/ObjectLifeWatching.h"
#include "foundation/ObjectSafeBlock.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"

namespace {

class Watched : public ns::Object {
    NS_OBJECT(Watched, ns::Object)
};

class WillDeallocListener : public ns::Object {
    NS_OBJECT(WillDeallocListener, ns::Object)
};

// Reads and removals on an unwatched object answer nothing and leave it unwatched. Forcing an
// identifier attaches a watcher and answers a 36-character identifier that stays the same on later
// calls.
TEST(ObjectLifeWatcher, ReadersMakeNoWatcherAndForcingKeepsOneIdentifier) {
    auto object = ns::make<Watched>();
    EXPECT_FALSE(GHObjectIdentifier(*object));
    EXPECT_FALSE(lifeWatcher(*object));
    removeDeallocedCallbackForKey(*object, "k");
    EXPECT_FALSE(objectInfoForKey(*object, "k"));
    EXPECT_FALSE(lifeWatcher(*object));

    std::string identifier = forceObjectIdentifier(*object);
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(forceObjectIdentifier(*object), identifier);
    EXPECT_EQ(GHObjectIdentifier(*object), identifier);
    EXPECT_EQ(objectForIdentifier(identifier).get(), object.get());
    EXPECT_EQ(GHObjectLifeWatcher::watcherForObjectIdentifier(identifier).get(), lifeWatcher(*object).get());

    setObjectInfo(*object, ns::str("v"), "k");
    EXPECT_EQ(ns::cast<ns::String>(objectInfoForKey(*object, "k"))->str(), "v");
}

TEST(ObjectLifeWatcher, DestructionRunsNotificationsAndCallbacksInOrder) {
    auto listener = ns::make<WillDeallocListener>();
    std::vector<std::string> events;
    auto center = ns::NotificationCenter::defaultCenter();
    auto identifierOf = [](const ns::Ref<ns::Notification>& note) {
        return ns::cast<ns::String>(note->userInfo()->objectForKey(kGHObjectIdentifier))->str();
    };
    // The observers accept any sender, so each notification identifies its object through the
    // identifier in its user info.
    center->addObserver(listener.get(), GHObjectWillDeallocNotification, ns::Id(),
                        [&](const ns::Ref<ns::Notification>& note) { events.push_back("will " + identifierOf(note)); });
    center->addObserver(listener.get(), GHObjectDidDeallocNotification, ns::Id(),
                        [&](const ns::Ref<ns::Notification>& note) { events.push_back("did " + identifierOf(note)); });
    center->addObserver(listener.get(), SafeBlockObjectDidDeallocNotification, ns::Id(),
                        [&](const ns::Ref<ns::Notification>&) { events.push_back("safe-block"); });

    auto object = ns::make<Watched>();
    ns::Object* raw = object.get();
    std::string identifier = forceObjectIdentifier(*object);
    // Giving the object a safe-block identifier is what makes the safe-block notification appear
    // in the sequence.
    safeBlockIdentifier(*object);
    // Adding under an existing key replaces the callback, so 'replaced' never runs; key 'b' is
    // removed before destruction.
    addDeallocedCallback(
        *object, [&](GHObjectLifeWatcher&) { events.push_back("replaced"); }, "a");
    addDeallocedCallback(
        *object,
        [&](GHObjectLifeWatcher& watcher) {
            // Inside the callback the object is already gone: the watcher keeps its identifier,
            // but neither the object nor the identifier maps to it any longer.
            events.push_back("a");
            EXPECT_FALSE(watcher.object());
            EXPECT_FALSE(watcher.isObjectAlive());
            EXPECT_EQ(watcher.objectIdentifier(), identifier);
            EXPECT_FALSE(lifeWatcher(*raw));
            EXPECT_FALSE(objectForIdentifier(identifier));
        },
        "a");
    addDeallocedCallback(
        *object, [&](GHObjectLifeWatcher&) { events.push_back("removed"); }, "b");
    addDeallocedCallback(
        *object, [&](GHObjectLifeWatcher&) { events.push_back("c"); }, "c");
    removeDeallocedCallbackForKey(*object, "b");

    object.reset();
    // The callbacks 'a' and 'c' run after the will-dealloc post and before the safe-block and
    // did-dealloc posts.
    EXPECT_EQ(events, (std::vector<std::string>{"will " + identifier, "a", "c", "safe-block", "did " + identifier}));
    EXPECT_FALSE(GHObjectLifeWatcher::watcherForObjectIdentifier(identifier));
    center->removeObserver(listener.get());
}

// Asks for its own identifier while it is destroyed.
class AskingInItsDestructor : public ns::Object {
    NS_OBJECT(AskingInItsDestructor, ns::Object)
public:
    explicit AskingInItsDestructor(std::string& identifier) : identifier_(identifier) {}
    // The identifier is forced while the destructor is running.
    ~AskingInItsDestructor() override { identifier_ = forceObjectIdentifier(*this); }

private:
    std::string& identifier_;
};

// An identifier asked for during destruction, whether in the destructor or in a dealloc callback,
// is new and resolves to no object. It also differs from the identifier held before.
TEST(ObjectLifeWatcher, AnObjectBeingDestroyedAnswersAnIdentifierOfNoObject) {
    std::string fromDestructor;
    ns::make<AskingInItsDestructor>(fromDestructor);
    EXPECT_EQ(fromDestructor.size(), 36u);
    EXPECT_FALSE(objectForIdentifier(fromDestructor));
    EXPECT_FALSE(isSafeBlockObjectAlive(fromDestructor));

    auto object = ns::make<Watched>();
    ns::Object* raw = object.get();
    const std::string before = forceObjectIdentifier(*object);
    std::string fromCallback;
    addDeallocedCallback(
        *object, [&](GHObjectLifeWatcher&) { fromCallback = forceObjectIdentifier(*raw); }, "k");
    object.reset();
    EXPECT_EQ(fromCallback.size(), 36u);
    EXPECT_NE(fromCallback, before);
    EXPECT_FALSE(objectForIdentifier(fromCallback));
}

// Objects made and destroyed without a watcher post no dealloc notification.
TEST(ObjectLifeWatcher, UnwatchedObjectsAreUntouched) {
    auto watched = ns::make<Watched>();
    forceObjectIdentifier(*watched);
    auto listener = ns::make<WillDeallocListener>();
    int posts = 0;
    ns::NotificationCenter::defaultCenter()->addObserver(listener.get(), GHObjectWillDeallocNotification, ns::Id(),
                                                         [&](const ns::Ref<ns::Notification>&) { ++posts; });
    for (int i = 0; i < 10; ++i) ns::make<Watched>();
    EXPECT_EQ(posts, 0);
    ns::NotificationCenter::defaultCenter()->removeObserver(listener.get());
}

// While the watcher is held locked, destruction on a second thread cannot reach the callbacks. The
// 20 ms sleep gives that thread time to block, and unlocking lets it finish.
TEST(ObjectLifeWatcher, DestructionWaitsForLockHolders) {
    auto object = ns::make<Watched>();
    auto watcher = lifeWatcherForceEnable(*object, true);
    std::atomic<bool> destroyed{false};
    addDeallocedCallback(
        *object, [&](GHObjectLifeWatcher&) { destroyed = true; }, "k");
    watcher->lock();
    std::thread releaser([&] { object.reset(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(destroyed);
    watcher->unlock();
    releaser.join();
    EXPECT_TRUE(destroyed);
}

}  // namespace
