#include "tools/sample_service/RouteSupport.h"

#include <algorithm>

#include "tools/sample_service/PercentEncoding.h"

namespace sampleservice {

std::optional<Json> jsonObjectBody(const Call& call) {
    auto type = call.header("Content-Type");
    if (!type || !type->starts_with("application/json")) return std::nullopt;
    Json body = Json::parse(call.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

std::optional<std::string> textMember(const Json& object, std::string_view name) {
    auto member = object.find(name);
    if (member == object.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

std::string unexpectedQueryNames(const Call& call, std::initializer_list<std::string_view> allowed) {
    std::string unexpected;
    std::string_view rest = call.rawQuery;
    while (!rest.empty()) {
        auto end = rest.find('&');
        auto pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        auto name = percentDecoded(pair.substr(0, pair.find('=')), true);
        if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) continue;
        if (!unexpected.empty()) unexpected += ", ";
        unexpected += name;
    }
    return unexpected;
}

Reply errorReply(Json code, const std::string& message) {
    return Reply::json({{"error", {{"code", std::move(code)}, {"message", message}}}});
}

}  // namespace sampleservice
