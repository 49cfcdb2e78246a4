/*
 * Tests for the app's date, count and letter texts. Date tests pin the default ICU time zone and
 * install a manual clock at kNow, so every relative text is computed against a fixed now. They
 * also check the per-thread date formatter those functions share. Count tests switch the
 * MulanguageSet default to pick the unit style, and letter tests cover pinyin initials and string
 * transforms.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unicode/timezone.h>

#include "foundation/DateFormatter.h"
#include "foundation/DateUtilities.h"
#include "foundation/StringNumberFormat.h"
#include "foundation/StringPinyin.h"
#include "foundation/StringTransform.h"
#include "platform/ns/Clock.h"
#include "platform/ns/Paths.h"
#include "platform/ns/Text.h"
#include "platform/ns/UserDefaults.h"

namespace {

namespace fs = std::filesystem;

// 2026-06-15 12:00 in Shanghai.
constexpr double kNow = 1781496000.0;

class DateTextsTest : public testing::Test {
protected:
    void SetUp() override {
        // The device zone is saved and later restored because adoptDefault takes ownership and
        // later tests read the default.
        saved_.reset(icu::TimeZone::createDefault());
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));
        ns::Clock::install(std::make_shared<ns::ManualClock>(kNow));
    }
    void TearDown() override {
        ns::Clock::install(nullptr);
        icu::TimeZone::adoptDefault(saved_.release());
    }
    static ns::Date ago(double seconds) { return ns::Date(kNow - seconds); }
    std::unique_ptr<icu::TimeZone> saved_;
};

TEST_F(DateTextsTest, GeneralRelative) {
    struct Case {
        double secondsAgo;
        const char* expected;
    };
    // Ninety minutes gives one hour because hours are truncated, and 10 seconds ahead reads as one
    // minute ago. Ten days back stays in the same year and shows month-day, while 400 days back
    // falls in the prior year and shows the full date.
    const Case cases[] = {
        {30, "刚刚"},     {5 * 60, "5分钟s前"},   {90 * 60, "1小时前"},  {3 * 3600, "3小时s前"},
        {-10, "1分钟前"}, {86400 + 3600, "昨天"}, {10 * 86400, "06-05"}, {400 * 86400, "2025-05-11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lz_generalRelativeFormattedString(ago(c.secondsAgo)), c.expected) << c.secondsAgo;
}

TEST_F(DateTextsTest, BriefAndOtherForms) {
    struct Case {
        double secondsAgo;
        const char* expected;
    };
    // The brief form caps at one week, so 10 and 100 days read alike. It never goes below one
    // minute, past or future, and 86400 + 60 seconds reads as one day.
    const Case brief[] = {
        {10 * 86400, "1周前"}, {100 * 86400, "1周前"}, {3 * 86400, "3天s前"},
        {86400 + 60, "1天前"}, {5 * 3600, "5小时s前"}, {3600 + 60, "1小时前"},
        {30, "1分钟前"},       {-30, "1分钟前"},       {7 * 60, "7分钟s前"},
    };
    for (const Case& c : brief)
        EXPECT_EQ(lz_briefRelativeFormattedString(ago(c.secondsAgo)), c.expected) << c.secondsAgo;

    // The plain relative form shows today as a time and recent times in minutes. Other days show
    // month-day plus time; the detailed form drops the hour's leading zero.
    EXPECT_EQ(lz_relativeFormattedString(ago(2 * 3600)), "今天 10:00");
    EXPECT_EQ(lz_relativeFormattedString(ago(10 * 60)), "10分钟s前");
    EXPECT_EQ(lz_relativeFormattedString(ago(3 * 86400)), "06-12 12:00");
    EXPECT_EQ(lz_readableRelativeFormattedString(ago(400 * 86400)), "2025年05月11日 12点00分");
    EXPECT_EQ(lz_detailedrelativeFormattedString(ago(3 * 3600)), "9:00");
    EXPECT_EQ(lz_detailedrelativeFormattedString(ago(86400)), "昨天");
    EXPECT_EQ(lz_detailedrelativeFormattedString(ago(3 * 86400)), "6-12");
    EXPECT_EQ(lz_dateTimeString(ago(400 * 86400)), "05-11 12:00");
    EXPECT_EQ(lz_formattedStringForMessageBoxDetailList(ago(86400)), "昨天 12:00");
    EXPECT_EQ(lz_formattedStringForMessageBoxDetailList(ago(400 * 86400)), "2025-05-11 12:00");
    EXPECT_EQ(stringWithFormatter(ago(0), "yyyy"), "2026");
}

TEST_F(DateTextsTest, EachThreadKeepsOneFormatterWhoseLocaleStays) {
    const ns::Ref<DateFormatter> mine = dateFormatterFromCurrentThread();
    EXPECT_EQ(dateFormatterFromCurrentThread(), mine);

    ns::Weak<DateFormatter> theirs;
    std::string theirText;
    std::thread([&] {
        auto formatter = dateFormatterFromCurrentThread();
        theirs = formatter;
        // Another thread never shares this thread's formatter, yet formats the same text.
        EXPECT_NE(formatter, mine);
        theirText = lz_detailedrelativeFormattedString(ago(3 * 86400));
    }).join();
    EXPECT_EQ(theirText, "6-12");
    EXPECT_TRUE(theirs.expired());  // gone with its thread

    // A fresh formatter leaves the thread's alone; another day in the plain form sets zh_CN on it,
    // and the locale stays for the detailed form.
    mine->setLocale("de_DE");
    lz_readableRelativeFormattedString(ago(3 * 86400));
    EXPECT_EQ(mine->localeIdentifier(), "de_DE");
    EXPECT_EQ(lz_relativeFormattedString(ago(3 * 86400)), "06-12 12:00");
    EXPECT_EQ(mine->localeIdentifier(), "zh_CN");
    EXPECT_EQ(lz_detailedrelativeFormattedString(ago(3 * 3600)), "9:00");
    EXPECT_EQ(mine->localeIdentifier(), "zh_CN");
    EXPECT_EQ(mine->dateFormat(), "H:mm");
}

TEST_F(DateTextsTest, AKeptFormatterFollowsTheDeviceTimeZone) {
    auto formatter = dateFormatterFromCurrentThread();
    formatter->setDateFormat("HH:mm");
    // The formatter reads the default zone at formatting time. At this moment Shanghai is UTC+8
    // and Paris UTC+2, so 12:00 becomes 06:00.
    EXPECT_EQ(formatter->stringFromDate(ns::Date(kNow)), "12:00");
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Paris"));
    EXPECT_EQ(formatter->stringFromDate(ns::Date(kNow)), "06:00");
}

TEST(CountTexts, ByLanguageSetting) {
    fs::path home = fs::temp_directory_path() / ("lz-counts-" + std::to_string(::getpid()));
    fs::create_directories(home);
    ns::setApplicationHomeDirectory(home.string());
    ns::UserDefaults::resetStandardUserDefaults();
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // With no setting, values up to 99999 stay as digits and larger ones are truncated to whole
    // ten-thousands, so 123456 gives 12. The status form caps at 999 of that unit and the content
    // form at 9999.
    EXPECT_EQ(shortStringForInteger(99999), "99999");
    EXPECT_EQ(shortStringForInteger(123456), "12万");
    EXPECT_EQ(statusPropertyShortStringForInteger(12000000), "999万");
    EXPECT_EQ(contentPropertyShortStringForInteger(100000000), "9999万");
    defaults->setInteger(1, "MulanguageSet");
    EXPECT_EQ(shortStringForInteger(123456), "12萬");
    // Setting 2 switches to k and m, also truncated (2345678 gives 2m), with caps of 9m for status
    // and 99m for content.
    defaults->setInteger(2, "MulanguageSet");
    EXPECT_EQ(shortStringForInteger(123456), "123k");
    EXPECT_EQ(shortStringForInteger(2345678), "2m");
    EXPECT_EQ(statusPropertyShortStringForInteger(12000000), "9m");
    EXPECT_EQ(statusPropertyShortStringForInteger(12000), "12k");
    EXPECT_EQ(contentPropertyShortStringForInteger(100000000), "99m");
    defaults->setInteger(5, "MulanguageSet");
    EXPECT_EQ(shortStringForInteger(123456), "12萬");
    ns::UserDefaults::resetStandardUserDefaults();
    ns::setApplicationHomeDirectory(std::nullopt);
    fs::remove_all(home);
}

TEST(LetterTexts, PinyinInitials) {
    struct Case {
        std::string text;
        std::optional<std::string> first;
    };
    // Latin text gives its lowercase initial, a leading digit or a character past the table gives
    // "#", and empty text gives no value.
    const Case cases[] = {
        {"\xE4\xB8\x80", "y"},
        {"\xE4\xB8\x81", "d"},
        {"\xE4\xB8\x82", "k"},
        {"\xE4\xB8\x83", "q"},
        {"Beijing", "b"},
        {"7 days", "#"},
        {"\xE9\xBE\xA6", "#"} /* U+9FA6 */,
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(firstPinyinLetter(c.text), c.first) << c.text;
    // Initials are taken per word and Latin letters are lowercased, while characters such as "-"
    // and "1" pass through unchanged.
    EXPECT_EQ(firstPinyinLettersOfEachWord("\xE4\xB8\xAD\xE6\x96\x87 AB-1"), "zw ab-1");
    EXPECT_FALSE(firstPinyinLettersOfEachWord(""));
}

TEST(LetterTexts, EveryCharacterOfTheTableAnswersALetterByItsCommonReading) {
    // Every code point from 0x4E00 to 0x9FA5 must give exactly one lowercase letter.
    for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
        auto letter = firstPinyinLetter(ns::fromUtf16(std::u16string(1, static_cast<char16_t>(c))));
        ASSERT_TRUE(letter);
        ASSERT_EQ(letter->size(), 1u);
        EXPECT_TRUE((*letter)[0] >= 'a' && (*letter)[0] <= 'z') << std::hex << static_cast<unsigned>(c);
    }
    struct Case {
        char16_t character;
        char initial;
    };
    // Measure-unit characters, characters read by their sound component, and polyphones by
    // their common reading.
    const Case cases[] = {
        {0x5159, 's'}, {0x5161, 'b'}, {0x55E7, 'j'}, {0x685B, 'k'}, {0x70EA, 'g'}, {0x74E7, 's'}, {0x74F0, 'f'},
        {0x74F1, 'm'}, {0x74FC, 'l'}, {0x7505, 'l'}, {0x957F, 'c'}, {0x8304, 'q'}, {0x884C, 'x'}, {0x91CD, 'z'},
    };
    for (const Case& c : cases) {
        const std::string text = ns::fromUtf16(std::u16string(1, c.character));
        EXPECT_EQ(firstPinyinLetter(text), std::string(1, c.initial)) << std::hex << static_cast<unsigned>(c.character);
        // Followed by a Latin letter, the initial joins that lowercased letter with no space.
        EXPECT_EQ(firstPinyinLettersOfEachWord(text + "A"), std::string(1, c.initial) + "a");
    }
}

TEST(LetterTexts, Transforms) {
    EXPECT_EQ(stringByTransforming("\xEF\xBC\xA1\xEF\xBC\xA2", 0), "AB");
    // A true fourth argument reverses the transform of the line above.
    EXPECT_EQ(stringByTransforming("AB", 0, ns::Range{0, 2}, true), "\xEF\xBC\xA1\xEF\xBC\xA2");
    EXPECT_EQ(stringByTransforming("caf\xC3\xA9", 12), "cafe");
    EXPECT_EQ(stringByTransforming("\xE4\xB8\xAD\xE6\x96\x87", 18), "zhongwen");
    EXPECT_EQ(stringByTransforming("ab\xEF\xBC\xA1", 0, ns::Range{0, 2}), "ab\xEF\xBC\xA1");
    EXPECT_EQ(stringByTransforming("x", 20), "x");
    // A range past the end of the text leaves it unchanged rather than failing.
    EXPECT_EQ(stringByTransforming("x", 0, ns::Range{0, 5}), "x");
}

}  // namespace
