#pragma once

#include <map>
#include <string>

#include "tools/sample_service/ExamCatalog.h"
#include "tools/sample_service/Json.h"

namespace sampleservice {

// The status figures and practice-set reports, worked out from the stored results by the rules
// written beside the fixtures (fixtures/RULES.md).

// The status record of one exam for an account with these results and practice days.
Json examStatus(const ExamCatalog& catalog, const std::string& exam, const std::map<std::string, bool>& results,
                int practiceDays);

// The report of a practice set: `answers` maps each item of the set to 1 (right), 0 (wrong) or
// -1 (not answered).
Json practiceSetReport(const ExamCatalog& catalog, const std::string& exam, const Json& set,
                       const std::map<std::string, int>& answers);

// The level reached with this share of right answers (0–100), "A1" to "C2".
std::string levelForAccuracy(int accuracy);

}  // namespace sampleservice
