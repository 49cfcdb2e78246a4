/*
 * Serves the courier customer API over a Store and fixture data. Most routes pass through one
 * wrapper: it allows only a "token" query parameter, resolves the account, requires a body of
 * exactly {"params": {...}}, and then calls a handler with the params object and the account. The
 * waybill search and code decoding skip the token. Handlers check their params through Params,
 * which keeps only the first misfit, and reply with {"result": …} or an error code. Orders are
 * JSON records stored per account.
 */
#include "tools/sample_service/CourierService.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <initializer_list>
#include <regex>
#include <string_view>

#include "tools/sample_service/Base64.h"
#include "tools/sample_service/Credentials.h"
#include "tools/sample_service/RouteSupport.h"

namespace sampleservice {
namespace {

// The token wrapper uses kLoggedOut; kInvalid is for malformed input; kRefused is for well-formed
// requests that name a missing sender or order or ask for a refused change.
constexpr const char* kLoggedOut = "-32702";
constexpr const char* kInvalid = "-32602";
constexpr const char* kRefused = "-32000";
// The most orders one orderList page returns.
constexpr std::size_t kPageSize = 10;

Reply invalid(const std::string& message) {
    return errorReply(kInvalid, message);
}

Reply result(Json members) {
    return Reply::json({{"result", std::move(members)}});
}

// UTC time as "YYYY-MM-DD HH:MM:SS"; orderNew slices this fixed layout to build order numbers.
std::string now() {
    std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Only 1 to 18 digits with no leading zero pass, so stoll cannot overflow and "0", "-1" or "007"
// give nothing.
std::optional<std::int64_t> numericID(const std::string& text) {
    static const std::regex digits("[1-9][0-9]{0,17}");
    if (!std::regex_match(text, digits)) return std::nullopt;
    return std::stoll(text);
}

// The members of "params", each of the type the callers send; the first misfit is the problem.
class Params {
public:
    // params_ is a reference, so the Json must outlive this object. Any member not in the allowed
    // list is recorded as a problem here, before any getter runs. Getters keep going after a
    // failure and return a default, so a handler reads every field and checks problem() once.
    Params(const Json& params, std::initializer_list<std::string_view> allowed) : params_(params) {
        for (const auto& [name, value] : params.items()) {
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) fail(name);
        }
    }

    // A missing value, a non-string value, or an empty one (unless mayBeEmpty) is a problem and
    // yields "".
    std::string text(const char* name, bool mayBeEmpty = false) {
        auto value = optionalText(name);
        if (!value || (!mayBeEmpty && value->empty())) {
            fail(name);
            return {};
        }
        return *value;
    }
    // An absent member is fine and gives nothing; a present non-string member is a problem.
    std::optional<std::string> optionalText(const char* name) {
        auto it = params_.find(name);
        if (it == params_.end()) return std::nullopt;
        if (!it->is_string()) {
            fail(name);
            return std::nullopt;
        }
        return it->get<std::string>();
    }
    // The value must be a JSON integer: "5" as text or 5.0 fails and yields 0.
    std::int64_t integer(const char* name) {
        auto it = params_.find(name);
        if (it == params_.end() || !it->is_number_integer()) {
            fail(name);
            return 0;
        }
        return it->get<std::int64_t>();
    }
    bool has(const char* name) const { return params_.contains(name); }
    // at throws when the member is absent, so callers check has first.
    const Json& raw(const char* name) const { return params_.at(name); }

    const std::string& problem() const { return problem_; }

private:
    // Only the first failure is kept. If both name and phone are missing, the reply names "name",
    // because handlers read name first. The order of reads therefore decides which name is
    // reported.
    void fail(std::string_view name) {
        if (problem_.empty()) problem_ = "参数有误：" + std::string(name);
    }

    const Json& params_;
    std::string problem_;
};

// Exactly six digits; an empty code fails, so callers that allow an empty region test for it
// first.
bool isRegionCode(const std::string& code) {
    static const std::regex pattern("[0-9]{6}");
    return std::regex_match(code, pattern);
}

std::string lowerCase(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

CourierService::CourierService(Store& store, const Fixtures& fixtures, std::string origin)
    : store_(store), fixtures_(fixtures), origin_(std::move(origin)) {}

// Each handler is reached through a member pointer captured by the route's lambda together with
// this; the lambda captures the router by reference only while registering.
void CourierService::addRoutes(Router& router) {
    auto withToken = [&](const std::string& path,
                         Reply (CourierService::*handler)(const Json&, const Store::Account&)) {
        router.add("POST", "/customer/" + path, "POST /customer/" + path, [this, handler](const Call& call) {
            if (auto names = unexpectedQueryNames(call, {"token"}); !names.empty())
                return invalid("多余的参数 " + names);
            auto token = call.queryValue("token");
            // An empty token is never looked up; it is treated as logged out straight away.
            auto account = token && !token->empty() ? store_.accountWithToken(*token) : std::nullopt;
            if (!account) return errorReply(kLoggedOut, "登录已过期，请重新登录");
            auto body = jsonObjectBody(call);
            // The body must be an object with exactly one member, "params", itself an object; any
            // extra top-level member is refused.
            if (!body || body->size() != 1 || !body->contains("params") || !body->at("params").is_object()) {
                return invalid("请求数据格式错误");
            }
            return (this->*handler)(body->at("params"), *account);
        });
    };
    withToken("order/new", &CourierService::orderNew);
    withToken("mine/list_sender", &CourierService::listSenders);
    withToken("mine/add_sender", &CourierService::addSender);
    withToken("mine/edit_sender", &CourierService::editSender);
    withToken("mine/del_sender", &CourierService::deleteSender);
    withToken("order/list", &CourierService::orderList);
    withToken("order/info", &CourierService::orderInfo);
    withToken("order/cancel", &CourierService::orderCancel);
    withToken("order/cloud_print", &CourierService::cloudPrint);
    withToken("mine/upload_head_img", &CourierService::uploadHeadImage);
    withToken("mine/edit_name", &CourierService::editName);
    withToken("mine/edit_pwd", &CourierService::editPassword);
    router.add("POST", "/customer/mine/search_express", "POST /customer/mine/search_express",
               [this](const Call& call) { return searchExpress(call); });
    router.add("POST", "/customer/qtcode/decode", "POST /customer/qtcode/decode",
               [this](const Call& call) { return decode(call); });
}

// Unknown or empty codes give an empty name instead of failing; at throws if the fixtures lack
// "regions".
std::string CourierService::regionName(const std::string& code) const {
    const auto& regions = fixtures_.courier.at("regions");
    auto it = regions.find(code);
    return it == regions.end() ? std::string() : it->get<std::string>();
}

// The id goes out as text, the form numericID expects back from editSender and deleteSender.
Json CourierService::senderRecord(const Store::Sender& sender) const {
    return {{"id", std::to_string(sender.id)},
            {"name", sender.name},
            {"phone", sender.phone},
            {"address", sender.address},
            {"region_code", sender.regionCode},
            {"region_name", regionName(sender.regionCode)},
            {"head_url", sender.headURL}};
}

Reply CourierService::orderNew(const Json& json, const Store::Account& account) {
    Params params(
        json, {"sender_name", "sender_phone", "sender_region_code", "sender_address", "receiver_name", "receiver_phone",
               "receiver_region_code", "receiver_address", "goods_name", "goods_number", "remark", "lat", "lng"});
    auto side = [&](const std::string& prefix) {
        std::string code = params.text((prefix + "_region_code").c_str());
        if (!code.empty() && !isRegionCode(code)) return Json();
        return Json{{"name", params.text((prefix + "_name").c_str())},
                    {"phone", params.text((prefix + "_phone").c_str())},
                    {"address", params.text((prefix + "_address").c_str())},
                    {"region_code", code},
                    {"region_name", regionName(code)},
                    {"head_url", origin_ + "/static/avatar/default"}};
    };
    Json sender = side("sender");
    Json receiver = side("receiver");
    std::string goodsName = params.text("goods_name");
    std::int64_t goodsNumber = params.integer("goods_number");
    std::string remark = params.text("remark", true);
    std::string lat = params.text("lat", true);
    std::string lng = params.text("lng", true);
    // Parameter problems are reported before the region and count checks.
    if (!params.problem().empty()) return invalid(params.problem());
    if (sender.is_null() || receiver.is_null()) return invalid("参数有误：region_code");
    // goods_number must be 1 to 99 inclusive.
    if (goodsNumber < 1 || goodsNumber > 99) return invalid("参数有误：goods_number");

    std::string created = now();
    const auto& postmen = fixtures_.courier.at("postmen");
    // The first fixture postman is attached; at(0) throws if that list is empty.
    Json record = {{"sender", sender},
                   {"receiver", receiver},
                   {"create_time", created},
                   {"mail_num", ""},
                   {"order_num", ""},
                   {"status", 0},
                   {"postman_info", postmen.at(0)},
                   {"routing_info", Json::array({{{"message", "订单已提交，等待快递员取件"}, {"time", created}}})},
                   {"goods", {{"name", goodsName}, {"number", goodsNumber}, {"remark", remark}}},
                   {"identity", "SENDER"},
                   {"remark", remark}};
    // The order is stored first with an empty number because the number needs the id the store
    // assigns; e.g. id 42 gives "KQ", the eight date digits of create_time, then "42". The record
    // is then rewritten with it.
    std::int64_t id = store_.addOrder(account.id, record);
    record["order_num"] =
        "KQ" + created.substr(0, 4) + created.substr(5, 2) + created.substr(8, 2) + std::to_string(id);
    store_.updateOrder(account.id, id, record);
    // lat and lng are echoed back as the text received, empty included.
    return result({{"id", std::to_string(id)}, {"postman_list", postmen}, {"location", {{"lat", lat}, {"lng", lng}}}});
}

Reply CourierService::listSenders(const Json& json, const Store::Account& account) {
    // No params are accepted; any member at all is a problem.
    Params params(json, {});
    if (!params.problem().empty()) return invalid(params.problem());
    Json list = Json::array();
    for (const auto& sender : store_.senders(account.id)) list.push_back(senderRecord(sender));
    return result({{"sender_list", list}});
}

Reply CourierService::addSender(const Json& json, const Store::Account& account) {
    Params params(json, {"name", "phone", "region_code", "address"});
    Store::Sender sender;
    sender.name = params.text("name");
    sender.phone = params.text("phone");
    sender.regionCode = params.text("region_code");
    sender.address = params.text("address");
    if (!params.problem().empty()) return invalid(params.problem());
    // New senders need a valid region, unlike edits, which may leave it empty.
    if (!isRegionCode(sender.regionCode)) return invalid("参数有误：region_code");
    sender.headURL = origin_ + "/static/avatar/default";
    return result({{"id", std::to_string(store_.addSender(account.id, sender))}});
}

Reply CourierService::editSender(const Json& json, const Store::Account& account) {
    Params params(json, {"name", "phone", "region_code", "address", "id", "is_default"});
    Store::Sender sender;
    sender.name = params.text("name");
    sender.phone = params.text("phone");
    // A record saved without a region is edited without one.
    sender.regionCode = params.optionalText("region_code").value_or("");
    sender.address = params.text("address");
    auto id = numericID(params.text("id"));
    // is_default must be a JSON integer; any non-zero value marks the default.
    sender.isDefault = params.integer("is_default") != 0;
    if (!params.problem().empty()) return invalid(params.problem());
    if (!sender.regionCode.empty() && !isRegionCode(sender.regionCode)) return invalid("参数有误：region_code");
    if (!id) return invalid("参数有误：id");
    sender.id = *id;
    // A false return from the store is reported as the sender not existing.
    if (!store_.editSender(account.id, sender)) return errorReply(kRefused, "寄件人不存在");
    return result({{"result", "1"}});
}

Reply CourierService::deleteSender(const Json& json, const Store::Account& account) {
    Params params(json, {"id"});
    auto id = numericID(params.text("id"));
    if (!params.problem().empty()) return invalid(params.problem());
    // A present but malformed id and an unknown id both get kRefused, not kInvalid.
    if (!id || !store_.deleteSender(account.id, *id)) return errorReply(kRefused, "寄件人不存在");
    return result({{"result", "1"}});
}

Reply CourierService::orderList(const Json& json, const Store::Account& account) {
    Params params(json, {"last_id", "type"});
    // type 1 lists every order; type 2 leaves out status 3 and status 5, which orderCancel sets.
    std::int64_t type = params.integer("type");
    // The first page asks with the number -1 (or, from an empty list, with no last_id at all);
    // later pages with the text id of the last order listed.
    std::optional<std::int64_t> before;
    // A numeric last_id other than -1 fails in text(). A text one that numericID rejects gets its
    // own message, unless an earlier problem is already recorded.
    if (params.has("last_id") && params.raw("last_id") != Json(-1)) {
        before = numericID(params.text("last_id"));
        if (!before && params.problem().empty()) return invalid("参数有误：last_id");
    }
    if (!params.problem().empty()) return invalid(params.problem());
    if (type != 1 && type != 2) return invalid("参数有误：type");
    Json page = Json::array();
    bool more = false;
    // The loop reads one past the page to learn whether more remain. With 10 kept orders, end is
    // 1; with 11, ten are returned and end is 0. Skipped orders don't count toward the page.
    for (auto& order : store_.orders(account.id, before)) {
        int status = order.at("status").get<int>();
        if (type == 2 && (status == 3 || status == 5)) continue;
        if (page.size() == kPageSize) {
            more = true;
            break;
        }
        page.push_back(std::move(order));
    }
    return result({{"order_list", page}, {"end", more ? 0 : 1}});
}

Reply CourierService::orderInfo(const Json& json, const Store::Account& account) {
    Params params(json, {"id"});
    auto id = numericID(params.text("id"));
    if (!params.problem().empty()) return invalid(params.problem());
    // A malformed id and an id the account doesn't own both read as "order not found".
    auto order = id ? store_.order(account.id, *id) : std::nullopt;
    if (!order) return errorReply(kRefused, "订单不存在");
    return result({{"order_info", *order}});
}

Reply CourierService::orderCancel(const Json& json, const Store::Account& account) {
    Params params(json, {"id"});
    auto id = numericID(params.text("id"));
    if (!params.problem().empty()) return invalid(params.problem());
    auto order = id ? store_.order(account.id, *id) : std::nullopt;
    if (!order) return errorReply(kRefused, "订单不存在");
    // Only the sender's own orders still at status 0, as orderNew creates them, can be cancelled.
    if (order->at("identity") != "SENDER" || order->at("status") != 0) return errorReply(kRefused, "该订单已不能取消");
    (*order)["status"] = 5;
    (*order)["routing_info"].insert((*order)["routing_info"].begin(), Json{{"message", "订单已取消"}, {"time", now()}});
    // The cancel entry was put at the front of routing_info, newest first, before the record is
    // saved back.
    store_.updateOrder(account.id, *id, *order);
    return result({{"result", "1"}});
}

Reply CourierService::cloudPrint(const Json& json, const Store::Account& account) {
    Params params(json, {"order_id", "printer_id"});
    auto id = numericID(params.text("order_id"));
    std::string printer = params.text("printer_id");
    if (!params.problem().empty()) return invalid(params.problem());
    if (!id || !store_.order(account.id, *id)) return errorReply(kRefused, "订单不存在");
    // printer_id only has to be non-empty text. The request is recorded as a submission with the
    // whole params object.
    store_.recordSubmission(account.id, "POST /customer/order/cloud_print", "print", json.dump());
    return result({{"result", "1"}});
}

Reply CourierService::uploadHeadImage(const Json& json, const Store::Account& account) {
    Params params(json, {"img_str", "img_format"});
    // img_str is read before img_format, so a missing image is the reported problem. img_format is
    // read only so that its absence or wrong type is caught.
    auto bytes = base64Decoded(params.text("img_str"));
    params.text("img_format");
    if (!params.problem().empty()) return invalid(params.problem());
    if (!bytes) return invalid("参数有误：img_str");
    // The format parameter is not to be trusted (the client calls its JPEG "png"): the bytes say.
    std::string type;
    // The type comes from the leading signature bytes alone; bytes that match neither are refused.
    if (bytes->starts_with("\xff\xd8\xff")) type = "image/jpeg";
    if (bytes->starts_with("\x89PNG\r\n\x1a\n")) type = "image/png";
    if (type.empty()) return invalid("图片格式有误");
    // The avatar is saved under a random name before the account's head URL is pointed at it.
    std::string name = randomHex(8);
    store_.saveAvatar(name, account.id, type, *bytes);
    std::string url = origin_ + "/static/avatar/" + name;
    store_.setHeadURL(account.id, url);
    return result({{"url", url}});
}

Reply CourierService::editName(const Json& json, const Store::Account& account) {
    Params params(json, {"name"});
    std::string name = params.text("name", true);
    if (!params.problem().empty()) return invalid(params.problem());
    // An empty name is a false result, not an error.
    if (name.empty()) return result({{"result", false}});
    store_.setName(account.id, name);
    return result({{"result", true}});
}

Reply CourierService::editPassword(const Json& json, const Store::Account& account) {
    Params params(json, {"old_pwd", "new_pwd"});
    std::string oldPassword = params.text("old_pwd", true);
    std::string newPassword = params.text("new_pwd", true);
    if (!params.problem().empty()) return invalid(params.problem());
    // A new password shorter than 6 bytes and a wrong old password give the same false result.
    // size counts bytes, so a multibyte character counts more than once.
    if (newPassword.size() < 6 || !store_.passwordMatches(account.id, oldPassword)) return result({{"result", false}});
    store_.setPassword(account.id, newPassword);
    return result({{"result", true}});
}

Reply CourierService::searchExpress(const Call& call) {
    // No query is allowed here; every name sent is listed as extra.
    if (!call.rawQuery.empty()) return invalid("多余的参数 " + unexpectedQueryNames(call, {}));
    auto body = jsonObjectBody(call);
    if (!body || body->size() != 1 || !body->contains("params") || !body->at("params").is_object()) {
        return invalid("请求数据格式错误");
    }
    Params params(body->at("params"), {"com_code", "mail_num"});
    // The company code is compared case-insensitively, the waybill number exactly; an empty number
    // is allowed.
    std::string company = lowerCase(params.text("com_code"));
    std::string number = params.text("mail_num", true);
    if (!params.problem().empty()) return invalid(params.problem());
    Json list = Json::array();
    // Every matching waybill is returned; no match gives an empty list, not an error.
    for (const auto& waybill : fixtures_.courier.at("waybills")) {
        if (lowerCase(waybill.at("com_code").get<std::string>()) == company && waybill.at("mail_num") == number) {
            list.push_back(waybill);
        }
    }
    return result({{"list", list}});
}

Reply CourierService::decode(const Call& call) {
    if (!call.rawQuery.empty()) return invalid("多余的参数 " + unexpectedQueryNames(call, {}));
    auto body = jsonObjectBody(call);
    // Anything but a JSON object body with a text "codestr" is invalid.
    auto code = body ? textMember(*body, "codestr") : std::nullopt;
    if (!code) return invalid("参数有误：codestr");
    const auto& known = fixtures_.courier.at("qr_codes");
    // Fixture codes are checked first and returned verbatim, even if they look like links; only
    // then do http and https links get "open", and anything else gets "unknown".
    if (auto it = known.find(*code); it != known.end()) return Reply::json(*it);
    if (code->starts_with("http://") || code->starts_with("https://")) {
        return Reply::json({{"action", "open"}, {"url", *code}, {"qr", *code}});
    }
    return Reply::json({{"action", "unknown"}, {"qr", *code}});
}

}  // namespace sampleservice
