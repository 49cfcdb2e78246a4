/*
 * Checks a notification center: observers register by name and sender, and their callbacks run
 * when a matching notification is posted. A registration does not keep its observer or sender
 * alive and is dropped when either one dies. A block registration returns a token that keeps it
 * until the token is removed. The tests cover matching, delivery order and payload, the removal
 * forms, and changes made during a post. They also cover an observer destroyed inside its own
 * callback, calls back into the center while a callback is being released, and posts from several
 * threads.
 */
#include "platform/ns/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

using ns::NotificationCenter;
using ns::Ref;

class NoteListener : public ns::Object {
    NS_OBJECT(NoteListener, ns::Object)
public:
    std::vector<std::string> heard;
};

// Calls `onDestroy` from its destructor, like a screen that leaves the centre in its dealloc.
class Leaver : public ns::Object {
    NS_OBJECT(Leaver, ns::Object)
public:
    // Called with this during destruction, so a test can call into the center from inside the
    // destructor.
    std::function<void(Leaver*)> onDestroy;
    ~Leaver() override {
        if (onDestroy) onDestroy(this);
    }
};

// Appends the notification's name to the listener. It holds a raw pointer, relying on the center
// not calling a callback once its observer is gone.
NotificationCenter::Callback record(NoteListener* listener) {
    return [listener](const Ref<ns::Notification>& n) { listener->heard.push_back(n->name()); };
}

TEST(NotificationCenterTest, MatchesByNameAndSender) {
    auto center = ns::make<NotificationCenter>();
    ns::Id alice = ns::str("alice");
    ns::Id bob = ns::str("bob");
    auto byNameAnySender = ns::make<NoteListener>();
    auto byNameFromAlice = ns::make<NoteListener>();
    auto allNamesFromBob = ns::make<NoteListener>();
    auto everything = ns::make<NoteListener>();
    // An empty name matches every name, and a null sender matches every sender.
    center->addObserver(byNameAnySender.get(), "Ping", nullptr, record(byNameAnySender.get()));
    center->addObserver(byNameFromAlice.get(), "Ping", alice, record(byNameFromAlice.get()));
    center->addObserver(allNamesFromBob.get(), "", bob, record(allNamesFromBob.get()));
    center->addObserver(everything.get(), "", nullptr, record(everything.get()));

    // Ping from alice reaches byNameAnySender, byNameFromAlice and everything. Ping from bob
    // reaches byNameAnySender, allNamesFromBob and everything. Pong with no sender reaches only
    // everything. Pong from bob reaches allNamesFromBob and everything.
    center->postNotificationName("Ping", alice);
    center->postNotificationName("Ping", bob);
    center->postNotificationName("Pong");
    center->postNotificationName("Pong", bob);

    using V = std::vector<std::string>;
    EXPECT_EQ(byNameAnySender->heard, (V{"Ping", "Ping"}));
    EXPECT_EQ(byNameFromAlice->heard, (V{"Ping"}));
    EXPECT_EQ(allNamesFromBob->heard, (V{"Ping", "Pong"}));
    EXPECT_EQ(everything->heard, (V{"Ping", "Ping", "Pong", "Pong"}));
}

TEST(NotificationCenterTest, DeliversObjectAndUserInfoInRegistrationOrder) {
    auto center = ns::make<NotificationCenter>();
    auto listener = ns::make<NoteListener>();
    ns::Id sender = ns::str("sender");
    std::vector<std::string> order;
    Ref<ns::Notification> received;
    // Callbacks for one post run in registration order. The first one keeps the notification so
    // its sender and user info can be checked afterwards.
    center->addObserver(listener.get(), "Changed", nullptr, [&](const Ref<ns::Notification>& n) {
        order.push_back("first");
        received = n;
    });
    center->addObserver(listener.get(), "Changed", nullptr, [&](const auto&) { order.push_back("second"); });

    center->postNotificationName("Changed", sender, ns::Dictionary::of({{"ExerciseType", ns::Number::withInt(3)}}));

    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->object(), sender);
    auto type = ns::cast<ns::Number>(received->userInfo()->objectForKey("ExerciseType"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->integerValue(), 3);
}

TEST(NotificationCenterTest, ObserversAndSendersThatDieAreDropped) {
    auto center = ns::make<NotificationCenter>();
    int calls = 0;
    auto observer = ns::make<NoteListener>();
    center->addObserver(observer.get(), "Ping", nullptr, [&](const auto&) { ++calls; });
    // The observer dies before the post, so its callback is never run.
    observer.reset();
    center->postNotificationName("Ping");
    EXPECT_EQ(calls, 0);

    auto living = ns::make<NoteListener>();
    ns::Id sender = ns::str("sender");
    center->addObserver(living.get(), "Ping", sender, [&](const auto&) { ++calls; });
    // Once the sender is gone, the registration matches nothing rather than every sender.
    sender.reset();
    // An observation for a sender that is gone must not turn into one for any sender.
    center->postNotificationName("Ping");
    center->postNotificationName("Ping", ns::str("another"));
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, RemovesAllOrByNameOrBySender) {
    struct Case {
        const char* what;
        std::string name;
        bool fromAlice;
        std::vector<std::string> expected;  // heard after removal
    };
    // An empty name removes every name, and a null sender removes every sender. A given name and
    // sender remove only the registrations matching both. In "name and sender" only Ping/alice
    // goes, so the other three are still heard.
    const std::vector<Case> cases = {
        {"everything", "", false, {}},
        {"one name", "Ping", false, {"Pong/alice", "Pong/bob"}},
        {"one sender", "", true, {"Ping/bob", "Pong/bob"}},
        {"name and sender", "Ping", true, {"Ping/bob", "Pong/alice", "Pong/bob"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto center = ns::make<NotificationCenter>();
        ns::Id alice = ns::str("alice");
        ns::Id bob = ns::str("bob");
        auto listener = ns::make<NoteListener>();
        for (const char* name : {"Ping", "Pong"}) {
            for (const auto& sender : {alice, bob}) {
                center->addObserver(listener.get(), name, sender, [&listener](const Ref<ns::Notification>& n) {
                    listener->heard.push_back(n->name() + "/" + n->object()->description());
                });
            }
        }
        // Each case registers all four name and sender combinations, removes some of them, then
        // posts all four.
        center->removeObserver(listener.get(), c.name, c.fromAlice ? alice : ns::Id());
        for (const char* name : {"Ping", "Pong"}) {
            center->postNotificationName(name, alice);
            center->postNotificationName(name, bob);
        }
        EXPECT_EQ(listener->heard, c.expected);
    }
}

TEST(NotificationCenterTest, BlockObservationLastsUntilItsTokenIsRemoved) {
    auto center = ns::make<NotificationCenter>();
    int calls = 0;
    ns::Weak<ns::Object> weakToken;
    {
        ns::Id token = center->addObserverForName("Ping", nullptr, [&](const auto&) { ++calls; });
        // The token is out of scope here, yet the weak reference stays valid because the center
        // holds it.
        weakToken = token;
    }
    center->postNotificationName("Ping");
    EXPECT_EQ(calls, 1);

    ns::Id token = weakToken.lock();
    ASSERT_TRUE(token);
    // Removing by token ends the observation.
    center->removeObserver(token);
    center->postNotificationName("Ping");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, ObserversChangedDuringAPostTakeEffectSafely) {
    auto center = ns::make<NotificationCenter>();
    auto first = ns::make<NoteListener>();
    auto second = ns::make<NoteListener>();
    auto late = ns::make<NoteListener>();
    // During the post, the first callback removes second and adds late.
    center->addObserver(first.get(), "Ping", nullptr, [&](const auto&) {
        first->heard.push_back("Ping");
        center->removeObserver(second.get());
        center->addObserver(late.get(), "Ping", nullptr, record(late.get()));
    });
    center->addObserver(second.get(), "Ping", nullptr, record(second.get()));

    center->postNotificationName("Ping");
    EXPECT_EQ(first->heard.size(), 1u);
    EXPECT_TRUE(second->heard.empty()) << "removed before its turn in the same post";
    EXPECT_TRUE(late->heard.empty()) << "added during the post";

    center->removeObserver(first.get());
    center->postNotificationName("Ping");
    // late joined during the earlier post, so it is first heard on this post.
    EXPECT_EQ(late->heard.size(), 1u);
}

TEST(NotificationCenterTest, ObserverMayDieInsideItsOwnCallback) {
    auto center = ns::make<NotificationCenter>();
    auto leaver = ns::make<Leaver>();
    bool removedItself = false;
    leaver->onDestroy = [&](Leaver* self) {
        center->removeObserver(self);
        removedItself = true;
    };
    // The callback resets the test's own reference through this pointer, destroying leaver inside
    // its own callback. Its destructor then removes it from the center while the post is still
    // running.
    Ref<Leaver>* holder = &leaver;
    center->addObserver(leaver.get(), "Ping", nullptr, [holder](const auto&) { holder->reset(); });

    center->postNotificationName("Ping");
    EXPECT_TRUE(removedItself);
    EXPECT_FALSE(leaver);
    // A second post must not reach the destroyed observer.
    center->postNotificationName("Ping");
}

TEST(NotificationCenterTest, ReleasingACallbackThatOwnsAnObserverDoesNotDeadlock) {
    auto center = ns::make<NotificationCenter>();
    auto owned = ns::make<Leaver>();
    bool destroyed = false;
    owned->onDestroy = [&](Leaver* self) {
        // Calls back into the centre while the centre is dropping the observation.
        center->removeObserver(self);
        center->postNotificationName("Gone");
        destroyed = true;
    };
    // The block captures owned by value, so after the reset below the registration holds the last
    // reference.
    ns::Id token = center->addObserverForName("Ping", nullptr, [owned](const auto&) {});
    owned.reset();
    // Removing the token releases the block, which destroys owned. Its destructor calls
    // removeObserver and postNotificationName on the same center, and destroyed shows those calls
    // returned.
    center->removeObserver(token);
    EXPECT_TRUE(destroyed);
}

TEST(NotificationCenterTest, PostsFromSeveralThreadsWhileObserversComeAndGo) {
    auto center = ns::make<NotificationCenter>();
    auto steady = ns::make<NoteListener>();
    std::atomic<int> steadyCalls{0};
    center->addObserver(steady.get(), "Tick", nullptr, [&](const auto&) { ++steadyCalls; });

    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPosts; ++i) center->postNotificationName("Tick");
        });
    }
    // Meanwhile this thread adds and removes observations. On odd i the listener is never removed
    // and dies at the end of the iteration, leaving its registration to be dropped.
    threads.emplace_back([&] {
        for (int i = 0; i < kPosts; ++i) {
            auto transient = ns::make<NoteListener>();
            center->addObserver(transient.get(), "Tick", nullptr, [](const auto&) {});
            if (i % 2 == 0) center->removeObserver(transient.get());
            ns::Id token = center->addObserverForName("Tick", nullptr, [](const auto&) {});
            center->removeObserver(token);
        }
    });
    for (auto& thread : threads) thread.join();
    // Each post reached steady exactly once: 4 threads times 500 posts is 2000 calls.
    EXPECT_EQ(steadyCalls.load(), kThreads * kPosts);
}

TEST(NotificationCenterTest, DefaultCenterIsShared) {
    // Each call returns the same center.
    EXPECT_EQ(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter());
}

}  // namespace
