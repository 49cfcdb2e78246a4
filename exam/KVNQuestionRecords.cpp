/*
 * Turns question lists into exercise pages and keeps their marks and results in step, index by
 * index. pagesFromQuestions makes one page per plain question, or one per sub-question as a copy
 * of the group with its index, each with an unanswered result. recordAnswer replaces the mark and
 * result of one page. itemOfPage resolves a group page to its sub-question, and answerResult
 * judges through it. keyedResults and exerciseSubmission build the body sent back and drop results
 * that have no id.
 */
#include "exam/KVNQuestionRecords.h"

#include <algorithm>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

KVNExercisePages pagesFromQuestions(const ns::Ref<ns::Array>& questions) {
    auto pages = ns::make<ns::MutableArray>();
    auto results = ns::make<ns::MutableArray>();
    // A null list gives empty pages and results.
    const std::size_t count = questions ? questions->count() : 0;
    for (std::size_t q = 0; q < count; ++q) {
        const ns::Ref<ns::Dictionary> question = lz_dictAtIndex(questions, q);
        // Entries that are not dictionaries are skipped, so there can be fewer pages than
        // questions.
        if (!question) continue;
        const ns::Ref<ns::Array> subQuestions = lz_arrayForKey(question, KVNQuestionSubQuestionsKey);
        // A question whose sub_questions list is empty counts as a plain page.
        if (!subQuestions || subQuestions->empty()) {
            pages->addObject(question);
            results->addObject(answerResult(question, 0));
            continue;
        }
        for (std::size_t i = 0; i < subQuestions->count(); ++i) {
            // Each page copies the whole group and differs only in "index": a group of 3
            // sub-questions yields pages with index 0, 1 and 2, and each page still carries all
            // three sub-questions.
            auto page = question->mutableCopy();
            page->setObject(ns::Number::withInt(static_cast<std::int64_t>(i)), KVNQuestionPageIndexKey);
            pages->addObject(page);
            results->addObject(answerResult(page, 0));
        }
    }
    return {pages, results};
}

ns::Ref<ns::MutableArray> unansweredMarks(std::size_t count) {
    auto marks = ns::make<ns::MutableArray>();
    marks->reserve(count);
    for (std::size_t i = 0; i < count; ++i) marks->addObject(answerMark(0));
    return marks;
}

bool isGroupPage(const ns::Ref<ns::Dictionary>& page) {
    const ns::Ref<ns::Array> subQuestions = lz_arrayForKey(page, KVNQuestionSubQuestionsKey);
    return subQuestions && !subQuestions->empty();
}

ns::Ref<ns::Dictionary> itemOfPage(const ns::Ref<ns::Dictionary>& page) {
    if (!isGroupPage(page)) return page;
    const std::int64_t index = lz_integerForKey(page, KVNQuestionPageIndexKey);
    // A negative index gives no item, so answerResult then judges under the empty id.
    if (index < 0) return nullptr;
    return lz_dictAtIndex(lz_arrayForKey(page, KVNQuestionSubQuestionsKey), static_cast<std::size_t>(index));
}

ns::Ref<ns::Array> optionsOfPage(const ns::Ref<ns::Dictionary>& page) {
    // A missing item or content reads as no options.
    return lz_arrayForKey(lz_dictForKey(itemOfPage(page), KVNQuestionContentKey), KVNContentOptionKey);
}

ns::Ref<ns::Dictionary> answerMark(std::int64_t option) {
    // The chosen option is stored under "hasDone", so option 0 means not answered, and
    // markIsAnswered reads any non-zero option as done.
    return ns::Dictionary::of({{KVNAnswerMarkHasDoneKey, ns::Number::withInt(option)}});
}

ns::Ref<ns::Dictionary> answerResult(const ns::Ref<ns::Dictionary>& page, std::int64_t option) {
    const ns::Ref<ns::Dictionary> item = itemOfPage(page);
    // An item without an id is judged all the same, so that the report, the sheet and the analysis
    // agree on it; its result is keyed by the empty text, which the submission leaves out.
    const std::string id = lz_stringForKey(item, KVNQuestionIDKey).value_or("");
    // Option 0 or any negative option gives -1 under the id, which is the unanswered result.
    if (option <= 0) return ns::Dictionary::of({{id, ns::Number::withInt(KVNUnansweredResult)}});
    // The answer index is compared as-is with the option: with answer_index 2, option 2 stores
    // true (1) and option 3 stores false (0).
    const std::int64_t right = lz_integerForKey(lz_dictForKey(item, KVNQuestionContentKey), KVNContentAnswerIndexKey);
    return ns::Dictionary::of({{id, ns::Number::withBool(option == right)}});
}

void recordAnswer(const ns::Ref<ns::Array>& pages, ns::MutableArray& marks, ns::MutableArray& results,
                  std::size_t index, std::int64_t option) {
    // The index must be in range for both marks and results, which pagesFromQuestions and
    // unansweredMarks size to the page count.
    marks.replaceObjectAtIndex(index, answerMark(option));
    results.replaceObjectAtIndex(index, answerResult(lz_dictAtIndex(pages, index), option));
}

std::int64_t resultValue(const ns::Ref<ns::Dictionary>& result) {
    if (!result || result->empty()) return 0;
    // A result holds one entry, and only its value is read; a value that is not a number reads as
    // 0.
    const auto number = ns::cast<ns::Number>(result->entries().front().second);
    return number ? number->integerValue() : 0;
}

bool resultFlag(const ns::Ref<ns::Dictionary>& result) {
    return resultValue(result) != 0;
}

bool markIsAnswered(const ns::Ref<ns::Dictionary>& mark) {
    return lz_boolForKey(mark, KVNAnswerMarkHasDoneKey);
}

ns::Ref<ns::MutableArray> keyedResults(const ns::Ref<ns::Array>& results) {
    auto keyed = ns::make<ns::MutableArray>();
    if (results) {
        for (const ns::Id& result : *results) {
            const auto entry = ns::cast<ns::Dictionary>(result);
            // Empty results are dropped, and so are results keyed by the empty text, which belong
            // to items without an id.
            if (entry && !entry->empty() && !entry->objectForKey(std::string_view())) keyed->addObject(entry);
        }
    }
    return keyed;
}

ns::Ref<ns::Dictionary> exerciseSubmission(const ns::Ref<ns::Array>& results) {
    return ns::Dictionary::of(
        {{KVNSubmissionUserIDKey, ns::str(KVNSubmissionUserID)}, {KVNExerciseQuestionsKey, keyedResults(results)}});
}

std::optional<std::string> favouritePath(const std::string& id) {
    // An empty id gives no path. For example, "a1-b" becomes "q/a1-b/fav", while "a/b" gives
    // nullopt.
    const bool plain = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    if (!plain) return std::nullopt;
    return "q/" + id + "/fav";
}

std::string optionLetter(std::int64_t option) {
    // 1 gives "A" and 5 gives "E"; 0, 6 and negative options give empty text.
    if (option < 1 || option > 5) return {};
    return std::string(1, static_cast<char>('A' + option - 1));
}
