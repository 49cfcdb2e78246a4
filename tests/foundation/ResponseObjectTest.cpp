/*
 * Tests the response guards that wrap parsed reply trees so that values can only be read through
 * typed accessors. responseObjectWithObject copies a tree into mutable containers wrapped in
 * dictionary and array proxies, leaving leaf values as they were. Any untyped read of a proxy
 * throws LZResponseObjectException carrying that proxy. The lz_ typed readers and enumerators
 * answer values of the asked type, or else a fallback or nothing, and hand back nested containers
 * still guarded. reply builds the fixture tree, and thrownBy captures what an access throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/LZResponseObject.h"
#include "foundation/LZResponseObjectProxy.h"
#include "foundation/LZResponseObjectTypeCast.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

using ns::Id;

// {"name": "x", "n": 12, "none": null, "child": {"list": [{"a": "b"}, "t"], "texts": ["p", "q"]}}
ns::Ref<ns::Dictionary> reply() {
    return ns::Dictionary::of({
        {"name", ns::str("x")},
        {"n", ns::Number::withInt(12)},
        {"none", ns::Null::null()},
        {"child", ns::Dictionary::of({
                      {"list", ns::Array::of({ns::Dictionary::of({{"a", ns::str("b")}}), ns::str("t")})},
                      {"texts", ns::Array::of({ns::str("p"), ns::str("q")})},
                  })},
    });
}

// Goes through responseObjectWithObject, whose top-level dictionary comes back as a dictionary
// proxy.
ns::Ref<LZResponseDictionaryProxy> guardedReply() {
    return ns::cast<LZResponseDictionaryProxy>(LZResponseObject::responseObjectWithObject(reply()));
}

// Runs the access and answers the exception it threw; fails the test when it threw none.
std::optional<LZResponseObjectException> thrownBy(const std::function<void()>& access) {
    try {
        access();
    } catch (const LZResponseObjectException& e) {
        return e;
    }
    // Reaching this line means the access returned normally.
    ADD_FAILURE() << "the access did not throw";
    return std::nullopt;
}

// The guard is a copy: the wrapped top dictionary is a new mutable object. Its leaves are the
// original objects, its null stays null, and its nested containers are proxies.
TEST(ResponseObject, GuardsEveryContainerOfACopiedTree) {
    auto original = reply();
    auto top = ns::cast<LZResponseDictionaryProxy>(LZResponseObject::responseObjectWithObject(original));
    ASSERT_TRUE(top);
    auto wrapped = ns::cast<ns::MutableDictionary>(top->responseObject());
    ASSERT_TRUE(wrapped);
    EXPECT_NE(wrapped.get(), original.get());
    EXPECT_EQ(wrapped->objectForKey("name").get(), original->objectForKey("name").get());  // values unchanged
    EXPECT_TRUE(ns::isNull(wrapped->objectForKey("none")));

    auto child = ns::cast<LZResponseDictionaryProxy>(wrapped->objectForKey("child"));
    ASSERT_TRUE(child);
    // typedReadTarget reads inside a proxy without tripping its guard, which lets the test inspect
    // the stored children.
    auto list = ns::cast<LZResponseArrayProxy>(child->typedReadTarget()->objectForKey("list"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(ns::cast<LZResponseDictionaryProxy>(list->typedReadTarget()->objectAtIndex(0)));
    EXPECT_TRUE(ns::cast<ns::String>(list->typedReadTarget()->objectAtIndex(1)));
    // The parsed tree itself is left as it was.
    EXPECT_TRUE(ns::cast<ns::Dictionary>(original->objectForKey("child")));
    // Texts, numbers and nil come back as they went in.
    auto text = ns::str("plain");
    EXPECT_EQ(LZResponseObject::responseObjectWithObject(text).get(), text.get());
    EXPECT_FALSE(LZResponseObject::responseObjectWithObject(Id()));
    // objectWithResponseObject hands a proxy back unchanged.
    EXPECT_EQ(LZResponseObject::objectWithResponseObject(top).get(), top.get());
}

// Each untyped read of a dictionary or array proxy throws, whether by key, index, subscript,
// key-value coding, plain enumeration or range-for. The exception uses its reason as what() and
// stores the throwing proxy under 'OriginalRsponseObject' in its user info.
TEST(ResponseObject, EveryUntypedAccessThrowsCarryingTheGuard) {
    auto dict = guardedReply();
    auto array = lz_arrayForKey(lz_dictForKey(dict, "child"), "list");
    ASSERT_TRUE(array);
    auto noBlock = [](const Id&, const Id&, bool&) {};
    auto noElementBlock = [](const Id&, std::size_t, bool&) {};
    struct Case {
        const char* what;
        ns::Ref<LZResponseObjectProxy> guard;
        std::function<void()> access;
    };
    const std::vector<Case> cases = {
        {"objectForKey by text", dict, [&] { dict->objectForKey("name"); }},
        {"objectForKey by key object", dict, [&] { dict->objectForKey(ns::str("name")); }},
        {"keyed subscript", dict, [&] { (*dict)["name"]; }},
        {"valueForKey", dict, [&] { dict->valueForKey("name"); }},
        {"plain entry enumeration", dict, [&] { dict->enumerateKeysAndObjectsUsingBlock(noBlock); }},
        {"plain entry enumeration with options", dict,
         [&] { dict->enumerateKeysAndObjectsWithOptions(kEnumerationReverse, noBlock); }},
        {"range for over a dictionary", dict,
         [&] {
             for ([[maybe_unused]] const auto& entry : *dict) {}
         }},
        {"objectAtIndex", array, [&] { array->objectAtIndex(0); }},
        {"indexed subscript", array, [&] { (*array)[0]; }},
        {"plain element enumeration", array, [&] { array->enumerateObjectsUsingBlock(noElementBlock); }},
        {"plain element enumeration with options", array,
         [&] { array->enumerateObjectsWithOptions(EnumerationOptions{}, noElementBlock); }},
        {"range for over an array", array,
         [&] {
             for ([[maybe_unused]] const auto& element : *array) {}
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto thrown = thrownBy(c.access);
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->name(), "LZResponseObjectException");
        EXPECT_EQ(thrown->reason(), "为保证程序稳定性，访问LZResponseObject对象时必须指定数据类型!");
        EXPECT_STREQ(thrown->what(), thrown->reason().data());
        EXPECT_EQ(thrown->userInfo()->objectForKey("OriginalRsponseObject").get(), c.guard.get());
    }
}

// Typed reads convert where they can: the number 12 reads as the text '12', while null and a
// dictionary read as nullopt. A key holding null still counts as present, and count needs no typed
// read.
TEST(ResponseObject, TypedReadsAnswerAndHandBackGuardedContainers) {
    auto dict = guardedReply();
    EXPECT_EQ(lz_stringForKey(dict, "name"), "x");
    EXPECT_EQ(lz_stringForKey(*dict, "n"), "12");
    EXPECT_EQ(lz_integerForKey(dict, "n"), 12);
    EXPECT_EQ(lz_stringForKey(dict, "none"), std::nullopt);
    EXPECT_EQ(lz_stringForKey(dict, "child"), std::nullopt);
    EXPECT_TRUE(lz_hasKey(dict, "none"));
    EXPECT_EQ(dict->count(), 4u);

    auto child = lz_dictForKey(dict, "child");
    ASSERT_TRUE(child);
    // Reading the same key again answers the same proxy object, since the stored child already is
    // one.
    EXPECT_EQ(lz_objectForKey(dict, "child").get(), child.get());
    EXPECT_THROW(child->objectForKey("list"), LZResponseObjectException);
    auto list = lz_arrayForKey(*child, "list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 2u);
    auto element = lz_dictAtIndex(list, 0);
    ASSERT_TRUE(element);
    EXPECT_EQ(lz_stringForKey(element, "a"), "b");
    EXPECT_EQ(lz_stringAtIndex(list, 1), "t");
    EXPECT_FALSE(lz_dictAtIndex(list, 1));
    // Out-of-range indexes and wrong element types both answer null rather than throwing.
    EXPECT_FALSE(lz_dictAtIndex(list, 7));
    EXPECT_FALSE(lz_arrayAtIndex(list, 0));

    // The typed string array is still a guard, so subscripting it throws.
    auto texts = lz_stringArrayForKey(child, "texts");
    ASSERT_TRUE(texts);
    EXPECT_THROW((*texts)[0], LZResponseObjectException);
    EXPECT_EQ(lz_stringAtIndex(texts, 1), "q");
    auto fallback = LZResponseArrayProxy::proxyWithResponseObject(ns::make<ns::Array>());
    // 'list' holds a dictionary beside a text, so it is not a string array and the fallback comes
    // back; a missing key also yields the fallback.
    EXPECT_EQ(lz_stringArrayForKey(child, "list", fallback).get(), fallback.get());
    EXPECT_EQ(lz_arrayForKey(dict, "missing", fallback).get(), fallback.get());
    EXPECT_FALSE(lz_dictForKey(dict, "name"));
}

// A proxy made straight from a plain tree, with no copy, still wraps each container it hands back,
// so the child's untyped read throws.
TEST(ResponseObject, AGuardAroundAPlainTreeGuardsWhatItHandsBack) {
    auto guard = LZResponseDictionaryProxy::proxyWithResponseObject(reply());
    auto child = lz_dictForKey(guard, "child");
    ASSERT_TRUE(child);
    EXPECT_THROW(child->objectForKey("list"), LZResponseObjectException);
    EXPECT_TRUE(lz_arrayForKey(child, "list"));
    // A guard around something that is no container reads like nil.
    auto odd = LZResponseDictionaryProxy::proxyWithResponseObject(ns::str("text"));
    EXPECT_EQ(lz_stringForKey(odd, "name"), std::nullopt);
    // count is zero for a guard around a non-container.
    EXPECT_EQ(odd->count(), 0u);
    EXPECT_FALSE(lz_dictForKey(guard, "name"));
}

// Typed enumerators visit only values of their type and pass them on guarded: both arrays under
// 'child', the dictionary at index 0 of 'list' and the text at index 1.
TEST(ResponseObject, EnumerationsPassGuardsOn) {
    auto child = lz_dictForKey(guardedReply(), "child");
    std::vector<std::string> arrayKeys;
    lz_enumerateKeysAndArrayObjectsUsingBlock(child,
                                              [&](const Id& key, const ns::Ref<LZResponseArrayProxy>& value, bool&) {
                                                  EXPECT_THROW(value->objectAtIndex(0), LZResponseObjectException);
                                                  arrayKeys.push_back(key->description());
                                              });
    EXPECT_EQ(arrayKeys, (std::vector<std::string>{"list", "texts"}));

    auto list = lz_arrayForKey(child, "list");
    std::vector<std::size_t> dictIndexes;
    lz_enumerateDictObjectsUsingBlock(list,
                                      [&](const ns::Ref<LZResponseDictionaryProxy>& value, std::size_t index, bool&) {
                                          EXPECT_EQ(lz_stringForKey(value, "a"), "b");
                                          dictIndexes.push_back(index);
                                      });
    EXPECT_EQ(dictIndexes, std::vector<std::size_t>{0});

    std::vector<std::size_t> stringIndexes;
    lz_enumerateStringObjectsUsingBlock(
        list, [&](const std::optional<std::string>&, std::size_t index, bool&) { stringIndexes.push_back(index); });
    EXPECT_EQ(stringIndexes, std::vector<std::size_t>{1});

    // By classes: a guarded dictionary is a kind of dictionary, and comes through unchanged.
    std::vector<Id> matched;
    // The class list ends with nullptr, and the single match is the same proxy object that
    // lz_dictAtIndex answers.
    lz_enumerateObjectsUsingBlock(list, [&](const Id& value, std::size_t, bool&) { matched.push_back(value); },
                                  {&ns::Dictionary::staticClass(), nullptr});
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(matched[0].get(), lz_dictAtIndex(list, 0).get());
}

// A proxy reports the class of what it wraps (a mutable array here) and describes itself as that
// value.
TEST(ResponseObject, CopiesArchivesAndComparesByTheWrappedValue) {
    auto list = lz_arrayForKey(lz_dictForKey(guardedReply(), "child"), "texts");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isKindOfClass(ns::Array::staticClass()));
    EXPECT_TRUE(list->isMemberOfClass(ns::MutableArray::staticClass()));
    EXPECT_FALSE(list->isKindOfClass(ns::Dictionary::staticClass()));
    EXPECT_EQ(list->description(), list->responseObject()->description());

    // A copy is a new proxy around the same wrapped array, equal to the original and with the same
    // hash.
    auto copy = list->copy();
    EXPECT_NE(copy.get(), list.get());
    EXPECT_TRUE(ns::cast<LZResponseArrayProxy>(copy));
    EXPECT_EQ(copy->responseObject().get(), list->responseObject().get());
    EXPECT_TRUE(copy->isEqual(*list));
    EXPECT_EQ(copy->hash(), list->hash());

    // Archiving stores the wrapped value itself under 'responseObject', and initWithCoder on an
    // empty proxy restores a working guard from it.
    auto archive = ns::make<ns::MutableDictionary>();
    list->encodeWithCoder(*archive);
    EXPECT_EQ(archive->objectForKey("responseObject").get(), list->responseObject().get());
    auto restored = ns::make<LZResponseArrayProxy>();
    restored->initWithCoder(*archive);
    EXPECT_TRUE(restored->isEqual(*list));
    EXPECT_EQ(lz_stringAtIndex(restored, 0), "p");

    // A guard of another class around an equal value is not equal.
    auto other = LZResponseObjectProxy::proxyWithResponseObject(list->responseObject());
    EXPECT_FALSE(other->isEqual(*list));
    // Nor is a proxy equal to the raw value it wraps.
    EXPECT_FALSE(list->isEqual(*list->responseObject()));
}

}  // namespace
