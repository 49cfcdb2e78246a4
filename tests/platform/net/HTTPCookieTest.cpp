/*
 * Checks which domain HTTPCookie::fromSetCookie gives a cookie from a Set-Cookie line and the URL
 * it came with, or that it refuses the cookie, and that HTTPCookieStorage keeps none of the
 * refused ones.
 */
#include "platform/net/HTTPCookieStorage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

// The table holds these rules: no Domain gives the exact host; a Domain equal to the host or a
// dot-boundary suffix of it is lowercased and gets a leading dot; a public suffix is refused
// unless it is the host itself, which then gets no dot; an IP host takes only its own literal,
// without a dot; control characters other than tab refuse the line; a file URL, the host .1 and a
// host holding a NUL refuse the cookie.
TEST(HTTPCookieTest, DomainAttributesAreHeldToTheHostsOwnRegistrableDomain) {
    struct Case {
        const char* url;
        std::string_view setCookie;
        std::optional<std::string> domain;  // nothing: the cookie is refused
    };
    // The NUL case gives string_view an explicit length of 28, so both NULs and the "; Secure"
    // after them reach the parser; built from the bare literal, it would end at the first NUL.
    const Case cases[] = {
        {"http://www.example.com/", "a=1; Domain=example.com", ".example.com"},
        {"http://www.example.com/", "a=1; Domain=.Example.COM", ".example.com"},
        {"http://example.com/", "a=1; Domain=example.com", ".example.com"},
        {"http://www.example.com/", "a=1", "www.example.com"},
        {"http://www.example.com/", "a=1; Domain=other.com", std::nullopt},
        {"http://www.example.com/", "a=1; Domain=ww.example.com", std::nullopt},
        {"http://www.example.com/", "a=1; Domain=com", std::nullopt},
        {"http://www.example.com/", "a=1; Domain=.com", std::nullopt},
        {"http://shop.example.co.uk/", "a=1; Domain=.co.uk", std::nullopt},
        {"http://shop.example.co.uk/", "a=1; Domain=example.co.uk", ".example.co.uk"},
        // A host that is itself a public suffix keeps a cookie naming it, for itself alone.
        {"http://co.uk/", "a=1; Domain=co.uk", "co.uk"},
        {"http://10.0.0.1/", "a=1; Domain=0.0.1", std::nullopt},
        {"http://10.0.0.1/", "a=1; Domain=.0.1", std::nullopt},
        {"http://10.0.0.1/", "a=1; Domain=10.0.0.1", "10.0.0.1"},
        {"http://0.0.1/", "a=1; Domain=0.0.1", "0.0.1"},  // 0.0.0.1 to a resolver
        {"http://a.0x1/", "a=1; Domain=0x1", std::nullopt},
        {"http://[::1]/", "a=1; Domain=::1", "::1"},
        {"http://[::1]/", "a=1; Domain=:1", std::nullopt},
        {"http://user@.1/", "a=1", std::nullopt},
        {"file:///tmp/x", "a=1", std::nullopt},
        // Control characters refuse the whole line; a NUL once cut the domain short.
        {"http://co.uk/", std::string_view("b=2; Domain=.co.uk\0\0; Secure", 28), std::nullopt},
        {"http://www.example.com/", "a=1\r\nX: y", std::nullopt},
        {"http://www.example.com/", "a=\x7f", std::nullopt},
        {"http://www.example.com/", "a=1;\tSecure", "www.example.com"},
        // A host holding a NUL (percent-encoded) is no server's, whatever the cookie names.
        {"http://1%00/", "a=1", std::nullopt},
        {"http://1%00/", "a=1; Domain=1", std::nullopt},
    };
    for (const auto& c : cases) {
        // withString's result is dereferenced unchecked, so every URL in the table must parse.
        auto cookie = ns::HTTPCookie::fromSetCookie(c.setCookie, *ns::URL::withString(c.url));
        // The optional cookie becomes an optional domain so that refusal and acceptance compare in
        // one check, and the URL and line name the failing case.
        EXPECT_EQ(cookie ? std::optional<std::string>(cookie->domain()) : std::nullopt, c.domain)
            << c.url << " " << c.setCookie;
    }
}

TEST(HTTPCookieTest, ACookieRefusedForASuffixReachesNoOtherSite) {
    auto storage = ns::make<ns::HTTPCookieStorage>();
    // Policy Always leaves the domain rules as the only reason to refuse.
    storage->setCookieAcceptPolicy(ns::HTTPCookieAcceptPolicy::Always);
    storage->setCookiesFromResponse({"a=1; Domain=com", "b=2; Domain=co.uk", "c=3; Domain=0.0.1"},
                                    *ns::URL::withString("http://evil.com/"), nullptr);
    // evil.co.uk is not co.uk itself, so naming that public suffix is refused there.
    storage->setCookiesFromResponse({"d=4; Domain=co.uk"}, *ns::URL::withString("http://evil.co.uk/"), nullptr);
    storage->setCookiesFromResponse({"e=5; Domain=0.0.1"}, *ns::URL::withString("http://9.0.0.1/"), nullptr);
    for (const char* victim : {"http://bank.com/", "http://bank.co.uk/", "http://10.0.0.1/"}) {
        EXPECT_FALSE(storage->cookieHeaderForURL(*ns::URL::withString(victim))) << victim;
    }
    // Refused cookies are not stored at all, not merely withheld from the victims' hosts.
    EXPECT_TRUE(storage->cookies().empty());
}

}  // namespace
