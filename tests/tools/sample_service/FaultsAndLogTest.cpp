/*
 * Drives the in-process sample service through its fault hooks and its request log, checking each
 * kind of spoilt reply from the client's side. Most tests set a fault on a route pattern with
 * setFault, send one request to see the spoilt reply, then send another to see the route answer
 * normally again. Faults come from Fault's factory methods and are shaped by times, always and
 * held; clearFaults and the service's stop undo them. The last tests call maskedLogLine and
 * RequestLog directly, checking what a log line hides and how many entries and body bytes the log
 * keeps.
 */
#include <cctype>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "tests/tools/sample_service/SampleServiceTestSupport.h"
#include "tools/sample_service/Fault.h"
#include "tools/sample_service/ReplyHold.h"

using namespace sampleservicetest;
using sampleservice::Fault;

namespace {

class FaultsAndLog : public SampleServiceTest {
protected:
    // Sends the token in the token header to the exercise-status route of exam E; the cases read
    // the result's curl code, HTTP status, content type and parsed body.
    HTTPResult status(const std::string& token) {
        return send("GET", exam("q/E/exercise_status"), {}, {tokenHeader(token)});
    }
};

// Faults and log entries are keyed by this form: the method, a space and the path with its
// placeholder, not the concrete path the client sends.
const std::string kStatusRoute = "GET /api/q/{exam}/exercise_status";

TEST_F(FaultsAndLog, EachFaultSpoilsItsRouteAsTold) {
    std::string token = login();
    // The same annotations go into the fault and into the expected reply, so the check shows that
    // a nested extra member passes through unchanged.
    Json annotations = {{"cpt", "c1"}, {"entry", "login"}, {"pic", "http://127.0.0.1/c.png"}, {"q", "?"}};
    struct Case {
        const char* name;
        Fault fault;
        std::function<void(const HTTPResult&)> check;
    };
    const Case cases[] = {
        {"business error",
         Fault::businessError(20003, "请输入验证码",
                              {{"errurl", "http://127.0.0.1/help"},
                               {"okbtntext", "去看看"},
                               {"canclebtntext", "算了"},
                               {"annotations", annotations}}),
         [&](const HTTPResult& r) {
             // The whole reply must equal this object: errno and errmsg, then each extra member
             // given to the fault, and nothing more.
             EXPECT_EQ(r.json(), (Json{{"errno", 20003},
                                       {"errmsg", "请输入验证码"},
                                       {"errurl", "http://127.0.0.1/help"},
                                       {"okbtntext", "去看看"},
                                       {"canclebtntext", "算了"},
                                       {"annotations", annotations}}));
         }},
        {"business error with the older names", Fault::businessError(5, "m", Json::object(), true),
         [](const HTTPResult& r) {
             // With the last argument true, the code and message come under error_code and error
             // instead of errno and errmsg.
             EXPECT_EQ(r.json(), (Json{{"error_code", 5}, {"error", "m"}}));
         }},
        {"error object with a numeric code", Fault::errorObject(-32702, "登录过期"),
         [](const HTTPResult& r) {
             // This form nests the code and message in an error object, and a numeric code stays a
             // number in the reply.
             EXPECT_EQ(r.json(), (Json{{"error", {{"code", -32702}, {"message", "登录过期"}}}}));
         }},
        {"error object with an empty message", Fault::errorObject("7", ""),
         [](const HTTPResult& r) { EXPECT_EQ(r.json().at("error").at("message"), ""); }},
        {"not JSON", Fault::of(Fault::Kind::NotJSON),
         [](const HTTPResult& r) {
             // The body cannot be parsed, so the helper's parse gives a discarded value rather
             // than throwing.
             EXPECT_EQ(r.contentType, "text/html; charset=utf-8");
             EXPECT_TRUE(r.json().is_discarded());
         }},
        {"HTTP 500", Fault::of(Fault::Kind::ServerError), [](const HTTPResult& r) { EXPECT_EQ(r.status, 500); }},
        {"wrong content type", Fault::of(Fault::Kind::WrongContentType),
         [](const HTTPResult& r) {
             // Only the label is wrong: the body is still the route's own answer with its status
             // member.
             EXPECT_EQ(r.contentType, "text/plain; charset=utf-8");
             EXPECT_TRUE(r.json().contains("status")) << "the right body";
         }},
        {"dropped before headers", Fault::of(Fault::Kind::DropBeforeHeaders),
         [](const HTTPResult& r) { EXPECT_EQ(r.code, CURLE_GOT_NOTHING); }},
        {"dropped mid-body", Fault::of(Fault::Kind::DropMidBody),
         [](const HTTPResult& r) {
             // The 200 headers went out before the connection closed, so curl reports a partial
             // transfer rather than getting nothing.
             EXPECT_EQ(r.code, CURLE_PARTIAL_FILE);
             EXPECT_EQ(r.status, 200);
         }},
    };
    // Each case sets its fault and then sends two requests; the second must come back whole, which
    // shows that a fault with neither times nor always is spent by a single request.
    for (const auto& c : cases) {
        // Each failure inside the loop is labelled with its case's name.
        SCOPED_TRACE(c.name);
        service->setFault(kStatusRoute, c.fault);
        c.check(status(token));
        auto next = status(token);
        EXPECT_EQ(next.code, CURLE_OK);
        EXPECT_TRUE(next.json().contains("status")) << "a fault told once spoils one request";
    }
}

TEST_F(FaultsAndLog, AHeldAnswerWaitsForItsRelease) {
    std::string token = login();
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service->setFault(kStatusRoute, Fault::held(hold));
    // The request runs on its own thread because it blocks until the hold is released; token is
    // captured by reference and outlives the future, which is read before the test ends.
    auto held = std::async(std::launch::async, [&] { return status(token); });
    // Returns true once one reply is held; the ten seconds only bound a hang.
    ASSERT_TRUE(hold->waitUntilWaiting(1, std::chrono::seconds(10)));
    // The log already names the route while the reply is still held.
    EXPECT_EQ(service->log().entries().back().route, kStatusRoute) << "the route ran before its answer was held";
    // A zero wait only asks whether the reply has arrived; timeout means it is still held.
    EXPECT_EQ(held.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    // After release the held reply is the route's own answer, and the hold counts no waiter.
    hold->release();
    EXPECT_TRUE(held.get().json().contains("status"));
    EXPECT_EQ(hold->waiting(), 0u);

    // One never released is let go by the service's stop, which would otherwise wait for it.
    auto forgotten = std::make_shared<sampleservice::ReplyHold>();
    // With always, every request on the route would be held until the service stops.
    service->setFault(kStatusRoute, Fault::held(forgotten).always());
    auto kept = std::async(std::launch::async, [&] { return status(token); });
    ASSERT_TRUE(forgotten->waitUntilWaiting(1, std::chrono::seconds(10)));
    // Stopping the service must let the held reply go, leaving no waiter.
    service->stop();
    EXPECT_EQ(forgotten->waiting(), 0u);
    // Joins the request's thread before the captured token goes away; the reply's content is not
    // checked.
    kept.get();
}

TEST_F(FaultsAndLog, FaultsLastAsManyRequestsAsTold) {
    std::string token = login();
    // times(2) spoils exactly two requests: two 500s, then the route's own 200.
    service->setFault(kStatusRoute, Fault::of(Fault::Kind::ServerError).times(2));
    EXPECT_EQ(status(token).status, 500);
    EXPECT_EQ(status(token).status, 500);
    EXPECT_EQ(status(token).status, 200);

    // always keeps spoiling every request until clearFaults removes it.
    service->setFault(kStatusRoute, Fault::of(Fault::Kind::ServerError).always());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(status(token).status, 500);
    service->clearFaults();
    EXPECT_EQ(status(token).status, 200);
}

TEST_F(FaultsAndLog, AnErrorBesideTheAnswerKeepsTheAnswersMembers) {
    std::string token = login();
    // The placeholder here is {code} while kStatusRoute uses {exam}; each pattern is written as
    // the service names that route.
    service->setFault("GET /api/q/{code}/exercise", Fault::errorBesideAnswer(3, "题库更新中"));
    auto both = send("GET", exam("q/E/L/1/exercise"), {}, {tokenHeader(token)}).json();
    // The error object sits beside the usual members instead of replacing them, and the sample
    // exercise still has its six questions.
    EXPECT_EQ(both.at("error"), (Json{{"code", 3}, {"message", "题库更新中"}}));
    EXPECT_EQ(both.at("questions").size(), 6u);
    EXPECT_FALSE(send("GET", exam("q/E/L/1/exercise"), {}, {tokenHeader(token)}).json().contains("error"))
        << "spent on one request";
}

TEST_F(FaultsAndLog, WrongTypesAndOtherBodiesKeepTheReplyWellFormed) {
    std::string token = login();
    const std::string route = "GET /api/q/{code}/exercise";
    const auto exercise = [&] { return send("GET", exam("q/E/L/1/exercise"), {}, {tokenHeader(token)}).json(); };

    // With no arguments the types change at several depths: the questions array becomes an object
    // keyed "0" whose value indexes like an array, a question's id becomes an array and its option
    // becomes a string.
    service->setFault(route, Fault::wrongTypes());
    const Json turned = exercise();
    ASSERT_TRUE(turned.at("questions").is_object());
    const Json& first = turned.at("questions").at("0").at(0);
    EXPECT_TRUE(first.at("id").is_array());
    EXPECT_TRUE(first.at("content_data").at("option").is_string());

    // The first argument sets members over the top level (status to null); the second names the
    // only members whose type turns, so here just option changes.
    service->setFault(route, Fault::wrongTypes({{"status", nullptr}}, {"option"}));
    const Json some = exercise();
    ASSERT_TRUE(some.at("questions").is_array()) << "only the members named turn";
    EXPECT_FALSE(some.at("questions").at(0).at("id").is_array());
    EXPECT_TRUE(some.at("questions").at(0).at("content_data").at("option").is_string());
    EXPECT_TRUE(some.at("status").is_null()) << "set over the top level";

    // On the status route, the same fault turns the status member into an array.
    service->setFault(kStatusRoute, Fault::wrongTypes());
    EXPECT_TRUE(status(token).json().at("status").is_array());

    // body replaces the whole reply with the given JSON, even an empty array, a bare string or an
    // empty object; each iteration's request spends the fault before the next is set.
    for (const Json& body : {Json::array(), Json("ok"), Json::object()}) {
        service->setFault(route, Fault::body(body));
        EXPECT_EQ(exercise(), body);
    }
    EXPECT_EQ(exercise().at("questions").size(), 6u) << "each spoils one request";
}

TEST_F(FaultsAndLog, HugeMembersGrowTheRightAnswer) {
    std::string token = login();
    const std::string route = "GET /api/q/{code}/exercise";
    const auto exercise = [&] { return send("GET", exam("q/E/L/1/exercise"), {}, {tokenHeader(token)}).json(); };

    // Each original_text, which sits inside content_data below the top level, is grown to 100001
    // bytes; size() counts bytes, not characters.
    service->setFault(route, Fault::hugeText({"original_text"}, 100001));
    const Json long_ = exercise();
    ASSERT_EQ(long_.at("questions").size(), 6u);
    for (const Json& question : long_.at("questions")) {
        const auto text = question.at("content_data").at("original_text").get<std::string>();
        EXPECT_EQ(text.size(), 100001u);
        // The first six bytes are the text's first two multi-byte characters intact, so growing
        // the text did not split them.
        EXPECT_EQ(text.substr(0, 6), "快件") << "whole characters, at any depth";
    }

    // The questions list is repeated up to 5000 entries: the copies keep the questions'
    // content_data but get ids of their own, so entry 4999 differs in id from entry 6, the first
    // copy past the six originals.
    service->setFault(route, Fault::hugeList({"questions"}, 5000));
    const Json many = exercise();
    ASSERT_EQ(many.at("questions").size(), 5000u);
    EXPECT_EQ(many.at("questions").at(4999).at("content_data"), many.at("questions").at(0).at("content_data"));
    EXPECT_NE(many.at("questions").at(4999).at("id"), many.at("questions").at(6).at("id")) << "ids of their own";
    EXPECT_EQ(exercise().at("questions").size(), 6u) << "each spoils one request";
}

TEST_F(FaultsAndLog, AWrongValueSetsTheNamedMembersAtAnyDepth) {
    std::string token = login();
    const std::string route = "GET /api/q/{code}/exercise";
    const auto exercise = [&] { return send("GET", exam("q/E/L/1/exercise"), {}, {tokenHeader(token)}).json(); };

    // Every member with one of these names, wherever it sits, is set to the given value, whatever
    // its type was; answer_index becomes a string.
    service->setFault(route, Fault::wrongValue({"grammar_analyzation_url", "answer_index"}, "udp://0.0.0.0:45123"));
    const Json spoiled = exercise();
    ASSERT_EQ(spoiled.at("questions").size(), 6u);
    for (const Json& question : spoiled.at("questions")) {
        EXPECT_EQ(question.at("content_data").at("grammar_analyzation_url"), "udp://0.0.0.0:45123");
        EXPECT_EQ(question.at("content_data").at("answer_index"), "udp://0.0.0.0:45123");
        EXPECT_TRUE(question.at("content_data").at("title").is_string()) << "other members stay";
    }
    const Json right = exercise();
    EXPECT_NE(right.at("questions").at(0).at("content_data").at("grammar_analyzation_url"), "udp://0.0.0.0:45123")
        << "it spoils one request";
}

TEST_F(FaultsAndLog, ACaptchaStaysUntilARequestReadsItsPicture) {
    const std::string route = "POST /api/user/login";
    // No login comes first: the fault is on the login route itself.
    service->setFault(route, Fault::captcha());
    const Json credentials = {{"phone_number", "13800000002"}, {"password", "salut2024"}};
    const Json challenge = postJSON(exam("user/login"), credentials).json();
    // The login is refused with a challenge instead of a token, and the annotations carry the
    // challenge's cpt and picture address.
    EXPECT_EQ(challenge.at("errno"), 20001);
    EXPECT_EQ(challenge.at("errmsg"), "请输入验证码");
    const std::string cpt = challenge.at("annotations").at("cpt");
    // The picture address is built from the service's origin, the static captcha path and the cpt.
    EXPECT_EQ(challenge.at("annotations").at("pic"), service->roots().origin + "/static/captcha/" + cpt + ".png");

    Json wrong = credentials;
    wrong["cpt"] = cpt;
    wrong["cptcode"] = "????";
    // Neither a wrong answer nor a request without one spends the fault.
    EXPECT_EQ(postJSON(exam("user/login"), wrong).json().at("errno"), 20001) << "a wrong answer is challenged again";
    EXPECT_EQ(postJSON(exam("user/login"), credentials).json().at("errno"), 20001) << "so is no answer";

    Json right = credentials;
    right["cpt"] = cpt;
    // The answer is the first four characters of the cpt, lowercased so the check shows that case
    // does not matter.
    std::string typed = cpt.substr(0, 4);
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    right["cptcode"] = typed;
    EXPECT_TRUE(postJSON(exam("user/login"), right).json().contains("access_token")) << "any case reads";
    // Once answered rightly, the fault is gone and plain credentials log in again.
    EXPECT_TRUE(postJSON(exam("user/login"), credentials).json().contains("access_token")) << "the fault is spent";
}

TEST_F(FaultsAndLog, AFaultOnOneRouteLeavesTheOthersAlone) {
    std::string token = login();
    // always keeps this POST refused for the whole test, so any change seen elsewhere would come
    // from another route.
    service->setFault("POST /api/q/{code}/exercise", Fault::errorObject(500, "服务器忙").always());
    Json submission = {{"user_id", "123"}, {"questions", Json::array({{{"2001", false}}})}};
    auto refused = postJSON(exam("q/E/L/1/exercise"), submission, {tokenHeader(token)}).json();
    EXPECT_EQ(refused.at("error").at("message"), "服务器忙");

    EXPECT_EQ(send("GET", exam("q/E/L/1/exercise"), {}, {tokenHeader(token)}).json().at("questions").size(), 6u)
        << "the GET of the same path";
    // The question count reads "0", so the refused submission stored nothing.
    EXPECT_EQ(status(token).json().at("exercise_question_number"), "0") << "the spoilt submission stored nothing";
    EXPECT_TRUE(send("GET", exam("q/wrong_list/E/L/"), {}, {tokenHeader(token)}).json().at("questions").empty());
    // The courier service's routes answer as usual with one waybill.
    auto waybill =
        postJSON(courier("mine/search_express"), {{"params", {{"com_code", "SF"}, {"mail_num", "SF1000000001"}}}})
            .json();
    EXPECT_EQ(waybill.at("result").at("list").size(), 1u);
}

TEST_F(FaultsAndLog, CaptchaFaultsAnswerInXML) {
    service->setFault(
        "GET /interface/f/ttt/captcha/get.php",
        Fault::businessError(-1006, "验证码错误", {{"annotations", {{"cpt", "c2"}, {"entry", "login"}}}}));
    // The captcha root needs no login; the o=xml query asks for the reply as XML.
    auto reply = send("GET", service->roots().captcha + "interface/f/ttt/captcha/get.php?o=xml");
    EXPECT_EQ(reply.contentType, "text/xml; charset=utf-8");
    // The fault's members become elements under root, and the nested annotations object becomes
    // nested elements.
    EXPECT_EQ(reply.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><errno>-1006</errno><errmsg>验证码错误</errmsg>"
              "<annotations><cpt>c2</cpt><entry>login</entry></annotations></root>");
}

TEST_F(FaultsAndLog, TheLogHoldsEachRequestAsItCame) {
    // Clearing first makes the two requests below the log's only entries.
    service->log().clear();
    std::string body = R"({"phone_number":"13800000001","password":"bonjour123"})";
    // The query is logged still percent-encoded, exactly as sent, and each header keeps its name
    // and value.
    send("POST", exam("user/login?from=app&x=%20y"), body,
         {kJSONType, "X-UA-ZVQ-Device: iPhone7,2", "Accept-Language: zh-Hans", "TOLV_Networking_Request_Tag: normal"});
    // A path with no route is still logged, with an empty route and status 404.
    send("GET", service->roots().origin + "/nowhere");
    auto entries = service->log().entries();
    ASSERT_EQ(entries.size(), 2u);
    const auto& login = entries[0];
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.path, "/api/user/login");
    EXPECT_EQ(login.query, "from=app&x=%20y");
    EXPECT_EQ(login.body, body);
    EXPECT_EQ(login.route, "POST /api/user/login");
    EXPECT_EQ(login.status, 200);
    // Looks a header up by exact, case-sensitive name and returns "(missing)" when no header has
    // it.
    auto header = [&](const std::string& name) -> std::string {
        for (const auto& [key, value] : login.headers) {
            if (key == name) return value;
        }
        return "(missing)";
    };
    EXPECT_EQ(header("X-UA-ZVQ-Device"), "iPhone7,2");
    EXPECT_EQ(header("Accept-Language"), "zh-Hans");
    EXPECT_EQ(header("TOLV_Networking_Request_Tag"), "normal");
    EXPECT_EQ(header("Content-Type"), "application/json; charset=utf-8");
    // Only headers the client sent are recorded, not values the server derives.
    EXPECT_EQ(header("REMOTE_ADDR"), "(missing)") << "only what the client sent";
    EXPECT_EQ(entries[1].route, "");
    EXPECT_EQ(entries[1].status, 404);
}

TEST_F(FaultsAndLog, LogLinesMaskEverySecret) {
    sampleservice::LoggedRequest request;
    request.method = "POST";
    request.path = "/customer/mine/upload_head_img";
    request.query = "token=abc123&x=1";
    request.headers = {{"HTTP-AUTHORIZATION", "tok-999"}, {"User-Agent", "app"}};
    request.body =
        R"({"params":{"img_str":"AAAA","img_format":"png","old_pwd":"p1","new_pwd":"p2"},"password":"pw","verify_code":"2468"})";
    request.route = "POST /customer/mine/upload_head_img";
    request.status = 200;
    std::string line = sampleservice::maskedLogLine(request);
    // The token value in the query, the authorization header, the image data, both passwords in
    // params, the top-level password and the verify code must all be absent.
    for (const char* secret : {"abc123", "tok-999", "AAAA", "\"p1\"", "\"p2\"", "\"pw\"", "2468"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    }
    // The log line is itself JSON, with the body stored as a string.
    auto parsed = Json::parse(line);
    // Only the secret value in the query is masked; the separators and the other pairs stay as
    // they came.
    EXPECT_EQ(parsed.at("query"), "token=***&x=1");
    EXPECT_EQ(parsed.at("headers").at(1), (Json{"User-Agent", "app"}));
    // A JSON body stays parseable after masking, and members that hold no secret keep their
    // values.
    EXPECT_EQ(Json::parse(parsed.at("body").get<std::string>()).at("params").at("img_format"), "png");
    EXPECT_EQ(parsed.at("route"), request.route);

    // A body that is not JSON but holds a secret is replaced whole by "***".
    request.body = "password=pw&name=x";
    EXPECT_EQ(Json::parse(sampleservice::maskedLogLine(request)).at("body"), "***")
        << "a secret in a body that is not JSON";
}

TEST_F(FaultsAndLog, LogLinesKeepTheQueryAsItCame) {
    // Each query must be logged with its separators as sent: trailing and doubled ampersands stay,
    // a bare token with no equals sign is kept, and only a value after token= is masked, even an
    // empty one.
    const struct {
        const char* sent;
        const char* logged;
    } cases[] = {
        {"from=app&", "from=app&"},
        {"&token=t&", "&token=***&"},
        {"a&&b", "a&&b"},
        {"token&token=", "token&token=***"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The fields are, in order, method, path, query, headers, body, route and status.
        const sampleservice::LoggedRequest request{"GET", "/api", c.sent, {}, "", "", 200};
        EXPECT_EQ(Json::parse(sampleservice::maskedLogLine(request)).at("query"), c.logged) << c.sent;
    }
}

TEST(RequestLogBound, KeepsTheLatestRequestsWithinItsBounds) {
    sampleservice::RequestLog log;
    // Three bodies of this size exceed the limit by three bytes, so at most two fit; for a limit
    // of 300, each would be 101 bytes, and three would make 303.
    const std::size_t third = sampleservice::RequestLog::kMaximumBodyBytes / 3 + 1;
    // Bodies are filled with 'a', 'b', 'c' and 'd' in turn, so the kept ones show which were
    // dropped.
    for (int i = 0; i < 4; ++i) log.append({"POST", "/big", "", {}, std::string(third, 'a' + i), "", 200});
    // waitFor counts appended requests, not kept ones, so it sees four at once with a zero timeout
    // although only two remain.
    EXPECT_TRUE(log.waitFor(4, std::chrono::milliseconds(0))) << "every request counts as logged";
    EXPECT_LE(log.bodyBytes(), sampleservice::RequestLog::kMaximumBodyBytes);
    auto kept = log.entries();
    ASSERT_EQ(kept.size(), 2u);
    // The oldest bodies go first: only the last two, ending with 'd', stay.
    EXPECT_EQ(kept.back().body.front(), 'd');

    log.clear();
    // Ten appends past the entry limit drop the ten oldest, so the first kept path is "/10".
    for (std::size_t i = 0; i < sampleservice::RequestLog::kMaximumEntries + 10; ++i)
        log.append({"GET", "/" + std::to_string(i), "", {}, "", "", 200});
    kept = log.entries();
    ASSERT_EQ(kept.size(), sampleservice::RequestLog::kMaximumEntries);
    EXPECT_EQ(kept.front().path, "/10");
}

}  // namespace
