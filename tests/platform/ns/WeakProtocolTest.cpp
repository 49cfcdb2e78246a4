/*
 * Checks that ns::WeakProtocol reaches a role of an object without owning it. A Counter is set in,
 * and calls go through the strong handle that lock() returns. Once the last owner lets go, the
 * delegate, lock() and object() all read empty. The tests also check that a handle taken by lock()
 * keeps the object alive while it is held, and that setting a null reference or calling reset()
 * clears the delegate.
 */
#include "platform/ns/WeakProtocol.h"

#include <gtest/gtest.h>

namespace {

class HearingRole {
public:
    virtual ~HearingRole() = default;
    virtual void heard(int value) = 0;
};

// The role sits second among the bases, so that its address differs from the object's.
class Counter : public ns::Object, public HearingRole {
    NS_OBJECT(Counter, ns::Object)

public:
    void heard(int value) override { total += value; }
    int total = 0;
};

TEST(WeakProtocolTest, CallsReachTheRoleWhileTheObjectLivesAndStopOnceItIsGone) {
    ns::WeakProtocol<HearingRole> delegate;
    EXPECT_FALSE(delegate.lock());
    auto counter = ns::make<Counter>();
    delegate.set(counter);
    ASSERT_TRUE(delegate);
    EXPECT_TRUE(delegate.is(counter.get()));
    if (auto listener = delegate.lock()) listener->heard(3);
    EXPECT_EQ(counter->total, 3);
    EXPECT_EQ(delegate.object().get(), counter.get());

    counter.reset();
    EXPECT_FALSE(delegate);
    EXPECT_FALSE(delegate.lock());
    EXPECT_FALSE(delegate.object());
}

// watch is a weak view of the Counter, so the test can see when it dies without keeping it alive.
// After counter.reset() only locked still holds the object, and clearing locked ends its life.
TEST(WeakProtocolTest, AHeldCallKeepsTheObjectAliveUntilItReturns) {
    ns::WeakProtocol<HearingRole> delegate;
    auto counter = ns::make<Counter>();
    delegate.set(counter);
    auto locked = delegate.lock();
    ns::Weak<Counter> watch(counter);
    counter.reset();
    ASSERT_FALSE(watch.expired());
    locked->heard(1);
    locked = {};
    EXPECT_TRUE(watch.expired());
}

TEST(WeakProtocolTest, SettingNilOrResettingLetsGo) {
    auto counter = ns::make<Counter>();
    ns::WeakProtocol<HearingRole> delegate;
    delegate.set(counter);
    delegate.set(ns::Ref<Counter>());
    EXPECT_FALSE(delegate);
    // Passing the raw pointer twice sets the delegate again after the null reference cleared it;
    // is() then matches the Counter's own address, not the role's.
    delegate.set(counter.get(), counter.get());
    EXPECT_TRUE(delegate.is(counter.get()));
    delegate.reset();
    EXPECT_FALSE(delegate.is(counter.get()));
}

}  // namespace
