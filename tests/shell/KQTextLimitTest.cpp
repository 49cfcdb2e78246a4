#include "shell/KQTextLimit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/StringUtils.h"
#include "platform/ns/Text.h"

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

// A change to a limited field keeps the text around it and cuts what comes in; the insertion
// point follows what was kept.
TEST(KQTextLimit, AChangeThatPassesTheLimitKeepsTheTextAroundItAndCutsTheReplacement) {
    struct Case {
        const char* name;
        std::string text;
        ns::Range range;
        std::string replacement;
        std::int32_t limit;
        std::optional<std::string> textAfter;
        std::size_t insertionPoint;
    };
    const Case cases[] = {
        {"fits", "abc", {3, 0}, "d", 4, std::nullopt, 0},
        {"a key at the limit", "abcd", {4, 0}, "e", 4, "abcd", 4},
        {"a paste at the end", "ab", {2, 0}, "意见反馈", 6, "ab意见", 4},
        // The end of the text stays: what was typed in the middle is what gives way.
        {"a paste in the middle", "abcd", {2, 0}, "xyz", 6, "abxycd", 4},
        {"a key in the middle at the limit", "2468", {1, 0}, "1", 4, "2468", 1},
        {"a replaced selection", "abcdef", {1, 2}, "意见反馈", 8, "a意见def", 3},
        {"a face takes two units", "a", {1, 0}, "😀😀x", 9, "a😀😀", 5},
        {"half a face never stays", "a", {1, 0}, "😀😀", 8, "a😀", 3},
        // A text already past its limit (set by the program) takes nothing more, but lets go.
        {"typing past an imported text", std::string(10, 'a'), {10, 0}, "b", 8, std::string(10, 'a'), 10},
        {"deleting from an imported text", std::string(10, 'a'), {9, 1}, "", 8, std::nullopt, 0},
        {"a range past the end", "abc", {7, 2}, "de", 4, "abcd", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edit = editWithinWeight(c.text, c.range, c.replacement, c.limit);
        ASSERT_EQ(edit.has_value(), c.textAfter.has_value());
        if (!edit) continue;
        EXPECT_EQ(edit->text, *c.textAfter);
        EXPECT_EQ(edit->insertionPoint, c.insertionPoint);
    }
}

std::int64_t weighedCharacters = 0;

std::int32_t countedCharacterWeight(char32_t character) {
    ++weighedCharacters;
    return lzt_characterWeight(character);
}

// A paste of any length costs what is kept: the cut weighs the characters it keeps and the one
// that passes the limit, never the rest of the paste, and never a character twice.
TEST(KQTextLimit, ACutWeighsOnlyWhatItKeepsAndTheCharacterThatPassesTheLimit) {
    std::string paste;
    while (paste.size() < 20'000) paste += "法语考试练习 TCF, ";
    constexpr std::int32_t kLimit = 200;

    weighedCharacters = 0;
    const std::string kept = textCutToWeight(paste, kLimit, countedCharacterWeight);
    EXPECT_LE(lzt_asciiCount(kept), kLimit);
    EXPECT_EQ(weighedCharacters, static_cast<std::int64_t>(ns::utf16Length(kept)) + 1);

    // A change weighs the text that stays once, and of the paste the same as the cut.
    const std::string text = "Mon avis : ";
    weighedCharacters = 0;
    const auto edit = editWithinWeight(text, {text.size(), 0}, paste, kLimit, countedCharacterWeight);
    ASSERT_TRUE(edit);
    EXPECT_EQ(lzt_asciiCount(edit->text), kLimit - 1) << "no half of the character past the limit";
    EXPECT_EQ(weighedCharacters, static_cast<std::int64_t>(ns::utf16Length(edit->text)) + 1);
}

}  // namespace
