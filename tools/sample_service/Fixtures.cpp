/*
 * Reads the five JSON fixture files from the fixtures folder of a data directory and rewrites
 * every "{root}" in their texts to the given root. The rewrite walks strings inside arrays and
 * object values, while object keys, numbers, booleans and null stay as they are. A file that can't
 * be opened throws, and so does text that is not JSON, because Json::parse is called with its
 * throwing default.
 */
#include "tools/sample_service/Fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sampleservice {
namespace {

Json read(const std::filesystem::path& file, const std::string& root) {
    std::ifstream stream(file);
    if (!stream) throw std::runtime_error("missing fixture " + file.string());
    std::stringstream text;
    text << stream.rdbuf();
    Json value = Json::parse(text.str());
    replaceInTexts(value, "{root}", root);
    return value;
}

}  // namespace

void replaceInTexts(Json& value, const std::string& from, const std::string& to) {
    if (value.is_string()) {
        auto text = value.get<std::string>();
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        value = text;
    } else if (value.is_structured()) {
        // Iterating an object yields its values only, which is why keys are never rewritten.
        for (auto& element : value) replaceInTexts(element, from, to);
    }
}

Fixtures Fixtures::load(const std::filesystem::path& directory, const std::string& root) {
    auto fixtures = directory / "fixtures";
    return Fixtures{read(fixtures / "accounts.json", root), read(fixtures / "exam.json", root),
                    read(fixtures / "stems.json", root), read(fixtures / "courier.json", root),
                    read(fixtures / "shop.json", root)};
}

std::filesystem::path defaultDataDirectory() {
    return LZ_SAMPLE_SERVICE_DATA;
}

std::filesystem::path defaultMediaDirectory() {
    return LZ_SAMPLE_SERVICE_MEDIA;
}

}  // namespace sampleservice
