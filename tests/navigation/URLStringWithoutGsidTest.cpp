#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/URLStringWithoutGsid.h"

namespace {

struct GsidCase {
    std::string url;
    std::string shared;
};

TEST(URLStringWithoutGsidTest, DropsTheSessionAndKeepsEveryOtherValueAsItWasMeant) {
    for (const auto& c : std::vector<GsidCase>{
             {"http://h/p", "http://h/p"},
             {"http://h/p?gsid=abc", "http://h/p?"},
             {"http://h/p?a=1&gsid=x&b=2", "http://h/p?a=1&b=2"},
             {"http://h/p?a=1;gsid=2;c=3#top", "http://h/p?a=1&c=3#top"},
             // Decoded values are escaped again: none of them can add a parameter, end the
             // query or start an escape.
             {"http://h/p?q=a%26b%3Dc&gsid=1", "http://h/p?q=a%26b%3Dc"},
             {"http://h/p?r=%3Fx&s=%23frag&gsid=1", "http://h/p?r=%3Fx&s=%23frag"},
             {"http://h/p?pct=100%2525&gsid=1", "http://h/p?pct=100%2525"},
             {"http://h/p?t=%E4%B8%AD&gsid=1", "http://h/p?t=%E4%B8%AD"},
             {"http://h/p?k%26ey=v&gsid=1", "http://h/p?k%26ey=v"},
             // Pieces that are not one key and one value are left out.
             {"http://h/p?flag&a=1=2&b=2&gsid=1", "http://h/p?b=2"},
         }) {
        auto url = ns::URL::withString(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(urlStringWithoutGsid(*url), c.shared) << c.url;
    }
}

}  // namespace
