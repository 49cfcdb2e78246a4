/*
 * Tests the text and URL helpers: percent escaping, query lookup and building, lengths,
 * truncation, whole-text regex, HTML entities, query splitting, string predicates, MD5 and UUID
 * strings and day-relative times. Most tests run a table of inputs in a loop and print the input
 * on failure. kHan1 and kHan2 supply multibyte UTF-8 to check how helpers count and escape
 * non-ASCII text. The time test pins an ICU zone and a manual clock and restores both at the end.
 */
#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <memory>

#include "foundation/DayRelativeTime.h"
#include "foundation/Localization.h"
#include "foundation/MD5.h"
#include "foundation/StringPercentEscapes.h"
#include "foundation/StringRangeAvoidance.h"
#include "foundation/StringSimpleMatching.h"
#include "foundation/StringUUID.h"
#include "foundation/StringUtils.h"
#include "foundation/TextLength.h"
#include "foundation/URLUtilities.h"
#include "platform/ns/Array.h"
#include "platform/ns/Clock.h"
#include "platform/ns/Data.h"
#include "platform/ns/Log.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"

namespace {

const std::string kHan2 = "\xE4\xB8\xAD\xE6\x96\x87";  // two Chinese characters
const std::string kHan1 = "\xE4\xB8\xAD";

TEST(URLUtilities, FullEscape) {
    struct Case {
        std::string input, expected;
    };
    // Only letters, digits and - . _ ~ pass through. Every other byte, including % itself and each
    // UTF-8 byte, becomes % plus two uppercase hex digits.
    const Case cases[] = {
        {"a b", "a%20b"},
        {"&", "%26"},
        {"/", "%2F"},
        {"'", "%27"},
        {"AZaz09-._~", "AZaz09-._~"},
        {kHan1, "%E4%B8%AD"},
        {":?#[]@!$()*+,;=%", "%3A%3F%23%5B%5D%40%21%24%28%29%2A%2B%2C%3B%3D%25"},
    };
    for (const Case& c : cases) EXPECT_EQ(urlEncodedString(std::string_view(c.input)), c.expected) << c.input;
    // An absent input yields an absent result.
    EXPECT_FALSE(urlEncodedString(std::optional<std::string>()));
}

TEST(URLUtilities, QueryValues) {
    struct Case {
        const char* url;
        const char* key;
        std::optional<std::string> expected;
    };
    // Keys match case-insensitively and may end in =, and a value stops at & or #. Decoding turns
    // %XX into bytes but keeps +. An invalid escape gives nullopt, an empty value gives an empty
    // string, and a key inside the fragment is still found.
    const Case cases[] = {
        {"http://h/p?a=1&b=2#c", "b", "2"},
        {"http://h/p?a=1&b=2#c", "B=", "2"},
        {"http://h/p?a=1&b=2#c", "c", std::nullopt},
        {"http://h/p?akey=1&key=2", "key", std::nullopt},  // only the first occurrence counts
        {"key=v", "key", "v"},
        {"http://h/?q=%E4%B8%AD+x", "q", kHan1 + "+x"},
        {"http://h/?q=%ZZ", "q", std::nullopt},
        {"http://h/?q=&r=1", "q", ""},
        {"http://h/#frag=1", "frag", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + c.key);
        EXPECT_EQ(urlQueryValueForKey(c.url, c.key), c.expected);
    }
}

TEST(URLUtilities, ParametersJoinTheBase) {
    auto one = ns::Dictionary::of({{"a", ns::str("x y")}});
    // Parameters follow ?, or & when the base already has a query. Only the text up to a second #
    // stays as the fragment, so #frag#more becomes #frag.
    EXPECT_EQ(urlStringWithEscapedParameters(std::string("http://h/p"), one, std::nullopt), "http://h/p?a=x%20y");
    EXPECT_EQ(urlStringWithEscapedParameters(std::string("http://h/p?z=1#frag#more"), one, std::string("POST")),
              "http://h/p?z=1&a=x%20y#frag");
    // An empty dictionary still appends ?. The unescaped variant keeps the space, and a missing
    // base gives a missing result.
    EXPECT_EQ(urlStringWithEscapedParameters(std::string("http://h/p"), ns::make<ns::Dictionary>(), std::nullopt),
              "http://h/p?");
    EXPECT_EQ(urlStringWithParameters(std::string("http://h/p"), one, std::nullopt, false), "http://h/p?a=x y");
    EXPECT_FALSE(urlStringWithEscapedParameters(std::nullopt, one, std::nullopt));
    // The separator follows the query of the head read as a URL, not a "?" anywhere in the text.
    EXPECT_EQ(urlStringWithEscapedParameters(std::string("not a url ?z"), one, std::nullopt), "not a url ?z?a=x%20y");
    EXPECT_EQ(urlStringWithEscapedParameters(std::string("http://h/p?"), one, std::nullopt), "http://h/p?&a=x%20y");

    ns::log::Capture capture;
    auto withData = ns::Dictionary::of(
        {{"n", ns::Number::withInt(3)}, {"file", ns::Data::fromString("bytes")}, {"b", ns::Number::withBool(true)}});
    // Data values are dropped, while numbers and booleans become text, with true written as 1. The
    // upload warning is logged for the default method but not for POST.
    EXPECT_EQ(urlStringWithEscapedParameters(std::string("http://h/"), withData, std::nullopt), "http://h/?n=3&b=1");
    EXPECT_EQ(capture.count("can not use GET to upload a file"), 1u);
    urlStringWithEscapedParameters(std::string("http://h/"), withData, std::string("POST"));
    EXPECT_EQ(capture.count("can not use GET to upload a file"), 1u);
}

TEST(TextUtilities, Lengths) {
    struct Case {
        std::string text;
        std::int32_t display, ascii;
    };
    // Each display value is the ascii count halved and rounded up: abc goes from 3 to 2, and two
    // Han plus a goes from 5 to 3. Whitespace-only text is the exception and gives 0. The ascii
    // count is 1 per ASCII character and 2 per other UTF-16 unit, so the emoji counts 4.
    const Case cases[] = {
        {"", 0, 0},
        {"   ", 0, 3},
        {"abc", 2, 3},
        {kHan2 + "a", 3, 5},
        {"ab" + kHan1, 2, 4},
        {"ab c", 2, 4},
        {"\xF0\x9F\x98\x80", 2, 4},  // outside the basic plane: two units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textDisplayLength(c.text), c.display);
        EXPECT_EQ(lzt_asciiCount(c.text), c.ascii);
    }
}

TEST(TextUtilities, MaxLength) {
    struct Case {
        std::string text;
        std::size_t maximum;
        std::string expected;
    };
    // The limit includes the three-dot ellipsis: 5 keeps two letters plus ..., 3 leaves only the
    // ellipsis, and below 3 the text is cut with no ellipsis. Six Han characters at a limit of 4
    // keep one character plus the ellipsis.
    const Case cases[] = {
        {"abcdefgh", 5, "ab..."},
        {"abc", 1, "abc"},
        {"abcdefgh", 8, "abcdefgh"},
        {"abcdefgh", 3, "..."},
        {"abcdefgh", 2, "ab"},
        {"abcdefgh", 0, ""},
        {kHan2 + kHan2 + kHan2, 4, kHan1 + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringWithMaxLength(c.text, c.maximum), c.expected) << c.text << " " << c.maximum;
}

TEST(TextUtilities, RegexMatchesTheWholeText) {
    struct Case {
        const char* text;
        const char* pattern;
        bool expected;
    };
    // The pattern must span the whole text, so b inside abc fails. An alternation passes if one
    // branch spans the text, and an invalid pattern gives false.
    const Case cases[] = {
        {"13800138000", "^[1-9]\\d*$", true},
        {"013800", "^[1-9]\\d*$", false},
        {"12a", "^[1-9]\\d*$", false},
        {"abc", "b", false},
        {"abc", "x(abc)", false},
        {"abc", "(abc)|x", true},
        {"abc", "[unclosed", false},
        {"", "(", false},
    };
    for (const Case& c : cases) EXPECT_EQ(matchRegex(c.text, c.pattern), c.expected) << c.text << " " << c.pattern;
}

TEST(TextUtilities, HtmlEntities) {
    EXPECT_EQ(htmlEncodedString("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
    struct Case {
        const char* input;
        const char* expected;
    };
    // Decoding is one pass, so &amp;lt; yields &lt; and not <. A bare & is kept as it is.
    const Case cases[] = {
        {"&amp;lt;", "&lt;"},   {"&lt;b&gt;", "<b>"},       {"&quot;&apos;", "\"'"},
        {"&amp;amp;", "&amp;"}, {"& plain &", "& plain &"},
    };
    for (const Case& c : cases) EXPECT_EQ(htmlDecodedString(c.input), c.expected) << c.input;
    EXPECT_EQ(htmlDecodedString(htmlEncodedString("a<&>\"'b")), "a<&>\"'b");
}

TEST(TextUtilities, ExplodeQueries) {
    // Pairs with no = (bad) or with several (c=1=2) are dropped. A repeated key keeps its last
    // value, and keys keep their case.
    auto plain = explodeToDictionaryInnerGlue("A=1+2&b=x&bad&c=1=2&b=y", "=", "&");
    EXPECT_EQ(plain->count(), 2u);
    EXPECT_EQ(ns::cast<ns::String>(plain->objectForKey("A"))->str(), "1+2");
    EXPECT_EQ(ns::cast<ns::String>(plain->objectForKey("b"))->str(), "y");

    // Key A is found under a, and values are percent-decoded. An escape that is not valid UTF-8
    // stays as typed. The last flag turns + into a space only when it is true.
    auto compatible = explodeToDictionaryInnerGlueUTF8Decode("A=1+2&e=%E4%B8%AD&bad=%FF&empty=", "=", "&", true);
    EXPECT_EQ(ns::cast<ns::String>(compatible->objectForKey("a"))->str(), "1 2");
    EXPECT_EQ(ns::cast<ns::String>(compatible->objectForKey("e"))->str(), kHan1);
    EXPECT_EQ(ns::cast<ns::String>(compatible->objectForKey("bad"))->str(), "%FF");
    EXPECT_EQ(ns::cast<ns::String>(compatible->objectForKey("empty"))->str(), "");
    auto strict = explodeToDictionaryInnerGlueUTF8Decode("A=1+2", "=", "&", false);
    EXPECT_EQ(ns::cast<ns::String>(strict->objectForKey("a"))->str(), "1+2");
    EXPECT_EQ(explodeToDictionaryInnerGlue("", "=", "&")->count(), 0u);
}

TEST(TextUtilities, SmallTextHelpers) {
    EXPECT_EQ(trimmedString(" \t\n hi there \r\n"), "hi there");
    // Cuts at the last ?, so a=1 survives; a URL without ? comes back unchanged.
    EXPECT_EQ(urlWithoutParameters("http://h/p?a=1?b"), "http://h/p?a=1");
    EXPECT_EQ(urlWithoutParameters("http://h/p"), "http://h/p");
    // Range {1,3} is location 1 and length 3, so ell becomes ipp.
    EXPECT_EQ(stringByReplacingRange("hello", ns::Range{1, 3}, "ipp"), "hippo");
    // Null and non-string items are skipped. A null Id ends the list, so the string after it is
    // never reached.
    EXPECT_EQ(firstNonNsNullStringWithString({ns::Null::null(), ns::Number::withInt(1), ns::str("x"), ns::str("y")}),
              "x");
    EXPECT_FALSE(firstNonNsNullStringWithString({ns::Null::null(), ns::Id(), ns::str("after the end")}));

    EXPECT_TRUE(isEmptyString(std::nullopt));
    EXPECT_TRUE(isEmptyString(std::string()));
    // An empty or absent needle counts as contained. Matching is case-sensitive unless
    // CaseInsensitiveSearch is passed.
    EXPECT_TRUE(::containsString("abc", std::string()));
    EXPECT_TRUE(::containsString("abc", std::nullopt));
    EXPECT_TRUE(::containsString("aBc", std::string("b"), ns::CaseInsensitiveSearch));
    EXPECT_FALSE(::containsString("aBc", std::string("b")));
    EXPECT_TRUE(containsCharacterInSet("ab1", ns::CharacterSet::decimalDigitCharacterSet()));
    EXPECT_TRUE(hasLeadingWhitespace("\nx"));
    EXPECT_FALSE(hasLeadingWhitespace(""));

    // Returns false for an empty needle and for any Id that is not a string.
    EXPECT_FALSE(hasSubstring("abc", std::string()));
    EXPECT_FALSE(hasSubstring("abc", ns::Id(ns::Null::null())));
    EXPECT_FALSE(hasSubstring("abc", ns::Id(ns::Array::of({ns::str("a")}))));
    EXPECT_TRUE(hasSubstring("abc", ns::Id(ns::str("bc"))));
    // Returns what follows the first match, and no match yields null.
    EXPECT_EQ(substringAfterSubstring("key=value=x", std::string("=")), "value=x");
    EXPECT_FALSE(substringAfterSubstring("abc", std::string("z")));
    EXPECT_TRUE(isEqualToStringIgnoringCase("Hello", std::string("hELLO")));
    EXPECT_TRUE(isEqualToStringIgnoringCase("ABC", std::string("\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3")));  // full width
    EXPECT_FALSE(isEqualToStringIgnoringCase("abc", std::nullopt));

    // Decoding keeps a % that has no valid escape after it. Encoding skips existing escapes such
    // as %20 and escapes " < > # and UTF-8 bytes, but it keeps = & and '.
    EXPECT_EQ(stringByReplacingPercentEscapesOnce("a%20b"), "a b");
    EXPECT_EQ(stringByReplacingPercentEscapesOnce("100%"), "100%");
    EXPECT_EQ(stringByAddingPercentEscapesOnce("a b"), "a%20b");
    EXPECT_EQ(stringByAddingPercentEscapesOnce("a%20b"), "a%20b");
    EXPECT_EQ(stringByAddingPercentEscapesOnce("q=\"<x>\"&y='1'#" + kHan1), "q=%22%3Cx%3E%22&y='1'%23%E4%B8%AD");

    EXPECT_EQ(md5HexString(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5HexString(std::string_view("abc\0def", 7)), md5HexString(std::string_view("abc")));
    EXPECT_FALSE(md5HexString(std::optional<std::string>()));
    EXPECT_EQ(localizedString("取消", "comment"), "取消");
    EXPECT_NE(stringWithNewUUID(), stringWithUUID());
}

TEST(TextUtilities, DayRelativeTimes) {
    // Saves the default zone so it can be restored after pinning Asia/Shanghai.
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));
    // 2026-06-15 12:00 in Shanghai.
    ns::Clock::install(std::make_shared<ns::ManualClock>(1781496000.0));
    // Times on the current day get the prefix and hour:minute. Earlier times in the same year get
    // month-day, and older ones get the full date.
    EXPECT_EQ(dayRelativeTimeString(1781481900.0), "今天 08:05");
    EXPECT_EQ(dayRelativeTimeString(1772496300.0), "03-03 08:05");       // 2026-03-03 08:05
    EXPECT_EQ(dayRelativeTimeString(1740960300.0), "2025-03-03 08:05");  // 2025-03-03 08:05
    ns::Clock::install(nullptr);
    // adoptDefault takes ownership, so release hands the saved zone back to ICU.
    icu::TimeZone::adoptDefault(saved.release());
}

}  // namespace
