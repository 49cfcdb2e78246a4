#pragma once

// The catalogue of the wrong-question and favourite lists: the exam's own catalogue, every row
// standing for one question list the exam service keeps instead of an exercise kind. A row
// keeps its "title" and, on the TCF levels, its "sub_type"; its "type" becomes the list's path
// and it carries no "kind".
//
// The path is "q/wrong_list/" or "q/fav_list/" followed by the whole code when the code names
// only exam and section ("E/L"), else by the code's last part, the question kind ("E/L/1" gives
// "1", the TCF section code "C/G/31" gives "31" for the section and all its levels).

#include <cstdint>
#include <string>

#include "platform/ns/Array.h"

// The list path of an exercise code.
std::string questionListPath(const std::string& code, bool isWrong);

// The list catalogue of the exam (one section of rows); nil for a value that names no exam.
ns::Ref<ns::Array> questionListCatalogForExamType(std::uint64_t type, bool isWrong);
