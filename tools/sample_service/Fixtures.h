#pragma once

#include <filesystem>
#include <string>

#include "tools/sample_service/Json.h"

namespace sampleservice {

// The fixture files, read once at start. Every text "{root}" in them becomes the service's own
// address ("http://127.0.0.1:<port>"), so that addresses in replies lead back to it.
struct Fixtures {
    Json accounts;
    Json exam;
    Json stems;
    Json courier;
    Json shop;

    static Fixtures load(const std::filesystem::path& directory, const std::string& root);
};

// Every occurrence of `from` in the texts of the value replaced by `to`.
void replaceInTexts(Json& value, const std::string& from, const std::string& to);

// The data folder of the source tree (fixtures/ and static/).
std::filesystem::path defaultDataDirectory();
// The build's folder of media made at build time: the spoken listening stems ("<stem>.wav") and
// the analysis video ("analysis.ogv").
std::filesystem::path defaultMediaDirectory();

}  // namespace sampleservice
