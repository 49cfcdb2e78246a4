/*
 * Drives the courier routes of the sample service over HTTP and checks the JSON they answer. The
 * fixture logs in once on construction and keeps the token. call() puts that token in the query
 * string and wraps the arguments in a params member, and each reply then carries either result or
 * error. The tests rely on the data the service holds at start, such as two senders and ten orders
 * on a first page. Tests that call restart() then read back what they changed before it.
 */
#include <functional>

#include "tests/tools/sample_service/SampleServiceTestSupport.h"

using namespace sampleservicetest;

namespace {

class CourierRoutes : public SampleServiceTest {
protected:
    // login() with no arguments signs in the default account; tests that need a second account
    // pass a phone and a password.
    CourierRoutes() : token(login()) {}

    // Returns the parsed body rather than the HTTP result, so checks read result or error
    // directly. Routes that take no token or no params wrapper go through postJSON themselves.
    Json call(const std::string& path, const Json& params) {
        return postJSON(courier(path + "?token=" + token), {{"params", params}}).json();
    }
    // lastID is -1 for the first page and otherwise the id string of the last order already shown;
    // any other number is refused (see the refusal cases). Returns only the result member, which
    // holds order_list and end.
    Json page(const Json& lastID, int type) {
        return call("order/list", {{"last_id", lastID}, {"type", type}}).at("result");
    }
    // Orders carry their id as a string, so each converts straight to std::string; at() throws
    // when an order has no id.
    static std::vector<std::string> orderIDs(const Json& list) {
        std::vector<std::string> ids;
        for (const auto& order : list) ids.push_back(order.at("id"));
        return ids;
    }

    // Token of the default account, used for the whole test; refusal cases make stale or
    // other-account tokens separately.
    std::string token;
};

// Arguments of a valid order/new request. Every member is required, remark included even when
// empty, and goods_number must be a number: the refusal test changes one member at a time from
// this set.
Json orderParams() {
    return {{"sender_name", "小林"},
            {"sender_phone", "13800000001"},
            {"sender_region_code", "110105"},
            {"sender_address", "建国路 88 号"},
            {"receiver_name", "Camille"},
            {"receiver_phone", "13611112222"},
            {"receiver_region_code", "310104"},
            {"receiver_address", "漕溪北路 100 号"},
            {"goods_name", "书"},
            {"goods_number", 2},
            {"remark", ""},
            {"lat", ""},
            {"lng", ""}};
}

TEST_F(CourierRoutes, EachRouteAnswersUnderResultWithTheMembersItsReadersTake) {
    // Each case pairs a request with the checks of its reply, so the loop below can apply the
    // shared envelope checks before the case's own.
    struct Case {
        const char* name;
        std::function<Json()> request;
        std::function<void(const Json&)> check;
    };
    const Case cases[] = {
        {"senders", [&] { return call("mine/list_sender", Json::object()); },
         [](const Json& r) {
             // at(0) throws on an empty sender list, which fails the case instead of letting it
             // pass with nothing checked.
             const auto& first = r.at("result").at("sender_list").at(0);
             for (const char* member : {"id", "name", "phone", "address", "region_code", "region_name", "head_url"}) {
                 EXPECT_TRUE(first.at(member).is_string()) << member;
             }
             // region_name is derived from region_code as three space-separated names; this pins
             // the text for the first sender's code.
             EXPECT_EQ(first.at("region_name"), "北京市 北京市 朝阳区");
         }},
        {"first page of all orders",
         [&] {
             return call("order/list", {{"last_id", -1}, {"type", 1}});
         },
         [](const Json& r) {
             // With last_id -1 the first page holds 10 orders, and end 0 says more follow.
             const auto& list = r.at("result").at("order_list");
             EXPECT_EQ(list.size(), 10u);
             EXPECT_EQ(r.at("result").at("end"), 0);
             const auto& order = list.at(0);
             // Every member the list's readers take must be present even when empty; only the
             // types of id and status are pinned here.
             for (const char* member : {"id", "sender", "receiver", "create_time", "mail_num", "order_num", "status",
                                        "postman_info", "routing_info", "identity", "remark"}) {
                 EXPECT_TRUE(order.contains(member)) << member;
             }
             EXPECT_TRUE(order.at("id").is_string());
             EXPECT_TRUE(order.at("status").is_number_integer());
         }},
        {"order detail",
         [&] {
             return call("order/info", {{"id", "3"}});
         },
         [](const Json& r) {
             const auto& order = r.at("result").at("order_info");
             // Order 3 is a stored order with status 4 whose goods appear as a flat goods_name,
             // whereas a new order's detail carries a goods object (see the ordering test).
             EXPECT_EQ(order.at("status"), 4);
             EXPECT_EQ(order.at("goods_name"), "文件袋") << "an order with goods_name and no goods";
             EXPECT_FALSE(order.contains("goods"));
         }},
        {"new order", [&] { return call("order/new", orderParams()); },
         [](const Json& r) {
             const auto& result = r.at("result");
             EXPECT_TRUE(result.at("id").is_string());
             // A new order comes back with candidate postmen and a location object; the first
             // postman's job number comes from the stored data.
             EXPECT_EQ(result.at("postman_list").at(0).at("job_num"), "SF0231");
             EXPECT_TRUE(result.at("location").is_object());
         }},
        {"waybill",
         [&] {
             // The waybill query is posted without a token; sending one is refused with -32602.
             return postJSON(courier("mine/search_express"),
                             {{"params", {{"com_code", "sf"}, {"mail_num", "SF1000000005"}}}})
                 .json();
         },
         [&](const Json& r) {
             const auto& waybill = r.at("result").at("list").at(0);
             EXPECT_EQ(waybill.at("com_name"), "顺丰速运");
             EXPECT_EQ(waybill.at("com_phone"), "95338");
             // The icon address is built from the running service's origin, so it follows the port
             // and cannot be a fixed string.
             EXPECT_EQ(waybill.at("com_img_url"), service->roots().origin + "/static/express_icon/sf.png");
             EXPECT_NE(waybill.at("result").at(0).at("message").get<std::string>().find("tel:13912345678"),
                       std::string::npos);
         }},
        {"unknown waybill",
         [&] {
             // A company code and number that match nothing answer an empty list, not an error.
             return postJSON(courier("mine/search_express"), {{"params", {{"com_code", "EMS"}, {"mail_num", "E1"}}}})
                 .json();
         },
         [](const Json& r) { EXPECT_TRUE(r.at("result").at("list").empty()); }},
        {"cloud print",
         [&] {
             // Cloud print answers the string "1", while the nickname and password routes answer
             // booleans; each reader expects its own type.
             return call("order/cloud_print", {{"order_id", "7"}, {"printer_id", "PRN-0042"}});
         },
         [](const Json& r) { EXPECT_EQ(r.at("result").at("result"), "1"); }},
        {"nickname",
         [&] {
             return call("mine/edit_name", {{"name", "Lin"}});
         },
         [](const Json& r) { EXPECT_EQ(r.at("result").at("result"), true); }},
        {"password with a wrong old one",
         [&] {
             // A wrong old password gives a result of false rather than an error, so the loop's
             // no-error check still holds.
             return call("mine/edit_pwd", {{"old_pwd", "nope00"}, {"new_pwd", "nouveau1"}});
         },
         [](const Json& r) { EXPECT_EQ(r.at("result").at("result"), false); }},
        {"link decoded",
         [&] {
             // Code decoding answers at the top level with no result member; a link gives action
             // open with the link as both url and qr.
             return postJSON(courier("qtcode/decode"), {{"codestr", "http://example.org/a"}}).json();
         },
         [](const Json& r) {
             EXPECT_EQ(r, (Json{{"action", "open"}, {"url", "http://example.org/a"}, {"qr", "http://example.org/a"}}));
         }},
        {"upgrade code",
         [&] {
             // An extra member such as from is accepted here, unlike the token routes, where an
             // unknown parameter is refused.
             return postJSON(courier("qtcode/decode"), {{"codestr", "kvn-upgrade:2"}, {"from", "scan"}}).json();
         },
         [](const Json& r) {
             EXPECT_EQ(r.at("action"), "upgrade");
             EXPECT_TRUE(r.at("url").is_string());
         }},
        {"unknown code",
         [&] {
             return postJSON(courier("qtcode/decode"), {{"codestr", "ABC-123"}}).json();
         },
         [](const Json& r) {
             // A code that is neither a link nor an upgrade code answers action unknown and has no
             // url member.
             EXPECT_EQ(r, (Json{{"action", "unknown"}, {"qr", "ABC-123"}}));
         }},
    };
    // The cases run in order against one service, so state changed by one case (a new order, a
    // nickname) is seen by the later ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = c.request();
        // A body that did not parse as JSON stops the case before any member is read.
        ASSERT_FALSE(reply.is_discarded());
        // The dump shows the whole reply when a route refused a request it should have accepted.
        EXPECT_FALSE(reply.contains("error")) << reply.dump();
        c.check(reply);
    }
}

TEST_F(CourierRoutes, RequestsWithoutALiveTokenOrWithMisfitParametersAreRefused) {
    struct Case {
        const char* name;
        std::function<HTTPResult()> request;
        const char* code;
    };
    // Like call() but returns the HTTP result itself, because each case hands that to the loop,
    // which parses it.
    auto with = [&](const std::string& path, const Json& params) {
        return postJSON(courier(path + "?token=" + token), {{"params", params}});
    };
    const Case cases[] = {
        {"no token",
         [&] {
             // A missing token and an unknown one get the same code, -32702.
             return postJSON(courier("mine/list_sender"), {{"params", Json::object()}});
         },
         "-32702"},
        {"stale token",
         [&] {
             return postJSON(courier("order/list?token=abc"), {{"params", {{"last_id", -1}, {"type", 1}}}});
         },
         "-32702"},
        {"token on the waybill query",
         [&] {
             // The waybill route takes no token, so one in the query counts as a misfit parameter.
             return postJSON(courier("mine/search_express?token=" + token),
                             {{"params", {{"com_code", "SF"}, {"mail_num", "1"}}}});
         },
         "-32602"},
        {"parameters without the wrapper",
         [&] {
             // Arguments must sit inside params even when the token is valid.
             return postJSON(courier("mine/del_sender?token=" + token), {{"id", "1"}});
         },
         "-32602"},
        {"goods number as text",
         [&] {
             Json params = orderParams();
             params["goods_number"] = "2";
             return with("order/new", params);
         },
         "-32602"},
        {"remark left out",
         [&] {
             Json params = orderParams();
             params.erase("remark");
             return with("order/new", params);
         },
         "-32602"},
        {"list type as text",
         [&] {
             return with("order/list", {{"last_id", -1}, {"type", "1"}});
         },
         "-32602"},
        {"last id as a number other than -1",
         [&] {
             // last_id accepts -1 or an id string; any other number is refused.
             return with("order/list", {{"last_id", 5}, {"type", 1}});
         },
         "-32602"},
        {"default flag as text",
         [&] {
             // is_default must be a number; the editing test sends 0.
             return with("mine/edit_sender", {{"name", "a"},
                                              {"phone", "1"},
                                              {"region_code", "110105"},
                                              {"address", "b"},
                                              {"id", "1"},
                                              {"is_default", "0"}});
         },
         "-32602"},
        {"parameter of no route",
         [&] {
             return with("mine/list_sender", {{"page", 1}});
         },
         "-32602"},
        {"picture that is not one",
         [&] {
             // img_str must hold a picture; this text does not.
             return with("mine/upload_head_img", {{"img_str", "aGVsbG8="}, {"img_format", "png"}});
         },
         "-32602"},
        {"order of another account",
         [&] {
             // A second account may not read an order of the first; that is answered with -32000
             // rather than a parameter error.
             auto other = login("13800000002", "salut2024");
             return postJSON(courier("order/info?token=" + other), {{"params", {{"id", "1"}}}});
         },
         "-32000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refusals are judged by the body alone, and codes are compared as strings.
        auto reply = c.request().json();
        ASSERT_TRUE(reply.contains("error")) << reply.dump();
        EXPECT_EQ(reply.at("error").at("code"), c.code);
        EXPECT_TRUE(reply.at("error").at("message").is_string());
        // A refused reply holds error alone, never result beside it.
        EXPECT_FALSE(reply.contains("result"));
    }
}

TEST_F(CourierRoutes, SendersAreAddedEditedAndDeleted) {
    // A new sender is appended after the two present at start, so it is the third, at index 2, and
    // its region name is derived from region_code.
    auto added =
        call("mine/add_sender",
             {{"name", "Hugo"}, {"phone", "13522223333"}, {"region_code", "510107"}, {"address", "科华北路 12 号"}});
    std::string id = added.at("result").at("id");
    auto senders = call("mine/list_sender", Json::object()).at("result").at("sender_list");
    ASSERT_EQ(senders.size(), 3u);
    EXPECT_EQ(senders.at(2).at("id"), id);
    EXPECT_EQ(senders.at(2).at("region_name"), "四川省 成都市 武侯区");

    // The edit omits region_code; the service then stores an empty code instead of keeping the old
    // one, as checked below.
    auto edited = call(
        "mine/edit_sender",
        {{"name", "Hugo L."}, {"phone", "13522223333"}, {"address", "科华北路 14 号"}, {"id", id}, {"is_default", 0}});
    // Editing and deleting answer the string "1".
    EXPECT_EQ(edited.at("result").at("result"), "1");
    senders = call("mine/list_sender", Json::object()).at("result").at("sender_list");
    EXPECT_EQ(senders.at(2).at("name"), "Hugo L.");
    EXPECT_EQ(senders.at(2).at("region_code"), "") << "edited without a region";

    // After the delete the list is back to two, and deleting the same id again is an error.
    EXPECT_EQ(call("mine/del_sender", {{"id", id}}).at("result").at("result"), "1");
    EXPECT_EQ(call("mine/list_sender", Json::object()).at("result").at("sender_list").size(), 2u);
    EXPECT_TRUE(call("mine/del_sender", {{"id", id}}).contains("error")) << "deleted twice";
}

TEST_F(CourierRoutes, OrdersArePlacedListedPagedAndCancelled) {
    // The new order comes first (newest first), and the two pages together hold 13 orders counting
    // it.
    std::string id = call("order/new", orderParams()).at("result").at("id");
    auto first = page(-1, 1);
    EXPECT_EQ(first.at("order_list").at(0).at("id"), id) << "newest first";
    EXPECT_EQ(first.at("end"), 0);
    // The next page is requested with the last id of the first page; end turns to 1 on the last
    // page.
    auto second = page(first.at("order_list").back().at("id"), 1);
    EXPECT_EQ(second.at("end"), 1);
    EXPECT_EQ(first.at("order_list").size() + second.at("order_list").size(), 13u);

    // A new order's detail has status 0, identity SENDER and goods as an object, unlike the flat
    // goods_name of order 3.
    auto order = call("order/info", {{"id", id}}).at("result").at("order_info");
    EXPECT_EQ(order.at("status"), 0);
    EXPECT_EQ(order.at("identity"), "SENDER");
    EXPECT_EQ(order.at("goods"), (Json{{"name", "书"}, {"number", 2}, {"remark", ""}}));
    EXPECT_EQ(order.at("receiver").at("region_name"), "上海市 上海市 徐汇区");

    // The type 2 list holds the new order only until it is cancelled, while the type 1 list keeps
    // it with status 5.
    auto unsigned_ = orderIDs(page(-1, 2).at("order_list"));
    EXPECT_NE(std::find(unsigned_.begin(), unsigned_.end(), id), unsigned_.end());
    // cancel answers a non-empty result; afterwards the status is 5 and a cancellation message
    // heads routing_info.
    EXPECT_FALSE(call("order/cancel", {{"id", id}}).at("result").empty());
    order = call("order/info", {{"id", id}}).at("result").at("order_info");
    EXPECT_EQ(order.at("status"), 5);
    EXPECT_EQ(order.at("routing_info").at(0).at("message"), "订单已取消");
    EXPECT_EQ(page(-1, 1).at("order_list").at(0).at("status"), 5) << "cancelled orders stay in the whole list";
    unsigned_ = orderIDs(page(-1, 2).at("order_list"));
    EXPECT_EQ(std::find(unsigned_.begin(), unsigned_.end(), id), unsigned_.end());
    // Cancelling the same order again, or cancelling order 2, which has been received, is an
    // error.
    EXPECT_TRUE(call("order/cancel", {{"id", id}}).contains("error")) << "cancelled twice";
    EXPECT_TRUE(call("order/cancel", {{"id", "2"}}).contains("error")) << "a received order";

    // After restart the fixture's token still works for call(), the cancelled status survives and
    // the senders are still two.
    restart();
    EXPECT_EQ(call("order/info", {{"id", id}}).at("result").at("order_info").at("status"), 5);
    EXPECT_EQ(call("mine/list_sender", Json::object()).at("result").at("sender_list").size(), 2u);
}

TEST_F(CourierRoutes, AvatarsNamesAndPasswordsReachTheAccount) {
    const std::string jpeg = "/9j/4AAQSkZJRgABAQ==";  // the first bytes of a JPEG file
    // The upload is declared png but holds JPEG bytes; the served picture's type follows the bytes
    // and is image/jpeg.
    auto uploaded = call("mine/upload_head_img", {{"img_str", jpeg}, {"img_format", "png"}});
    std::string url = uploaded.at("result").at("url");
    // The returned url is fetched with GET as it stands and must answer 200.
    auto picture = send("GET", url);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/jpeg");
    EXPECT_TRUE(picture.body.starts_with("\xff\xd8\xff"));

    // Name, password and avatar belong to the account that the exam routes also use: logging in
    // there with the new password returns the new name and the same avatar url.
    call("mine/edit_name", {{"name", "Lin"}});
    EXPECT_EQ(call("mine/edit_pwd", {{"old_pwd", "bonjour123"}, {"new_pwd", "nouveau1"}}).at("result").at("result"),
              true);
    auto account = postJSON(exam("user/login"), {{"phone_number", "13800000001"}, {"password", "nouveau1"}}).json();
    EXPECT_EQ(account.at("name"), "Lin");
    EXPECT_EQ(account.at("head_img_url"), url);
}

}  // namespace
