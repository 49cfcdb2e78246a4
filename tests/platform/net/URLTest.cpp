/*
 * Exercises URL parsing, component access, resolution against a base, percent escaping and
 * decoding, and splitting of query strings. Parsing either yields a URL or nothing, so cases test
 * for null first. Resolved URLs are parsed again from their own text to show that the text reads
 * back to the same parts.
 */
#include "platform/net/URL.h"

#include <gtest/gtest.h>

#include "platform/net/PercentEncoding.h"
#include "platform/net/QueryString.h"

namespace {

using ns::URL;

TEST(URLTest, RefusesTextsThePlatformRefuses) {
    // Refused: empty text, unescaped spaces, tabs and non-ASCII bytes, incomplete or non-hex
    // escapes, characters such as |, {, " and [ in a path, a second #, a port with letters, and
    // ports above 65535.
    for (const char* text : {"", "http://h/a b", "http://h/\xC3\xA9", "http://h/%", "http://h/%4", "http://h/%zz",
                             "http://h/a|b", "http://h/{x}", "http://h/a\"b", "http://h/a#b#c", "http://h:80a/",
                             "http://h/[x]", "http://h/\t", "http://h:65536/", "http://h:99999/"}) {
        EXPECT_FALSE(URL::withString(text)) << text;
    }
}

TEST(URLTest, KeepsTheTextAndSplitsItsComponents) {
    // The text is kept as given, so scheme and host keep their capitals; the path is decoded and
    // loses its trailing slash, the query stays encoded, and path components begin with "/".
    auto url = URL::withString("HTTP://User@Example.com:8080/a/b%20c/?x=1&y=%2F#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "HTTP://User@Example.com:8080/a/b%20c/?x=1&y=%2F#frag");
    EXPECT_EQ(url->scheme(), "HTTP");
    EXPECT_EQ(url->host(), "Example.com");
    EXPECT_EQ(url->port(), 8080);
    EXPECT_EQ(url->path(), "/a/b c");
    EXPECT_EQ(url->pathComponents(), (std::vector<std::string>{"/", "a", "b c"}));
    EXPECT_EQ(url->lastPathComponent(), "b c");
    EXPECT_EQ(url->query(), "x=1&y=%2F");
    EXPECT_EQ(url->fragment(), "frag");
    EXPECT_EQ(url->resourceSpecifier(), "//User@Example.com:8080/a/b%20c/?x=1&y=%2F#frag");
    EXPECT_FALSE(url->isFileURL());
}

TEST(URLTest, ComponentsOfUnusualForms) {
    auto bare = URL::withString("http://h");
    EXPECT_EQ(bare->path(), "");
    EXPECT_TRUE(bare->pathComponents().empty());
    EXPECT_FALSE(bare->port());
    // A missing query reads as nothing, whereas a bare "?" below reads as an empty query.
    EXPECT_FALSE(bare->query());

    auto emptyQuery = URL::withString("http://h/?");
    EXPECT_EQ(emptyQuery->query(), "");
    EXPECT_EQ(emptyQuery->path(), "/");

    auto ipv6 = URL::withString("http://[::1]:81/x");
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->host(), "::1");
    EXPECT_EQ(ipv6->port(), 81);

    auto mail = URL::withString("mailto:a@b.c");
    EXPECT_EQ(mail->scheme(), "mailto");
    EXPECT_EQ(mail->resourceSpecifier(), "a@b.c");

    auto file = URL::fileURLWithPath("/tmp/a b.txt");
    EXPECT_TRUE(file->isFileURL());
    // The space is escaped in the text, but path() returns it decoded.
    EXPECT_EQ(file->absoluteString(), "file:///tmp/a%20b.txt");
    EXPECT_EQ(file->path(), "/tmp/a b.txt");
}

TEST(URLTest, ResolvesAgainstABase) {
    struct Case {
        const char* base;
        const char* relative;
        const char* absolute;
    };
    const Case cases[] = {
        {"http://h/api/", "q/C/exercise", "http://h/api/q/C/exercise"},
        {"http://h/api", "q", "http://h/q"},
        {"http://h/api/", "/root?x=1", "http://h/root?x=1"},
        {"http://h/a/b/c", "../d", "http://h/a/d"},
        {"http://h/a/b/c", "./d/./e", "http://h/a/b/d/e"},
        {"http://h/a?q=1", "?r=2", "http://h/a?r=2"},
        {"http://h/a?q=1", "#f", "http://h/a?q=1#f"},
        {"http://h", "x", "http://h/x"},
        {"http://h/api/", "https://o/p", "https://o/p"},
        {"https://h/a", "//o/p", "https://o/p"},
    };
    for (const auto& c : cases) {
        auto url = URL::withString(c.relative, URL::withString(c.base));
        ASSERT_TRUE(url) << c.relative;
        EXPECT_EQ(url->absoluteString(), c.absolute) << c.base << " + " << c.relative;
        EXPECT_EQ(url->relativeString(), c.relative);
    }
    // Unparsable relative text fails even against a valid base, and ".." against the scheme-less
    // base "a?q" also yields nothing.
    EXPECT_FALSE(URL::withString("a b", URL::withString("http://h/")));
    EXPECT_FALSE(URL::withString("..", URL::withString("a?q")));
    // 65535 is the highest port taken, since 65536 is refused above.
    EXPECT_EQ(URL::withString("http://h:65535/")->port(), 65535);
}

TEST(URLTest, AResolvedPathNeverReadsAsAHost) {
    // Dot segments may leave a path starting with "//" under a base without authority.
    const std::pair<const char*, const char*> cases[] = {
        {"http:/a/b", "..//evil.example/x"},
        {"http:/a/b", "/..//evil.example/x"},
        {"http:a", ".//evil.example"},
        {"a", "./b:c"},
    };
    // The host must stay empty and no "://" may appear, so a leading "//" left in the path never
    // becomes an authority, and "b:c" in the last case is never read back as a scheme.
    for (auto [base, relative] : cases) {
        auto url = URL::withString(relative, URL::withString(base));
        ASSERT_TRUE(url) << relative;
        auto reread = URL::withString(url->absoluteString());
        ASSERT_TRUE(reread) << url->absoluteString();
        EXPECT_EQ(url->host(), "") << url->absoluteString();
        EXPECT_EQ(reread->scheme(), url->scheme()) << url->absoluteString();
        EXPECT_EQ(reread->host(), url->host()) << url->absoluteString();
        EXPECT_EQ(reread->path(), url->path()) << url->absoluteString();
        EXPECT_EQ(url->absoluteString().find("://"), std::string::npos) << url->absoluteString();
    }
}

TEST(PercentEncodingTest, EscapesInEachFlavour) {
    const std::string text = "a b/c?d=e&f:g.h~i'j*k%l\xE4\xB8\xAD";
    // Unreserved keeps only letters, digits and "-._~"; URLString also keeps / ? = & : ' and *,
    // escaping just space, "%" and non-ASCII bytes; QueryComponent also escapes "." and "~" but
    // keeps ' and *.
    EXPECT_EQ(ns::percentEscape(text, ns::PercentEscaping::Unreserved),
              "a%20b%2Fc%3Fd%3De%26f%3Ag.h~i%27j%2Ak%25l%E4%B8%AD");
    EXPECT_EQ(ns::percentEscape(text, ns::PercentEscaping::URLString), "a%20b/c?d=e&f:g.h~i'j*k%25l%E4%B8%AD");
    EXPECT_EQ(ns::percentEscape(text, ns::PercentEscaping::QueryComponent),
              "a%20b%2Fc%3Fd%3De%26f%3Ag%2Eh%7Ei'j*k%25l%E4%B8%AD");
}

TEST(PercentEncodingTest, DecodesOnlyWellFormedUTF8) {
    // A "+" is not turned into a space; only %XX escapes are decoded.
    EXPECT_EQ(ns::percentDecode("a%20b+c%E4%B8%AD"), "a b+c\xE4\xB8\xAD");
    EXPECT_EQ(ns::percentDecode(""), "");
    // Truncated escapes, non-hex digits and byte sequences that are not well-formed UTF-8 all give
    // nothing rather than partial text.
    for (const char* bad : {"%", "%4", "%G0", "%FF", "%C3", "%C0%80", "%ED%A0%80"}) {
        EXPECT_FALSE(ns::percentDecode(bad)) << bad;
    }
}

TEST(QueryStringTest, KeepsOnlyPiecesWithExactlyOneEquals) {
    using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;
    // The query is split on "&": "flag" and "a=1=2" are dropped, an empty key or value is kept,
    // empty pieces vanish, values stay escaped and repeated keys keep their order.
    const std::vector<std::pair<std::string_view, Pairs>> cases = {
        {"", {}},
        {"a=1", {{"a", "1"}}},
        {"a=1&b=%20&a=2", {{"a", "1"}, {"b", "%20"}, {"a", "2"}}},
        {"flag&a=1=2&=x&d=&&", {{"", "x"}, {"d", ""}}},
    };
    for (const auto& [query, expected] : cases) EXPECT_EQ(ns::queryPairs(query), expected) << query;
}

}  // namespace
