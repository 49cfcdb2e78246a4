// A request as the sample service reads it: the first line is the target ("path?query"), then
// header lines up to an empty one, then the body. Reading its query, headers and JSON body never
// fails, and its log line is always one JSON object that keeps the request's method, path and
// query pairs, with a password given as a top-level body member masked (or the whole body).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/sample_service/Call.h"
#include "tools/sample_service/Json.h"
#include "tools/sample_service/QueryPairs.h"
#include "tools/sample_service/RequestLog.h"
#include "tools/sample_service/RouteSupport.h"

namespace {

std::string_view takeLine(std::string_view& input) {
    const auto newline = input.find('\n');
    auto line = input.substr(0, newline);
    input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    sampleservice::Call call;
    call.method = "POST";
    const auto target = takeLine(input);
    const auto question = target.find('?');
    call.path = "/" + std::string(target.substr(0, question));
    if (question != std::string_view::npos) call.rawQuery = target.substr(question + 1);
    for (auto line = takeLine(input); !line.empty(); line = takeLine(input)) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        call.headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    call.body = input;

    const auto pairs = sampleservice::queryPairs(call.rawQuery);
    for (const auto& pair : pairs) (void)call.queryValue(pair.name);
    (void)call.header("Content-Type");
    (void)sampleservice::unexpectedQueryNames(call, {"token"});
    const auto object = sampleservice::jsonObjectBody(call);

    const sampleservice::LoggedRequest request{call.method, call.path, call.rawQuery, call.headers, call.body, "", 200};
    const auto line = sampleservice::Json::parse(sampleservice::maskedLogLine(request), nullptr, false);
    if (line.is_discarded() || !line.is_object()) __builtin_trap();
    if (line.at("method") != call.method) __builtin_trap();
    const auto& query = line.at("query").get_ref<const std::string&>();
    if (std::count(query.begin(), query.end(), '&') != std::count(call.rawQuery.begin(), call.rawQuery.end(), '&'))
        __builtin_trap();
    // A body too deep to mask member by member is masked whole.
    if (object && object->contains("password") && line.at("body") != "***") {
        const auto body = sampleservice::Json::parse(line.at("body").get<std::string>(), nullptr, false);
        if (body.is_discarded() || body.at("password") != "***") __builtin_trap();
    }
    return 0;
}
