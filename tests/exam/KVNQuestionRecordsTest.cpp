/*
 * Tests for turning a parsed question list into answer pages and for recording answers on them.
 * pagesFromQuestions returns the pages plus a results array with one {id: -1} entry per page.
 * unansweredMarks gives the matching hasDone marks. recordAnswer updates a mark and a result
 * together, and exerciseSubmission builds the body to hand in from the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Json.h"

namespace {

ns::Ref<ns::Array> parse(const std::string& json) {
    return ns::cast<ns::Array>(ns::JSONSerialization::JSONObjectWithString(json));
}

std::string jsonText(const ns::Id& object) {
    return ns::JSONSerialization::stringWithJSONObject(object).value_or("not JSON");
}

// A single question "1" (right answer 2, sent as text), a group "G" of three sub-questions and a
// question "3" with an empty group.
const char* kQuestions = R"([
  {"id": 1, "url": "https://s/q1", "content_data": {"title": "Un", "option": ["a", "b", "c"], "answer_index": "2"}},
  {"id": "G", "url": "https://s/g", "content_data": {"title": "Groupe", "original_text": "texte"},
   "sub_questions": [
     {"id": "G1", "content_data": {"option": ["x", "y"], "answer_index": 1}},
     {"id": "G2", "content_data": {"option": ["x", "y"], "answer_index": 2}},
     {"id": "G3", "content_data": {"option": ["x", "y", "z"], "answer_index": 3}}]},
  {"id": 3, "sub_questions": [], "content_data": {"option": ["p", "q"], "answer_index": 1}}
])";

}  // namespace

TEST(KVNQuestionRecordsTest, GroupsBecomeOnePagePerSubQuestionAndResultsAreKeyedByItem) {
    // The single question gives one page. Group G gives one page per sub-question, three in all.
    // Question 3 gives one page of its own because its sub_questions list is empty: 1 + 3 + 1 = 5.
    // Results are keyed by each page's item id, so G itself has no result entry.
    const KVNExercisePages built = pagesFromQuestions(parse(kQuestions));
    ASSERT_EQ(built.pages->count(), 5u);
    EXPECT_EQ(jsonText(built.results), R"([{"1":-1},{"G1":-1},{"G2":-1},{"G3":-1},{"3":-1}])");

    struct Case {
        std::size_t page;
        std::optional<std::string> index;
        std::string itemID;
        std::optional<std::string> url;
        std::size_t options;
    };
    // Index is the sub-question's position inside its group and is absent on standalone pages. The
    // URL comes from the group, while the option count comes from the item, so G3 has three
    // options and G1 and G2 have two.
    const std::vector<Case> cases = {
        {0, std::nullopt, "1", "https://s/q1", 3}, {1, "0", "G1", "https://s/g", 2},
        {2, "1", "G2", "https://s/g", 2},          {3, "2", "G3", "https://s/g", 3},
        {4, std::nullopt, "3", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        const ns::Ref<ns::Dictionary> page = lz_dictAtIndex(built.pages, c.page);
        SCOPED_TRACE(c.page);
        EXPECT_EQ(lz_stringForKey(page, KVNQuestionPageIndexKey), c.index);
        EXPECT_EQ(lz_stringForKey(itemOfPage(page), KVNQuestionIDKey), c.itemID);
        EXPECT_EQ(lz_stringForKey(page, KVNQuestionURLKey), c.url) << "a group's pages share its stem";
        EXPECT_EQ(optionsOfPage(page)->count(), c.options);
    }
    // The page keeps G under KVNQuestionIDKey; only itemOfPage yields the sub-question id G2.
    EXPECT_EQ(lz_stringForKey(lz_dictAtIndex(built.pages, 2), KVNQuestionIDKey), "G")
        << "the page keeps the group's id";
    EXPECT_EQ(jsonText(unansweredMarks(2)), R"([{"hasDone":0},{"hasDone":0}])");
    EXPECT_TRUE(pagesFromQuestions(nullptr).pages->empty());
}

TEST(KVNQuestionRecordsTest, OnlyTheLastAnswerCountsAndTheBodyCarriesFlagsOnly) {
    const KVNExercisePages built = pagesFromQuestions(parse(kQuestions));
    auto marks = unansweredMarks(built.pages->count());
    struct Step {
        std::size_t page;
        std::int64_t option;
    };
    // Page 0: right ("answer_index" "2"), then wrong; page 1 right; page 2 wrong; the rest open.
    for (const Step step : std::vector<Step>{{0, 2}, {0, 3}, {1, 1}, {2, 1}}) {
        // Each step stores the chosen option in the page's mark and judges it against the item's
        // answer_index, overwriting any earlier answer on that page.
        recordAnswer(built.pages, *marks, *built.results, step.page, step.option);
    }
    EXPECT_EQ(jsonText(marks), R"([{"hasDone":3},{"hasDone":1},{"hasDone":1},{"hasDone":0},{"hasDone":0}])");
    // Page 0 is false because its last answer, 3, misses answer 2. G1 is true since 1 equals 1,
    // and G2 is false since 1 is not 2. Items never answered keep -1.
    EXPECT_EQ(jsonText(exerciseSubmission(built.results)),
              R"({"user_id":"123","questions":[{"1":false},{"G1":true},{"G2":false},{"G3":-1},{"3":-1}]})");

    recordAnswer(built.pages, *marks, *built.results, 0, 2);
    EXPECT_EQ(resultValue(lz_dictAtIndex(built.results, 0)), 1);
    EXPECT_EQ(resultValue(lz_dictAtIndex(built.results, 2)), 0);
    EXPECT_EQ(resultValue(lz_dictAtIndex(built.results, 3)), -1);
    EXPECT_TRUE(resultFlag(lz_dictAtIndex(built.results, 3))) << "an open page reads YES as a flag";
    EXPECT_FALSE(resultFlag(lz_dictAtIndex(built.results, 2)));
}

TEST(KVNQuestionRecordsTest, AnItemWithoutAnIdIsJudgedButNotSubmitted) {
    const KVNExercisePages built = pagesFromQuestions(parse(
        R"([{"content_data": {"option": ["a", "b"], "answer_index": 2}}, {"id": 7}, {"id": "", "content_data": {}}])"));
    // A missing id becomes the empty key, and the numeric id 7 becomes the text key "7", so every
    // item still gets a result.
    ASSERT_EQ(built.results->count(), 3u);
    EXPECT_EQ(jsonText(built.results), R"([{"":-1},{"7":-1},{"":-1}])");
    auto marks = unansweredMarks(3);
    recordAnswer(built.pages, *marks, *built.results, 0, 2);
    EXPECT_EQ(resultValue(lz_dictAtIndex(built.results, 0)), 1) << "judged by its answer";
    recordAnswer(built.pages, *marks, *built.results, 0, 1);
    EXPECT_EQ(resultValue(lz_dictAtIndex(built.results, 0)), 0);
    // Both entries with an empty key are left out, leaving only item 7, still open at -1.
    EXPECT_EQ(jsonText(exerciseSubmission(built.results)), R"({"user_id":"123","questions":[{"7":-1}]})");
    EXPECT_EQ(jsonText(exerciseSubmission(ns::make<ns::MutableArray>())), R"({"user_id":"123","questions":[]})");
}

TEST(KVNQuestionRecordsTest, LettersStopAtE) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {{1, "A"}, {3, "C"}, {5, "E"}, {0, ""}, {6, ""}};
    // Options 1 to 5 map to A to E; 0 and 6 fall outside and give the empty string.
    for (const auto& [option, letter] : cases) EXPECT_EQ(optionLetter(option), letter) << option;
}
