#include "tools/sample_service/FaultReplies.h"

#include <algorithm>
#include <functional>

namespace sampleservice {
namespace {

// Escapes only the three characters that matter in element text; values are never placed in
// attributes here.
std::string escapedXML(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c;
        }
    }
    return out;
}

// Each member becomes an element named after it: nested objects recurse, and other values are
// written as text, non-strings in their JSON form. {"errno": 20001, "x": [1]} gives
// <errno>20001</errno><x>[1]</x>.
std::string xmlChildren(const Json& members) {
    std::string out;
    for (const auto& [name, value] : members.items()) {
        out += "<" + name + ">";
        out += value.is_object() ? xmlChildren(value)
                                 : escapedXML(value.is_string() ? value.get<std::string>() : value.dump());
        out += "</" + name + ">";
    }
    return out;
}

Reply structured(const Json& members, bool xml) {
    return xml ? xmlReply(members) : Reply::json(members);
}

// The value with every member of `names`, at any depth, given a value of another type.
Json jsonWithWrongTypes(const Json& value, const std::vector<std::string>& names) {
    if (value.is_array()) {
        Json changed = Json::array();
        for (const auto& element : value) changed.push_back(jsonWithWrongTypes(element, names));
        return changed;
    }
    if (!value.is_object()) return value;
    Json changed = Json::object();
    for (const auto& [name, member] : value.items()) {
        // A named member is not walked further except questions, which is wrapped as {"0": …};
        // option becomes its JSON text, so 3 becomes "3"; any other named member, id and status
        // included, becomes a one-element array, so "id": 7 gives [7].
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            changed[name] = jsonWithWrongTypes(member, names);
        } else if (name == "questions") {
            changed[name] = Json{{"0", jsonWithWrongTypes(member, names)}};
        } else if (name == "option") {
            changed[name] = member.dump();
        } else {
            changed[name] = Json::array({member});
        }
    }
    return changed;
}

// A text of the size in bytes, of whole characters.
std::string hugeText(std::size_t bytes) {
    static const std::string phrase = "快件正在运输途中，请耐心等待。";
    std::string text;
    text.reserve(bytes);
    while (text.size() + phrase.size() <= bytes) text += phrase;
    for (std::size_t i = 0; text.size() < bytes && i < phrase.size(); ++i) text += 'x';
    return text;
}

// The list grown to the count by copies of its first element, each copy's "id" its own.
Json grownList(const Json& list, std::size_t count) {
    // An empty list has nothing to copy and is returned as is, as is a list already at or past the
    // count.
    if (list.empty() || list.size() >= count) return list;
    Json grown = list;
    const Json& first = list.front();
    for (std::size_t index = list.size(); index < count; ++index) {
        Json copy = first;
        if (copy.is_object() && copy.contains("id")) {
            // Copies take ids of 1000000 plus their index and keep the first element's id type: a
            // list of 2 grown to 4 adds ids 1000002 and 1000003.
            const std::string id = std::to_string(1000000 + index);
            copy["id"] = copy["id"].is_string() ? Json(id) : Json(1000000 + index);
        }
        grown.push_back(std::move(copy));
    }
    return grown;
}

Json jsonWithHugeMembers(const Json& value, const Fault& fault) {
    if (value.is_array()) {
        Json changed = Json::array();
        for (const auto& element : value) changed.push_back(jsonWithHugeMembers(element, fault));
        return changed;
    }
    if (!value.is_object()) return value;
    Json changed = Json::object();
    for (const auto& [name, member] : value.items()) {
        const bool named = std::find(fault.hugeNames.begin(), fault.hugeNames.end(), name) != fault.hugeNames.end();
        // HugeText replaces a named member whatever its type. HugeList grows only named arrays,
        // after growing any lists inside them, and walks other named members like unnamed ones.
        if (named && fault.kind == Fault::Kind::HugeText) {
            changed[name] = hugeText(fault.hugeSize);
        } else if (named && member.is_array()) {
            changed[name] = grownList(jsonWithHugeMembers(member, fault), fault.hugeSize);
        } else {
            changed[name] = jsonWithHugeMembers(member, fault);
        }
    }
    return changed;
}

bool isPictureAddress(const std::string& name) {
    return name == "pic" || name.ends_with("img_url");
}

// The value with every member, at any depth, whose name `chosen` takes set to `replacement`.
Json withMembersSet(const Json& value, const std::function<bool(const std::string&)>& chosen, const Json& replacement) {
    if (value.is_array()) {
        Json changed = Json::array();
        for (const auto& element : value) changed.push_back(withMembersSet(element, chosen, replacement));
        return changed;
    }
    if (!value.is_object()) return value;
    Json changed = Json::object();
    for (const auto& [name, member] : value.items()) {
        // A chosen member is replaced whole and not walked into.
        changed[name] = chosen(name) ? replacement : withMembersSet(member, chosen, replacement);
    }
    return changed;
}

Reply withMembersSet(Reply reply, const std::function<bool(const std::string&)>& chosen, const Json& replacement) {
    Json body = Json::parse(reply.body, nullptr, false);
    if (body.is_discarded()) return reply;
    Reply changed = Reply::json(withMembersSet(body, chosen, replacement));
    // The new reply from Reply::json is given the route's status, so a 404 stays a 404.
    changed.status = reply.status;
    return changed;
}

}  // namespace

Reply withHugeMembers(Reply reply, const Fault& fault) {
    Json body = Json::parse(reply.body, nullptr, false);
    if (body.is_discarded()) return reply;
    Reply changed = Reply::json(jsonWithHugeMembers(body, fault));
    changed.status = reply.status;
    return changed;
}

Reply withFileURLPictures(Reply reply, const Fault& fault) {
    return withMembersSet(std::move(reply), isPictureAddress, fault.members);
}

Reply withWrongValues(Reply reply, const Fault& fault) {
    const auto& names = fault.wrongValueNames;
    return withMembersSet(
        std::move(reply),
        [&names](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); },
        fault.members);
}

Reply withWrongTypes(Reply reply, const Fault& fault) {
    Json body = Json::parse(reply.body, nullptr, false);
    if (body.is_discarded()) return reply;
    body = jsonWithWrongTypes(body, fault.wrongTypeNames);
    // Top-level members are set after the type changes, so they are not themselves turned, and
    // only when the body is an object.
    if (body.is_object()) {
        for (const auto& [name, member] : fault.members.items()) body[name] = member;
    }
    Reply changed = Reply::json(body);
    changed.status = reply.status;
    return changed;
}

Reply xmlReply(const Json& members) {
    return Reply::xml("<?xml version=\"1.0\" encoding=\"utf-8\"?><root>" + xmlChildren(members) + "</root>");
}

bool replacesAnswer(const Fault& fault) {
    // True for the six kinds that faultReply builds without the route's answer; the final return
    // is reached only for a value outside the enumerators.
    switch (fault.kind) {
        case Fault::Kind::BusinessError:
        case Fault::Kind::ErrorObject:
        case Fault::Kind::NotJSON:
        case Fault::Kind::ServerError:
        case Fault::Kind::Body:
        case Fault::Kind::DropBeforeHeaders: return true;
        case Fault::Kind::WrongTypes:
        case Fault::Kind::HugeText:
        case Fault::Kind::HugeList:
        case Fault::Kind::Captcha:
        case Fault::Kind::FileURLPicture:
        case Fault::Kind::WrongValue:
        case Fault::Kind::ErrorBesideAnswer:
        case Fault::Kind::WrongContentType:
        case Fault::Kind::Held:
        case Fault::Kind::DropMidBody: return false;
    }
    return false;
}

Reply faultReply(const Fault& fault, bool xml) {
    // The xml flag changes only business errors and error objects, and Body is always JSON.
    // ServerError and every other kind reaching the default get a 500 with a plain-text body.
    switch (fault.kind) {
        case Fault::Kind::BusinessError: return structured(fault.members, xml);
        case Fault::Kind::ErrorObject: return structured(Json{{"error", fault.members}}, xml);
        case Fault::Kind::Body: return Reply::json(fault.members);
        case Fault::Kind::NotJSON:
            return Reply::bytes("text/html; charset=utf-8", "<html><body><h1>服务器维护中</h1></body></html>");
        default: {
            Reply reply = Reply::bytes("text/plain; charset=utf-8", "Internal Server Error");
            reply.status = 500;
            return reply;
        }
    }
}

}  // namespace sampleservice
