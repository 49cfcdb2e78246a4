/*
 * Every lookup indexes one three-row table by the exam value after checking it against the table's
 * size. An out-of-range value therefore gives nothing, or an empty string, instead of reading past
 * the end. `practiceSetEntry` joins the exam's row with a route and name fixed by the set kind.
 */
#include "exam/KVNExamType.h"

#include <array>

namespace {

struct ExamNames {
    const char* letter;
    const char* title;
    // Put before the set names: "TCF" and "TEF" are followed by a blank, "专四" is not.
    const char* setTitlePrefix;
};

constexpr std::array<ExamNames, 3> kExams = {{
    {"C", "TCF", "TCF "},
    {"E", "TEF", "TEF "},
    {"S", "专四", "专四"},
}};

}  // namespace

std::optional<KVNExamType> examTypeFromValue(std::int64_t value) {
    // Negatives are caught before the cast, and 3 and above name no row, so only 0, 1 and 2
    // convert.
    if (value < 0 || value >= static_cast<std::int64_t>(kExams.size())) return std::nullopt;
    return static_cast<KVNExamType>(value);
}

// Because the parameter is unsigned, a negative argument arrives as a huge value and fails the
// same size check.
std::string examPathLetter(std::uint64_t type) {
    return type < kExams.size() ? kExams[type].letter : "";
}

std::optional<std::string> examTitle(std::uint64_t type) {
    if (type >= kExams.size()) return std::nullopt;
    return std::string(kExams[type].title);
}

std::optional<KVNPracticeSetEntry> practiceSetEntry(KVNPracticeSetKind kind, std::uint64_t type) {
    if (type >= kExams.size()) return std::nullopt;
    const ExamNames& exam = kExams[type];
    const char* route = "";
    const char* name = "";
    switch (kind) {
        case KVNPracticeSetKind::PastPapers:
            route = "real_exercise";
            name = "真题模考";
            break;
        case KVNPracticeSetKind::LevelTest:
            route = "exercise";
            name = "水平测试";
            break;
        case KVNPracticeSetKind::Forecast:
            route = "forecast_exercise";
            name = "押题宝典";
            break;
    }
    // For example, past papers of exam 0 give path "q/C/real_exercise" and title "TCF 真题模考". For
    // exam 2 the prefix has no blank, giving "专四真题模考".
    return KVNPracticeSetEntry{std::string("q/") + exam.letter + "/" + route, std::string(exam.setTitlePrefix) + name};
}
