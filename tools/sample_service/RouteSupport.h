#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sample_service/Call.h"
#include "tools/sample_service/Json.h"
#include "tools/sample_service/Reply.h"

namespace sampleservice {

// The body as a JSON object sent as such ("Content-Type: application/json…"); nothing when it
// is not one.
std::optional<Json> jsonObjectBody(const Call& call);
// The text member, or nothing when it is missing or not a text.
std::optional<std::string> textMember(const Json& object, std::string_view name);
// The names of query parameters outside `allowed`, joined for a message; "" when all are allowed.
std::string unexpectedQueryNames(const Call& call, std::initializer_list<std::string_view> allowed);
// {"error": {"code": code, "message": message}}.
Reply errorReply(Json code, const std::string& message);

}  // namespace sampleservice
