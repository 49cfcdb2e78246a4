/*
 * Walks an exam JSON tree and collects one listening transcript per stem page. An object counts
 * when its "url" names a page under "/static/stems/" ending in ".html", and its content_data
 * object holds a non-empty "original_text". The first text seen for a stem is kept. A later,
 * different text for that stem adds one conflict entry, and only the first such clash per stem is
 * reported.
 */
#include "tools/sample_service/speech/ListeningTranscripts.h"

#include <set>

namespace sampleservice {
namespace {

constexpr std::string_view kStemFolder = "/static/stems/";
constexpr std::string_view kStemSuffix = ".html";

void collect(const Json& value, ListeningTranscripts& found, std::set<std::string>& conflicting) {
    if (value.is_array()) {
        for (const auto& item : value) collect(item, found, conflicting);
        return;
    }
    if (!value.is_object()) return;
    const auto url = value.find("url");
    const auto content = value.find("content_data");
    // The object's members are searched further after a match, so nested transcripts are still
    // found.
    if (url != value.end() && url->is_string() && content != value.end() && content->is_object()) {
        const auto text = content->find("original_text");
        const std::string stem = stemNameOfURL(url->get<std::string>());
        if (!stem.empty() && text != content->end() && text->is_string() && !text->get<std::string>().empty()) {
            const auto [known, added] = found.byStem.emplace(stem, text->get<std::string>());
            // The "conflicting" set makes sure each stem is reported in conflicts at most once,
            // however many different texts it has.
            if (!added && known->second != text->get<std::string>() && conflicting.insert(stem).second) {
                found.conflicts.push_back(stem + ": \"" + known->second + "\" and \"" + text->get<std::string>() +
                                          "\"");
            }
        }
    }
    for (const auto& [key, member] : value.items()) collect(member, found, conflicting);
}

}  // namespace

ListeningTranscripts listeningTranscripts(const Json& exam) {
    ListeningTranscripts found;
    std::set<std::string> conflicting;
    collect(exam, found, conflicting);
    return found;
}

std::string stemNameOfURL(const std::string& url) {
    const auto folder = url.rfind(kStemFolder);
    if (folder == std::string::npos || !url.ends_with(kStemSuffix)) return "";
    const auto begin = folder + kStemFolder.size();
    // When no character lies between the folder and ".html", as in ".../static/stems/.html", the
    // result is empty.
    if (begin + kStemSuffix.size() >= url.size()) return "";
    const std::string name = url.substr(begin, url.size() - kStemSuffix.size() - begin);
    // A name that holds a slash lies in a deeper folder, so it gives an empty result.
    return name.find('/') == std::string::npos ? name : "";
}

}  // namespace sampleservice
