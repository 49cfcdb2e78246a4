/*
 * Serves the exam app's HTTP routes. addRoutes registers each handler on the router: open ones
 * directly, the rest behind signedIn, which turns the HTTP-AUTHORIZATION header into a Store
 * account or answers 401. Handlers read the Call's regex captures, query and JSON body, and answer
 * from the fixtures, from ExamCatalog questions, or from the results, favourites and submissions
 * the Store keeps per account id. Submissions follow one order of checks: route and query, then
 * body, then every answer validated before any result is written, so a rejected call changes
 * nothing. Account routes create accounts in the Store and read them back to issue a token.
 */
#include "tools/sample_service/ExamService.h"

#include <regex>
#include <set>

#include "tools/sample_service/Credentials.h"
#include "tools/sample_service/ExamScoring.h"
#include "tools/sample_service/RouteSupport.h"

namespace sampleservice {
namespace {

// Codes handed to errorReply; 1001 is the one that login and the messaging-app sign-in use when
// they refuse credentials.
constexpr int kMalformed = 400;
constexpr int kNotSignedIn = 401;
constexpr int kUnknown = 404;
constexpr int kWrongCredentials = 1001;
// Compared against the query in exercise, practiceSet and removeFavourite, and against the body in
// submissions and addFavourite.
constexpr const char* kUserID = "123";

// A 400 reply for a body or query the route cannot use; without a message it gives the generic
// one.
Reply malformed(const std::string& message = "请求数据格式错误") {
    return errorReply(kMalformed, message);
}

// The account routes answer a refusal as a business error, with the text the screens show.
Reply refused(const std::string& message) {
    return Reply::json({{"error_code", 1}, {"error", message}});
}

// Reads the three members that registration and password reset both need; a body that is not a
// JSON object, or that lacks any of them, gives nothing and so a 400.
std::optional<CodedPassword> codedPassword(const Call& call) {
    auto body = jsonObjectBody(call);
    if (!body) return std::nullopt;
    auto phone = textMember(*body, "phone_number");
    auto code = textMember(*body, "verify_code");
    auto password = textMember(*body, "password");
    if (!phone || !code || !password) return std::nullopt;
    return CodedPassword{*phone, *code, *password};
}

// Eleven digits not starting with 0, matched whole: "13812345678" passes, while "03812345678" and
// "1381234567" do not. The regex is built once, on the first call.
bool isPhoneNumber(const std::string& text) {
    static const std::regex pattern("[1-9][0-9]{10}");
    return std::regex_match(text, pattern);
}

// The body's user_id must be the fixed "123" that every exam screen sends.
bool carriesUserID(const Json& body) {
    return textMember(body, "user_id") == kUserID;
}

// Gathers the ids of every item of every question as text; submitted answer ids are checked
// against this set, and ExamCatalog::items decides what counts as an item.
std::set<std::string> itemIDs(const std::vector<Json>& questions) {
    std::set<std::string> ids;
    for (const auto& question : questions) {
        for (const Json* item : ExamCatalog::items(question)) ids.insert(ExamCatalog::idText(*item));
    }
    return ids;
}

// One answer result {id: true | false | -1}; nothing when it has another shape.
std::optional<std::pair<std::string, int>> answerOf(const Json& result) {
    if (!result.is_object() || result.size() != 1) return std::nullopt;
    auto entry = result.begin();
    const Json& value = entry.value();
    // A boolean maps to 1 or 0, and only the integer -1 marks an unanswered item: {"q1": true}
    // gives ("q1", 1), {"q1": -1} gives ("q1", -1), and {"q1": 2} or {"q1": "x"} gives nothing.
    if (value.is_boolean()) return std::pair(entry.key(), value.get<bool>() ? 1 : 0);
    if (value.is_number_integer() && value.get<int>() == -1) return std::pair(entry.key(), -1);
    return std::nullopt;
}

}  // namespace

// Keeps references only, so the store, fixtures and catalog must outlive the service and every
// route it adds.
ExamService::ExamService(Store& store, const Fixtures& fixtures, const ExamCatalog& catalog)
    : store_(store), fixtures_(fixtures), catalog_(catalog) {}

void ExamService::addRoutes(Router& router) {
    // open registers a handler that runs without an account; guarded wraps it in signedIn;
    // submitting does the same for POST and also hands the handler its route name, which is stored
    // with the submission.
    auto open = [&](const char* method, const char* pattern, const char* name,
                    Reply (ExamService::*handler)(const Call&)) {
        router.add(method, pattern, name, [this, handler](const Call& call) { return (this->*handler)(call); });
    };
    auto guarded = [&](const char* method, const char* pattern, const char* name,
                       Reply (ExamService::*handler)(const Call&, const Store::Account&)) {
        router.add(method, pattern, name, [this, handler](const Call& call) {
            return signedIn(call,
                            [this, handler](const Call& c, const Store::Account& a) { return (this->*handler)(c, a); });
        });
    };
    auto submitting = [&](const char* pattern, const char* name,
                          Reply (ExamService::*handler)(const Call&, const Store::Account&, const std::string&)) {
        std::string route = name;
        router.add("POST", pattern, name, [this, handler, route](const Call& call) {
            return signedIn(call, [this, handler, route](const Call& c, const Store::Account& a) {
                return (this->*handler)(c, a, route);
            });
        });
    };

    // Each parenthesised group of a pattern becomes an entry of call.captures, in order, so
    // "/api/q/C/real_exercise" gives the captures "C" and "real_exercise".
    open("GET", "/api/site_default", "GET /api/site_default", &ExamService::siteDefault);
    open("POST", "/api/user/login", "POST /api/user/login", &ExamService::login);
    open("POST", "/api/user/trial", "POST /api/user/trial", &ExamService::trial);
    open("POST", "/api/user/wechat/login", "POST /api/user/wechat/login", &ExamService::messagingAppLogin);
    open("POST", "/api/user/verify_code", "POST /api/user/verify_code", &ExamService::verifyCode);
    open("POST", "/api/user/regist", "POST /api/user/regist", &ExamService::registration);
    open("POST", "/api/user/forget_password", "POST /api/user/forget_password", &ExamService::forgetPassword);
    guarded("POST", "/api/feedback", "POST /api/feedback", &ExamService::feedback);
    guarded("GET", "/api/q/([CES])/exercise_status", "GET /api/q/{exam}/exercise_status", &ExamService::status);
    guarded("GET", "/api/q/([CES])/(real_exercise|exercise|forecast_exercise)", "GET /api/q/{exam}/{set}",
            &ExamService::practiceSet);
    submitting("/api/q/([CES])/(real_exercise|exercise|forecast_exercise)", "POST /api/q/{exam}/{set}",
               &ExamService::submitPracticeSet);
    // The single group keeps exam, type and optional number together: "/api/q/C/L/3/exercise"
    // gives the code "C/L/3".
    guarded("GET", "/api/q/([CES]/[LGRWC](?:/[0-9]+)?)/exercise", "GET /api/q/{code}/exercise", &ExamService::exercise);
    submitting("/api/q/([CES]/[LGRWC](?:/[0-9]+)?)/exercise", "POST /api/q/{code}/exercise",
               &ExamService::submitExercise);
    // The scope is either an exam and type such as "E/R" or a bare number;
    // ExamCatalog::codeOfScope turns it into an exercise code.
    guarded("GET", "/api/q/(wrong_list|fav_list)/([CES]/[LGRWC]|[0-9]+)/", "GET /api/q/{list}/{scope}/",
            &ExamService::list);
    submitting("/api/q/(wrong_list|fav_list)/([CES]/[LGRWC]|[0-9]+)/", "POST /api/q/{list}/{scope}/",
               &ExamService::submitList);
    guarded("POST", "/api/q/([0-9A-Za-z_-]+)/fav", "POST /api/q/{id}/fav", &ExamService::addFavourite);
    guarded("DELETE", "/api/q/([0-9A-Za-z_-]+)/fav", "DELETE /api/q/{id}/fav", &ExamService::removeFavourite);
    guarded("GET", "/api/guidance", "GET /api/guidance", &ExamService::guidance);
}

Reply ExamService::signedIn(const Call& call, const AccountHandler& handler) {
    auto token = call.header("HTTP-AUTHORIZATION");
    // An absent token and an empty one are treated alike, and neither reaches the store.
    auto account = token && !token->empty() ? store_.accountWithToken(*token) : std::nullopt;
    if (!account) return errorReply(kNotSignedIn, "登录已失效，请重新登录");
    return handler(call, *account);
}

Json ExamService::accountReply(const Store::Account& account, const std::string& token) const {
    Json reply = {{"access_token", token}, {"name", account.name}, {"head_img_url", account.headURL}};
    // Accounts without a phone leave the member out; guests made by trial carry a "guest-" phone
    // and so include it.
    if (!account.phone.empty()) reply["phone"] = account.phone;
    return reply;
}

Reply ExamService::siteDefault(const Call& call) {
    // Only the presence of the version header is checked, not its value.
    if (!call.header("CLIENT-VERSION")) return malformed("缺少客户端版本");
    return Reply::json(fixtures_.exam.at("site_default"));
}

Reply ExamService::login(const Call& call) {
    auto body = jsonObjectBody(call);
    if (!body) return malformed();
    auto phone = textMember(*body, "phone_number");
    auto password = textMember(*body, "password");
    if (!phone || !password) return malformed();
    auto account = store_.accountWithPhone(*phone);
    // An unknown number, a guest account and a wrong password all get the same 1001 reply, so the
    // answer does not tell which check failed.
    if (!account || account->guest || !store_.passwordMatches(account->id, *password)) {
        return errorReply(kWrongCredentials, "手机号或密码错误");
    }
    return Reply::json(accountReply(*account, store_.issueToken(account->id)));
}

Reply ExamService::trial(const Call& call) {
    auto body = jsonObjectBody(call);
    auto udid = body ? textMember(*body, "udid") : std::nullopt;
    if (!udid || udid->empty() || !call.header("CLIENT-VERSION")) return malformed();
    // Each device id maps to one account: the first call creates a guest, and later calls with the
    // same udid reuse it with a freshly issued token.
    auto account = store_.accountWithUDID(*udid);
    if (!account) {
        const auto& guest = fixtures_.accounts.at("guest");
        Store::NewAccount created;
        // A placeholder phone made of the "guest-" prefix and random hex; login and forgetPassword
        // refuse the account by its guest flag, not by this phone.
        created.phone = "guest-" + randomHex(6);
        created.name = guest.at("name").get<std::string>();
        created.headURL = guest.at("head_img_url").get<std::string>();
        created.udid = *udid;
        created.guest = true;
        store_.createAccount(created);
        // Read back from the store, since the account's id comes from there and createAccount's
        // result is not used.
        account = store_.accountWithUDID(*udid);
    }
    return Reply::json(accountReply(*account, store_.issueToken(account->id)));
}

Reply ExamService::messagingAppLogin(const Call& call) {
    auto body = jsonObjectBody(call);
    if (!body) return malformed();
    auto uid = textMember(*body, "third_party_uid");
    auto name = textMember(*body, "third_party_uname");
    auto credential = textMember(*body, "oauthToken");
    // No messaging app stands behind the sample service: a credential must be present, and the
    // user id names the account.
    if (!uid || uid->empty() || !name || !credential || credential->empty())
        return errorReply(kWrongCredentials, "微信登录失败");
    // The third-party uid alone finds or creates the account; the name is only used on creation,
    // so a later sign-in under another name keeps the first.
    auto account = store_.accountWithThirdPartyUID(*uid);
    if (!account) {
        Store::NewAccount created;
        created.name = *name;
        created.headURL = fixtures_.accounts.at("default_head_img_url").get<std::string>();
        created.thirdPartyUID = *uid;
        store_.createAccount(created);
        account = store_.accountWithThirdPartyUID(*uid);
    }
    // The id goes in first, as text; update then adds accountReply's token, name, picture and
    // phone members.
    Json reply = {{"id", std::to_string(account->id)}};
    reply.update(accountReply(*account, store_.issueToken(account->id)));
    return Reply::json(reply);
}

Reply ExamService::verifyCode(const Call& call) {
    auto body = jsonObjectBody(call);
    auto phone = body ? textMember(*body, "phone_number") : std::nullopt;
    if (!phone) return malformed();
    // A missing number is a 400, while a malformed one is a business refusal with error_code 1.
    if (!isPhoneNumber(*phone)) return refused("手机号码格式不正确");
    // The stored code is the fixture's fixed value, not a generated one, and it replaces any
    // earlier code for that number.
    store_.setVerifyCode(*phone, fixtures_.accounts.at("verify_code").get<std::string>());
    return Reply::json({{"error_code", 0}});
}

std::optional<std::string> ExamService::refusalOfCodedPassword(const CodedPassword& form) {
    auto sent = store_.verifyCode(form.phone);
    // The code is checked before the password, so a wrong code paired with a short password
    // reports the code; a number with no stored code fails here.
    if (!sent || *sent != form.code) return "验证码错误";
    // Length counts bytes: "abc12" (5) is refused and "abcdef" passes.
    if (form.password.size() < 6) return "密码至少6位";
    return std::nullopt;
}

Reply ExamService::registration(const Call& call) {
    auto form = codedPassword(call);
    if (!form) return malformed();
    // Code and password are checked before the number is tested for an existing account, so a
    // taken number with a wrong code reports the code.
    if (auto refusal = refusalOfCodedPassword(*form)) return refused(*refusal);
    if (store_.accountWithPhone(form->phone)) return refused("该手机号已注册");
    Store::NewAccount created;
    created.phone = form->phone;
    // The display name is the fixed prefix followed by the last four characters of the number:
    // 13812345678 gives a name ending in 5678.
    created.name = "学员" + form->phone.substr(form->phone.size() - 4);
    created.headURL = fixtures_.accounts.at("default_head_img_url").get<std::string>();
    created.password = form->password;
    store_.createAccount(created);
    auto account = store_.accountWithPhone(form->phone);
    Json reply = {{"error_code", 0}};
    reply.update(accountReply(*account, store_.issueToken(account->id)));
    return Reply::json(reply);
}

Reply ExamService::forgetPassword(const Call& call) {
    auto form = codedPassword(call);
    if (!form) return malformed();
    auto account = store_.accountWithPhone(form->phone);
    // Unlike registration, the account is looked up first, so an unknown or guest number is
    // refused before its code is checked.
    if (!account || account->guest) return refused("该手机号未注册");
    if (auto refusal = refusalOfCodedPassword(*form)) return refused(*refusal);
    store_.setPassword(account->id, form->password);
    return Reply::json({{"error_code", 0}});
}

Reply ExamService::feedback(const Call& call, const Store::Account& account) {
    auto body = jsonObjectBody(call);
    auto content = body ? textMember(*body, "content") : std::nullopt;
    // content must be non-empty text; phone must be text but may be empty. The raw body is stored
    // exactly as sent.
    if (!content || content->empty() || !textMember(*body, "phone")) return malformed();
    store_.recordSubmission(account.id, "POST /api/feedback", "feedback", call.body);
    return Reply::json(Json::object());
}

Reply ExamService::status(const Call& call, const Store::Account& account) {
    const std::string& exam = call.captures.at(0);
    const auto& fixed = fixtures_.exam.at("fixed_status");
    // A fixture entry for the account's phone and this exam replaces the computed status.
    // Otherwise the status comes from the account's results and the days of submissions whose code
    // starts with the exam and a slash, such as "C/".
    if (auto forAccount = fixed.find(account.phone); forAccount != fixed.end() && forAccount->contains(exam)) {
        return Reply::json(forAccount->at(exam));
    }
    return Reply::json(
        examStatus(catalog_, exam, store_.results(account.id), store_.submissionDays(account.id, exam + "/")));
}

Reply ExamService::exercise(const Call& call, const Store::Account&) {
    const std::string& code = call.captures.at(0);
    // Only q_tcf_level and user_id may appear here; user_id is optional but must be "123" when
    // given, unlike practiceSet, where it is required.
    if (auto names = unexpectedQueryNames(call, {"q_tcf_level", "user_id"}); !names.empty()) {
        return malformed("多余的参数 " + names);
    }
    if (auto userID = call.queryValue("user_id"); userID && *userID != kUserID) return malformed("user_id 有误");
    auto level = call.queryValue("q_tcf_level");
    // A level applies only to codes of exam C; an E or S code with a valid level is still refused.
    if (level && (!code.starts_with("C/") || !ExamCatalog::isLevel(*level))) return malformed("q_tcf_level 有误");
    auto questions = catalog_.exercise(code, level);
    if (!questions) return errorReply(kUnknown, "没有这类练习");
    return Reply::json({{"questions", *questions}});
}

Reply ExamService::recordAnswers(const Call& call, const Store::Account& account, const std::string& route,
                                 const std::string& code) {
    auto level = call.queryValue("q_tcf_level");
    // Submissions allow only q_tcf_level in the query, because user_id moves into the body.
    if (auto names = unexpectedQueryNames(call, {"q_tcf_level"}); !names.empty())
        return malformed("多余的参数 " + names);
    if (level && (!code.starts_with("C/") || !ExamCatalog::isLevel(*level))) return malformed("q_tcf_level 有误");
    // The same code and level the GET uses choose the questions, so answers are checked against
    // exactly the set that was served.
    auto questions = catalog_.exercise(code, level);
    if (!questions) return errorReply(kUnknown, "没有这类练习");
    auto body = jsonObjectBody(call);
    if (!body) return malformed();
    if (!carriesUserID(*body)) return malformed("缺少参数 user_id");
    auto results = body->find("questions");
    if (results == body->end() || !results->is_array()) return malformed();
    auto known = itemIDs(*questions);
    std::vector<std::pair<std::string, int>> answers;
    // Every answer is validated before any is stored: one bad shape or foreign id rejects the
    // whole call and writes no result. Duplicate ids are kept and written in order.
    for (const auto& result : *results) {
        auto answer = answerOf(result);
        if (!answer) return malformed();
        if (!known.contains(answer->first)) return errorReply(kUnknown, "题目不属于该练习：" + answer->first);
        answers.push_back(*answer);
    }
    // An unanswered item keeps its earlier result.
    for (const auto& [id, value] : answers) {
        if (value >= 0) store_.recordResult(account.id, id, value > 0);
    }
    // The submission is recorded even when every answer was -1, so it still counts towards
    // submissionDays; its code is the exercise code, or, for lists, the scope's code.
    store_.recordSubmission(account.id, route, code, call.body);
    return Reply::json(Json::object());
}

Reply ExamService::submitExercise(const Call& call, const Store::Account& account, const std::string& route) {
    return recordAnswers(call, account, route, call.captures.at(0));
}

Reply ExamService::list(const Call& call, const Store::Account& account) {
    // The captures are the list name and the scope; the scope must pass codeOfScope before
    // listScope is asked for questions.
    bool wrongList = call.captures.at(0) == "wrong_list";
    const std::string& scope = call.captures.at(1);
    if (auto names = unexpectedQueryNames(call, {"q_tcf_level"}); !names.empty())
        return malformed("多余的参数 " + names);
    auto code = catalog_.codeOfScope(scope);
    if (!code) return errorReply(kUnknown, "没有这类练习");
    auto level = call.queryValue("q_tcf_level");
    if (level && (!code->starts_with("C/") || !ExamCatalog::isLevel(*level))) return malformed("q_tcf_level 有误");
    auto questions = catalog_.listScope(scope, level);
    auto results = store_.results(account.id);
    auto favourites = store_.favourites(account.id);
    Json listed = Json::array();
    for (const auto& question : *questions) {
        bool keep = false;
        if (wrongList) {
            // A question is kept for the wrong list when any of its items has a stored false
            // result; unanswered or correctly answered items do not keep it. The favourite list
            // matches the question's own id instead.
            for (const Json* item : ExamCatalog::items(question)) {
                auto result = results.find(ExamCatalog::idText(*item));
                keep = keep || (result != results.end() && !result->second);
            }
        } else {
            keep = favourites.contains(ExamCatalog::idText(question));
        }
        if (keep) listed.push_back(question);
    }
    return Reply::json({{"questions", listed}});
}

Reply ExamService::submitList(const Call& call, const Store::Account& account, const std::string& route) {
    // Answers are recorded under the scope's code, so list and exercise submissions of the same
    // type share one code.
    auto code = catalog_.codeOfScope(call.captures.at(1));
    if (!code) return errorReply(kUnknown, "没有这类练习");
    return recordAnswers(call, account, route, *code);
}

Reply ExamService::practiceSet(const Call& call, const Store::Account&) {
    if (auto names = unexpectedQueryNames(call, {"user_id"}); !names.empty()) return malformed("多余的参数 " + names);
    // An absent user_id compares unequal to "123" and is refused as well.
    if (call.queryValue("user_id") != kUserID) return malformed("缺少参数 user_id");
    const Json* set = catalog_.practiceSet(call.captures.at(0), call.captures.at(1));
    if (!set) return errorReply(kUnknown, "暂无试卷");
    return Reply::json(*set);
}

Reply ExamService::submitPracticeSet(const Call& call, const Store::Account& account, const std::string& route) {
    const std::string& exam = call.captures.at(0);
    const Json* set = catalog_.practiceSet(exam, call.captures.at(1));
    if (!set) return errorReply(kUnknown, "暂无试卷");
    // Any query at all is refused; with no allowed names, unexpectedQueryNames lists every one for
    // the message.
    if (!call.rawQuery.empty()) return malformed("多余的参数 " + unexpectedQueryNames(call, {}));
    auto body = jsonObjectBody(call);
    if (!body) return malformed();
    if (!carriesUserID(*body)) return malformed("缺少参数 user_id");
    auto sections = body->find("questions");
    if (sections == body->end() || !sections->is_object()) return malformed();
    std::set<std::string> known;
    // Known ids pool every section of the set, so an answer is accepted in any section, not only
    // in its own.
    for (const auto& [letter, questions] : set->items()) known.merge(itemIDs(questions.get<std::vector<Json>>()));
    std::map<std::string, int> answers;
    // All five sections must be arrays, even empty ones, and a missing one is named in the 400.
    // The map keeps one value per id, so an id repeated in a later section (in L, G, R, W, C
    // order) overwrites the earlier value.
    for (const char* letter : {"L", "G", "R", "W", "C"}) {
        auto section = sections->find(letter);
        if (section == sections->end() || !section->is_array()) return malformed(std::string("缺少部分 ") + letter);
        for (const auto& result : *section) {
            auto answer = answerOf(result);
            if (!answer) return malformed();
            if (!known.contains(answer->first)) return errorReply(kUnknown, "题目不属于该试卷：" + answer->first);
            answers[answer->first] = answer->second;
        }
    }
    // Results are written in id order once all sections pass; -1 entries are skipped here but
    // still reach practiceSetReport.
    for (const auto& [id, value] : answers) {
        if (value >= 0) store_.recordResult(account.id, id, value > 0);
    }
    // Stored under exam and set, such as "C/real_exercise", which the "C/" prefix in status also
    // matches.
    store_.recordSubmission(account.id, route, exam + "/" + call.captures.at(1), call.body);
    return Reply::json(practiceSetReport(catalog_, exam, *set, answers));
}

Reply ExamService::addFavourite(const Call& call, const Store::Account& account) {
    const std::string& id = call.captures.at(0);
    if (!call.rawQuery.empty()) return malformed("多余的参数 " + unexpectedQueryNames(call, {}));
    auto body = jsonObjectBody(call);
    // The body must be exactly {"user_id": "123"}; an extra member or a missing body gives the
    // same 400.
    if (!body || !carriesUserID(*body) || body->size() != 1) return malformed("缺少参数 user_id");
    if (!catalog_.hasQuestion(id)) return errorReply(kUnknown, "题目不存在");
    store_.addFavourite(account.id, id);
    return Reply::json(Json::object());
}

Reply ExamService::removeFavourite(const Call& call, const Store::Account& account) {
    const std::string& id = call.captures.at(0);
    if (auto names = unexpectedQueryNames(call, {"user_id"}); !names.empty()) return malformed("多余的参数 " + names);
    // Removal takes user_id from the query and refuses any body.
    if (call.queryValue("user_id") != kUserID || !call.body.empty()) return malformed("缺少参数 user_id");
    // An id unknown to the catalog is a 404 whether or not it was ever a favourite.
    if (!catalog_.hasQuestion(id)) return errorReply(kUnknown, "题目不存在");
    store_.removeFavourite(account.id, id);
    return Reply::json(Json::object());
}

Reply ExamService::guidance(const Call&, const Store::Account& account) {
    const auto& fixed = fixtures_.exam.at("fixed_guidance");
    // A fixture entry keyed by the account's phone replaces the common guidance.
    if (auto forAccount = fixed.find(account.phone); forAccount != fixed.end()) return Reply::json(*forAccount);
    return Reply::json(fixtures_.exam.at("guidance"));
}

}  // namespace sampleservice
