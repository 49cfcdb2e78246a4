/*
 * Tests the object lifecycle: weak references, associated objects, dealloc hooks, the class
 * registry looked up by name, and weak reads racing the last release. The destructors of the local
 * Base and Derived classes, and the installed hook, write to the shared gLog only while a LogGuard
 * is alive. That lets a test record the exact order of teardown, while objects from other tests
 * log nothing.
 */
#include "platform/ns/Object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Stays null outside a LogGuard, so destructors and the hook skip logging.
std::vector<std::string>* gLog = nullptr;

class Base : public ns::Object {
    NS_OBJECT(Base, ns::Object)
public:
    // The weak reference to the object itself is taken during construction, so the destructor can
    // check whether it already reads empty.
    Base() : self_(this) {}
    ~Base() override {
        if (gLog) gLog->push_back(self_.lock() ? "base: weak alive" : "base: weak empty");
    }
    ns::Weak<Base> self_;
};

class Derived : public Base {
    NS_OBJECT(Derived, Base)
public:
    ~Derived() override {
        if (gLog) gLog->push_back("derived");
    }
};

// Registering by name is what lets classNamed("Derived") and create() find this class later.
NS_REGISTER_CLASS(Derived);

struct LogGuard {
    std::vector<std::string> log;
    LogGuard() { gLog = &log; }
    ~LogGuard() { gLog = nullptr; }
};

}  // namespace

TEST(ObjectTest, WeakMadeInConstructorEmptiesBeforeDestructorsAndHooksRunAfterThem) {
    static const int key = 0;
    // The hook is process-wide. The flag stops a repeated run of this test in the same process
    // from adding a second hook that would log everything twice.
    static bool hookInstalled = false;
    if (!hookInstalled) {
        hookInstalled = true;
        ns::Object::addDeallocHook([](ns::Object& dying) -> std::function<void()> {
            // Only objects carrying an association under this key react, and only while a log is
            // open. The returned callback is the step that, per the expected trace, runs after
            // associations are released.
            if (!gLog || !dying.associatedObject(&key)) return {};
            gLog->push_back("hook");
            return [] { gLog->push_back("after associations"); };
        });
    }
    LogGuard guard;
    ns::Weak<Derived> outside;
    {
        auto object = ns::make<Derived>();
        object->setAssociatedObject(&key, ns::make<Base>());
        outside = object;
        EXPECT_TRUE(outside.lock());
    }
    EXPECT_TRUE(outside.expired());
    EXPECT_FALSE(outside.lock());
    // The associated Base logs its own destruction when associations are released.
    std::vector<std::string> expected{"derived", "base: weak empty", "hook", "base: weak empty", "after associations"};
    EXPECT_EQ(guard.log, expected);
}

TEST(ObjectTest, ReferenceTakenDuringDestructionDoesNotDestroyTwice) {
    struct Resurrecting : ns::Object {
        // A strong reference taken and dropped inside the destructor must not start a second
        // destruction.
        ~Resurrecting() override { ns::Ref<Resurrecting> again = ns::retained(this); }
    };
    auto object = ns::make<Resurrecting>();
    object.reset();  // would crash or trip the sanitizer on a double delete
    SUCCEED();
}

TEST(ObjectTest, ClassesAreFoundByNameAndKnowTheirSuperclass) {
    const ns::ClassInfo* info = ns::ClassRegistry::classNamed("Derived");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isSubclassOf(Base::staticClass()));
    // The subclass relation holds in one direction only.
    EXPECT_FALSE(Base::staticClass().isSubclassOf(*info));
    ns::Id made = info->create();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "Derived");
    EXPECT_TRUE(made->isKindOfClass(ns::Object::staticClass()));
    EXPECT_EQ(ns::ClassRegistry::classNamed("NoSuchClass"), nullptr);
}

TEST(ObjectTest, AssignedAssociationReadsEmptyOnceTheValueIsGone) {
    static const int key = 0;
    auto owner = ns::make<Base>();
    {
        auto value = ns::make<Base>();
        owner->setAssociatedObject(&key, value, ns::Object::Association::Assign);
        EXPECT_EQ(owner->associatedObject(&key).get(), value.get());
    }
    EXPECT_FALSE(owner->associatedObject(&key));
}

TEST(ObjectTest, WeakReadsRaceWithTheLastReleaseSafely) {
    // Many short rounds give the reader's lock calls a chance to overlap the final reset.
    for (int round = 0; round < 200; ++round) {
        auto object = ns::make<Base>();
        ns::Weak<Base> weak(object);
        std::atomic<bool> go{false};
        std::thread reader([&] {
            // The spin holds the reader until just before the reset, so its loop runs during the
            // release.
            while (!go.load()) {}
            for (int i = 0; i < 100; ++i) {
                if (auto strong = weak.lock()) {
                    // Any strong reference that lock hands out must be to an object that is not
                    // yet deallocating.
                    EXPECT_FALSE(strong->isDeallocating());
                }
            }
        });
        // With a log open, Base's destructor also locks its own weak reference while the reader is
        // locking the other one.
        LogGuard guard;
        go = true;
        object.reset();
        reader.join();
        EXPECT_TRUE(weak.expired());
    }
}
