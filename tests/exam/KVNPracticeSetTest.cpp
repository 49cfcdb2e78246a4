/*
 * Checks how practiceSetFromReply turns a JSON reply, keyed by section letter, into a flat list of
 * pages and a five-section answer dictionary, with the exam type choosing the order of the
 * sections. sectionPlaceOfPage maps a page index back to its section letter and offset within that
 * dictionary. practiceSetSubmission wraps those answers for sending, practiceSetPlaceholderResult
 * gives a fixed result, and favouritePath turns a question id into a route. The helpers build
 * replies as JSON text and compare results as serialized JSON, so any difference shows up as a
 * readable string mismatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exam/KVNPracticeSet.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Json.h"
#include "platform/ns/Number.h"

namespace {

std::string practiceSetJson(const ns::Id& object) {
    // A failed serialization becomes a fixed string rather than an empty optional, so the
    // expectation fails with text that shows what went wrong.
    return ns::JSONSerialization::stringWithJSONObject(object).value_or("not JSON");
}

// `count` plain questions with ids "<prefix>1" … "<prefix><count>".
std::string questionsJson(const std::string& prefix, int count) {
    // Items are joined with commas after the first. For example, prefix "r" with count 2 gives
    // [{"id":"r1",…},{"id":"r2",…}].
    std::string list = "[";
    for (int i = 1; i <= count; ++i) {
        if (i > 1) list += ",";
        list += R"({"id": ")" + prefix + std::to_string(i) +
                R"(", "content_data": {"option": ["a", "b"], "answer_index": 1}})";
    }
    return list + "]";
}

ns::Ref<ns::Dictionary> practiceReply(const std::string& json) {
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(json));
}

std::vector<std::string> pageIDs(const ns::Ref<ns::Array>& pages) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < pages->count(); ++i) {
        // "?" stands for a page whose item has no string id, so a missing id still shows up in the
        // compared list.
        ids.push_back(lz_stringForKey(itemOfPage(lz_dictAtIndex(pages, i)), KVNQuestionIDKey).value_or("?"));
    }
    return ids;
}

std::string place(const ns::Ref<ns::Dictionary>& answers, std::uint64_t type, std::size_t page) {
    const auto found = sectionPlaceOfPage(answers, type, page);
    // Prints the section letter and its index in that section, such as "L[0]", or "none" when the
    // page has no place.
    return found ? std::string(found->letter) + "[" + std::to_string(found->offset) + "]" : "none";
}

}  // namespace

TEST(KVNPracticeSetTest, PagesFollowTheExamsSectionOrderAndEachPageFindsItsSectionEntry) {
    struct Case {
        std::uint64_t type;
        std::string reply;
        std::vector<std::string> pages;
        std::vector<std::pair<std::size_t, std::string>> places;
    };
    // Three R, two L and four G questions make nine pages, so page 9 is one past the end and has
    // no place.
    const std::string tef = R"({"R": )" + questionsJson("r", 3) + R"(, "L": )" + questionsJson("l", 2) + R"(, "G": )" +
                            questionsJson("g", 4) + "}";
    // The reply lists its sections as L, W, G, R, C, which is also the order that type 2 expects.
    const std::string s4 = R"({"L": )" + questionsJson("l", 2) + R"(, "W": )" + questionsJson("w", 1) + R"(, "G": )" +
                           questionsJson("g", 1) + R"(, "R": )" + questionsJson("r", 2) + R"(, "C": )" +
                           questionsJson("c", 1) + "}";
    // For type 1 the order is R, L, G. Page 5 is therefore the first G page, because it comes
    // after three R pages and two L pages.
    const std::vector<Case> cases = {
        {1,
         tef,
         {"r1", "r2", "r3", "l1", "l2", "g1", "g2", "g3", "g4"},
         {{0, "R[0]"}, {2, "R[2]"}, {3, "L[0]"}, {4, "L[1]"}, {5, "G[0]"}, {8, "G[3]"}, {9, "none"}}},
        // The same reply read as a TCF set: listening, grammar, reading.
        {0, tef, {"l1", "l2", "g1", "g2", "g3", "g4", "r1", "r2", "r3"}, {{1, "L[1]"}, {2, "G[0]"}, {6, "R[0]"}}},
        // Any other exam value is laid out as the TCF.
        {7, tef, {"l1", "l2", "g1", "g2", "g3", "g4", "r1", "r2", "r3"}, {{6, "R[0]"}}},
        {2,
         s4,
         {"l1", "l2", "w1", "g1", "r1", "r2", "c1"},
         {{0, "L[0]"}, {2, "W[0]"}, {3, "G[0]"}, {4, "R[0]"}, {6, "C[0]"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Every case runs the same reply through both the page list and the section lookup, so the
        // two always agree on the same order.
        const KVNPracticeSetPages built = practiceSetFromReply(practiceReply(c.reply), c.type);
        EXPECT_EQ(pageIDs(built.pages), c.pages);
        for (const auto& [page, where] : c.places) EXPECT_EQ(place(built.sectionAnswers, c.type, page), where) << page;
    }
}

// In the answer map, -1 marks a question that has no answer yet.
TEST(KVNPracticeSetTest, SectionAnswersHoldAllFiveSectionsUnansweredEvenWithoutPages) {
    // A TCF reply that carries writing and composition too, and a malformed grammar section.
    const auto tcf =
        practiceSetFromReply(practiceReply(R"({"L": )" + questionsJson("l", 1) + R"(, "G": {"id": "x"}, "W": )" +
                                           questionsJson("w", 2) + R"(, "C": )" + questionsJson("c", 1) + "}"),
                             0);
    // W and C are left out of the TCF pages, yet their entries still appear in the answers.
    EXPECT_EQ(pageIDs(tcf.pages), std::vector<std::string>{"l1"}) << "W and C are no TCF pages";
    // The malformed G section is an object rather than an array, so it gives an empty list and no
    // error.
    EXPECT_EQ(practiceSetJson(tcf.sectionAnswers),
              R"({"L":[{"l1":-1}],"G":[],"R":[],"W":[{"w1":-1},{"w2":-1}],"C":[{"c1":-1}]})");

    // A null reply still gives all five sections, each empty, and no pages.
    const auto none = practiceSetFromReply(nullptr, 1);
    EXPECT_EQ(none.pages->count(), 0u);
    EXPECT_EQ(practiceSetJson(none.sectionAnswers), R"({"L":[],"G":[],"R":[],"W":[],"C":[]})");
    EXPECT_EQ(place(none.sectionAnswers, 1, 0), "none");
}

// A grouped item gives one page for each of its sub-questions. An item whose sub_questions array
// is empty stays a plain single page.
TEST(KVNPracticeSetTest, AGroupGivesAPagePerSubQuestionAndAnEntryPerSubQuestionID) {
    const auto built = practiceSetFromReply(practiceReply(R"({"R": [
        {"id": "r1", "content_data": {"option": ["a"], "answer_index": 1}},
        {"id": "grp", "url": "https://s/g", "content_data": {"title": "Texte"}, "sub_questions": [
            {"id": "s1", "content_data": {"option": ["a", "b"], "answer_index": 2}},
            {"id": "s2", "content_data": {"option": ["a", "b"], "answer_index": 1}},
            {"id": "s3", "content_data": {"option": ["a", "b"], "answer_index": 1}}]},
        {"id": "r3", "sub_questions": [], "content_data": {"option": ["a"], "answer_index": 1}}]})"),
                                            1);
    EXPECT_EQ(pageIDs(built.pages), (std::vector<std::string>{"r1", "s1", "s2", "s3", "r3"}));
    for (std::size_t page = 1; page <= 3; ++page) {
        const ns::Ref<ns::Dictionary> groupPage = lz_dictAtIndex(built.pages, page);
        // The group's pages start at index 1 of built.pages, so page - 1 is the position inside
        // the group, from 0 to 2.
        EXPECT_EQ(lz_integerForKey(groupPage, KVNQuestionPageIndexKey), static_cast<std::int64_t>(page - 1));
        EXPECT_EQ(lz_stringForKey(groupPage, KVNQuestionIDKey), "grp") << "the favourite takes the group's id";
        EXPECT_EQ(lz_stringForKey(groupPage, KVNQuestionURLKey), "https://s/g");
    }
    EXPECT_EQ(practiceSetJson(lz_arrayForKey(built.sectionAnswers, "R")),
              R"([{"r1":-1},{"s1":-1},{"s2":-1},{"s3":-1},{"r3":-1}])");
    // Page 3 is s3, the fourth entry in R.
    EXPECT_EQ(place(built.sectionAnswers, 1, 3), "R[3]");
}

TEST(KVNPracticeSetTest, TheSubmissionCarriesEverySectionOrOnlyTheUserBeforeTheReply) {
    // The second L item has no id, so it is left out of the answers.
    const auto built = practiceSetFromReply(practiceReply(R"({"L": [{"id": "l1"}, {"content_data": {}}]})"), 0);
    // The user id comes from the logged-in account and the questions key holds every section, even
    // the empty ones.
    EXPECT_EQ(practiceSetJson(practiceSetSubmission(built.sectionAnswers)),
              R"({"user_id":"123","questions":{"L":[{"l1":-1}],"G":[],"R":[],"W":[],"C":[]}})")
        << "an item without an id has nothing to be answered under";
    // With no answers, only user_id is sent and the questions key is left out.
    EXPECT_EQ(practiceSetJson(practiceSetSubmission(nullptr)), R"({"user_id":"123"})");
    EXPECT_EQ(practiceSetJson(practiceSetPlaceholderResult()), R"({"id":false})");
}

TEST(KVNPracticeSetTest, TheFavouritePathTakesTheIDOnlyAsOnePlainSegment) {
    EXPECT_EQ(favouritePath("5016"), "q/5016/fav");
    EXPECT_EQ(favouritePath("E-50_16"), "q/E-50_16/fav");
    // Rejects an empty id, path separators, a query, percent-encoding, a space and a non-ASCII
    // character.
    for (const char* unsafe : {"", "../user/login", "50/16", "50?x=1", "50%2F16", "5 0", "é"}) {
        EXPECT_FALSE(favouritePath(unsafe)) << unsafe;
    }
}
