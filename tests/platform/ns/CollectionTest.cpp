/*
 * Checks that arrays and dictionaries never hold a nil element, key or value, whichever
 * constructor or mutator receives it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/String.h"

using ns::Id;

TEST(Collections, NoWayIntoAnArrayStoresNil) {
    struct Case {
        std::string name;
        std::function<ns::Ref<ns::Array>()> build;
        std::vector<std::string> expected;
    };
    // Each case builds an array by a different path, and every nil is skipped. A nil insert or
    // replace leaves the array as it was, so "b" survives the replace.
    const Case cases[] = {
        {"of",
         [] {
             return ns::Array::of({ns::str("a"), Id(), ns::str("b")});
         },
         {"a", "b"}},
        {"from a vector",
         [] {
             return ns::make<ns::Array>(std::vector<Id>{Id(), ns::str("a")});
         },
         {"a"}},
        {"mutable of",
         [] {
             return ns::Ref<ns::Array>(ns::MutableArray::of({Id(), ns::str("a"), Id()}));
         },
         {"a"}},
        {"add",
         [] {
             auto array = ns::MutableArray::of({ns::str("a")});
             array->addObject(Id());
             return ns::Ref<ns::Array>(array);
         },
         {"a"}},
        {"insert",
         [] {
             auto array = ns::MutableArray::of({ns::str("a")});
             array->insertObject(Id(), 0);
             return ns::Ref<ns::Array>(array);
         },
         {"a"}},
        {"replace",
         [] {
             auto array = ns::MutableArray::of({ns::str("a"), ns::str("b")});
             array->replaceObjectAtIndex(1, Id());
             return ns::Ref<ns::Array>(array);
         },
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        auto array = c.build();
        std::vector<std::string> texts;
        for (const Id& element : *array) {
            // ASSERT leaves the test at the first nil, so description() is never called on one.
            ASSERT_TRUE(element) << c.name;
            texts.push_back(element->description());
        }
        EXPECT_EQ(texts, c.expected) << c.name;
    }
}

TEST(Collections, DictionariesHoldNoNilKeyOrValue) {
    // A nil value drops only its own entry.
    auto dict = ns::Dictionary::of({{"a", ns::str("1")}, {"b", Id()}});
    EXPECT_EQ(dict->count(), 1u);
    auto built =
        ns::make<ns::Dictionary>(std::vector<ns::Dictionary::Entry>{{Id(), ns::str("1")}, {ns::str("k"), Id()}});
    EXPECT_EQ(built->count(), 0u);
    auto mutableDict = ns::MutableDictionary::of({{"a", ns::str("1")}});
    // Setting nil for an existing key removes that key and a nil key adds nothing, so the count
    // falls to zero.
    mutableDict->setObject(Id(), "a");
    mutableDict->setObject(ns::str("2"), Id());
    EXPECT_EQ(mutableDict->count(), 0u);
}
