/*
 * Tests KQCourierRequest against the sample service. It covers how a request is sent (method, JSON
 * body, token in the query) and how replies read as failures, codes and failure text. It also
 * covers the logout alert, and checks that requests dropped, outlived by their owner or answered
 * after an account switch never call back and take their HUD down. Owner stands in for a screen.
 * The fixture signs in, starts the host and pushes a fresh Owner before each test, and releases it
 * before the base teardown.
 */
#include "shell/KQCourierRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierLogout.h"
#include "shell/KQLoginViewController.h"
#include "tests/courier/CourierFixture.h"

namespace {

// A screen standing in for the courier screens: it owns requests and keeps what they answered.
class Owner : public ui::ViewController {
public:
    std::vector<KQCourierReply> replies;

    // Sends through KQCourierRequest with this Owner as owner. The callback holds only a weak
    // reference and appends a reply only while the Owner still exists.
    ns::Ref<KQCourierRequest> send(KQCourierPath path, const ns::Ref<ns::Dictionary>& parameters = nullptr,
                                   ns::Ref<LZProgressHUD> hud = nullptr) {
        const ns::Weak<Owner> weak(ns::retained(this));
        return KQCourierRequest::send(
            *this, path, parameters,
            [weak](const KQCourierReply& reply) {
                if (auto self = weak.lock()) self->replies.push_back(reply);
            },
            std::move(hud));
    }
};

class CourierRequestFrame : public CourierFixture {
protected:
    void SetUp() override {
        CourierFixture::SetUp();
        signIn();
        startHost();
        owner_ = ns::make<Owner>();
        push(owner_);
    }
    void TearDown() override {
        owner_.reset();
        CourierFixture::TearDown();
    }

    ns::Ref<Owner> owner_;
};

// Checks one POST as the service logged it: parameters wrapped under "params", an empty dictionary
// when none are given, and the account token only in the query, matched against every header
// value.
TEST_F(CourierRequestFrame, BodyAndPathAsTheServiceLogsThem) {
    owner_->send(KQCourierPath::ListSender);
    auto list = waitForRequest("mine/list_sender");
    EXPECT_EQ(list.method, "POST");
    EXPECT_EQ(list.body, R"({"params":{}})");
    EXPECT_EQ(list.query, "token=" + token_);
    EXPECT_TRUE(std::none_of(list.headers.begin(), list.headers.end(), [&](const auto& header) {
        return header.second.find(token_) != std::string::npos;
    })) << "the token travels in the path only";

    // A parameter without value is left out, never sent as null.
    auto parameters = ns::make<ns::MutableDictionary>();
    // Of these three, region_code holds an empty Id and is left out, while is_default holds 0 and
    // is sent. A zero number counts as a value, not a missing one.
    setSafeObject(*parameters, ns::str("小林"), "name");
    setSafeObject(*parameters, ns::Id(), "region_code");
    setSafeObject(*parameters, ns::Number::withInt(0), "is_default");
    owner_->send(KQCourierPath::EditSender, parameters);
    auto edit = waitForRequest("mine/edit_sender");
    EXPECT_EQ(edit.body, R"({"params":{"name":"小林","is_default":0}})");

    owner_->send(KQCourierPath::SearchExpress,
                 ns::Dictionary::of({{"com_code", ns::str("sf")}, {"mail_num", ns::str("1")}}));
    // The waybill search is the path here whose query stays empty, unlike the two sender paths
    // above, which carry the token.
    EXPECT_EQ(waitForRequest("mine/search_express").query, "") << "the waybill query carries no token";
    ASSERT_EQ(owner_->replies.size(), 3u);
    EXPECT_FALSE(owner_->replies[0].failed());
    EXPECT_TRUE(owner_->replies[0].result && owner_->replies[0].result->objectForKey("sender_list"));
}

TEST_F(CourierRequestFrame, TheTokenIsEscapedAsAQueryValue) {
    // A token with + and / must be percent-escaped: + becomes %2B and / becomes %2F, giving
    // a%2Bb%2Fc.
    KQAccountManager::sharedManager()->currentAccount()->setToken(std::string("a+b/c"));
    owner_->send(KQCourierPath::OrderList,
                 ns::Dictionary::of({{"last_id", ns::Number::withInt(-1)}, {"type", ns::Number::withInt(1)}}));
    EXPECT_EQ(waitForRequest("order/list").query, "token=a%2Bb%2Fc");
    ASSERT_EQ(owner_->replies.size(), 1u);
    // The service does not know that token: it answers the logout code.
    EXPECT_TRUE(owner_->replies[0].failed());
    EXPECT_TRUE(owner_->replies[0].isLogout());
}

// Each case spoils list_sender with one fault, sends once, and runs the host until the reply count
// reaches the sends so far. It then checks failed(), code(), isLogout() and failureText(). A
// numeric and a text -32702 both read as the code "-32702". An object with no answer is the one
// case not read as a failure.
TEST_F(CourierRequestFrame, RepliesReadAsFailuresAndCodesAsText) {
    struct Case {
        const char* name;
        sampleservice::Fault fault;
        bool failed;
        std::optional<std::string> code;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"numeric logout code", sampleservice::Fault::errorObject(-32702, "登录已过期"), true, "-32702", "登录已过期"},
        {"text logout code", sampleservice::Fault::errorObject("-32702", "登录已过期"), true, "-32702", "登录已过期"},
        {"error beside a result", sampleservice::Fault::errorBesideAnswer(-32000, "出错了"), true, "-32000", "出错了"},
        {"empty error object", sampleservice::Fault::errorObject(nullptr, ""), true, std::nullopt, ""},
        {"server error", sampleservice::Fault::of(sampleservice::Fault::Kind::ServerError), true, std::nullopt, ""},
        // No answer of the service can be read from a reply that is no object.
        {"a list", sampleservice::Fault::body(sampleservice::Json::array()), true, std::nullopt, "服务器数据异常！"},
        {"a text", sampleservice::Fault::body("ok"), true, std::nullopt, "服务器数据异常！"},
        {"null", sampleservice::Fault::body(nullptr), true, std::nullopt, "服务器数据异常！"},
        {"an object without an answer", sampleservice::Fault::body(sampleservice::Json::object()), false, std::nullopt,
         ""},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        service_->setFault("POST /customer/mine/list_sender", c.fault);
        owner_->send(KQCourierPath::ListSender);
        ++sent;
        ASSERT_TRUE(runUntil([&] {
            host_->runOnce();
            return owner_->replies.size() == sent;
        })) << c.name;
        const auto& reply = owner_->replies.back();
        EXPECT_EQ(reply.failed(), c.failed) << c.name;
        EXPECT_EQ(reply.code(), c.code) << c.name;
        // isLogout() holds exactly when the code equals KQCourierLogoutCode; a missing code never
        // matches.
        EXPECT_EQ(reply.isLogout(), c.code == KQCourierLogoutCode) << c.name;
        EXPECT_FALSE(reply.result) << c.name;
        // Where the reply carries an error, its failure text is that error's localized
        // description, whatever the table says. Otherwise it is the table's text, which may be
        // empty.
        if (reply.error) {
            EXPECT_EQ(reply.failureText(), reply.error->localizedDescription()) << c.name;
        } else {
            EXPECT_EQ(reply.failureText(), c.text) << c.name;
        }
    }
}

TEST_F(CourierRequestFrame, TheLogoutAlertLogsOutAndPresentsLogin) {
    // A HUD is up when the alert is shown. Half a second later the HUD is gone and the one-button
    // alert shows, yet the account is still logged in until its button is tapped.
    auto hud = ns::make<LZProgressHUD>(owner_->view());
    hud->show(false);
    bool cleanedUp = false;
    showCourierLogoutAlert("登录已过期，请重新登录", hud, [&] { cleanedUp = true; });
    pass(0.5);
    EXPECT_TRUE(huds(owner_->view()).empty()) << "the HUD that was up is hidden";
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "登录已过期，请重新登录");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    EXPECT_TRUE(KQAccountManager::sharedManager()->hasLogin());

    // Tapping the button runs the cleanup callback and clears the has-login flag while keeping the
    // account current. It also presents a navigation controller with the login screen on top.
    alert->tapButtonAtIndex(0);
    pass(0.5);
    EXPECT_TRUE(cleanedUp);
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->boolForKey(KQHasLoginKey));
    EXPECT_TRUE(KQAccountManager::sharedManager()->currentAccount()) << "the account stays current";
    auto presented = ns::cast<ui::NavigationController>(navigation_->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(ns::cast<KQLoginViewController>(presented->topViewController()));
}

TEST_F(CourierRequestFrame, AReplyForAnotherAccountIsDroppedWithItsHUD) {
    auto hud = ns::make<LZProgressHUD>(owner_->view());
    hud->show(false);
    // The reply is held until the other account has logged in.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/mine/list_sender", sampleservice::Fault::held(hold));
    auto request = owner_->send(KQCourierPath::ListSender, nullptr, hud);
    // The request records the account it was sent for, 13800000001, before logIn switches to
    // 13800000002. It stays counted for its owner until the held reply is released.
    EXPECT_EQ(request->accountID(), "13800000001");
    logIn("13800000002", "salut2024");
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*owner_), 1u);
    hold->release();
    // Once the reply comes the request ends, yet it reaches no callback and its HUD is gone,
    // because it answers an account that is no longer current.
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return KQCourierRequest::requestCountOfOwner(*owner_) == 0;
    })) << "the reply came and ended the request";
    pass(0.5);
    EXPECT_TRUE(owner_->replies.empty());
    EXPECT_TRUE(huds(owner_->view()).empty());
}

TEST_F(CourierRequestFrame, DroppedRequestsNeverCallBack) {
    // The replies are held until every request has been dropped.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/mine/list_sender", sampleservice::Fault::held(hold).always());
    int calls = 0;
    const auto count = [&](const KQCourierReply&) { ++calls; };
    auto hud = ns::make<LZProgressHUD>(owner_->view());
    hud->show(false);
    KQCourierRequest::send(*owner_, KQCourierPath::ListSender, nullptr, count, hud);
    KQCourierRequest::send(*owner_, KQCourierPath::ListSender, nullptr, count);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*owner_), 2u);
    // Dropping both of the owner's requests ends them at once, HUD included, before any reply
    // arrives.
    KQCourierRequest::dropRequestsOfOwner(*owner_);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*owner_), 0u);
    pass(0.5);
    EXPECT_TRUE(huds(owner_->view()).empty()) << "dropping ends the request's HUD";

    // An owner that goes takes its requests along.
    {
        // This Owner is destroyed at the end of the block with its request still out, so the
        // request goes with it.
        auto gone = ns::make<Owner>();
        KQCourierRequest::send(*gone, KQCourierPath::ListSender, nullptr, count);
    }
    // Whatever reached the service is answered now; every request ends, and nothing calls back.
    hold->release();
    // After release every request has settled, and the counter shows that none of the three called
    // back.
    EXPECT_TRUE(requestsSettled(*host_));
    EXPECT_EQ(calls, 0);
}

}  // namespace
