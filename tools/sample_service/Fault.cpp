/*
 * Factory functions, each building a Fault of one kind and filling only the fields that kind uses;
 * every other field keeps its default, including remaining at 1 until times or always is called on
 * the result.
 */
#include "tools/sample_service/Fault.h"

namespace sampleservice {

Fault Fault::businessError(int code, std::string message, Json extra, bool legacyNames) {
    Fault fault;
    fault.kind = Kind::BusinessError;
    // legacyNames picks the member names once: code 5 gives {"errno": 5, …}, or {"error_code": 5,
    // …} with legacyNames. Members of extra are copied afterwards, so an extra key with the same
    // name overwrites code or message.
    fault.members[legacyNames ? "error_code" : "errno"] = code;
    fault.members[legacyNames ? "error" : "errmsg"] = std::move(message);
    for (auto& [key, value] : extra.items()) fault.members[key] = value;
    return fault;
}

Fault Fault::errorBesideAnswer(Json code, std::string message) {
    // It has the same members as errorObject; only the kind differs.
    Fault fault = errorObject(std::move(code), std::move(message));
    fault.kind = Kind::ErrorBesideAnswer;
    return fault;
}

Fault Fault::errorObject(Json code, std::string message) {
    Fault fault;
    fault.kind = Kind::ErrorObject;
    fault.members = {{"code", std::move(code)}, {"message", std::move(message)}};
    return fault;
}

Fault Fault::body(Json body) {
    Fault fault;
    fault.kind = Kind::Body;
    fault.members = std::move(body);
    return fault;
}

Fault Fault::wrongTypes(Json members, std::vector<std::string> names) {
    Fault fault;
    fault.kind = Kind::WrongTypes;
    fault.members = std::move(members);
    fault.wrongTypeNames = std::move(names);
    return fault;
}

Fault Fault::captcha() {
    Fault fault;
    fault.kind = Kind::Captcha;
    return fault;
}

Fault Fault::hugeText(std::vector<std::string> names, std::size_t bytes) {
    Fault fault;
    fault.kind = Kind::HugeText;
    fault.hugeNames = std::move(names);
    fault.hugeSize = bytes;
    return fault;
}

Fault Fault::hugeList(std::vector<std::string> names, std::size_t count) {
    // The element count goes into hugeSize, the same field that holds a HugeText's byte size.
    Fault fault = hugeText(std::move(names), count);
    fault.kind = Kind::HugeList;
    return fault;
}

Fault Fault::fileURLPicture(std::string url) {
    Fault fault;
    fault.kind = Kind::FileURLPicture;
    // The address is stored in members as a plain text, replacing the default empty object.
    fault.members = std::move(url);
    return fault;
}

Fault Fault::wrongValue(std::vector<std::string> names, Json value) {
    Fault fault;
    fault.kind = Kind::WrongValue;
    fault.wrongValueNames = std::move(names);
    fault.members = std::move(value);
    return fault;
}

Fault Fault::of(Kind kind) {
    Fault fault;
    fault.kind = kind;
    return fault;
}

Fault Fault::held(std::shared_ptr<ReplyHold> hold) {
    Fault fault;
    fault.kind = Kind::Held;
    fault.hold = std::move(hold);
    return fault;
}

}  // namespace sampleservice
