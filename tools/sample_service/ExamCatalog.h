#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample_service/Json.h"

namespace sampleservice {

// The questions of the exam fixtures, indexed by exercise code, level, question and item.
class ExamCatalog {
public:
    explicit ExamCatalog(const Json& exam);

    static constexpr const char* kLevels[] = {"a1", "a2", "b1", "b2", "c1", "c2"};
    static bool isLevel(const std::string& level);
    // "b1" → "B1".
    static std::string levelTitle(const std::string& level);
    // A question's or item's "id" as text (numbers are sent as numbers by some fixtures).
    static std::string idText(const Json& question);
    // The answerable items of a question: its sub-questions, or the question itself.
    static std::vector<const Json*> items(const Json& question);

    // The questions of an exercise code ("E/L/1", a section "E/L", or "C/G/31" with an optional
    // level); nothing when the code is not in the catalogue.
    std::optional<std::vector<Json>> exercise(const std::string& code, const std::optional<std::string>& level) const;
    // The questions of a list scope: a section code ("E/L") or a kind alone ("31").
    std::optional<std::vector<Json>> listScope(const std::string& scope, const std::optional<std::string>& level) const;
    // The exercise code a list scope belongs to ("31" → "C/G/31").
    std::optional<std::string> codeOfScope(const std::string& scope) const;

    bool hasQuestion(const std::string& id) const { return questions_.contains(id); }
    bool hasItem(const std::string& id) const { return items_.contains(id); }

    struct Kind {
        std::string section;
        std::string kind;
        // TCF kinds keep their questions per level.
        std::map<std::string, std::vector<Json>> byLevel;
        std::vector<Json> questions;
    };
    // The kinds of an exam letter, in fixture order.
    std::vector<const Kind*> kinds(const std::string& exam) const;

    const Json& settings(const std::string& exam) const;
    // A practice set ("C/real_exercise"), or nothing.
    const Json* practiceSet(const std::string& exam, const std::string& set) const;

private:
    void index(const Json& question);

    const Json& exam_;
    std::vector<std::pair<std::string, Kind>> kinds_;  // code → kind
    std::map<std::string, const Json*> questions_;
    std::map<std::string, const Json*> items_;
};

}  // namespace sampleservice
