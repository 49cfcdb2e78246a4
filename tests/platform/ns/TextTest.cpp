/*
 * Checks the UTF-16 view of UTF-8 text: lengths, indexing, ranges, number parsing, character sets,
 * searching, splitting and case mapping. Every position and length in these expectations counts
 * UTF-16 units, so a character outside the basic plane, such as U+1F600, takes two. A malformed
 * byte becomes one U+FFFD unit. Most tests run a table of cases through the functions and print
 * the input when one fails.
 */
#include "platform/ns/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ns/String.h"

namespace {

// The three checks must agree, so the count, the conversion and the wrapper object all treat bad
// bytes the same way.
TEST(TextUtf16, LengthsCountUtf16UnitsAndBadBytesOnce) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    // Worked counts: "a\U0001F600b" is a (1) plus a surrogate pair (2) plus b (1), giving 4.
    // "x\xe4\xb8" is x plus two unfinished bytes, each replaced on its own, giving 3.
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {"caf\u00e9", 4},
        {"中文", 2},
        {"a\U0001F600b", 4},
        {"\xff", 1},
        {"x\xe4\xb8", 3},     // a cut-short sequence: one replacement per byte
        {"\xed\xa0\x80", 3},  // an encoded surrogate is malformed
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ns::utf16Length(test.text), test.length) << test.text;
        EXPECT_EQ(ns::toUtf16(test.text).size(), test.length) << test.text;
        EXPECT_EQ(ns::String(test.text).length(), test.length) << test.text;
    }
}

TEST(TextUtf16, ConversionsAndIndexing) {
    // Units: a sits at 0, 中 at 1, and the emoji's high and low surrogates at 2 and 3.
    const std::string text = "a中\U0001F600";
    const std::u16string units = ns::toUtf16(text);
    EXPECT_EQ(units, u"a中\U0001F600");
    EXPECT_EQ(ns::fromUtf16(units), text);
    EXPECT_EQ(ns::characterAtIndex(text, 2), 0xD83D);
    EXPECT_EQ(ns::characterAtIndex(text, 3), 0xDE00);
    // An index past the end, here 4, answers 0 rather than failing.
    EXPECT_EQ(ns::characterAtIndex(text, 4), 0);
    // A lone high surrogate has no partner, so converting back to UTF-8 gives U+FFFD in its place.
    EXPECT_EQ(ns::fromUtf16(std::u16string{u'x', char16_t(0xD800), u'y'}), "x\uFFFDy");
    EXPECT_EQ(ns::toUtf16("\xff"), std::u16string(1, char16_t(0xFFFD)));
}

TEST(TextUtf16, SubstringsTakeUtf16Ranges) {
    struct Case {
        std::string text;
        ns::Range range;
        std::string expected;
    };
    // A length running past the end is cut at the end, as {3, 100} giving "lo" shows, and a start
    // past the end gives an empty string. In "a中😀b", {1, 3} covers 中 (unit 1) and both emoji units
    // (2 and 3).
    const std::vector<Case> cases = {
        {"hello", {1, 3}, "ell"},        {"hello", {3, 100}, "lo"},
        {"hello", {9, 1}, ""},           {"a中\U0001F600b", {1, 3}, "中\U0001F600"},
        {"a中\U0001F600b", {4, 1}, "b"}, {"a中\U0001F600b", {2, 1}, "\uFFFD"},  // half of a surrogate pair
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ns::substringWithRange(test.text, test.range), test.expected)
            << test.text << test.range.description();
    }
    // 中 and 文 are one unit each, so index 2 is the start of "abc".
    EXPECT_EQ(ns::substringFromIndex("中文abc", 2), "abc");
    EXPECT_EQ(ns::substringToIndex("中文abc", 3), "中文a");
    EXPECT_EQ(ns::stringByReplacingCharactersInRange("a中\U0001F600b", {1, 3}, "XY"), "aXYb");
    // A zero-length range at the end, here location 3 in "abc", inserts, which here means
    // appending.
    EXPECT_EQ(ns::stringByReplacingCharactersInRange("abc", {3, 0}, "d"), "abcd");
}

// intValue clamps to the int32 range while longLongValue and integerValue clamp to the int64
// range. doubleValue keeps any valid floating prefix. Parsing stops at the first character that
// cannot continue a number, so "0x1A" reads only "0", and "1e" or "1e+" drops the unfinished
// exponent.
TEST(TextNumbers, NumericPrefixesParseAsThePlatformDoes) {
    struct Case {
        std::string text;
        std::int32_t intValue;
        std::int64_t longLongValue;
        double doubleValue;
    };
    constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    // Each row gives the int32, int64 and double results for one text; floatValue is checked
    // against the double narrowed to float.
    const std::vector<Case> cases = {
        {"42", 42, 42, 42},
        {"  42abc", 42, 42, 42},
        {" \n\t-17 apples", -17, -17, -17},
        {"+8", 8, 8, 8},
        {"\u00a0\u300012", 12, 12, 12},  // no-break and ideographic spaces are white space
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"-", 0, 0, 0},
        {"- 5", 0, 0, 0},
        {"\uff11\uff12", 0, 0, 0},  // only ASCII digits count
        {"3.99", 3, 3, 3.99},
        {"-.5e-1x", 0, 0, -0.05},
        {"5.", 5, 5, 5},
        {"1e3", 1, 1, 1000},
        {"1e", 1, 1, 1},
        {"1e+", 1, 1, 1},
        {"e5", 0, 0, 0},
        {"0x1A", 0, 0, 0},
        {"99999999999", int32Max, 99999999999, 99999999999.0},
        {"-99999999999", int32Min, -99999999999, -99999999999.0},
        {"9223372036854775807", int32Max, int64Max, 9223372036854775807.0},
        {"99999999999999999999", int32Max, int64Max, 1e20},
        {"-9223372036854775808", int32Min, int64Min, -9223372036854775808.0},
        {"-9223372036854775809", int32Min, int64Min, -9223372036854775809.0},
    };
    // integerValue is held to the same expectations as longLongValue.
    for (const auto& test : cases) {
        EXPECT_EQ(ns::intValue(test.text), test.intValue) << test.text;
        EXPECT_EQ(ns::longLongValue(test.text), test.longLongValue) << test.text;
        EXPECT_EQ(ns::integerValue(test.text), test.longLongValue) << test.text;
        EXPECT_DOUBLE_EQ(ns::doubleValue(test.text), test.doubleValue) << test.text;
        EXPECT_FLOAT_EQ(ns::floatValue(test.text), static_cast<float>(test.doubleValue)) << test.text;
    }
    // Out-of-range exponents overflow to infinity or underflow to zero instead of clamping, unlike
    // the integer readers.
    EXPECT_TRUE(std::isinf(ns::doubleValue("1e400")));
    EXPECT_EQ(ns::doubleValue("1e-400"), 0.0);
    EXPECT_TRUE(std::isinf(ns::floatValue("1e39")));
}

// The table shows the rule: skip white space and at most one sign, skip leading zeros, then Y, y,
// T, t or a digit 1 to 9 means true. So "007" and "+0y" are true, while "000", "0.5" and "--1" are
// false.
TEST(TextNumbers, BoolValueLooksAtTheFirstSignificantCharacter) {
    struct Case {
        std::string text;
        bool value;
    };
    const std::vector<Case> cases = {
        {"YES", true},  {"yes", true}, {"true", true}, {"T", true},   {"  y", true},    {"1", true},  {"9", true},
        {"007", true},  {"-1", true},  {"+0y", true},  {"NO", false}, {"false", false}, {"0", false}, {"000", false},
        {"0.5", false}, {"", false},   {"  ", false},  {"x1", false}, {"--1", false},
    };
    for (const auto& test : cases) EXPECT_EQ(ns::boolValue(test.text), test.value) << "'" << test.text << "'";
}

// whitespaceCharacterSet leaves out line breaks, so trimming with it keeps the outer newlines of
// "\n hi \n". It does include the no-break space.
TEST(TextSets, TrimmingUsesThePlatformSets) {
    const auto& spaceAndNewline = ns::CharacterSet::whitespaceAndNewlineCharacterSet();
    const auto& space = ns::CharacterSet::whitespaceCharacterSet();
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet(" \t hi there \r\n\u3000\u2028", spaceAndNewline), "hi there");
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet("\n hi \n", space), "\n hi \n");
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet(" \t hi \u00a0", space), "hi");
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet(" \n ", spaceAndNewline), "");
    // Digits are trimmed from both ends only, so the inner "ab" stays.
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet("12ab34", ns::CharacterSet::decimalDigitCharacterSet()), "ab");
    // A decimal digit outside ASCII is in the digit set too, unlike in number parsing.
    EXPECT_EQ(ns::stringByTrimmingCharactersInSet("\u0663x", ns::CharacterSet::decimalDigitCharacterSet()), "x");
}

TEST(TextSets, MembershipOfPredefinedAndMadeSets) {
    using Set = ns::CharacterSet;
    // Case holds the set by reference, so the made sets are declared before the vector that refers
    // to them.
    struct Case {
        const Set& set;
        char32_t character;
        bool member;
    };
    const Set made = Set::characterSetWithCharactersInString("ab中\U0001F600");
    const Set notMade = made.invertedSet();
    // Starts at 0x41 with length 3, so it holds A, B and C but not D.
    const Set range = Set::characterSetWithRange({0x41, 3});
    const std::vector<Case> cases = {
        {Set::whitespaceCharacterSet(), U'\t', true},
        {Set::whitespaceCharacterSet(), U'\n', false},
        {Set::whitespaceAndNewlineCharacterSet(), U'\n', true},
        {Set::whitespaceAndNewlineCharacterSet(), 0x85, true},
        {Set::newlineCharacterSet(), 0x2029, true},
        {Set::newlineCharacterSet(), U' ', false},
        {Set::decimalDigitCharacterSet(), U'7', true},
        {Set::decimalDigitCharacterSet(), 0x2167, false},  // a roman numeral is a number, not a digit
        {Set::letterCharacterSet(), U'中', true},
        {Set::letterCharacterSet(), 0x0301, true},
        {Set::alphanumericCharacterSet(), 0x2167, true},
        {Set::punctuationCharacterSet(), 0x3002, true},
        {Set::uppercaseLetterCharacterSet(), U'É', true},
        {Set::lowercaseLetterCharacterSet(), U'É', false},
        {made, U'中', true},
        {made, 0x1F600, true},
        {made, U'c', false},
        {notMade, U'c', true},
        {notMade, U'a', false},
        {range, U'C', true},
        {range, U'D', false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].set.characterIsMember(cases[i].character), cases[i].member) << "case " << i;
    }
    // The emoji takes units 0 and 1, a 2 and b 3, so the digit is found at 4.
    EXPECT_EQ(ns::rangeOfCharacterFromSet("\U0001F600ab3", Set::decimalDigitCharacterSet()), (ns::Range{4, 1}));
    // A match outside the basic plane reports both of its units, hence length 2.
    EXPECT_EQ(ns::rangeOfCharacterFromSet("a\U0001F600", Set::characterSetWithRange({0x1F600, 1})), (ns::Range{1, 2}));
    EXPECT_FALSE(ns::rangeOfCharacterFromSet("abc", Set::decimalDigitCharacterSet()).found());
}

TEST(TextSearch, RangesAndComparisonsHonourTheOptions) {
    // Units: the emoji takes 0 and 1, "Hello" 2 to 6, "WORLD" 8 to 12 and "world" 14 to 18.
    const std::string text = "\U0001F600Hello WORLD world";
    EXPECT_EQ(ns::rangeOfString(text, "world"), (ns::Range{14, 5}));
    EXPECT_EQ(ns::rangeOfString(text, "world", ns::CaseInsensitiveSearch), (ns::Range{8, 5}));
    EXPECT_EQ(ns::rangeOfString(text, "WORLD", ns::CaseInsensitiveSearch | ns::BackwardsSearch), (ns::Range{14, 5}));
    // Anchored means the match must start at unit 0, where the emoji sits.
    EXPECT_FALSE(ns::rangeOfString(text, "Hello", ns::AnchoredSearch).found());
    // Anchored together with backwards ties the match to the end: "D WORLD" spans units 12 to 18.
    EXPECT_EQ(ns::rangeOfString(text, "D WORLD", ns::AnchoredSearch | ns::BackwardsSearch | ns::CaseInsensitiveSearch),
              (ns::Range{12, 7}));
    // An empty needle never matches.
    EXPECT_FALSE(ns::rangeOfString(text, "").found());
    EXPECT_FALSE(ns::rangeOfString("ab", "abc").found());
    EXPECT_TRUE(ns::containsString("Key=Value", "KEY=", ns::CaseInsensitiveSearch));
    EXPECT_FALSE(ns::containsString("Key=Value", "KEY="));

    // Literal comparison orders by code value, and lowercase 'a' comes after uppercase 'B'.
    EXPECT_EQ(ns::compare("a", "B"), 1);
    EXPECT_EQ(ns::caseInsensitiveCompare("a", "B"), -1);
    EXPECT_EQ(ns::caseInsensitiveCompare("ÉCOLE", "école"), 0);
    // Full-width letters differ from ASCII under case folding alone; width-insensitive comparison
    // is what treats them as equal, together with the ideographic space.
    EXPECT_NE(ns::caseInsensitiveCompare("\uff21\uff22\uff43", "abc"), 0);
    EXPECT_EQ(ns::compare("\uff21\uff22\uff43\u3000x", "abc x", ns::CaseInsensitiveSearch | ns::WidthInsensitiveSearch),
              0);
    EXPECT_EQ(ns::compare("abc", "abcd"), -1);
    EXPECT_TRUE(ns::hasPrefix("中文abc", "中文"));
    EXPECT_TRUE(ns::hasSuffix("中文abc", "bc"));
    EXPECT_FALSE(ns::hasSuffix("bc", "abc"));
}

TEST(TextPieces, SplittingAndReplacing) {
    using Pieces = std::vector<std::string>;
    // Adjacent and trailing separators give empty pieces, so n separators always give n + 1
    // pieces.
    EXPECT_EQ(ns::componentsSeparatedByString("a,b,,c,", ","), (Pieces{"a", "b", "", "c", ""}));
    EXPECT_EQ(ns::componentsSeparatedByString("", ","), (Pieces{""}));
    EXPECT_EQ(ns::componentsSeparatedByString("a=>b=>c", "=>"), (Pieces{"a", "b", "c"}));
    // An empty separator splits nothing and returns the text whole.
    EXPECT_EQ(ns::componentsSeparatedByString("abc", ""), (Pieces{"abc"}));
    EXPECT_EQ(ns::componentsSeparatedByCharactersInSet("a b\n中\u3000c",
                                                       ns::CharacterSet::whitespaceAndNewlineCharacterSet()),
              (Pieces{"a", "b", "中", "c"}));
    EXPECT_EQ(ns::stringByReplacingOccurrencesOfString("a+b+c", "+", "%20"), "a%20b%20c");
    // Matches are replaced left to right without overlap: the first "aa" becomes "b" and the last
    // "a" stays.
    EXPECT_EQ(ns::stringByReplacingOccurrencesOfString("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ns::stringByReplacingOccurrencesOfString("abc", "", "x"), "abc");
}

TEST(TextCase, MappingUsesFullUnicodeRules) {
    // ß expands to two letters when uppercased, so the result is longer than the input.
    EXPECT_EQ(ns::uppercaseString("straße café"), "STRASSE CAFÉ");
    EXPECT_EQ(ns::lowercaseString("ÀB ÇA 中文"), "àb ça 中文");
    // Capitalizing also lowercases the rest of each word, as "wORLD" becoming "World" shows.
    EXPECT_EQ(ns::capitalizedString("hello wORLD élan"), "Hello World Élan");
    EXPECT_EQ(ns::uppercaseString(""), "");
}

}  // namespace
