#pragma once

// The questions and answers the exam screens hand from one to the next, kept as the parsed JSON
// of the replies and a few small dictionaries: a page per answerable item, a mark of the option
// chosen on it and a judged result keyed by the item's id. Every read goes through the tolerant
// typed reads, so a missing or ill-typed member reads as nothing and is never an error.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"

inline constexpr const char* KVNQuestionIDKey = "id";
inline constexpr const char* KVNQuestionGIDKey = "gid";
inline constexpr const char* KVNQuestionSourceKey = "source";
inline constexpr const char* KVNQuestionURLKey = "url";
inline constexpr const char* KVNQuestionContentKey = "content_data";
inline constexpr const char* KVNQuestionSubQuestionsKey = "sub_questions";
inline constexpr const char* KVNQuestionPageIndexKey = "index";
inline constexpr const char* KVNContentTitleKey = "title";
inline constexpr const char* KVNContentStemKey = "content";
inline constexpr const char* KVNContentOptionKey = "option";
inline constexpr const char* KVNContentAnswerIndexKey = "answer_index";
inline constexpr const char* KVNContentAnalysisKey = "answer_analyzation";
inline constexpr const char* KVNContentOriginalTextKey = "original_text";
inline constexpr const char* KVNContentVideoURLKey = "grammar_analyzation_url";
inline constexpr const char* KVNAnswerMarkHasDoneKey = "hasDone";
inline constexpr const char* KVNAnswerMarkNumberKey = "number";
inline constexpr const char* KVNExerciseQuestionsKey = "questions";
inline constexpr const char* KVNSubmissionUserIDKey = "user_id";
// Every submission carries the same user id; the service knows the user by the token.
inline constexpr const char* KVNSubmissionUserID = "123";
// The result of a page not answered yet.
inline constexpr std::int64_t KVNUnansweredResult = -1;

struct KVNExercisePages {
    // One page per question, or per sub-question of a group.
    ns::Ref<ns::Array> pages;
    // One result per page, all unanswered.
    ns::Ref<ns::MutableArray> results;
};

// The pages of a question list in reply order, a group's sub-questions in theirs.
KVNExercisePages pagesFromQuestions(const ns::Ref<ns::Array>& questions);
// One {"hasDone": 0} per page.
ns::Ref<ns::MutableArray> unansweredMarks(std::size_t count);

// What a page asks: the sub-question at its "index" for a group page, else the page itself.
ns::Ref<ns::Dictionary> itemOfPage(const ns::Ref<ns::Dictionary>& page);
// The item's options.
ns::Ref<ns::Array> optionsOfPage(const ns::Ref<ns::Dictionary>& page);
bool isGroupPage(const ns::Ref<ns::Dictionary>& page);

ns::Ref<ns::Dictionary> answerMark(std::int64_t option);
// The page's result for the option (1-based): {item id: whether it is the right one}. An item
// without an id (or with an empty one) is judged under the empty text, which the submission
// leaves out.
ns::Ref<ns::Dictionary> answerResult(const ns::Ref<ns::Dictionary>& page, std::int64_t option);
// Replaces the mark and the result of page `index` (both lists hold one entry per page).
void recordAnswer(const ns::Ref<ns::Array>& pages, ns::MutableArray& marks, ns::MutableArray& results,
                  std::size_t index, std::int64_t option);
// The first value of a result as an integer: 1 right, 0 wrong, -1 unanswered (0 for none).
std::int64_t resultValue(const ns::Ref<ns::Dictionary>& result);
// The same value as a flag: right and unanswered read YES, wrong NO.
bool resultFlag(const ns::Ref<ns::Dictionary>& result);
bool markIsAnswered(const ns::Ref<ns::Dictionary>& mark);

// The results that have an item id to be answered under, in their order.
ns::Ref<ns::MutableArray> keyedResults(const ns::Ref<ns::Array>& results);
// The body of a per-type submission: {"user_id": "123", "questions": the page-ordered results}.
ns::Ref<ns::Dictionary> exerciseSubmission(const ns::Ref<ns::Array>& results);

// The favourite path of the question of the id ("q/<id>/fav"), to add or remove it. The id goes in
// as one plain segment: the client escapes the path once more, so escaping here would change the
// id, and anything but letters, digits, "-" and "_" gets no path.
std::optional<std::string> favouritePath(const std::string& id);

// "A" to "E" for options 1 to 5; empty for any other number.
std::string optionLetter(std::int64_t option);
