/*
 * Tests for GHBinding and GHBindManager over a small observable Model. They cover validation of
 * the source and target descriptions, one-way, two-way and callback bindings, unbinding, and
 * removal when a bound object is destroyed. Bindings register with the shared manager as they are
 * made, so TearDown empties it after each test.
 */
#include <gtest/gtest.h>

#include "foundation/GHBindManager.h"
#include "foundation/ObjectBinding.h"
#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/String.h"

namespace {

class Model : public ns::Object {
    NS_OBJECT(Model, ns::Object)
public:
    static void declareProperties(ns::Properties<Model>& p) { p.add("text", &Model::text, &Model::setText); }
    const std::string& text() const { return text_; }
    // writes counts every setter call, even one that stores the same text. ChangeScope brackets
    // the assignment so that observers of "text" hear of it.
    void setText(std::string text) {
        ++writes;
        ns::ChangeScope change(*this, "text");
        text_ = std::move(text);
    }
    int writes = 0;

private:
    std::string text_;
};

std::string textOf(const ns::Id& value) {
    auto text = ns::cast<ns::String>(value);
    return text ? text->str() : "<none>";
}

ns::Ref<GHBindSourceDescribtion> end(const ns::Id& object, std::optional<std::string> path) {
    return GHBindSourceDescribtion::describtionWithObject(object, std::move(path));
}

class BindingTest : public testing::Test {
protected:
    // The manager is shared by every test, so any binding left registered is removed here;
    // otherwise the counts from bindings() and bindingsForObject would carry over.
    void TearDown() override {
        for (const auto& binding : GHBindManager::sharedManager()->bindings())
            GHBindManager::sharedManager()->removeBinding(binding);
    }
};

TEST_F(BindingTest, ValidationErrors) {
    auto model = ns::make<Model>();
    struct Case {
        ns::Ref<GHBindSourceDescribtion> source, target;
        std::uint64_t options;
        const char* domain;
        std::int64_t code;
    };
    // A missing description or object fails with code 100, and a missing path fails with 101. The
    // message itself serves as the error domain, and userInfo stays empty.
    const Case cases[] = {
        {nullptr, end(model, "text"), 1, "bindSourceDescribtion can not be nil", 100},
        {end(ns::Id(), "text"), end(model, "text"), 1, "source object can not be nil", 100},
        {end(model, std::nullopt), end(model, "text"), 1, "source path can not be nil", 101},
        {end(model, "text"), end(ns::Id(), "text"), 2, "target object can not be nil", 100},
        {end(model, "text"), end(model, std::nullopt), 3, "target path can not be nil", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        auto binding = ns::make<GHBinding>(c.source, c.target, c.options);
        ns::Ref<ns::Error> error;
        EXPECT_FALSE(binding->bind(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), c.domain);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->userInfo()->count(), 0u);
    }
    EXPECT_TRUE(GHBindManager::sharedManager()->bindings().empty());
}

TEST_F(BindingTest, OneWayBindingWithoutTargetObjectBinds) {
    auto model = ns::make<Model>();
    auto binding =
        GHBinding::bindingWithSource(end(model, "text"), end(ns::Id(), std::nullopt), GHBindingOptionSourceToTarget);
    ASSERT_TRUE(binding);
    EXPECT_TRUE(binding->bindingOn());
    // With no target object, the one-way binding must take this change without failing; nothing
    // further is asserted.
    model->setText("fine");
}

TEST_F(BindingTest, TwoWayCopiesWithoutBouncing) {
    auto a = ns::make<Model>();
    auto b = ns::make<Model>();
    a->setText("from a");
    bindPath(*b, "text", a, "text");
    EXPECT_EQ(b->text(), "from a");

    // Counters are reset so only writes caused by this change count; one per side shows the copy
    // is not bounced back.
    a->writes = b->writes = 0;
    a->setText("changed a");
    EXPECT_EQ(b->text(), "changed a");
    EXPECT_EQ(a->writes, 1);
    EXPECT_EQ(b->writes, 1);

    // Key-value setting goes through the declared setter, so the change flows back to a and each
    // side counts a second write.
    ns::setValueForKey(*b, ns::str("changed b"), "text");
    EXPECT_EQ(a->text(), "changed b");
    EXPECT_EQ(a->writes, 2);
    EXPECT_EQ(b->writes, 2);
}

TEST_F(BindingTest, CustomActionsSeeTwoKeysThenFour) {
    auto model = ns::make<Model>();
    std::vector<std::size_t> keyCounts;
    std::vector<std::string> newValues;
    auto binding = bindPath(*model, "text", [&](const ns::Id& object, const ns::Ref<ns::Dictionary>& info) {
        EXPECT_EQ(object.get(), model.get());
        keyCounts.push_back(info->count());
        if (auto change = ns::cast<ns::Dictionary>(info->objectForKey(kGHBindChanges))) {
            newValues.push_back(textOf(change->objectForKey(ns::kKeyValueChangeNewKey)));
        }
    });
    ASSERT_TRUE(binding);
    model->setText("one");
    model->setText("one");  // no change, no call
    model->setText("two");
    // The callback runs once on binding with a two-key info. It then runs once per real change
    // with four keys, including kGHBindChanges.
    EXPECT_EQ(keyCounts, (std::vector<std::size_t>{2, 4, 4}));
    EXPECT_EQ(newValues, (std::vector<std::string>{"one", "two"}));
    // The identifier is checked only for its 36-character length and for lookup through the
    // manager.
    EXPECT_EQ(binding->identifier().size(), 36u);
    EXPECT_EQ(GHBindManager::sharedManager()->bindingWithIdentifier(binding->identifier()).get(), binding.get());
}

TEST_F(BindingTest, UnbindStopsCopyingButKeepsTheBindingRegistered) {
    auto a = ns::make<Model>();
    auto b = ns::make<Model>();
    auto binding = GHBinding::bindingWithSource(end(a, "text"), end(b, "text"), GHBindingOptionSourceToTarget);
    binding->unbind();
    a->setText("after unbind");
    EXPECT_EQ(b->text(), "");
    EXPECT_EQ(GHBindManager::sharedManager()->bindings().size(), 1u);
    GHBindManager::sharedManager()->removeBinding(binding);
    EXPECT_TRUE(GHBindManager::sharedManager()->bindings().empty());
}

TEST_F(BindingTest, DestroyingEitherObjectRemovesItsBindings) {
    auto keep = ns::make<Model>();
    for (bool destroySource : {true, false}) {
        SCOPED_TRACE(destroySource ? "source goes" : "target goes");
        auto other = ns::make<Model>();
        ns::Weak<GHBinding> weak;
        {
            // The binding goes out of scope here, so weak stays alive only while the manager holds
            // it.
            auto binding = destroySource ? GHBinding::bindingWithSource(end(other, "text"), end(keep, "text"), 3)
                                         : GHBinding::bindingWithSource(end(keep, "text"), end(other, "text"), 3);
            ASSERT_TRUE(binding);
            weak = binding;
        }
        EXPECT_EQ(GHBindManager::sharedManager()->bindingsForObject(*keep).size(), 1u);
        other.reset();
        EXPECT_TRUE(GHBindManager::sharedManager()->bindingsForObject(*keep).empty());
        // Once either end is destroyed, the manager drops the binding and with it the last strong
        // reference.
        EXPECT_TRUE(weak.expired());
        keep->setText(destroySource ? "still works" : "again");  // no observer left to reach the gone object
    }
}

TEST_F(BindingTest, UnbindPathAndUnbindAll) {
    auto model = ns::make<Model>();
    int calls = 0;
    // bindPath with a callback calls it once on binding, so two binds give two calls, even for
    // "other", which Model does not declare.
    bindPath(*model, "text", [&](const ns::Id&, const ns::Ref<ns::Dictionary>&) { ++calls; });
    bindPath(*model, "other", [&](const ns::Id&, const ns::Ref<ns::Dictionary>&) { ++calls; });
    EXPECT_EQ(calls, 2);
    unbindPath(*model, "text");
    model->setText("x");
    // After unbindPath, the text change reaches no callback, while the "other" binding stays
    // registered until unbindAllPath.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GHBindManager::sharedManager()->bindingsForObject(*model).size(), 1u);
    unbindAllPath(*model);
    EXPECT_TRUE(GHBindManager::sharedManager()->bindingsForObject(*model).empty());
}

}  // namespace
