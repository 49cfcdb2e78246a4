/*
 * Pins the catalogue each exam type builds: one table section whose items are arrays, each led by
 * a header dictionary and followed by its sub-rows. It also pins the exam letters, titles and
 * practice-set entries. Last, it checks how a status dictionary's counts merge into header and
 * sub-row data. Rows are compared as text built by describe, so one mismatch shows the whole row
 * at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamType.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Json.h"

namespace {

// One catalogue row as "title type kind sub_type", blanks for missing members.
std::string describe(const ns::Ref<ns::Dictionary>& row) {
    std::string text;
    for (const char* key :
         {KVNCatalogRowTitleKey, KVNCatalogRowTypeKey, KVNCatalogRowKindKey, KVNCatalogRowSubTypeKey}) {
        // Members are joined by spaces, and a missing one reads "-", so a header looks like "听力
        // C/L/30 - -".
        if (!text.empty()) text += " ";
        text += lz_stringForKey(row, key).value_or("-");
    }
    return text;
}

// Each row of the catalogue, its header first and its sub-rows after it.
std::vector<std::vector<std::string>> rowsOf(std::uint64_t type) {
    std::vector<std::vector<std::string>> rows;
    const ns::Ref<ns::Array> catalog = catalogForExamType(type);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // value.
    EXPECT_EQ(catalog->count(), 1u) << "one table section";
    const ns::Ref<ns::Array> section = lz_arrayAtIndex(catalog, 0);
    for (const ns::Id& item : *section) {
        std::vector<std::string> row;
        for (const ns::Id& entry : *ns::cast<ns::Array>(item)) row.push_back(describe(ns::cast<ns::Dictionary>(entry)));
        rows.push_back(row);
    }
    return rows;
}

ns::Ref<ns::Dictionary> dictionaryOf(const char* text) {
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(text));
}

ns::Ref<ns::Dictionary> catalogRow(std::uint64_t type, std::size_t row, std::size_t entry) {
    // Indexes: table section 0, then the row, then the entry, where entry 0 is the header and
    // later entries are its sub-rows.
    return lz_dictAtIndex(lz_arrayAtIndex(lz_arrayAtIndex(catalogForExamType(type), 0), row), entry);
}

}  // namespace

TEST(KVNCatalog, TheTCFLevelsUnderEachOfItsThreeSections) {
    // Every TCF section has the same six levels. Each sub-row repeats its header's type path and
    // kind and adds a lower-case level as sub_type.
    const auto rows = rowsOf(KVNExamTypeTCF);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"听力 C/L/30 - -", "A1 C/L/30 30 a1", "A2 C/L/30 30 a2", "B1 C/L/30 30 b1", "B2 C/L/30 30 b2",
         "C1 C/L/30 30 c1", "C2 C/L/30 30 c2"},
        {"语法 C/G/31 - -", "A1 C/G/31 31 a1", "A2 C/G/31 31 a2", "B1 C/G/31 31 b1", "B2 C/G/31 31 b2",
         "C1 C/G/31 31 c1", "C2 C/G/31 31 c2"},
        {"阅读 C/R/32 - -", "A1 C/R/32 32 a1", "A2 C/R/32 32 a2", "B1 C/R/32 32 b1", "B2 C/R/32 32 b2",
         "C1 C/R/32 32 c1", "C2 C/R/32 32 c2"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(KVNCatalog, TheTEFKindsInDisplayOrderNotNumeric) {
    // TEF rows keep display order, not kind order: 图表题 (16) comes between 短阅读 (11) and 长阅读 (12).
    // TEF headers carry no kind, unlike TCF's.
    const std::vector<std::vector<std::string>> expected = {
        {"听力 E/L - -", "图片题 E/L/1 1 -", "电话留言题 E/L/2 2 -", "公共场所题 E/L/3 3 -", "广播题 E/L/4 4 -",
         "意见调查题 E/L/5 5 -", "长听力 E/L/6 6 -", "辨音题 E/L/7 7 -"},
        {"语法 E/G - -", "交际词汇题 E/G/17 17 -", "近义词题 E/G/18 18 -", "普通语法题 E/G/9 9 -",
         "改错题 E/G/10 10 -"},
        {"阅读 E/R - -", "短阅读 E/R/11 11 -", "图表题 E/R/16 16 -", "长阅读 E/R/12 12 -", "完形填空 E/R/13 13 -",
         "排序题 E/R/14 14 -", "同义句 E/R/15 15 -"},
    };
    EXPECT_EQ(rowsOf(KVNExamTypeTEF), expected);
}

TEST(KVNCatalog, TheBandFourSectionsWithReadingAndWritingAsRowsOfTheirOwn) {
    // 专四's 阅读 and 作文 are headers with their own kind (50, 60) and no sub-rows.
    const std::vector<std::vector<std::string>> expected = {
        {"听力 S/L - -", "听写 S/L/40 40 -", "短听力 S/L/41 41 -", "长听力 S/L/42 42 -"},
        {"词汇 S/W - -", "近义词 S/W/43 43 -", "反义词 S/W/44 44 -", "完形填空 S/W/46 46 -"},
        {"语法 S/G - -", "语法选择题 S/G/45 45 -", "时态填空 S/G/47 47 -"},
        {"阅读 S/R/50 - -"},
        {"作文 S/C/60 - -"},
    };
    EXPECT_EQ(rowsOf(KVNExamTypeS4), expected);
}

TEST(KVNCatalog, ExamsOutsideTheThreeHaveNoCatalogueLetterOrTitle) {
    // Type 3 and -1 are rejected. Types 0 to 2 map to the letters C, E, S and the titles TCF, TEF,
    // 专四, in that order.
    EXPECT_FALSE(catalogForExamType(3));
    EXPECT_EQ(examPathLetter(3), "");
    EXPECT_FALSE(examTitle(3));
    EXPECT_FALSE(examTypeFromValue(3));
    EXPECT_FALSE(examTypeFromValue(-1));
    EXPECT_EQ(examTypeFromValue(2), KVNExamTypeS4);
    const char* letters[] = {"C", "E", "S"};
    const char* titles[] = {"TCF", "TEF", "专四"};
    for (std::uint64_t type = 0; type < 3; ++type) {
        EXPECT_EQ(examPathLetter(type), letters[type]);
        EXPECT_EQ(examTitle(type), titles[type]);
    }
}

TEST(KVNCatalog, PracticeSetPathsAndTitlesPerExam) {
    struct Case {
        KVNPracticeSetKind kind;
        std::uint64_t type;
        const char* path;
        const char* title;
    };
    // Paths combine the exam letter with real_exercise, exercise or forecast_exercise. TCF and TEF
    // titles have a space before the set's name; 专四's does not.
    const Case cases[] = {
        {KVNPracticeSetKind::PastPapers, 0, "q/C/real_exercise", "TCF 真题模考"},
        {KVNPracticeSetKind::LevelTest, 1, "q/E/exercise", "TEF 水平测试"},
        {KVNPracticeSetKind::Forecast, 2, "q/S/forecast_exercise", "专四押题宝典"},
        {KVNPracticeSetKind::PastPapers, 2, "q/S/real_exercise", "专四真题模考"},
        {KVNPracticeSetKind::Forecast, 0, "q/C/forecast_exercise", "TCF 押题宝典"},
    };
    for (const Case& c : cases) {
        const auto entry = practiceSetEntry(c.kind, c.type);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->path, c.path);
        EXPECT_EQ(entry->navTitle, c.title);
    }
    EXPECT_FALSE(practiceSetEntry(KVNPracticeSetKind::LevelTest, 3));
}

TEST(KVNCatalogStatus, CountsReachTheRowsOfTheirSectionKindAndLevel) {
    // Section letters key the records. Under a section, kinds key per-level records ("31"), or a
    // kind keys its own record directly ("16"). Counts may be numbers or strings.
    const auto status = dictionaryOf(R"({
        "status": {
            "G": {"correct_num": 5, "exercise_question_number": 9, "total_quesstion_num": 40,
                  "status": {"31": {"B1": {"correct_num": 2, "exercise_question_number": "3", "total_quesstion_num": 7},
                                    "b2": {"correct_num": 1}}}},
            "R": {"correct_num": "4", "status": {"16": {"correct_num": "1", "exercise_question_number": "2",
                                                        "total_quesstion_num": "6"}}},
            "C": {"correct_num": 8, "exercise_question_number": 10, "total_quesstion_num": 12}
        }})");
    struct Case {
        const char* name;
        ns::Ref<ns::Dictionary> header;
        ns::Ref<ns::Dictionary> subRow;  // nil: the header itself
        std::int64_t correct, answered, total;
    };
    // Level keys are case-sensitive, so B2 finds nothing under "b2" and reads 0. 专四 阅读 gets
    // correct 4 from the string "4" and zero for the counts its section lacks.
    const Case cases[] = {
        {"TCF 语法 B1", catalogRow(0, 1, 0), catalogRow(0, 1, 3), 2, 3, 7},
        {"TCF 语法 B2 keyed b2", catalogRow(0, 1, 0), catalogRow(0, 1, 4), 0, 0, 0},
        {"TCF 语法 header", catalogRow(0, 1, 0), nullptr, 5, 9, 40},
        {"TCF 听力 without its section", catalogRow(0, 0, 0), catalogRow(0, 0, 1), 0, 0, 0},
        {"TEF 图表题 as text", catalogRow(1, 2, 0), catalogRow(1, 2, 2), 1, 2, 6},
        {"TEF 短阅读 without its kind", catalogRow(1, 2, 0), catalogRow(1, 2, 1), 0, 0, 0},
        {"专四 作文", catalogRow(2, 4, 0), nullptr, 8, 10, 12},
        {"专四 阅读", catalogRow(2, 3, 0), nullptr, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Headers take their section's record. Sub-rows are found through their header's section,
        // then their kind and level.
        const auto data = c.subRow ? subRowData(c.header, c.subRow, status) : headerRowData(c.header, status);
        EXPECT_EQ(lz_integerForKey(data, KVNCorrectNumberKey), c.correct);
        EXPECT_EQ(lz_integerForKey(data, KVNAnsweredNumberKey), c.answered);
        EXPECT_EQ(lz_integerForKey(data, KVNTotalNumberKey), c.total);
        const auto row = c.subRow ? c.subRow : c.header;
        // The merge only adds counts; title, type, kind and sub_type stay as the row had them.
        EXPECT_EQ(describe(data), describe(row)) << "the row's own members stay";
    }
    // A header carries its section's own per-kind record along.
    EXPECT_TRUE(lz_dictForKey(headerRowData(catalogRow(0, 1, 0), status), "status"));
}

// When "status" is a string rather than a dictionary, no counts are merged. Each header and
// sub-row must stay equal to the catalogue row.
TEST(KVNCatalogStatus, AStatusWithoutSectionsLeavesEveryRowAsItIs) {
    const auto status = dictionaryOf(R"({"forcast_score": "420", "level": "B2", "status": "none"})");
    for (std::uint64_t type = 0; type < 3; ++type) {
        const ns::Ref<ns::Array> section = lz_arrayAtIndex(catalogForExamType(type), 0);
        for (const ns::Id& item : *section) {
            const auto row = ns::cast<ns::Array>(item);
            const auto header = lz_dictAtIndex(row, 0);
            EXPECT_TRUE(headerRowData(header, status)->isEqual(*header));
            for (std::size_t i = 1; i < row->count(); ++i) {
                EXPECT_TRUE(subRowData(header, lz_dictAtIndex(row, i), status)->isEqual(*lz_dictAtIndex(row, i)));
            }
        }
    }
    // 口语 has no section letter, while 词汇 maps to W, the letter 专四's vocabulary section uses.
    EXPECT_FALSE(sectionLetterForTitle("口语"));
    EXPECT_EQ(sectionLetterForTitle("词汇"), "W");
}
