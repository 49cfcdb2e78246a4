#pragma once

// The catalogue of exercise kinds of each exam, built in code, and the merge of an exam's status
// reply into its rows.
//
// A catalogue is one table section: an array of rows, each an array whose first element is the
// header row and whose further elements are its sub-rows, in display order. A row is a
// dictionary of texts: "title", "type" (the exercise code, "E/L/1"), and on sub-rows "kind" (the
// question kind) and, for the TCF levels, "sub_type" ("a1" to "c2").
//
// The status reply keys its per-section progress by section letter under "status"; each
// section's own "status" holds the counts per question kind, and for the TCF per kind and then
// per level title ("A1").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"

inline constexpr const char* KVNCatalogRowTitleKey = "title";
inline constexpr const char* KVNCatalogRowTypeKey = "type";
inline constexpr const char* KVNCatalogRowKindKey = "kind";
inline constexpr const char* KVNCatalogRowSubTypeKey = "sub_type";

// Members of the status reply and of its progress counts.
inline constexpr const char* KVNStatusSectionsKey = "status";
inline constexpr const char* KVNCorrectNumberKey = "correct_num";
inline constexpr const char* KVNAnsweredNumberKey = "exercise_question_number";
inline constexpr const char* KVNTotalNumberKey = "total_quesstion_num";

// The catalogue of the exam (one section of rows); nil for a value that names no exam.
ns::Ref<ns::Array> catalogForExamType(std::uint64_t type);

// The section letter a header row's title stands for: "听力" L, "语法" G, "阅读" R, "作文" C,
// "词汇" W; nothing for any other title.
std::optional<std::string> sectionLetterForTitle(std::string_view title);

// The status's entry for the header row's section; nil when the title names no section or the
// status lacks it.
ns::Ref<ns::Dictionary> sectionStatus(const ns::Ref<ns::Dictionary>& header, const ns::Ref<ns::Dictionary>& info);

// What a header cell shows: a copy of the row with every member of its section entry.
ns::Ref<ns::Dictionary> headerRowData(const ns::Ref<ns::Dictionary>& header, const ns::Ref<ns::Dictionary>& info);
// What a sub-row cell shows: a copy of the sub-row with the counts of its kind (and, for the
// TCF, of its level) in the section of its header row.
ns::Ref<ns::Dictionary> subRowData(const ns::Ref<ns::Dictionary>& header, const ns::Ref<ns::Dictionary>& subRow,
                                   const ns::Ref<ns::Dictionary>& info);
