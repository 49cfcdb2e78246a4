/*
 * Checks a JSON reader and writer that turn text or data into ns arrays, dictionaries, strings,
 * numbers and nulls, and back again. Small helpers wrap the parse and write calls and check that
 * the result and the error out-parameter agree, so each test only states what it expects. The
 * tests cover number kinds through round trips, key order and duplicate keys, the
 * mutable-container and fragment options, and string escapes. They also cover malformed input with
 * the error's byte position, the nesting limit, and values the writer refuses.
 */
#include "platform/ns/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ns/Array.h"
#include "platform/ns/Date.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

using ns::JSONSerialization;
using Kind = ns::Number::Kind;

// Parses text and expects success. On failure the error's description is printed, and a result
// that also came with an error fails the test. The value is returned either way so callers can
// cast it.
ns::Id readJSON(std::string_view text, unsigned options = 0) {
    ns::Ref<ns::Error> error;
    auto value = JSONSerialization::JSONObjectWithString(text, options, &error);
    EXPECT_TRUE(value) << text << ": " << (error ? error->description() : "");
    EXPECT_FALSE(error);
    return value;
}

// Parses text and expects failure, then returns the error so callers can check its domain, code
// and position. A null return means the parser failed without filling in the error.
ns::Ref<ns::Error> readFailure(std::string_view text, unsigned options = 0) {
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(JSONSerialization::JSONObjectWithString(text, options, &error)) << text;
    return error;
}

// Writes a value and expects success. On failure an empty string is returned, so callers'
// comparisons fail visibly instead of reading an empty optional.
std::string write(const ns::Id& value) {
    ns::Ref<ns::Error> error;
    auto text = JSONSerialization::stringWithJSONObject(value, &error);
    EXPECT_TRUE(text) << (error ? error->description() : "");
    return text.value_or("");
}

// Reads the byte offset the parser stored in the error's user info under the JSON error-index key.
// It returns -1 when no number is stored there, which never equals an expected position.
std::int64_t errorIndex(const ns::Error& error) {
    auto index = ns::cast<ns::Number>(error.userInfo()->objectForKey(ns::kJSONErrorIndexKey));
    return index ? index->longLongValue() : -1;
}

TEST(JsonNumbers, KindsSurviveARoundTrip) {
    // The text is already in the writer's exact form, so comparing the written output with it
    // checks formatting as well as parsing. 9223372036854775807 is the largest signed 64-bit value
    // and stays Int. One more becomes UInt, and 18446744073709551615 is the largest unsigned
    // value.
    const std::string text =
        "[true,false,-1,0,9223372036854775807,9223372036854775808,18446744073709551615,"
        "-9223372036854775808,1.5,1.0,-0.25,1e+300]";
    struct Expected {
        Kind kind;
        std::string digits;
    };
    // true and false stay Bool, with digits "1" and "0", instead of becoming integers. 1.0 stays
    // Double even though its digits print as "1".
    const std::vector<Expected> expected = {
        {Kind::Bool, "1"},
        {Kind::Bool, "0"},
        {Kind::Int, "-1"},
        {Kind::Int, "0"},
        {Kind::Int, "9223372036854775807"},
        {Kind::UInt, "9223372036854775808"},
        {Kind::UInt, "18446744073709551615"},
        {Kind::Int, "-9223372036854775808"},
        {Kind::Double, "1.5"},
        {Kind::Double, "1"},
        {Kind::Double, "-0.25"},
        {Kind::Double, "1e+300"},
    };

    // ASSERT inside the lambda returns only from the lambda, so the caller's later steps still run
    // after a mismatch.
    auto check = [&](const ns::Id& value) {
        auto array = ns::cast<ns::Array>(value);
        ASSERT_TRUE(array);
        ASSERT_EQ(array->count(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            auto number = ns::cast<ns::Number>(array->objectAtIndex(i));
            ASSERT_TRUE(number) << i;
            EXPECT_EQ(number->kind(), expected[i].kind) << i;
            EXPECT_EQ(number->stringValue(), expected[i].digits) << i;
        }
    };

    // The sequence is parse, check, write, compare with the original text, then parse the written
    // text and check again. The second check proves the writer kept the kinds, not only the
    // digits.
    auto first = readJSON(text);
    check(first);
    const std::string written = write(first);
    EXPECT_EQ(written, text);
    check(readJSON(written));
}

TEST(JsonNumbers, NumbersMadeInCodeKeepTheirKindThroughText) {
    // A whole double 3.0 has to be written as "3.0" so that it reads back as Double rather than
    // Int. The maximum uint64 has to come back as UInt.
    auto dict = ns::Dictionary::of({{"flag", ns::Number::withBool(true)},
                                    {"whole", ns::Number::withDouble(3.0)},
                                    {"big", ns::Number::withUInt(std::numeric_limits<std::uint64_t>::max())},
                                    {"neg", ns::Number::withInt(-7)}});
    const std::string text = write(dict);
    // Keys come out in the order the dictionary was built, not sorted.
    EXPECT_EQ(text, R"({"flag":true,"whole":3.0,"big":18446744073709551615,"neg":-7})");
    auto back = ns::cast<ns::Dictionary>(readJSON(text));
    ASSERT_TRUE(back);
    // Equality alone could hide a change of kind, so the kind checks below back it up.
    EXPECT_TRUE(back->isEqual(*dict));
    EXPECT_EQ(ns::cast<ns::Number>(back->objectForKey("flag"))->kind(), Kind::Bool);
    EXPECT_EQ(ns::cast<ns::Number>(back->objectForKey("whole"))->kind(), Kind::Double);
    EXPECT_EQ(ns::cast<ns::Number>(back->objectForKey("big"))->kind(), Kind::UInt);
}

TEST(JsonReader, ObjectsKeepDocumentOrderAndTheLastDuplicateWins) {
    // "b" appears twice. Only three keys remain, and "b" keeps its first position but holds the
    // later value "again".
    auto dict = ns::cast<ns::Dictionary>(readJSON(R"({"b":1,"a":{"x":null},"b":"again","c":[]})"));
    ASSERT_TRUE(dict);
    ASSERT_EQ(dict->count(), 3u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *dict) keys.push_back(key->description());
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(ns::cast<ns::String>(dict->objectForKey("b"))->str(), "again");
    auto inner = ns::cast<ns::Dictionary>(dict->objectForKey("a"));
    ASSERT_TRUE(inner);
    // JSON null becomes the null object, which isNull detects, rather than a missing entry.
    EXPECT_TRUE(ns::isNull(inner->objectForKey("x")));
}

TEST(JsonReader, MutableContainersOptionChoosesTheMutableClasses) {
    const std::string text = R"({"list":[{"k":1}]})";
    auto plain = ns::cast<ns::Dictionary>(readJSON(text));
    // Without options, neither the top dictionary nor the nested array is mutable.
    EXPECT_FALSE(ns::cast<ns::MutableDictionary>(ns::Id(plain)));
    EXPECT_FALSE(ns::cast<ns::MutableArray>(plain->objectForKey("list")));

    // With MutableContainers, containers at every depth are mutable, including the dictionary
    // inside the array. Adding an element shows the array really grows.
    auto changeable = ns::cast<ns::MutableDictionary>(readJSON(text, JSONSerialization::MutableContainers));
    ASSERT_TRUE(changeable);
    auto list = ns::cast<ns::MutableArray>(changeable->objectForKey("list"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(ns::cast<ns::MutableDictionary>(list->objectAtIndex(0)));
    list->addObject(ns::str("more"));
    EXPECT_EQ(list->count(), 2u);
}

TEST(JsonReader, StringsDecodeEscapesAndSurrogatePairs) {
    auto array = ns::cast<ns::Array>(readJSON(R"(["caf\u00e9 \ud83d\ude00","a\/b\"\\\n","中文"])"));
    ASSERT_TRUE(array);
    EXPECT_EQ(ns::cast<ns::String>(array->objectAtIndex(0))->str(), "caf\u00e9 \U0001F600");
    EXPECT_EQ(ns::cast<ns::String>(array->objectAtIndex(1))->str(), "a/b\"\\\n");
    EXPECT_EQ(ns::cast<ns::String>(array->objectAtIndex(2))->str(), "中文");
}

TEST(JsonReader, FragmentsNeedTheOption) {
    // A bare top-level number is refused by default, and the error points at offset 0.
    auto error = readFailure("42");
    ASSERT_TRUE(error);
    EXPECT_EQ(errorIndex(*error), 0);

    auto number = ns::cast<ns::Number>(readJSON("42", JSONSerialization::FragmentsAllowed));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->longLongValue(), 42);
    EXPECT_TRUE(ns::isNull(readJSON(" null ", JSONSerialization::FragmentsAllowed)));
    // The fourth byte is an embedded NUL. Even with fragments allowed the parse fails, rather than
    // stopping at the NUL and accepting "123".
    EXPECT_TRUE(readFailure(std::string("123\0", 4), JSONSerialization::FragmentsAllowed));
}

TEST(JsonReader, MalformedTextGivesAnErrorWithItsPosition) {
    struct Case {
        std::string name;
        std::string text;
        std::int64_t position;  // -1: only checked to be within the text
    };
    // Positions are byte offsets. "[1] x" fails at 4, the x. "[1,]" fails at 3, the closing
    // bracket after the comma. "[\"ab\xff\"]" fails at 4, the bad byte. In both NUL cases the
    // offset is the NUL itself, at 3 and at 7, so nothing may follow a complete value, not even
    // past a NUL.
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"truncated object", R"({"a":)", -1},
        {"truncated string", R"(["abc)", -1},
        {"bad UTF-8 in a string", "[\"ab\xff\"]", 4},
        {"overlong UTF-8", "[\"\xc0\xaf\"]", 2},
        {"bad UTF-8 outside strings", "[1,\xe4]", 3},
        {"lone surrogate escape", R"(["\ud800"])", -1},
        {"unsigned integer beyond 64 bits", "[1,18446744073709551616]", 3},
        {"negative integer beyond 64 bits", "-9223372036854775809", 0},
        {"huge exponent", "[1e400]", -1},
        {"trailing garbage", "[1] x", 4},
        {"NUL then garbage after a value", std::string("[1]\0garbage", 11), 3},
        {"NUL then closing braces after a value", std::string("{\"a\":1}\0}}}", 11), 7},
        {"trailing comma", "[1,]", 3},
        {"single quotes", "['a']", 1},
        {"comment", "[1]//", 3},
        {"NaN", "[NaN]", 1},
        {"raw control character", "[\"a\tb\"]", -1},
    };
    for (const auto& test : cases) {
        // Only the negative-overflow case is a bare top-level number. Allowing fragments makes its
        // failure come from the number itself rather than from the top-level check.
        const unsigned options =
            test.name.find("negative") != std::string::npos ? unsigned{JSONSerialization::FragmentsAllowed} : 0u;
        auto error = readFailure(test.text, options);
        ASSERT_TRUE(error) << test.name;
        // Every read failure uses the same domain and the corrupt-read code. The cases differ only
        // in position and debug text.
        EXPECT_EQ(error->domain(), ns::kCocoaErrorDomain) << test.name;
        EXPECT_EQ(error->code(), ns::kPropertyListReadCorruptError) << test.name;
        const auto index = errorIndex(*error);
        if (test.position >= 0) {
            EXPECT_EQ(index, test.position) << test.name;
        } else {
            EXPECT_GE(index, 0) << test.name;
            EXPECT_LE(index, static_cast<std::int64_t>(test.text.size())) << test.name;
        }
        // Each error must also carry a non-empty debug description and a non-empty localized
        // description.
        auto detail = ns::cast<ns::String>(error->userInfo()->objectForKey(ns::kDebugDescriptionErrorKey));
        ASSERT_TRUE(detail) << test.name;
        EXPECT_FALSE(detail->str().empty()) << test.name;
        EXPECT_FALSE(error->localizedDescription().empty()) << test.name;
    }
}

TEST(JsonReader, DeepNestingIsRefusedNotACrash) {
    // 10000 nested arrays are far past the limit and must be refused rather than recursed into.
    // The first kMaxDepth brackets sit at offsets 0 to kMaxDepth-1, so an error at offset
    // kMaxDepth names the first bracket too many.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    auto error = readFailure(deep);
    ASSERT_TRUE(error);
    EXPECT_EQ(errorIndex(*error), static_cast<std::int64_t>(JSONSerialization::kMaxDepth));
    EXPECT_NE(ns::cast<ns::String>(error->userInfo()->objectForKey(ns::kDebugDescriptionErrorKey))->str().find("512"),
              std::string::npos);

    // Nested objects are limited as well, not only arrays.
    const std::string deepObjects = [] {
        std::string text;
        for (int i = 0; i < 10000; ++i) text += "{\"a\":";
        return text + "1" + std::string(10000, '}');
    }();
    EXPECT_TRUE(readFailure(deepObjects));

    // Exactly kMaxDepth levels are accepted, so the limit is inclusive.
    const std::string allowed =
        std::string(JSONSerialization::kMaxDepth, '[') + std::string(JSONSerialization::kMaxDepth, ']');
    EXPECT_TRUE(readJSON(allowed));
}

TEST(JsonReader, ReadsFromData) {
    auto data = ns::Data::fromString(R"({"ok":true})");
    // The data overload is called without options, which is enough here because the top level is
    // an object.
    auto dict = ns::cast<ns::Dictionary>(JSONSerialization::JSONObjectWithData(*data));
    ASSERT_TRUE(dict);
    EXPECT_TRUE(ns::cast<ns::Number>(dict->objectForKey("ok"))->isBool());
}

TEST(JsonWriter, WritesCompactTextWithMinimalEscapes) {
    auto dict = ns::Dictionary::of({
        {"path", ns::str("a/b")},
        {"text", ns::str("say \"hi\"\\\n\t\x01 中文 \U0001F600")},
        {"list", ns::Array::of({ns::Null::null(), ns::Dictionary::of({}), ns::Array::of({})})},
    });
    EXPECT_EQ(write(dict), R"({"path":"a/b","text":"say \"hi\"\\\n\t\u0001 中文 )"
                           "\U0001F600"
                           R"(","list":[null,{},[]]})");
    // Reading the written text gives back an equal dictionary, so the escaping reverses exactly.
    auto back = readJSON(write(dict));
    EXPECT_TRUE(back->isEqual(*dict));
}

TEST(JsonWriter, RefusesWhatJsonCannotHoldAndWritesNothing) {
    // The array holds itself, so the writer has to detect the cycle instead of recursing without
    // end.
    auto selfContaining = ns::make<ns::MutableArray>();
    selfContaining->addObject(selfContaining);
    struct Case {
        std::string name;
        ns::Id value;
    };
    // Each case has one part JSON cannot hold: data, a date, NaN, infinity, a non-string key,
    // invalid UTF-8, a nil top value, or a cycle. In the "data" case a valid entry comes first, so
    // the writer must refuse the whole value rather than produce partial text.
    const std::vector<Case> cases = {
        {"data", ns::Dictionary::of({{"ok", ns::str("x")}, {"blob", ns::Data::fromString("abc")}})},
        {"date", ns::Array::of({ns::Date::withTimeIntervalSince1970(0)})},
        {"NaN", ns::Array::of({ns::Number::withDouble(std::nan(""))})},
        {"infinity", ns::Array::of({ns::Number::withDouble(-std::numeric_limits<double>::infinity())})},
        {"number key",
         ns::make<ns::Dictionary>(std::vector<ns::Dictionary::Entry>{{ns::Number::withInt(1), ns::str("v")}})},
        {"bad UTF-8", ns::Array::of({ns::str("a\xff")})},
        {"nil", ns::Id()},
        {"cycle", selfContaining},
    };
    for (const auto& test : cases) {
        ns::Ref<ns::Error> error;
        EXPECT_FALSE(JSONSerialization::stringWithJSONObject(test.value, &error)) << test.name;
        ASSERT_TRUE(error) << test.name;
        EXPECT_EQ(error->domain(), ns::kCocoaErrorDomain) << test.name;
        EXPECT_EQ(error->code(), ns::kPropertyListWriteInvalidError) << test.name;
        // The data-producing writer refuses the same values and returns nothing.
        EXPECT_FALSE(JSONSerialization::dataWithJSONObject(test.value)) << test.name;
    }
    // Emptying the array removes its reference to itself, so the array does not keep itself alive
    // after the test.
    selfContaining->removeAllObjects();
}

}  // namespace
