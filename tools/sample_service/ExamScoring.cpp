/*
 * Turns stored per-item results into exam status records and practice-set reports. Both walk
 * questions through ExamCatalog::items, so a question with sub-questions counts once per
 * sub-question. They tally right, answered and total items in Counts. examStatus rolls these up
 * from kind to section to exam and derives accuracy, a forecast score and a level.
 * practiceSetReport does the same over one set, with answers that may be right, wrong or
 * unanswered.
 */
#include "tools/sample_service/ExamScoring.h"

#include <cmath>

namespace sampleservice {
namespace {

struct Counts {
    int right = 0;
    int answered = 0;
    int total = 0;

    void add(const Counts& other) {
        right += other.right;
        answered += other.answered;
        total += other.total;
    }
};

// An item missing from results counts toward total only; a false result counts as answered but not
// right.
Counts countsOf(const std::vector<Json>& questions, const std::map<std::string, bool>& results) {
    Counts counts;
    for (const auto& question : questions) {
        for (const Json* item : ExamCatalog::items(question)) {
            ++counts.total;
            auto result = results.find(ExamCatalog::idText(*item));
            if (result == results.end()) continue;
            ++counts.answered;
            if (result->second) ++counts.right;
        }
    }
    return counts;
}

// TEF sends its per-kind counts as text, the other exams as numbers: the readers take both.
Json countsRecord(const Counts& counts, bool asText) {
    auto value = [&](int number) { return asText ? Json(std::to_string(number)) : Json(number); };
    return {{"correct_num", value(counts.right)},
            {"exercise_question_number", value(counts.answered)},
            {"total_quesstion_num", value(counts.total)}};
}

int percent(int part, int whole) {
    // Rounds to nearest: 2 of 3 gives 66.67 → 67; a zero whole yields 0 instead of dividing by
    // zero.
    return whole == 0 ? 0 : static_cast<int>(std::lround(100.0 * part / whole));
}

}  // namespace

std::string levelForAccuracy(int accuracy) {
    // Bands include their lower bound: 55 gives "B2", 54 gives "B1".
    if (accuracy < 20) return "A1";
    if (accuracy < 40) return "A2";
    if (accuracy < 55) return "B1";
    if (accuracy < 70) return "B2";
    if (accuracy < 85) return "C1";
    return "C2";
}

Json examStatus(const ExamCatalog& catalog, const std::string& exam, const std::map<std::string, bool>& results,
                int practiceDays) {
    Json sections = Json::object();
    std::map<std::string, Counts> sectionCounts;
    Counts examCounts;
    for (const auto* kind : catalog.kinds(exam)) {
        // operator[] creates the section the first time one of its kinds appears.
        Json& section = sections[kind->section];
        if (!section.contains("status")) section["status"] = Json::object();
        Counts kindCounts;
        // Levelled kinds list all six kLevels, with zero counts for levels the fixture lacks, and
        // sum them into the kind's counts.
        if (!kind->byLevel.empty()) {
            Json levels = Json::object();
            for (const auto& level : ExamCatalog::kLevels) {
                auto list = kind->byLevel.find(level);
                Counts levelCounts = list == kind->byLevel.end() ? Counts{} : countsOf(list->second, results);
                levels[ExamCatalog::levelTitle(level)] = countsRecord(levelCounts, false);
                kindCounts.add(levelCounts);
            }
            section["status"][kind->kind] = levels;
        } else {
            kindCounts = countsOf(kind->questions, results);
            // Only exam "E" gets its per-kind counts as text.
            section["status"][kind->kind] = countsRecord(kindCounts, exam == "E");
        }
        sectionCounts[kind->section].add(kindCounts);
        examCounts.add(kindCounts);
    }
    // Each section is rebuilt as its summed counts, keeping the per-kind status gathered in the
    // first pass.
    for (auto& [letter, section] : sections.items()) {
        Json record = countsRecord(sectionCounts[letter], false);
        record["status"] = section["status"];
        section = record;
    }
    int totalScore = catalog.settings(exam).at("total_score").get<int>();
    // Accuracy divides by answered items: 6 right of 8 answered gives 75.
    int accuracy = percent(examCounts.right, examCounts.answered);
    // The forecast divides by all items, answered or not: total_score 699 with 6 right of 40 items
    // gives 104.85 → 105.
    int forecast = examCounts.total == 0
                       ? 0
                       : static_cast<int>(std::lround(1.0 * totalScore * examCounts.right / examCounts.total));
    // The level uses right over all items, unlike accuracy: 6 of 40 gives 15 → "A1" while accuracy
    // reads 75. It stays empty until something is answered.
    return {{"exercise_days", std::to_string(practiceDays)},
            {"exercise_question_number", std::to_string(examCounts.answered)},
            {"forcast_score", std::to_string(forecast)},
            {"level",
             examCounts.answered == 0 ? std::string() : levelForAccuracy(percent(examCounts.right, examCounts.total))},
            {"total_score", std::to_string(totalScore)},
            {"accuracy", std::to_string(accuracy)},
            {"status", sections}};
}

Json practiceSetReport(const ExamCatalog& catalog, const std::string& exam, const Json& set,
                       const std::map<std::string, int>& answers) {
    Counts counts;
    for (const auto& [section, questions] : set.items()) {
        for (const auto& question : questions) {
            for (const Json* item : ExamCatalog::items(question)) {
                ++counts.total;
                auto answer = answers.find(ExamCatalog::idText(*item));
                // A negative value means not answered; any positive value counts as right.
                if (answer == answers.end() || answer->second < 0) continue;
                ++counts.answered;
                if (answer->second > 0) ++counts.right;
            }
        }
    }
    const Json& settings = catalog.settings(exam);
    int totalScore = settings.at("total_score").get<int>();
    // share divides by all items and drives the level and the defeat figure; accuracy below
    // divides by answered items only.
    int share = percent(counts.right, counts.total);
    int score = counts.total == 0 ? 0 : static_cast<int>(std::lround(1.0 * totalScore * counts.right / counts.total));
    Json report = {{"score", score}};
    // A set handed in without a single answer reaches no level: the report leaves it out.
    if (counts.answered > 0) report["level"] = levelForAccuracy(share);
    report["total_score"] = totalScore;
    report["average_score"] = settings.at("average_score");
    // Integer arithmetic truncates: share 67 gives 603 / 10 = 60 → "60%".
    report["defeat_examinee"] = std::to_string(share * 9 / 10) + "%";
    report["accuracy"] = std::to_string(percent(counts.right, counts.answered));
    return report;
}

}  // namespace sampleservice
