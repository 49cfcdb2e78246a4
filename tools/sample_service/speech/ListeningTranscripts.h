#pragma once

// What each listening stem says: the "original_text" of the questions whose stem it is. The
// audio of a stem is made from this text, so that the analysis's transcript and the recording
// say the same thing.

#include <map>
#include <string>
#include <vector>

#include "tools/sample_service/Json.h"

namespace sampleservice {

struct ListeningTranscripts {
    // Stem name ("q-2101") to its transcript.
    std::map<std::string, std::string> byStem;
    // Stems whose questions give different transcripts, each named once with the texts found.
    std::vector<std::string> conflicts;
};

// Walks every question of the exam fixture (exercises, papers, sub-questions alike).
ListeningTranscripts listeningTranscripts(const Json& exam);

// The stem name of a stem page address (".../static/stems/q-2101.html"), or "" for another address.
std::string stemNameOfURL(const std::string& url);

}  // namespace sampleservice
