#include "tools/sample_service/Call.h"

#include <algorithm>
#include <cctype>

#include "tools/sample_service/PercentEncoding.h"

namespace sampleservice {

std::optional<std::string> Call::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Call::queryValue(std::string_view name) const {
    std::string_view rest = rawQuery;
    while (!rest.empty()) {
        auto end = rest.find('&');
        auto pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        auto equals = pair.find('=');
        auto key = percentDecoded(pair.substr(0, equals), true);
        if (key != name) continue;
        return equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1), true);
    }
    return std::nullopt;
}

}  // namespace sampleservice
