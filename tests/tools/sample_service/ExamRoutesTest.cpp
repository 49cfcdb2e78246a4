/*
 * Drives the exam routes of the sample service and checks their JSON replies, their refusals and
 * the state kept between calls. Unlike the courier routes, the token travels in a header made by
 * tokenHeader. A submission is a body with user_id "123" and a questions list of one-member
 * objects that map an item id to true, false or -1 for unanswered. Each test logs in itself and,
 * after posting, reads the status, wrong and favourite lists to see what changed. Tests that call
 * restart() check that this state outlives it.
 */
#include <functional>
#include <regex>

#include "tests/tools/sample_service/SampleServiceTestSupport.h"

using namespace sampleservicetest;

namespace {

class ExamRoutes : public SampleServiceTest {
protected:
    // Both helpers send the token as a header, so a made-up token can be passed to see how unknown
    // ones are refused.
    HTTPResult get(const std::string& path, const std::string& token) {
        return send("GET", exam(path), {}, {tokenHeader(token)});
    }
    HTTPResult post(const std::string& path, const Json& body, const std::string& token) {
        return postJSON(exam(path), body, {tokenHeader(token)});
    }
    // Builds [{id: value}, ...] in the given order; {{"2001", true}}, for example, gives [{"2001":
    // true}]. The service refuses values other than a boolean or -1.
    static Json answers(std::initializer_list<std::pair<const char*, Json>> results) {
        Json list = Json::array();
        for (const auto& [id, value] : results) list.push_back({{id, value}});
        return list;
    }
    // user_id must be the string "123": the same number sent as an integer is refused.
    static Json submission(Json questions) { return {{"user_id", "123"}, {"questions", std::move(questions)}}; }
    // Question ids may come as strings or numbers; numbers are dumped to text so lists compare as
    // strings, for example 2006 becomes "2006".
    static std::vector<std::string> ids(const Json& reply) {
        std::vector<std::string> ids;
        for (const auto& question : reply.at("questions")) {
            ids.push_back(question.at("id").is_string() ? question.at("id").get<std::string>()
                                                        : question.at("id").dump());
        }
        return ids;
    }
};

// An access token must be exactly 32 lowercase hex digits; uppercase letters or any other length
// fail.
bool isHexToken(const Json& value) {
    return value.is_string() && std::regex_match(value.get<std::string>(), std::regex("[0-9a-f]{32}"));
}

TEST_F(ExamRoutes, EachRouteAnswersWithTheMembersItsReadersTake) {
    std::string token = login();
    struct Case {
        const char* name;
        std::function<HTTPResult()> request;
        std::function<void(const Json&)> check;
    };
    const Case cases[] = {
        {"site defaults", [&] { return send("GET", exam("site_default"), {}, {"CLIENT-VERSION: 1.0"}); },
         [](const Json& r) { EXPECT_TRUE(r.at("hide_trial_button").is_boolean()); }},
        {"password login",
         [&] {
             // A second stored account; its avatar address begins with the loopback origin of the
             // running service.
             return postJSON(exam("user/login"), {{"phone_number", "13800000002"}, {"password", "salut2024"}});
         },
         [](const Json& r) {
             EXPECT_TRUE(isHexToken(r.at("access_token")));
             EXPECT_EQ(r.at("name"), "王芳");
             EXPECT_EQ(r.at("phone"), "13800000002");
             EXPECT_TRUE(r.at("head_img_url").get<std::string>().starts_with("http://127.0.0.1:"));
         }},
        {"guest login",
         [&] {
             // Guest login needs the CLIENT-VERSION header; without it the request is refused (see
             // the refusal test).
             return postJSON(exam("user/trial"), {{"udid", "device-1"}}, {"CLIENT-VERSION: 1.0"});
         },
         [](const Json& r) {
             EXPECT_TRUE(isHexToken(r.at("access_token")));
             EXPECT_TRUE(r.at("phone").is_string());
             EXPECT_EQ(r.at("name"), "游客");
         }},
        {"messaging-app sign-in",
         [&] {
             // Third-party sign-in creates an account named after third_party_uname, with no phone
             // member.
             return postJSON(exam("user/wechat/login"),
                             {{"third_party_uid", "wx-42"}, {"third_party_uname", "Léa"}, {"oauthToken", "t"}});
         },
         [](const Json& r) {
             EXPECT_TRUE(r.at("id").is_string());
             EXPECT_TRUE(isHexToken(r.at("access_token")));
             EXPECT_EQ(r.at("name"), "Léa");
             EXPECT_FALSE(r.contains("phone"));
         }},
        {"SMS code",
         [&] {
             // A code request answers error_code 0 rather than an error member.
             return postJSON(exam("user/verify_code"), {{"phone_number", "13911112222"}});
         },
         [](const Json& r) { EXPECT_EQ(r.at("error_code"), 0); }},
        {"TCF status", [&] { return get("q/C/exercise_status", token); },
         [](const Json& r) {
             // Under code C the per-level records (B1) sit below kind 31 and their counts are
             // integers, while total_score is text; under code E the per-kind total is text, as
             // the next case shows.
             EXPECT_EQ(r.at("total_score"), "699");
             const auto& b1 = r.at("status").at("G").at("status").at("31").at("B1");
             EXPECT_EQ(b1.at("total_quesstion_num"), 2);
             EXPECT_EQ(b1.at("exercise_question_number"), 0);
         }},
        {"TEF status counts kinds as text", [&] { return get("q/E/exercise_status", token); },
         [](const Json& r) { EXPECT_EQ(r.at("status").at("R").at("status").at("16").at("total_quesstion_num"), "1"); }},
        {"per-type exercise with a group", [&] { return get("q/E/L/6/exercise", token); },
         [](const Json& r) {
             // A group question nests its items in sub_questions, each with content_data, and
             // answer_index is text.
             const auto& group = r.at("questions").at(0);
             EXPECT_EQ(group.at("sub_questions").size(), 3u);
             EXPECT_EQ(group.at("sub_questions").at(2).at("content_data").at("answer_index"), "2");
             EXPECT_TRUE(group.at("url").get<std::string>().ends_with(".html"));
         }},
        {"TCF level with user id", [&] { return get("q/C/G/31/exercise?q_tcf_level=b1&user_id=123", token); },
         [](const Json& r) { EXPECT_EQ(r.at("questions").size(), 2u); }},
        {"empty group list", [&] { return get("q/C/G/31/exercise?q_tcf_level=a1", token); },
         [](const Json& r) { EXPECT_TRUE(r.at("questions").at(0).at("sub_questions").empty()); }},
        {"section exercise", [&] { return get("q/S/W/exercise", token); },
         [](const Json& r) { EXPECT_EQ(r.at("questions").size(), 3u); }},
        {"level test", [&] { return get("q/E/exercise?user_id=123", token); },
         [](const Json& r) {
             EXPECT_EQ(r.at("R").size(), 4u);
             EXPECT_EQ(r.at("L").size(), 12u);
             EXPECT_EQ(r.at("G").size(), 9u);
         }},
        {"TCF paper carries W and C", [&] { return get("q/C/real_exercise?user_id=123", token); },
         [](const Json& r) {
             // The C paper fills W and C, while the S paper has an empty W; readers must take both
             // shapes.
             EXPECT_FALSE(r.at("W").empty());
             EXPECT_FALSE(r.at("C").empty());
         }},
        {"band-four paper with empty W", [&] { return get("q/S/real_exercise?user_id=123", token); },
         [](const Json& r) { EXPECT_TRUE(r.at("W").empty()); }},
        {"wrong list starts empty", [&] { return get("q/wrong_list/E/L/", token); },
         [](const Json& r) { EXPECT_TRUE(r.at("questions").empty()); }},
        {"guidance", [&] { return get("guidance", token); },
         [](const Json& r) {
             ASSERT_TRUE(r.is_array());
             // Guidance entries may lack a title or a url; entry 0 points at the running service
             // and entry 5 is a mailto address.
             EXPECT_EQ(r.at(0).at("url").get<std::string>().substr(0, 17), "http://127.0.0.1:");
             EXPECT_FALSE(r.at(3).contains("title"));
             EXPECT_FALSE(r.at(4).contains("url"));
             EXPECT_TRUE(r.at(5).at("url").get<std::string>().starts_with("mailto:"));
         }},
        {"feedback",
         [&] {
             return post("feedback", {{"content", "Très bien"}, {"phone", "13800000001"}}, token);
         },
         [](const Json& r) { EXPECT_FALSE(r.contains("error")); }},
    };
    // Every one of these answers 200 with this exact content type; the body is printed when it
    // fails to parse.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.request();
        ASSERT_EQ(result.status, 200);
        EXPECT_EQ(result.contentType, "application/json; charset=utf-8");
        auto reply = result.json();
        ASSERT_FALSE(reply.is_discarded()) << result.body;
        c.check(reply);
    }
}

TEST_F(ExamRoutes, RefusedRequestsAnswerAnErrorMessageAndChangeNothing) {
    std::string token = login();
    struct Case {
        const char* name;
        std::function<HTTPResult()> request;
    };
    const Case cases[] = {
        {"no token", [&] { return send("GET", exam("q/E/exercise_status")); }},
        {"unknown token", [&] { return get("q/E/exercise_status", "00000000000000000000000000000000"); }},
        {"practice set without user_id", [&] { return get("q/E/real_exercise", token); }},
        {"submission without user_id",
         [&] {
             return post("q/E/L/1/exercise", {{"questions", answers({{"2001", true}})}}, token);
         }},
        {"submission of another user_id",
         [&] {
             return post("q/E/L/1/exercise", {{"user_id", 123}, {"questions", answers({{"2001", true}})}}, token);
         }},
        {"body that is not JSON",
         [&] {
             // A form body under the JSON type and a JSON body under the form type are both
             // refused: the body must be JSON and declared as JSON.
             return send("POST", exam("q/E/L/1/exercise"), "user_id=123", {kJSONType, tokenHeader(token)});
         }},
        {"JSON sent as a form",
         [&] {
             return send("POST", exam("q/E/L/1/exercise"), submission(answers({{"2001", true}})).dump(),
                         {"Content-Type: application/x-www-form-urlencoded", tokenHeader(token)});
         }},
        {"answer neither boolean nor -1",
         [&] {
             // 1 is neither a boolean nor -1.
             return post("q/E/L/1/exercise", submission(answers({{"2001", 1}})), token);
         }},
        {"item of another exercise",
         [&] {
             // Item 2002 is not part of the kind 1 exercise, so the whole submission is refused.
             return post("q/E/L/1/exercise", submission(answers({{"2002", false}})), token);
         }},
        {"unknown level", [&] { return get("q/C/G/31/exercise?q_tcf_level=d1", token); }},
        {"level on a TEF code", [&] { return get("q/E/L/1/exercise?q_tcf_level=b1", token); }},
        {"parameter of no route", [&] { return get("q/E/L/1/exercise?page=2", token); }},
        {"favourite removal without user_id",
         [&] { return send("DELETE", exam("q/2001/fav"), {}, {tokenHeader(token)}); }},
        {"favourite of no question",
         [&] {
             // Favouriting an id that names no question is refused.
             return post("q/9999/fav", {{"user_id", "123"}}, token);
         }},
        {"practice set missing a section",
         [&] {
             // A practice set submission must carry all five sections, C included even under code
             // E.
             Json sections = {{"L", Json::array()}, {"G", Json::array()}, {"R", Json::array()}, {"W", Json::array()}};
             return post("q/E/real_exercise", submission(sections), token);
         }},
        {"wrong password",
         [&] {
             return postJSON(exam("user/login"), {{"phone_number", "13800000001"}, {"password", "nope"}});
         }},
        {"guest login without version",
         [&] {
             return postJSON(exam("user/trial"), {{"udid", "device-1"}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = c.request().json();
        ASSERT_TRUE(reply.contains("error")) << reply.dump();
        EXPECT_TRUE(reply.at("error").at("message").is_string());
    }
    // After all the refusals the status still counts 0 answered and the favourite list is empty,
    // so no refused post left part of its change behind.
    auto status = get("q/E/exercise_status", token).json();
    EXPECT_EQ(status.at("exercise_question_number"), "0");
    EXPECT_TRUE(get("q/fav_list/E/L/", token).json().at("questions").empty());
}

TEST_F(ExamRoutes, ASubmissionChangesTheStatusAndTheWrongList) {
    std::string token = login();
    // The listening group of kind 6: its sub-questions are the items.
    auto group = get("q/E/L/6/exercise", token).json().at("questions").at(0);
    ASSERT_EQ(group.at("sub_questions").size(), 3u);
    // One right, one wrong and one unanswered: -1 is left out of the counts, so 2 answered with 1
    // right gives accuracy 50.
    Json results = answers({{"20061", true}, {"20062", false}, {"20063", -1}});
    ASSERT_FALSE(post("q/E/L/6/exercise", submission(results), token).json().contains("error"));

    auto status = get("q/E/exercise_status", token).json();
    // The top-level totals are text, the section counts are integers, and the per-kind counts are
    // text again.
    EXPECT_EQ(status.at("exercise_question_number"), "2");
    EXPECT_EQ(status.at("accuracy"), "50");
    EXPECT_EQ(status.at("exercise_days"), "1");
    const auto& listening = status.at("status").at("L");
    EXPECT_EQ(listening.at("correct_num"), 1);
    EXPECT_EQ(listening.at("exercise_question_number"), 2);
    EXPECT_EQ(listening.at("status").at("6").at("exercise_question_number"), "2");

    // The wrong list holds the group id 2006, not item 20062, and can be reached both by section
    // and by kind 6.
    for (const char* path : {"q/wrong_list/E/L/", "q/wrong_list/6/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ids(get(path, token).json()), std::vector<std::string>{"2006"});
    }
    // A wrong answer in L leaves the G list empty.
    EXPECT_TRUE(get("q/wrong_list/E/G/", token).json().at("questions").empty());

    // Answered right from the list, the group leaves it; an unanswered item keeps its result.
    ASSERT_FALSE(post("q/wrong_list/E/L/", submission(answers({{"20062", true}})), token).json().contains("error"));
    EXPECT_TRUE(get("q/wrong_list/E/L/", token).json().at("questions").empty());
    // Answering 20062 right replaces its earlier result: 2 answered, 2 right, accuracy 100.
    EXPECT_EQ(get("q/E/exercise_status", token).json().at("accuracy"), "100");
}

TEST_F(ExamRoutes, TCFListsAndSubmissionsKeepTheirLevel) {
    std::string token = login();
    // The level travels in the query, and the same level must be given to read the wrong list.
    auto path = "q/C/G/31/exercise?q_tcf_level=b1";
    ASSERT_FALSE(post(path, submission(answers({{"1006", false}, {"1007", true}})), token).json().contains("error"));
    // Only item 1006 was wrong, so it is listed at b1 and nothing is listed at b2.
    EXPECT_EQ(ids(get("q/wrong_list/31/?q_tcf_level=b1", token).json()), std::vector<std::string>{"1006"});
    EXPECT_TRUE(get("q/wrong_list/31/?q_tcf_level=b2", token).json().at("questions").empty());
    // Counts are kept under the upper-case key B1 although the query used b1.
    auto b1 = get("q/C/exercise_status", token).json().at("status").at("G").at("status").at("31").at("B1");
    EXPECT_EQ(b1.at("correct_num"), 1);
    EXPECT_EQ(b1.at("exercise_question_number"), 2);
    // An item of level b1 does not belong to the b2 exercise.
    EXPECT_TRUE(post("q/C/G/31/exercise?q_tcf_level=b2", submission(answers({{"1006", true}})), token)
                    .json()
                    .contains("error"));
}

TEST_F(ExamRoutes, FavouritesAreAddedAndRemoved) {
    std::string token = login();
    ASSERT_FALSE(post("q/2006/fav", {{"user_id", "123"}}, token).json().contains("error"));
    ASSERT_FALSE(post("q/2001/fav", {{"user_id", "123"}}, token).json().contains("error"));
    // The list comes back as 2001, 2006 although 2006 was added first.
    EXPECT_EQ(ids(get("q/fav_list/E/L/", token).json()), (std::vector<std::string>{"2001", "2006"}));
    // fav_list/1/ narrows the list to kind 1, which holds only 2001.
    EXPECT_EQ(ids(get("q/fav_list/1/", token).json()), std::vector<std::string>{"2001"});

    // Removal takes user_id in the query; without it the request is refused.
    auto removed = send("DELETE", exam("q/2001/fav?user_id=123"), {}, {tokenHeader(token)});
    ASSERT_FALSE(removed.json().contains("error")) << removed.body;
    EXPECT_EQ(ids(get("q/fav_list/E/L/", token).json()), std::vector<std::string>{"2006"});
    // Another account keeps its own favourites.
    EXPECT_TRUE(get("q/fav_list/E/L/", login("13800000002", "salut2024")).json().at("questions").empty());
}

TEST_F(ExamRoutes, PracticeSetReportsFollowTheWrittenRules) {
    std::string token = login();
    auto set = get("q/E/real_exercise?user_id=123", token).json();
    Json sections = {
        {"L", Json::array()}, {"G", Json::array()}, {"R", Json::array()}, {"W", Json::array()}, {"C", Json::array()}};
    int items = 0;
    // Every item of L, G and R is answered, alternately true and false starting with true. Groups
    // contribute their sub-questions and other questions themselves, while W and C stay empty but
    // present.
    for (const char* letter : {"L", "G", "R"}) {
        for (const auto& question : set.at(letter)) {
            auto subs = question.value("sub_questions", Json::array());
            for (const auto& item : subs.empty() ? Json::array({question}) : subs) {
                std::string id = item.at("id").is_string() ? item.at("id").get<std::string>() : item.at("id").dump();
                sections[letter].push_back({{id, items % 2 == 0}});
                ++items;
            }
        }
    }
    auto report = post("q/E/real_exercise", submission(sections), token).json();
    // right is half the items rounded up, and score and accuracy round to nearest. With 25 items:
    // right is 13, share is (1300+12)/25 = 52, score is (11700+12)/25 = 468, and defeat is 52*9/10
    // = 46, giving "46%".
    int right = (items + 1) / 2;
    int share = (100 * right + items / 2) / items;
    EXPECT_EQ(report.at("score"), (900 * right + items / 2) / items);
    EXPECT_EQ(report.at("total_score"), 900);
    // average_score is fixed text, while score and total_score are integers.
    EXPECT_EQ(report.at("average_score"), "538");
    EXPECT_EQ(report.at("accuracy"), std::to_string(share));
    EXPECT_EQ(report.at("defeat_examinee"), std::to_string(share * 9 / 10) + "%");
    EXPECT_TRUE(report.at("level").is_string());

    // With every result set to -1 nothing is answered, so the report has no level member and a
    // score of 0.
    for (auto& [letter, list] : sections.items()) {
        for (auto& result : list) result.begin().value() = -1;
    }
    auto blank = post("q/E/real_exercise", submission(sections), token).json();
    EXPECT_FALSE(blank.contains("level"));
    EXPECT_EQ(blank.at("score"), 0);
}

TEST_F(ExamRoutes, AccountsAreRegisteredAndPasswordsReset) {
    ASSERT_EQ(postJSON(exam("user/verify_code"), {{"phone_number", "13911112222"}}).json().at("error_code"), 0);
    // Only the code 2468 is accepted here; 1111 answers error_code 1 with a message.
    Json registration = {{"phone_number", "13911112222"}, {"verify_code", "1111"}, {"password", "parler123"}};
    const auto wrongCode = postJSON(exam("user/regist"), registration).json();
    EXPECT_EQ(wrongCode.at("error_code"), 1);
    EXPECT_EQ(wrongCode.at("error"), "验证码错误");
    registration["verify_code"] = "2468";
    auto account = postJSON(exam("user/regist"), registration).json();
    EXPECT_EQ(account.at("error_code"), 0);
    EXPECT_TRUE(isHexToken(account.at("access_token")));
    // Here error is a text beside error_code, not the error object of the other refusals.
    EXPECT_EQ(postJSON(exam("user/regist"), registration).json().at("error"), "该手机号已注册");
    // Signing in shows that the registration stored the password.
    login("13911112222", "parler123");

    Json reset = {{"phone_number", "13911112222"}, {"verify_code", "2468"}, {"password", "ecrire456"}};
    // The reset reuses the same verification code, and afterwards only the new password works.
    EXPECT_EQ(postJSON(exam("user/forget_password"), reset).json().at("error_code"), 0);
    EXPECT_TRUE(postJSON(exam("user/login"), {{"phone_number", "13911112222"}, {"password", "parler123"}})
                    .json()
                    .contains("error"));
    login("13911112222", "ecrire456");
    // A phone that was never registered answers error_code 1.
    reset["phone_number"] = "13977778888";
    const auto unknown = postJSON(exam("user/forget_password"), reset).json();
    EXPECT_EQ(unknown.at("error_code"), 1);
    EXPECT_EQ(unknown.at("error"), "该手机号未注册");
}

TEST_F(ExamRoutes, FixedStatusRecordsShowTheirEdgeCases) {
    // The third account has fixed status records: a lowercase level key, and an E status with no
    // status member.
    std::string token = login("13800000003", "merci789");
    auto tcf = get("q/C/exercise_status", token).json();
    EXPECT_TRUE(tcf.at("status").at("G").at("status").at("31").contains("b1"));
    EXPECT_FALSE(tcf.at("status").at("G").at("status").at("31").contains("B1"));
    EXPECT_FALSE(get("q/E/exercise_status", token).json().contains("status"));
}

TEST_F(ExamRoutes, FixedGuidanceListsStandInForTheSharedOne) {
    // The second and third accounts have fixed guidance lists of three entries and of none; the
    // default account gets the shared list of six.
    const auto three = get("guidance", login("13800000002", "salut2024")).json();
    ASSERT_EQ(three.size(), 3u);
    for (const auto& article : three) EXPECT_TRUE(article.at("url").get<std::string>().starts_with("http://"));
    EXPECT_EQ(get("guidance", login("13800000003", "merci789")).json(), Json::array());
    EXPECT_EQ(get("guidance", login()).json().size(), 6u);
}

TEST_F(ExamRoutes, StateOutlivesARestart) {
    std::string token = login();
    // Return values are not checked here; what matters is that the wrong answer and the favourite
    // survive the restart.
    post("q/E/G/18/exercise", submission(answers({{"2009", false}})), token);
    post("q/2010/fav", {{"user_id", "123"}}, token);
    auto status = get("q/E/exercise_status", token).json();

    restart();
    // The token from before the restart still works, and the status is equal member for member.
    EXPECT_EQ(get("q/E/exercise_status", token).json(), status) << "the token and the results were kept";
    EXPECT_EQ(ids(get("q/wrong_list/E/G/", token).json()), std::vector<std::string>{"2009"});
    EXPECT_EQ(ids(get("q/fav_list/E/G/", token).json()), std::vector<std::string>{"2010"});
    auto account = postJSON(exam("user/login"), {{"phone_number", "13800000001"}, {"password", "bonjour123"}}).json();
    // Avatar addresses are built from the current origin, so they change with the port after a
    // restart.
    EXPECT_TRUE(account.at("head_img_url").get<std::string>().starts_with(service->roots().origin))
        << "addresses follow the new port";
}

}  // namespace
