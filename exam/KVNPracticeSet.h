#pragma once

// A whole practice set as the screens keep it: the reply's sections laid out as pages in the
// exam's own section order, and beside the page-parallel lists the results of every section
// ("L", "G", "R", "W", "C", always all five), which is what a practice set hands in. A page's
// result lies in its section's list at the page's index less the pages of the sections before.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"

struct KVNPracticeSection {
    const char* letter;
    const char* title;
};

// The five section letters in the order the section answers are built.
std::span<const KVNPracticeSection> practiceSetAllSections();
// The sections that become pages, in page order: TCF L, G, R; TEF R, L, G; 专四 L, W, G, R, C.
// A value that names no exam is laid out as the TCF.
std::span<const KVNPracticeSection> practiceSetPageOrder(std::uint64_t type);
// The order of the report's summary: L, G, R, and for 专四 L, W, G, R, C.
std::span<const KVNPracticeSection> practiceSetSummaryOrder(std::uint64_t type);

struct KVNPracticeSetPages {
    // The pages of the exam's sections in page order, a group giving a page per sub-question.
    ns::Ref<ns::Array> pages;
    // All five sections, each a list of one unanswered result per item of that section.
    ns::Ref<ns::MutableDictionary> sectionAnswers;
};

// The pages and section answers of a practice-set reply; nil reads as a set without questions.
KVNPracticeSetPages practiceSetFromReply(const ns::Ref<ns::Dictionary>& reply, std::uint64_t type);

// The number of entries of a section's list (0 for a missing one).
std::size_t sectionCount(const ns::Ref<ns::Dictionary>& sectionAnswers, const char* letter);

struct KVNSectionPlace {
    const char* letter;
    std::size_t offset;
};

// Where page `page` lies in the section answers: the first section of the page order whose
// cumulative end lies beyond it, the last section taking every page after the ones before;
// nothing when that place lies outside the section's list.
std::optional<KVNSectionPlace> sectionPlaceOfPage(const ns::Ref<ns::Dictionary>& sectionAnswers, std::uint64_t type,
                                                  std::size_t page);

// The placeholder result of a practice-set page not answered yet: {"id": NO}.
ns::Ref<ns::Dictionary> practiceSetPlaceholderResult();

// The body of a practice-set submission: {"user_id": "123", "questions": the section answers}.
// Without section answers only the user id is sent. Items without an id have no key to be
// answered under and are left out.
ns::Ref<ns::Dictionary> practiceSetSubmission(const ns::Ref<ns::Dictionary>& sectionAnswers);
