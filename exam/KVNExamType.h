#pragma once

// The three exams the application practises, with the letter that names each in the exam
// service's paths and the title the home screen and the drawer show.

#include <cstdint>
#include <optional>
#include <string>

enum KVNExamType : std::uint64_t {
    KVNExamTypeTCF = 0,
    KVNExamTypeTEF = 1,
    KVNExamTypeS4 = 2,
};

// The exam of a value, nothing for a value that names none (the exam screens keep their own).
std::optional<KVNExamType> examTypeFromValue(std::int64_t value);
// "C", "E", "S"; empty for a value that names no exam.
std::string examPathLetter(std::uint64_t type);
// "TCF", "TEF", "专四"; nothing for a value that names no exam.
std::optional<std::string> examTitle(std::uint64_t type);

// The three whole practice sets of the home menu.
enum class KVNPracticeSetKind { PastPapers, LevelTest, Forecast };

struct KVNPracticeSetEntry {
    std::string path;
    std::string navTitle;
};

// The set's path and navigation title for the exam; nothing for a value that names no exam.
std::optional<KVNPracticeSetEntry> practiceSetEntry(KVNPracticeSetKind kind, std::uint64_t type);
