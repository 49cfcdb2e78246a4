/*
 * Small stateless helpers shared by the route handlers. They read a request body as a JSON object
 * only when the request declares JSON, pull one text member out of such an object, list the query
 * parameter names a route does not accept, and build the common error reply shape. Each helper
 * reads only the Call or JSON it is given.
 */
#include "tools/sample_service/RouteSupport.h"

#include <algorithm>

#include "tools/sample_service/PercentEncoding.h"
#include "tools/sample_service/QueryPairs.h"

namespace sampleservice {

std::optional<Json> jsonObjectBody(const Call& call) {
    auto type = call.header("Content-Type");
    if (!type || !type->starts_with("application/json")) return std::nullopt;
    // Parsing with exceptions turned off yields a discarded value on malformed text instead of
    // throwing, so a bad body becomes nullopt just like a non-object one.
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
    for (const auto& pair : queryPairs(call.rawQuery)) {
        // Names are compared after percent-decoding, so an escaped spelling of an allowed name is
        // accepted. An unexpected name sent twice is listed twice.
        auto name = percentDecoded(pair.name, true);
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
