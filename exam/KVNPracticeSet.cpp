/*
 * Lays out a practice-set reply as pages and as per-section answer lists, and maps between the
 * two. practiceSetFromReply builds both. sectionPlaceOfPage turns a page index into a section
 * letter and an offset by adding up section counts in page order. practiceSetSubmission turns the
 * section answers back into the body that is sent. The page order depends on the exam type, while
 * answers and submission always walk all five letters in one fixed order.
 */
#include "exam/KVNPracticeSet.h"

#include <array>

#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

constexpr KVNPracticeSection kListening{"L", "听力"};
constexpr KVNPracticeSection kGrammar{"G", "语法"};
constexpr KVNPracticeSection kReading{"R", "阅读"};
constexpr KVNPracticeSection kVocabulary{"W", "词汇"};
constexpr KVNPracticeSection kComposition{"C", "作文"};

constexpr std::array<KVNPracticeSection, 5> kAllSections = {kListening, kGrammar, kReading, kVocabulary, kComposition};
constexpr std::array<KVNPracticeSection, 3> kTCFOrder = {kListening, kGrammar, kReading};
constexpr std::array<KVNPracticeSection, 3> kTEFOrder = {kReading, kListening, kGrammar};
constexpr std::array<KVNPracticeSection, 5> kS4Order = {kListening, kVocabulary, kGrammar, kReading, kComposition};

}  // namespace

std::span<const KVNPracticeSection> practiceSetAllSections() {
    return kAllSections;
}

// Type 1 takes the R, L, G order and type 2 the five-section order; 0 and every other value fall
// to L, G, R.
std::span<const KVNPracticeSection> practiceSetPageOrder(std::uint64_t type) {
    switch (type) {
        case 1: return kTEFOrder;
        case 2: return kS4Order;
        default: return kTCFOrder;
    }
}

// Only type 2 differs, so type 1 is summarised in L, G, R, not in its page order.
std::span<const KVNPracticeSection> practiceSetSummaryOrder(std::uint64_t type) {
    return type == 2 ? std::span<const KVNPracticeSection>(kS4Order) : std::span<const KVNPracticeSection>(kTCFOrder);
}

// Each section's questions are turned into pages twice, once for the results and once for the
// pages. Answers are kept for all five letters, even for sections that the page order leaves out.
KVNPracticeSetPages practiceSetFromReply(const ns::Ref<ns::Dictionary>& reply, std::uint64_t type) {
    auto sectionAnswers = ns::make<ns::MutableDictionary>();
    for (const KVNPracticeSection& section : kAllSections) {
        // The results of a section's pages are its answers: one per item, keyed by the item's id.
        setSafeObject(*sectionAnswers, pagesFromQuestions(lz_arrayForKey(reply, section.letter)).results,
                      section.letter);
    }
    auto pages = ns::make<ns::MutableArray>();
    for (const KVNPracticeSection& section : practiceSetPageOrder(type)) {
        pages->addObjectsFromArray(*pagesFromQuestions(lz_arrayForKey(reply, section.letter)).pages);
    }
    return {pages, sectionAnswers};
}

std::size_t sectionCount(const ns::Ref<ns::Dictionary>& sectionAnswers, const char* letter) {
    const ns::Ref<ns::Array> list = lz_arrayForKey(sectionAnswers, letter);
    return list ? list->count() : 0;
}

// For example, with the L, G, R order and counts 10, 5 and 8, page 12 gives ("G", 2). Page 30
// falls to the last section with offset 15, which is 8 or more, so nothing is returned. With no
// answers every count is 0, and every page gives nothing.
std::optional<KVNSectionPlace> sectionPlaceOfPage(const ns::Ref<ns::Dictionary>& sectionAnswers, std::uint64_t type,
                                                  std::size_t page) {
    const std::span<const KVNPracticeSection> order = practiceSetPageOrder(type);
    std::size_t before = 0;
    for (std::size_t s = 0; s < order.size(); ++s) {
        const std::size_t count = sectionCount(sectionAnswers, order[s].letter);
        if (page < before + count || s + 1 == order.size()) {
            const std::size_t offset = page - before;
            if (offset >= count) return std::nullopt;
            return KVNSectionPlace{order[s].letter, offset};
        }
        before += count;
    }
    return std::nullopt;
}

ns::Ref<ns::Dictionary> practiceSetPlaceholderResult() {
    return ns::Dictionary::of({{KVNQuestionIDKey, ns::Number::withBool(false)}});
}

ns::Ref<ns::Dictionary> practiceSetSubmission(const ns::Ref<ns::Dictionary>& sectionAnswers) {
    auto body = ns::MutableDictionary::of({{KVNSubmissionUserIDKey, ns::str(KVNSubmissionUserID)}});
    // With nil answers, only the user id is sent.
    if (!sectionAnswers) return body;
    auto questions = ns::make<ns::MutableDictionary>();
    for (const KVNPracticeSection& section : kAllSections) {
        questions->setObject(keyedResults(lz_arrayForKey(sectionAnswers, section.letter)), section.letter);
    }
    body->setObject(questions, KVNExerciseQuestionsKey);
    return body;
}
