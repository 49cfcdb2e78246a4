/*
 * Tests the lz_ typed readers, which turn whatever value sits at a dictionary key or array index
 * into a string, number, container, color, image, geometry or time. They fall back to the caller's
 * default only when the value cannot answer at all. Most tests read from the shared typedReply
 * fixture, so its keys and the expected values in each case table must change together. Later
 * tests cover enumerations that skip elements of the wrong type, writes and copies that ignore
 * null keys, and associated objects keyed by address.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/DictionaryUtilities.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/ObjectAssociatedObject.h"
#include "foundation/TypeCast.h"
#include "foundation/TypeCastColor.h"
#include "platform/ns/Clock.h"
#include "platform/ns/Null.h"
#include "platform/ns/String.h"
#include "platform/cg/Image.h"
#include "platform/ns/Value.h"

namespace {

using ns::Id;

// Boxed-value builders that keep the fixture and the case tables short enough to read as data.
Id num(std::int64_t v) {
    return ns::Number::withInt(v);
}
Id dbl(double v) {
    return ns::Number::withDouble(v);
}
Id yes() {
    return ns::Number::withBool(true);
}
Id text(const char* v) {
    return ns::str(v);
}
// The null object, which is distinct from an empty Id; the readers treat it as a value that cannot
// answer, so defaults apply to it.
Id null() {
    return ns::Null::null();
}
Id emptyArray() {
    return ns::make<ns::Array>();
}
Id emptyDict() {
    return ns::make<ns::Dictionary>();
}

// The typedReply every read below goes through.
ns::Ref<ns::Dictionary> typedReply() {
    // Each key names the value stored under it, so a case row such as t12abc shows its input at a
    // glance; the key "missing" is left out on purpose.
    return ns::Dictionary::of({
        {"n12", num(12)},
        {"true", yes()},
        {"t12abc", text("12abc")},
        {"tabc", text("abc")},
        {"ttrue", text("true")},
        {"tno", text("no")},
        {"t5", text("5")},
        {"null", null()},
        {"array", ns::Array::of({text("a")})},
        {"dict", emptyDict()},
        {"frac", dbl(12.75)},
        {"e20", dbl(1e20)},
        {"neg", num(-3)},
        {"big", text("99999999999999999999")},
        {"blanks", text("  \t-42 apples")},
        {"zeros", text("-00007")},
        {"point", text("{1.5, -2}")},
        {"notpoint", text("hello")},
        {"empty", text("")},
        {"rect", text("{{1, 2}, {3, 4}}")},
    });
}

// Numbers become their decimal text: 12.75 stays 12.75, 1e20 is written out in full with no
// exponent, and boolean true gives "1". Containers, null and absent keys give nullopt.
TEST(TypeCast, StringReads) {
    auto d = typedReply();
    struct Case {
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"n12", "12"},
        {"true", "1"},
        {"t12abc", "12abc"},
        {"frac", "12.75"},
        {"e20", "100000000000000000000"},
        {"array", std::nullopt},
        {"dict", std::nullopt},
        {"null", std::nullopt},
        {"missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lz_stringForKey(d, c.key), c.expected);
    }
    // A default replaces only a nullopt result, and a null dictionary also reads as nullopt rather
    // than failing.
    EXPECT_EQ(lz_stringForKey(d, "null", std::string("dflt")), "dflt");
    EXPECT_EQ(lz_stringForKey(nullptr, "n12"), std::nullopt);
}

// Text is read as a leading number: "12abc" gives 12, "  \t-42 apples" skips leading blanks to
// reach -42, "-00007" drops the zeros to give -7, and "abc" gives 0. Booleans differ from integers
// here, since the text "true" reads as 0 yet as true, and "no" reads as false.
TEST(TypeCast, SignedAndBooleanReads) {
    auto d = typedReply();
    struct Case {
        const char* key;
        std::int64_t integer;
        std::int32_t int32;
        bool boolean;
        double real;
    };
    // Fractions truncate (12.75 gives 12). Out-of-range text clamps, so the 20-digit string gives
    // the int64 and int32 maxima while the double read keeps about 1e20.
    const Case cases[] = {
        {"n12", 12, 12, true, 12},
        {"true", 1, 1, true, 1},
        {"t12abc", 12, 12, true, 12},
        {"tabc", 0, 0, false, 0},
        {"ttrue", 0, 0, true, 0},
        {"tno", 0, 0, false, 0},
        {"null", 0, 0, false, 0},
        {"array", 0, 0, false, 0},
        {"missing", 0, 0, false, 0},
        {"frac", 12, 12, true, 12.75},
        {"big", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max(), true, 1e20},
        {"blanks", -42, -42, true, -42},
        {"zeros", -7, -7, true, -7},
    };
    // Each row checks all six readers on the same input so they stay consistent; the float read is
    // compared with the row's double narrowed to float.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lz_integerForKey(d, c.key), c.integer);
        EXPECT_EQ(lz_longLongForKey(d, c.key), c.integer);
        EXPECT_EQ(lz_intForKey(d, c.key), c.int32);
        EXPECT_EQ(lz_boolForKey(d, c.key), c.boolean);
        EXPECT_DOUBLE_EQ(lz_doubleForKey(d, c.key), c.real);
        EXPECT_FLOAT_EQ(lz_floatForKey(d, c.key), static_cast<float>(c.real));
    }
    // Defaults apply only to values that cannot answer.
    EXPECT_EQ(lz_integerForKey(d, "null", 9), 9);
    // "abc" is text, so it answers 0 and the default 9 goes unused.
    EXPECT_EQ(lz_integerForKey(d, "tabc", 9), 0);
    // A dictionary has no boolean reading, so the default true comes back.
    EXPECT_TRUE(lz_boolForKey(d, "dict", true));
}

// Unsigned reads take no text: "5" falls back to 77 even though the signed readers parse such
// text.
TEST(TypeCast, UnsignedReadsAcceptOnlyNumbers) {
    auto d = typedReply();
    EXPECT_EQ(lz_unsignedIntegerForKey(d, "t5", 77), 77u);
    EXPECT_EQ(lz_unsignedIntForKey(d, "t5", 77), 77u);
    EXPECT_EQ(lz_unsignedLongLongForKey(d, "n12", 77), 12u);
    EXPECT_EQ(lz_unsignedIntegerForKey(d, "n12"), 12u);
    EXPECT_EQ(lz_unsignedIntForKey(d, "null", 3), 3u);
}

// Numeric text becomes a number, but text that is not wholly numeric, such as "12abc", gives null
// rather than the default. Only a dictionary value yields the fallback, and a missing key with no
// default gives null.
TEST(TypeCast, NumberReads) {
    auto d = typedReply();
    auto fallback = ns::Number::withInt(99);
    EXPECT_EQ(lz_numberForKey(d, "n12")->longLongValue(), 12);
    EXPECT_EQ(lz_numberForKey(d, "t5")->longLongValue(), 5);
    EXPECT_FALSE(lz_numberForKey(d, "tabc", fallback));  // text that is no number: nil, not the default
    EXPECT_FALSE(lz_numberForKey(d, "t12abc", fallback));
    EXPECT_EQ(lz_numberForKey(d, "dict", fallback).get(), fallback.get());
    EXPECT_FALSE(lz_numberForKey(d, "missing"));
    // typeCastNumber parses text directly, including a sign and a fraction.
    auto parsed = typeCastNumber(text("-2.5"));
    ASSERT_TRUE(parsed);
    EXPECT_DOUBLE_EQ(parsed->doubleValue(), -2.5);
}

// A string-array read accepts an array only when every element is text: an empty array passes and
// a mixed one gives null.
TEST(TypeCast, ContainerReads) {
    auto d = ns::Dictionary::of({
        {"mixed", ns::Array::of({text("a"), num(1)})},
        {"texts", ns::Array::of({text("a"), text("b")})},
        {"none", emptyArray()},
        {"dict", emptyDict()},
    });
    EXPECT_FALSE(lz_stringArrayForKey(d, "mixed"));
    EXPECT_EQ(lz_stringArrayForKey(d, "texts")->count(), 2u);
    EXPECT_EQ(lz_stringArrayForKey(d, "none")->count(), 0u);
    EXPECT_TRUE(lz_dictForKey(d, "dict"));
    EXPECT_FALSE(lz_dictForKey(d, "texts"));
    EXPECT_TRUE(lz_arrayForKey(d, "texts"));
    EXPECT_FALSE(lz_arrayForKey(d, "dict"));
    // A chain of reads stops quietly at the first missing level.
    EXPECT_FALSE(lz_stringForKey(lz_dictForKey(lz_dictForKey(d, "missing"), "b"), "c"));
    auto mutableDict = ns::make<ns::MutableDictionary>();
    // A mutable dictionary counts as a dictionary and comes back as the same object.
    EXPECT_EQ(lz_dictForKey(ns::Dictionary::of({{"m", mutableDict}}), "m").get(), mutableDict.get());
}

// A color key that is missing or holds text falls back to white, unless a null default is passed,
// in which case null comes back.
TEST(TypeCast, ImageAndColorReads) {
    auto red = ui::Color::colorWithRed(1, 0, 0, 1);
    // A 1x1 image from a single pixel value is enough to check identity.
    auto image = ui::Image::withCGImage(cg::Image::create(1, 1, {0u}));
    auto d = ns::Dictionary::of({{"color", red}, {"image", image}, {"text", text("red")}});
    EXPECT_EQ(lz_colorForKey(d, "color").get(), red.get());
    EXPECT_TRUE(lz_colorForKey(d, "missing")->isEqual(*ui::Color::whiteColor()));
    EXPECT_TRUE(lz_colorForKey(d, "text")->isEqual(*ui::Color::whiteColor()));
    EXPECT_FALSE(lz_colorForKey(d, "text", nullptr));
    EXPECT_EQ(lz_imageForKey(d, "image").get(), image.get());
    EXPECT_FALSE(lz_imageForKey(d, "color"));
    EXPECT_EQ(lz_imageAtIndex(ns::Array::of({image}), 0).get(), image.get());
}

// Text in the braced point form parses. Other non-empty text gives zero rather than the fallback,
// and only empty text or a number uses the fallback.
TEST(TypeCast, GeometryReads) {
    auto d = typedReply();
    const cg::Point fallback{7, 8};
    EXPECT_EQ(lz_pointForKey(d, "point", fallback), (cg::Point{1.5, -2}));
    EXPECT_EQ(lz_pointForKey(d, "notpoint", fallback), (cg::Point{0, 0}));
    EXPECT_EQ(lz_pointForKey(d, "empty", fallback), fallback);
    EXPECT_EQ(lz_pointForKey(d, "n12", fallback), fallback);
    // A size read uses the same braced form, so "{1.5, -2}" gives width 1.5 and height -2.
    EXPECT_EQ(lz_sizeForKey(d, "point"), (cg::Size{1.5, -2}));
    EXPECT_EQ(lz_rectForKey(d, "rect"), (cg::Rect{{1, 2}, {3, 4}}));
    // Point text is not a rect, so the result is the zero rect despite the fallback passed, like
    // the notpoint case.
    EXPECT_EQ(lz_rectForKey(d, "point", cg::Rect{{1, 1}, {1, 1}}), cg::Rect{});
    // Boxed geometry values are read back as stored.
    auto boxed = ns::Dictionary::of(
        {{"p", ns::Value::valueWithCGPoint({3, 4})}, {"r", ns::Value::valueWithCGRect({{1, 2}, {3, 4}})}});
    EXPECT_EQ(lz_pointForKey(boxed, "p", fallback), (cg::Point{3, 4}));
    EXPECT_EQ(lz_rectForKey(boxed, "r"), (cg::Rect{{1, 2}, {3, 4}}));
}

// All six accepted rows name the same instant under different offsets and trailing zone text, so
// they share one expected value. ISO dates, digit strings and empty text give the default -1.
TEST(TypeCast, TimeAndDateReads) {
    // The manual clock fixes the current time at 1700000000.75, so reads that fall back to it are
    // repeatable.
    auto clock = std::make_shared<ns::ManualClock>(1700000000.75);
    ns::Clock::install(clock);
    struct Case {
        const char* input;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"Tue May 31 17:46:55 +0800 2011", 1306835215},
        {"Tue, 31 May 2011 17:46:55 +0800", 1306835215},
        {"Tue, 31 May 2011 09:46:55 +0000", 1306835215},
        {"Tue, 31 May 2011 04:46:55 -0500", 1306835215},
        {"Tue May 31 17:46:55 +0800 2011 CST", 1306835215},
        {"Tue, 31 May 2011 17:46:55 +0800 (China Standard Time)", 1306835215},
        {"Sun Dec 31 23:59:59 -1200 2079", 3471335999},  // past 32-bit seconds
        {"2011-05-31", -1},
        {"1306835215", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(typeCastTime(text(c.input), -1), c.expected);
    }
    EXPECT_EQ(typeCastTime(num(1306835215), -1), -1);  // digits of a number are in neither form
    EXPECT_EQ(typeCastTime(null(), -1), -1);

    auto d = ns::Dictionary::of({{"frac", dbl(1306835215.9)},
                                 {"empty", text("")},
                                 {"big", num(4102444800)},
                                 {"garbage", text("soon")},
                                 {"when", text("Tue May 31 17:46:55 +0800 2011")}});
    // A missing key gives the current time truncated to whole seconds: 1700000000.75 becomes
    // 1700000000.
    EXPECT_EQ(lz_timeForKey(d, "missing"), 1700000000);
    // Dates drop fractional seconds too: 1306835215.9 becomes 1306835215.0.
    EXPECT_EQ(lz_dateForKey(d, "frac")->timeIntervalSince1970(), 1306835215.0);
    EXPECT_EQ(lz_dateForKey(d, "big")->timeIntervalSince1970(), 4102444800.0);  // 64-bit seconds kept
    // Empty text and a missing key give no date, but unparsable text such as "soon" gives the
    // clock's time, 1700000000.0.
    EXPECT_FALSE(lz_dateForKey(d, "empty"));
    EXPECT_FALSE(lz_dateForKey(d, "missing"));
    EXPECT_EQ(lz_dateForKey(d, "garbage")->timeIntervalSince1970(), 1700000000.0);
    EXPECT_EQ(lz_dateForKey(d, "when")->timeIntervalSince1970(), 1306835215.0);
    // Clearing the installed clock keeps this test's fixed time out of later tests.
    ns::Clock::install(nullptr);
}

// Index reads check bounds: index 3 on a three-element array and SIZE_MAX both give null, and a
// null array reads as nothing.
TEST(TypeCast, ArrayReadsByIndex) {
    auto a = ns::Array::of({emptyDict(), text("7"), null()});
    EXPECT_TRUE(lz_dictAtIndex(a, 0));
    EXPECT_FALSE(lz_dictAtIndex(a, 1));
    EXPECT_FALSE(lz_dictAtIndex(a, 3));
    EXPECT_FALSE(lz_dictAtIndex(a, std::numeric_limits<std::size_t>::max()));
    // "7" parses as it does in key reads. The null at index 2 falls back to 5, and the
    // out-of-range index 9 falls back to "x".
    EXPECT_EQ(lz_integerAtIndex(a, 1), 7);
    EXPECT_EQ(lz_integerAtIndex(a, 2, 5), 5);
    EXPECT_EQ(lz_stringAtIndex(a, 9, std::string("x")), "x");
    EXPECT_FALSE(lz_safeObjectAtIndex(nullptr, 0));
}

// Typed enumeration calls the block only for elements that convert: "1" becomes 1 at index 0, "x"
// is skipped, and the number 2 keeps its index 2.
TEST(TypeCast, EnumerationsConvertAndSkip) {
    auto a = ns::Array::of({text("1"), text("x"), num(2)});
    std::vector<std::pair<std::int64_t, std::size_t>> seen;
    lz_enumerateNumberObjectsUsingBlock(
        a, [&](const ns::Ref<ns::Number>& n, std::size_t i, bool&) { seen.emplace_back(n->longLongValue(), i); });
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::size_t>>{{1, 0}, {2, 2}}));

    std::vector<std::size_t> reversed;
    // Reverse order visits index 2 and then 1, and setting stop at index 1 ends the walk before
    // index 0.
    lz_enumerateObjectsWithOptions(a, kEnumerationReverse, [&](const Id&, std::size_t i, bool& stop) {
        reversed.push_back(i);
        stop = i == 1;
    });
    EXPECT_EQ(reversed, (std::vector<std::size_t>{2, 1}));

    int calls = 0;
    // With String in the second slot no element reaches the block. With Number in the first slot
    // only the single number does, so calls becomes 1.
    lz_enumerateObjectsUsingBlock(a, [&](const Id&, std::size_t, bool&) { ++calls; },
                                  {nullptr, &ns::String::staticClass()});
    EXPECT_EQ(calls, 0);
    lz_enumerateObjectsUsingBlock(a, [&](const Id&, std::size_t, bool&) { ++calls; },
                                  {&ns::Number::staticClass(), nullptr});
    EXPECT_EQ(calls, 1);

    // Each typed key walk visits only the keys whose value has that type: a for the dictionary, b
    // for the text (giving "b=t"), and c for the array. The expected vector relies on the walk
    // visiting keys in the order a, b, c.
    auto d = ns::Dictionary::of({{"a", emptyDict()}, {"b", text("t")}, {"c", ns::Array::of({})}});
    std::vector<std::string> keys;
    lz_enumerateKeysAndDictObjectsUsingBlock(d, [&](const Id& key, const ns::Ref<ns::Dictionary>&, bool&) {
        keys.push_back(ns::cast<ns::String>(key)->str());
    });
    lz_enumerateKeysAndStringObjectsUsingBlock(d, [&](const Id& key, const std::optional<std::string>& value, bool&) {
        keys.push_back(ns::cast<ns::String>(key)->str() + "=" + *value);
    });
    lz_enumerateKeysAndObjectsUsingBlock(
        d, [&](const Id& key, const Id&, bool&) { keys.push_back(ns::cast<ns::String>(key)->str()); },
        {&ns::Array::staticClass(), nullptr});
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b=t", "c"}));
}

// Emptying the array inside the block ends the walk after one call, while the element passed in
// stays alive for the rest of the block.
TEST(TypeCast, EnumerationSurvivesABlockThatEmptiesTheArray) {
    auto a = ns::MutableArray::of({text("a"), text("b"), text("c")});
    int calls = 0;
    lz_enumerateObjectsUsingBlock(a, [&](const Id& element, std::size_t, bool&) {
        ++calls;
        a->removeAllObjects();
        EXPECT_TRUE(ns::cast<ns::String>(element));  // still held
    });
    EXPECT_EQ(calls, 1);
}

// setSafeObject ignores a null value or a null key and leaves the entry as it was; lz_setObject
// with a null value removes the key.
TEST(TypeCast, WritesAndCopies) {
    auto d = ns::MutableDictionary::of({{"k", text("v")}});
    setSafeObject(*d, Id(), "k");
    EXPECT_TRUE(d->objectForKey("k"));
    setSafeObject(*d, text("w"), Id());
    EXPECT_EQ(d->count(), 1u);
    lz_setObject(*d, Id(), "k");
    EXPECT_FALSE(d->objectForKey("k"));

    auto base = ns::Dictionary::of({{"a", num(1)}, {"b", num(2)}});
    // A null key returns the same dictionary. Otherwise the result is a changed copy, base keeps
    // a=1, and a null value drops the key from the copy.
    EXPECT_EQ(dictionaryBySettingObject(base, num(3), Id()).get(), base.get());
    auto changed = dictionaryBySettingObject(base, num(3), text("a"));
    EXPECT_EQ(lz_integerForKey(changed, "a"), 3);
    EXPECT_EQ(lz_integerForKey(base, "a"), 1);
    EXPECT_FALSE(dictionaryBySettingObject(base, Id(), text("b"))->objectForKey("b"));
    // Merging a null dictionary returns base itself. Otherwise the argument's entries win, so b
    // becomes 5 and c is added, giving three keys.
    EXPECT_EQ(dictionaryByAddingEntriesFromDictionary(base, nullptr).get(), base.get());
    auto merged = dictionaryByAddingEntriesFromDictionary(base, ns::Dictionary::of({{"b", num(5)}, {"c", num(6)}}));
    EXPECT_EQ(merged->count(), 3u);
    EXPECT_EQ(lz_integerForKey(merged, "b"), 5);

    // Keys absent from base come back mapped to the null object, so lz_hasKey sees zz, while yy,
    // which was never asked for, is absent.
    auto values = lz_dictionaryWithValuesForKeys(base, *ns::Array::of({text("a"), text("zz")}));
    EXPECT_TRUE(ns::isNull(values->objectForKey("zz")));
    EXPECT_TRUE(lz_hasKey(values, "zz"));
    EXPECT_FALSE(lz_hasKey(values, "yy"));
}

// Lookup goes by the key's address rather than its text: kSameText has the same characters as kKey
// but finds nothing. Setting an empty Id clears the entry.
TEST(TypeCast, AssociatedObjectsByAddress) {
    static const char kKey[] = "key";
    static const char kSameText[] = "key";
    auto owner = ns::str("owner");
    auto value = ns::str("attached");
    setObjectForAssociatedKey(*owner, value, kKey, true);
    EXPECT_EQ(objectWithAssociatedKey(*owner, kKey).get(), value.get());
    EXPECT_FALSE(objectWithAssociatedKey(*owner, kSameText));
    setObjectForAssociatedKey(*owner, Id(), kKey, true);
    EXPECT_FALSE(objectWithAssociatedKey(*owner, kKey));

    {
        auto unretained = ns::str("gone soon");
        // With retain false the owner does not hold the value, so once its only reference leaves
        // the scope the lookup finds nothing.
        setObjectForAssociatedKey(*owner, unretained, kKey, false);
        EXPECT_TRUE(objectWithAssociatedKey(*owner, kKey));
    }
    EXPECT_FALSE(objectWithAssociatedKey(*owner, kKey));
}

}  // namespace
