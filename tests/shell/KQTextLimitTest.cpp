#include "shell/KQTextLimit.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/StringUtils.h"

namespace {

// The cut keeps the longest start of the text, in whole characters, that weighs at most the
// limit: ASCII weighs 1, other characters of one UTF-16 unit 2, those of two units 4.
TEST(KQTextLimit, CutsToTheLongestStartWithinTheWeight) {
    struct Case {
        std::string text;
        std::int32_t limit;
        std::string kept;
    };
    const Case cases[] = {
        {"", 5, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {"意见反馈", 4, "意见"},
        // A character that would pass the limit goes whole, never half of it.
        {"a意见", 4, "a意"},
        {"😀😀", 7, "😀"},
        {"a😀", 4, "a"},
        {"意", 0, ""},
        {"意", -1, ""},
        // A stray byte weighs as the replacement character it reads as.
        {"a\xff"
         "b",
         3, "a\xff"},
    };
    for (const Case& c : cases) {
        const std::string kept = textCutToWeight(c.text, c.limit);
        EXPECT_EQ(kept, c.kept) << c.text << " / " << c.limit;
        EXPECT_LE(lzt_asciiCount(kept), std::max(c.limit, 0)) << c.text;
    }
}

}  // namespace
