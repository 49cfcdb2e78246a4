/*
 * Checks key-value observing: an observer registers for a key or a key path on an object and
 * receives a change dictionary when the value changes. Node's setters open a ChangeScope, so
 * direct setter calls are observed as well as writes through setValueForKey. Recorder keeps each
 * callback's key path, object, old and new value and context, so tests can check content and
 * order. The tests cover options, silent same-value writes, observers that are held weakly, nested
 * scopes, and key paths whose middle object is replaced.
 */
#include "platform/ns/KeyValueObserving.h"

#include <gtest/gtest.h>

#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/Null.h"

namespace {

class Node : public ns::Object {
    NS_OBJECT(Node, ns::Object)
public:
    static void declareProperties(ns::Properties<Node>& p) {
        p.add("title", &Node::title, &Node::setTitle).add("child", &Node::child, &Node::setChild);
    }
    const std::string& title() const { return title_; }
    // Observable when called directly too.
    void setTitle(std::string title) {
        // The scope covers the assignment. The tests below show the observer receives the value
        // before it as old and the value after it as new, and is not called when the two are
        // equal.
        ns::ChangeScope change(*this, "title");
        title_ = std::move(title);
    }
    const ns::Ref<Node>& child() const { return child_; }
    void setChild(ns::Ref<Node> child) {
        ns::ChangeScope change(*this, "child");
        child_ = std::move(child);
    }

private:
    std::string title_;
    ns::Ref<Node> child_;
};

// Records one change as the Recorder saw it. oldValue and newValue are nil when the registration
// options did not ask for them.
struct Heard {
    std::string keyPath;
    ns::Id object;
    ns::Id oldValue;
    ns::Id newValue;
    void* context;
};

class Recorder : public ns::Object, public ns::KeyValueObserver {
public:
    void observeValueForKeyPath(const std::string& keyPath, const ns::Id& object, const ns::Ref<ns::Dictionary>& change,
                                void* context) override {
        // Old and new are read from the change dictionary, where a missing key yields nil.
        heard.push_back({keyPath, object, change->objectForKey(ns::kKeyValueChangeOldKey),
                         change->objectForKey(ns::kKeyValueChangeNewKey), context});
    }
    std::vector<Heard> heard;
};

// Separates the null object, which a change uses for a nil value, from a value that is absent or
// is not a string.
std::string observedText(const ns::Id& value) {
    if (ns::isNull(value)) return "<null>";
    auto text = ns::cast<ns::String>(value);
    return text ? text->str() : "<none>";
}

// Asks for both the old and the new value in every change.
constexpr unsigned kNewAndOld = ns::kKeyValueObservingOptionNew | ns::kKeyValueObservingOptionOld;

TEST(KeyValueObserving, ReportsOldAndNewOnlyOnChange) {
    auto node = ns::make<Node>();
    auto recorder = ns::make<Recorder>();
    int context = 0;
    ns::addObserver(*node, recorder, "title", kNewAndOld, &context);

    node->setTitle("a");
    ns::setValueForKey(*node, ns::str("b"), "title");
    // This call writes the title it already has, so only two changes are recorded, not three.
    node->setTitle("b");  // same value: silent
    ASSERT_EQ(recorder->heard.size(), 2u);
    // The first old value is the initial empty title, not null.
    EXPECT_EQ(observedText(recorder->heard[0].oldValue), "");
    EXPECT_EQ(observedText(recorder->heard[0].newValue), "a");
    EXPECT_EQ(observedText(recorder->heard[1].oldValue), "a");
    EXPECT_EQ(observedText(recorder->heard[1].newValue), "b");
    EXPECT_EQ(recorder->heard[1].keyPath, "title");
    EXPECT_EQ(recorder->heard[1].object.get(), node.get());
    EXPECT_EQ(recorder->heard[1].context, &context);

    // After removal, later changes are not delivered.
    ns::removeObserver(*node, *recorder, "title");
    node->setTitle("c");
    EXPECT_EQ(recorder->heard.size(), 2u);
}

TEST(KeyValueObserving, OptionsChooseWhatTheChangeCarries) {
    auto node = ns::make<Node>();
    auto recorder = ns::make<Recorder>();
    node->setTitle("start");
    // The Initial option sends one callback at registration, carrying the current value. Because
    // Old was not requested, the later change has no old value.
    ns::addObserver(*node, recorder, "title", ns::kKeyValueObservingOptionNew | ns::kKeyValueObservingOptionInitial);
    ASSERT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(observedText(recorder->heard[0].newValue), "start");
    node->setTitle("next");
    ASSERT_EQ(recorder->heard.size(), 2u);
    EXPECT_FALSE(recorder->heard[1].oldValue);
    EXPECT_EQ(observedText(recorder->heard[1].newValue), "next");
}

TEST(KeyValueObserving, ObserversAreHeldWeakly) {
    auto node = ns::make<Node>();
    auto recorder = ns::make<Recorder>();
    // Dropping the only strong reference destroys the recorder even though it is still registered.
    ns::Weak<Recorder> weak(recorder);
    ns::addObserver(*node, recorder, "title", kNewAndOld);
    recorder.reset();
    EXPECT_TRUE(weak.expired());
    // Changes made after the observer died must be skipped.
    node->setTitle("after the observer went");  // must neither crash nor call anything
    node->setTitle("again");
}

TEST(KeyValueObserving, NestedScopesOfOneKeyAnnounceOnce) {
    auto node = ns::make<Node>();
    auto recorder = ns::make<Recorder>();
    ns::addObserver(*node, recorder, "title", kNewAndOld);
    // setValueForKey opens a scope and the setter opens another.
    ns::setValueForKey(*node, ns::str("x"), "title");
    // Two nested scopes for the same key produce one change, not two.
    EXPECT_EQ(recorder->heard.size(), 1u);
}

TEST(KeyValueObserving, KeyPathsFollowReplacedIntermediates) {
    auto root = ns::make<Node>();
    auto first = ns::make<Node>();
    first->setTitle("first");
    root->setChild(first);
    auto recorder = ns::make<Recorder>();
    // Observing "child.title" on root watches both root's child and the current child's title.
    ns::addObserver(*root, recorder, "child.title", kNewAndOld);

    // A change at the far end of the path is reported with the full key path, and with root as the
    // object.
    first->setTitle("first, renamed");
    ASSERT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(recorder->heard[0].keyPath, "child.title");
    EXPECT_EQ(recorder->heard[0].object.get(), root.get());
    EXPECT_EQ(observedText(recorder->heard[0].newValue), "first, renamed");

    auto second = ns::make<Node>();
    second->setTitle("second");
    // Replacing the middle node counts as a change of the whole path: old is the previous child's
    // title and new is the new child's title.
    root->setChild(second);
    ASSERT_EQ(recorder->heard.size(), 2u);
    EXPECT_EQ(observedText(recorder->heard[1].oldValue), "first, renamed");
    EXPECT_EQ(observedText(recorder->heard[1].newValue), "second");

    // The first child was detached, so its rename is not heard. Only the second child's rename is.
    first->setTitle("detached");  // no longer on the path
    second->setTitle("second, renamed");
    ASSERT_EQ(recorder->heard.size(), 3u);
    EXPECT_EQ(observedText(recorder->heard[2].newValue), "second, renamed");

    // A nil middle node makes the path's new value null.
    root->setChild(nullptr);
    ASSERT_EQ(recorder->heard.size(), 4u);
    EXPECT_EQ(observedText(recorder->heard[3].newValue), "<null>");

    // After removal, neither a title change nor a child change is heard.
    ns::removeObserver(*root, *recorder, "child.title");
    second->setTitle("unheard");
    root->setChild(second);
    EXPECT_EQ(recorder->heard.size(), 4u);
}

}  // namespace
