/*
 * Builds an index over the exam fixture JSON. The constructor turns each "exercises" entry, keyed
 * by a slash-separated code, into a Kind holding either a flat list or per-level lists. It then
 * records every question and answerable item by id in two maps. Lookups scan kinds_ in fixture
 * order, matching on code parts or prefixes. The maps hold pointers into kinds_ and into the
 * fixture, so the fixture must outlive the catalog and kinds_ must not change after construction.
 */
#include "tools/sample_service/ExamCatalog.h"

#include <algorithm>

namespace sampleservice {
namespace {

// Splits on every '/', keeping empty pieces: "C/G/31" gives {"C","G","31"}, and a code without a
// slash gives one piece.
std::vector<std::string> parts(const std::string& code) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (auto slash = code.find('/'); slash != std::string::npos; slash = code.find('/', start)) {
        out.push_back(code.substr(start, slash - start));
        start = slash + 1;
    }
    out.push_back(code.substr(start));
    return out;
}

void append(std::vector<Json>& to, const std::vector<Json>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

ExamCatalog::ExamCatalog(const Json& exam) : exam_(exam) {
    for (const auto& [code, questions] : exam.at("exercises").items()) {
        auto codeParts = parts(code);
        // A code with fewer than three parts makes at() throw; "C/G/31" becomes section "G", kind
        // "31".
        Kind kind{codeParts.at(1), codeParts.at(2), {}, {}};
        // An object holds questions keyed by level; anything else is read as one flat list.
        if (questions.is_object()) {
            for (const auto& [level, list] : questions.items()) {
                kind.byLevel[level] = list.get<std::vector<Json>>();
            }
        } else {
            kind.questions = questions.get<std::vector<Json>>();
        }
        kinds_.emplace_back(code, std::move(kind));
    }
    // Indexing waits until kinds_ is complete, since a later emplace_back could reallocate and
    // move the questions already indexed.
    for (const auto& [code, kind] : kinds_) {
        for (const auto& question : kind.questions) index(question);
        for (const auto& [level, list] : kind.byLevel) {
            for (const auto& question : list) index(question);
        }
    }
    for (const auto& [name, set] : exam.at("practice_sets").items()) {
        for (const auto& [section, list] : set.items()) {
            for (const auto& question : list) index(question);
        }
    }
}

void ExamCatalog::index(const Json& question) {
    // A later question with the same id replaces the earlier entry; questions without an id all
    // share the empty key.
    questions_[idText(question)] = &question;
    for (const Json* item : items(question)) items_[idText(*item)] = item;
}

bool ExamCatalog::isLevel(const std::string& level) {
    return std::find(std::begin(kLevels), std::end(kLevels), level) != std::end(kLevels);
}

std::string ExamCatalog::levelTitle(const std::string& level) {
    std::string title = level;
    for (auto& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

std::string ExamCatalog::idText(const Json& question) {
    auto id = question.find("id");
    if (id == question.end()) return {};
    // Non-string ids use their JSON text, so the number 12 becomes "12" and matches a string id
    // "12".
    return id->is_string() ? id->get<std::string>() : id->dump();
}

std::vector<const Json*> ExamCatalog::items(const Json& question) {
    std::vector<const Json*> items;
    auto subQuestions = question.find("sub_questions");
    // An empty or non-array sub_questions falls back to the question itself as its only item.
    if (subQuestions != question.end() && subQuestions->is_array() && !subQuestions->empty()) {
        for (const auto& sub : *subQuestions) items.push_back(&sub);
    } else {
        items.push_back(&question);
    }
    return items;
}

std::optional<std::vector<Json>> ExamCatalog::exercise(const std::string& code,
                                                       const std::optional<std::string>& level) const {
    auto codeParts = parts(code);
    std::optional<std::vector<Json>> found;
    for (const auto& [kindCode, kind] : kinds_) {
        auto kindParts = parts(kindCode);
        // A three-part code must match exactly; otherwise the first two parts are compared, so
        // "E/L" collects every "E/L/…" kind.
        bool matches =
            codeParts.size() == 3 ? kindCode == code : kindParts[0] == codeParts[0] && kindParts[1] == codeParts[1];
        if (!matches) continue;
        // found stays empty unless some kind matches, so callers can tell an unknown code from one
        // with no questions.
        if (!found) found.emplace();
        append(*found, kind.questions);
        for (const auto& [kindLevel, list] : kind.byLevel) {
            // Without a level, each level's list is appended in map order ("a1", "a2", "b1"…)
            // after the flat questions.
            if (!level || *level == kindLevel) append(*found, list);
        }
    }
    return found;
}

std::optional<std::vector<Json>> ExamCatalog::listScope(const std::string& scope,
                                                        const std::optional<std::string>& level) const {
    auto code = codeOfScope(scope);
    if (!code) return std::nullopt;
    return exercise(*code, level);
}

std::optional<std::string> ExamCatalog::codeOfScope(const std::string& scope) const {
    // A scope with a slash is a section code, returned as-is when a kind lies under it: "E/L"
    // matches "E/L/1" but not "E/LX/1".
    if (scope.find('/') != std::string::npos) {
        for (const auto& [kindCode, kind] : kinds_) {
            if (kindCode.starts_with(scope + "/")) return scope;
        }
        return std::nullopt;
    }
    // A bare kind resolves to the first code in fixture order with that kind name, e.g. "31" →
    // "C/G/31".
    for (const auto& [kindCode, kind] : kinds_) {
        if (kind.kind == scope) return kindCode;
    }
    return std::nullopt;
}

std::vector<const ExamCatalog::Kind*> ExamCatalog::kinds(const std::string& exam) const {
    std::vector<const Kind*> kinds;
    for (const auto& [kindCode, kind] : kinds_) {
        // The trailing slash keeps exam "C" from taking codes that start with "CX/".
        if (kindCode.starts_with(exam + "/")) kinds.push_back(&kind);
    }
    return kinds;
}

const Json& ExamCatalog::settings(const std::string& exam) const {
    // at() throws when the exam letter has no settings entry.
    return exam_.at("exams").at(exam);
}

const Json* ExamCatalog::practiceSet(const std::string& exam, const std::string& set) const {
    auto& sets = exam_.at("practice_sets");
    auto it = sets.find(exam + "/" + set);
    return it == sets.end() ? nullptr : &*it;
}

}  // namespace sampleservice
