/*
 * Tests the nickname and password edit forms as the profile's rows push them: a nickname's weight
 * limit and the message it shows, the save button and its confirmation, the requests a form sends,
 * and what a reply changes. Each test drives the UI through the fixture's host: it taps, types and
 * runs the run loop for set times. Some tests hold the sample service's reply with a `ReplyHold`
 * fault. Others answer from a local `TestServer` that the courier client is pointed at. Requests
 * still under way are counted with `KQCourierRequest::requestCountOfOwner`, so a test can see
 * whether a form sent anything, whether a request is still running, and whether it was dropped.
 */
#include "shell/KQModifyNameViewController.h"

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "network/LZNetworkClient.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQCourierRequest.h"
#include "shell/KQProfileViewController.h"
#include "shell/KQResetPasswordViewController.h"
#include "tests/shell/SignedInScreenFixture.h"
#include "tests/support/TestServer.h"
#include "tools/sample_service/Fault.h"
#include "ui/ViewSizes.h"

namespace {

constexpr const char* kNamePath = "/customer/mine/edit_name";
// The sample service takes faults keyed as method and path, joined by one space.
constexpr const char* kNameRoute = "POST /customer/mine/edit_name";
constexpr const char* kPasswordPath = "/customer/mine/edit_pwd";

// Joins `times` copies of `piece`; a count of zero or less gives an empty string.
std::string repeatedPiece(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The two forms pushed from the profile, as the profile's rows push them.
class AccountEditFormsTest : public SignedInScreenFixture {
protected:
    // The profile sits in a navigation stack, so the forms it pushes land on top of it and
    // `topScreen()` finds them.
    void SetUp() override {
        SignedInScreenFixture::SetUp();
        profile_ = ns::make<KQProfileViewController>();
        presentInNavigation(profile_);
    }
    // The profile is released before the base teardown.
    void TearDown() override {
        profile_.reset();
        SignedInScreenFixture::TearDown();
    }

    // This row opens the nickname form. The half second lets the push finish. The cast yields null
    // when the top screen is not the form, so callers assert on the result.
    ns::Ref<KQModifyNameViewController> openNickname() {
        EXPECT_TRUE(host_->tap(*profile_->logoutButton()));
        host_->runFor(0.5);
        return ns::cast<KQModifyNameViewController>(topScreen());
    }
    ns::Ref<KQResetPasswordViewController> openPassword() {
        EXPECT_TRUE(host_->tap(*profile_->aboutButton()));
        host_->runFor(0.5);
        return ns::cast<KQResetPasswordViewController>(topScreen());
    }

    // The text already in the field is set directly and only `typed` goes through the host's
    // typing. Only the typed part meets the field's edit checks.
    void typeInto(const ns::Ref<LZTextField>& field, const std::string& before, const std::string& typed) {
        field->becomeFirstResponder();
        field->setText(before);
        host_->type(typed);
    }

    // Presses "保存" and answers the confirmation with the button given (0 cancels, 1 sends).
    void saveAndAnswer(const ns::Ref<ui::Button>& save, std::int64_t button) {
        // Shows the confirmation and checks its title and message before answering. The single
        // run-loop turn lets the answer take effect.
        ASSERT_TRUE(tapLaidOut(*save));
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "确定要修改么？");
        alert->tapButtonAtIndex(button);
        host_->runOnce();
    }

    static std::optional<std::string> accountName() {
        return KQAccountManager::sharedManager()->currentAccount()->name();
    }

    ns::Ref<KQProfileViewController> profile_;
};

// Going by the cases, an ASCII unit weighs one, a Chinese character weighs two and the total is
// capped at sixteen. Seven Chinese characters weigh fourteen, yet a face after them is refused, so
// a face weighs more than two.
TEST_F(AccountEditFormsTest, ANicknameWeighsAtMostSixteen) {
    auto screen = openNickname();
    ASSERT_TRUE(screen);
    struct Case {
        const char* name;
        std::string before, typed, after;
        bool refused;
    };
    // Each case starts from `before`, types one more character and expects either the longer text
    // or the unchanged text together with the limit message.
    const Case cases[] = {
        {"16th ASCII unit", repeatedPiece("a", 15), "b", repeatedPiece("a", 15) + "b", false},
        {"17th ASCII unit", repeatedPiece("a", 16), "b", repeatedPiece("a", 16), true},
        {"8th Chinese character", repeatedPiece("法", 7), "语", repeatedPiece("法", 7) + "语", false},
        {"9th Chinese character", repeatedPiece("法", 8), "语", repeatedPiece("法", 8), true},
        {"a face past the limit", repeatedPiece("法", 7), "😀", repeatedPiece("法", 7), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeInto(screen->loginNameTextFiled(), c.before, c.typed);
        EXPECT_EQ(screen->loginNameTextFiled()->text(), c.after);
        if (c.refused) {
            EXPECT_EQ(shownHUDText(screen->view()), "昵称输入不能超过8个字，请重新输入");
            // One second after a refusal the message is still showing. Half a second later it is
            // gone, so the next case starts without a message on screen.
            host_->runFor(1.0);
            EXPECT_TRUE(shownHUDText(screen->view())) << "fading out";
            host_->runFor(0.5);
        }
        EXPECT_FALSE(shownHUDText(screen->view()));
    }

    // A pasted name arrives in one change and is cut to whole characters.
    screen->loginNameTextFiled()->becomeFirstResponder();
    screen->loginNameTextFiled()->setText("");
    // Five faces pasted at once are cut to four, so four fit the limit and a fifth does not. Only
    // whole characters are kept.
    screen->loginNameTextFiled()->insertText(repeatedPiece("😀", 5));
    EXPECT_EQ(screen->loginNameTextFiled()->text(), repeatedPiece("😀", 4));
    EXPECT_EQ(shownHUDText(screen->view()), "昵称输入不能超过8个字，请重新输入");
}

TEST_F(AccountEditFormsTest, TheSaveButtonFollowsTheNickname) {
    // The service holds the answer to a name sent, which so stays among the form's requests under
    // way: their count catches it however fast the service would have answered.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // With the reply held, any name request would stay counted against the form. A count of zero
    // therefore means nothing was sent.
    service_->setFault(kNameRoute, sampleservice::Fault::held(hold));
    auto screen = openNickname();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "修改昵称");
    EXPECT_EQ(screen->loginNameTextFiled()->text(), KQAccountManager::sharedManager()->currentAccount()->name());
    EXPECT_TRUE(screen->nextButton()->isEnabled());
    screen->loginNameTextFiled()->becomeFirstResponder();
    while (!screen->loginNameTextFiled()->text().empty()) screen->loginNameTextFiled()->deleteBackward();
    EXPECT_FALSE(screen->nextButton()->isEnabled());
    // Return on the empty field does nothing at all: no message, no confirmation, no request.
    host_->pressReturn();
    EXPECT_FALSE(shownHUDText(screen->view()));
    EXPECT_FALSE(shownAlert());
    host_->runFor(2.0);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 0u);
    // "保存" itself (disabled, so called as its action) says why it does not send.
    screen->loginAction(nullptr);
    EXPECT_EQ(shownHUDText(screen->view()), "您输入的昵称无效，请重新输入");
    EXPECT_FALSE(shownAlert());
    host_->runFor(2.0);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 0u);

    // On a name, return is "保存": it asks first.
    host_->type("Léa");
    host_->pressReturn();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "确定要修改么？");
    // Button 0 cancels the confirmation, and a request count of zero after one second shows that
    // nothing was sent.
    alert->tapButtonAtIndex(0);
    host_->runFor(1.0);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 0u);
}

TEST_F(AccountEditFormsTest, ANewNicknameIsSavedAndShownOnTheProfile) {
    // A name sent before the confirmation stays under way until the hold goes.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kNameRoute, sampleservice::Fault::held(hold));
    auto screen = openNickname();
    ASSERT_TRUE(screen);
    typeInto(screen->loginNameTextFiled(), "", "Léa 法语");
    // Cancelling leaves the typed name in the field and sends nothing.
    saveAndAnswer(screen->nextButton(), 0);
    host_->runFor(1.0);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 0u) << "cancelled";
    EXPECT_EQ(screen->loginNameTextFiled()->text(), "Léa 法语");

    // The hold is released before the confirmed save, so this request gets its answer at once.
    hold->release();
    saveAndAnswer(screen->nextButton(), 1);
    const auto request = waitForRequest(kNamePath);
    EXPECT_EQ(request.method, "POST");
    // The token goes in the query string, and the name goes in the JSON body under `params`.
    EXPECT_EQ(request.query, "token=" + token_);
    EXPECT_EQ(request.body, R"({"params":{"name":"Léa 法语"}})");
    EXPECT_EQ(shownHUDText(screen->view()), "修改成功");
    EXPECT_EQ(savedMember("name"), "Léa 法语");
    EXPECT_EQ(KQAccountManager::sharedManager()->currentAccount()->name(), "Léa 法语");
    EXPECT_EQ(KQAccountManager::sharedManager()->currentAccount()->token(), token_);

    // The success message keeps the form on top for a little over one second. About two seconds
    // after success the form has popped back to the profile.
    host_->runFor(1.0);
    EXPECT_EQ(topScreen(), screen) << "still fading out";
    host_->runFor(1.0);
    EXPECT_EQ(topScreen(), profile_);
    EXPECT_EQ(profile_->nameLabel()->text(), "Léa 法语");
    // The profile's name label is laid out again for the new text, and its right edge is checked.
    EXPECT_EQ(right(*profile_->nameLabel()), 375 - 40);
}

TEST_F(AccountEditFormsTest, ARefusedNicknameChangesNothing) {
    testsupport::TestServer server;
    // This server answers every name change with a false result, which counts as a refusal.
    server.route("POST", "/customer/mine/edit_name", testsupport::Reply::json(R"({"result":{"result":false}})"));
    pointCourierClientAt(server.url("/customer/"));
    auto screen = openNickname();
    ASSERT_TRUE(screen);
    const auto before = savedMember("name");
    typeInto(screen->loginNameTextFiled(), "", "Léa");
    saveAndAnswer(screen->nextButton(), 1);
    ASSERT_TRUE(server.waitForRequests(1));
    // The reply comes back from another thread, so the run loop turns until a message appears.
    ASSERT_TRUE(runUntil([&] { return static_cast<bool>(shownHUDText(screen->view())); }));
    EXPECT_EQ(shownHUDText(screen->view()), "保存失败");
    EXPECT_EQ(savedMember("name"), before);
    EXPECT_EQ(accountName(), before);
    // A refusal leaves the form open after its message has gone.
    host_->runFor(2.5);
    EXPECT_EQ(topScreen(), screen);
}

// A nickname or avatar reply that comes once another account is current is the first account's:
// neither account takes it, and the form stays as it was.
TEST_F(AccountEditFormsTest, RepliesThatComeAfterAnAccountSwitchChangeNoAccount) {
    testsupport::TestServer server;
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Builds a route handler that blocks until `release` is set and then answers with `body`. Both
    // routes share the one future, so a single `set_value` frees both replies.
    const auto held = [released](std::string body) {
        return [released, body](const testsupport::RecordedRequest&) {
            released.wait();
            return testsupport::Reply::json(body);
        };
    };
    server.route("POST", "/customer/mine/edit_name", held(R"({"result":{"result":true}})"));
    server.route("POST", "/customer/mine/upload_head_img", held(R"({"result":{"url":"http://127.0.0.1/a.png"}})"));
    pointCourierClientAt(server.url("/customer/"));
    constexpr const char* kSecondPhone = "13800000002";
    // Reads a stored account member for any phone number, so the second account's saved values can
    // be checked alongside the first's.
    const auto savedOf = [](const char* phone, const char* key) {
        return lz_stringForKey(KQAccountManager::sharedManager()->savedAccountDict(phone), key);
    };
    const auto firstName = savedMember("name");
    const auto firstAvatar = savedMember("head_img_url");

    auto screen = openNickname();
    ASSERT_TRUE(screen);
    typeInto(screen->loginNameTextFiled(), "", "Léa");
    saveAndAnswer(screen->nextButton(), 1);
    // Starts an avatar upload straight from the profile, so both requests are running under the
    // first account.
    profile_->updateAvatar("/9j/4AAQ");
    ASSERT_TRUE(server.waitForRequests(2));
    // Each owner has exactly one request under way while the server holds both replies.
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 1u);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*profile_), 1u);

    // The second account logs in while both requests are still open.
    logIn(kSecondPhone, "salut2024");
    const auto secondName = savedOf(kSecondPhone, "name");
    const auto secondAvatar = savedOf(kSecondPhone, "head_img_url");
    release.set_value();
    // Turns the run loop until both replies have been handled and neither owner has a request
    // left.
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return KQCourierRequest::requestCountOfOwner(*screen) == 0 &&
               KQCourierRequest::requestCountOfOwner(*profile_) == 0;
    }));
    // Leaves time for any message or pop a reply might have started.
    host_->runFor(2.5);

    EXPECT_EQ(KQAccountManager::sharedManager()->currentAccount()->phoneNumber(), kSecondPhone);
    EXPECT_EQ(accountName(), secondName);
    EXPECT_EQ(savedOf(kSecondPhone, "name"), secondName);
    EXPECT_EQ(savedOf(kSecondPhone, "head_img_url"), secondAvatar);
    EXPECT_EQ(savedMember("name"), firstName);
    EXPECT_EQ(savedMember("head_img_url"), firstAvatar);
    EXPECT_EQ(topScreen(), screen) << "no success, so the form stays";
    EXPECT_FALSE(shownHUDText(screen->view()));
    EXPECT_FALSE(shownHUDText(profile_->view()));
}

// Tap, confirm, tap: the second tap sends nothing, so that two successes landing together cannot
// close the profile below the form as well.
TEST_F(AccountEditFormsTest, ASecondSaveWhileTheFirstRunsSendsNothingAndOnlyTheFormCloses) {
    // A plain screen below the profile makes a second, unwanted pop visible in the stack checked
    // at the end.
    auto below = ns::make<LZViewController>();
    navigation_->setViewControllers({below, profile_}, false);
    host_->runOnce();

    struct Case {
        const char* name;
        const char* path;
        // Each case opens its form, fills it in and returns it through the shared edit-form type.
        std::function<ns::Ref<KQAccountEditForm>()> open;
        const char* success;
    };
    const Case cases[] = {
        {"nickname", kNamePath,
         [&]() -> ns::Ref<KQAccountEditForm> {
             auto screen = openNickname();
             if (screen) typeInto(screen->loginNameTextFiled(), "", "Léa");
             return screen;
         },
         "修改成功"},
        {"password", kPasswordPath,
         [&]() -> ns::Ref<KQAccountEditForm> {
             auto screen = openPassword();
             if (!screen) return screen;
             typeInto(screen->loginNameTextFiled(), "", kPassword);
             typeInto(screen->newloginNameTextFiled(), "", "nouveau-mot");
             return screen;
         },
         "密码保存成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The replies are held until the second tap has been tried.
        auto hold = std::make_shared<sampleservice::ReplyHold>();
        // The reply to this path is held until the second tap has been tried, so the first change
        // is still running.
        service_->setFault(std::string("POST ") + c.path, sampleservice::Fault::held(hold).always());
        auto screen = c.open();
        ASSERT_TRUE(screen);
        saveAndAnswer(screen->nextButton(), 1);
        // The button turns off as soon as the confirmation is answered and stays off until the
        // reply.
        EXPECT_FALSE(screen->nextButton()->isEnabled()) << "off from the confirmation to the reply";
        // The confirmation's window goes once it has faded out.
        host_->runFor(0.5);
        // Typing while the change runs does not bring it back.
        host_->type("x");
        EXPECT_FALSE(screen->nextButton()->isEnabled());
        // The tap's result is ignored, because the button is off. If a confirmation shows anyway,
        // the failure is recorded and the alert is answered so the loop can go on.
        tapLaidOut(*screen->nextButton());
        if (auto alert = shownAlert()) {
            ADD_FAILURE() << "asked again while the change runs";
            alert->tapButtonAtIndex(1);
            host_->runOnce();
        }
        // Only the first confirmed change reached the request queue.
        EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 1u) << "one change sent";

        hold->release();
        // After the hold is released, the run loop turns until the form's request has finished.
        ASSERT_TRUE(runUntil([&] {
            host_->runOnce();
            return KQCourierRequest::requestCountOfOwner(*screen) == 0;
        }));
        EXPECT_EQ(shownHUDText(screen->view()), c.success);
        // After success the button stays off while the form waits to close.
        EXPECT_FALSE(screen->nextButton()->isEnabled()) << "the form is leaving";
        host_->runFor(2.5);
        // After the success message hides, the stack has lost only the form. The plain screen and
        // the profile below it remain.
        EXPECT_EQ(navigation_->viewControllers(), (std::vector<ns::Ref<ui::ViewController>>{below, profile_}))
            << "only the form closed";
    }
}

// Once the success message has gone the form closes only itself, and only from the top.
TEST_F(AccountEditFormsTest, AScreenPushedAboveTheFormStaysWhenTheSuccessHides) {
    // Here the form is no longer on top when the success message hides. The plain screen pushed
    // above it must stay, and so must the form.
    auto screen = openNickname();
    ASSERT_TRUE(screen);
    typeInto(screen->loginNameTextFiled(), "", "Léa");
    saveAndAnswer(screen->nextButton(), 1);
    waitForRequest(kNamePath);
    ASSERT_EQ(shownHUDText(screen->view()), "修改成功");
    auto above = ns::make<LZViewController>();
    pushAndSettle(above);
    host_->runFor(2.5);
    EXPECT_EQ(navigation_->viewControllers(),
              (std::vector<ns::Ref<ui::ViewController>>{profile_, ns::Ref<ui::ViewController>(screen), above}));
}

// The change under way was the previous account's: the frame drops its reply without a word, and
// the form takes the next change at once.
TEST_F(AccountEditFormsTest, AnAccountSwitchWhileAChangeRunsGivesSaveBack) {
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // The name reply is held, so the change is still running when the account switches.
    service_->setFault(std::string("POST ") + kNamePath, sampleservice::Fault::held(hold));
    auto screen = openNickname();
    ASSERT_TRUE(screen);
    typeInto(screen->loginNameTextFiled(), "", "Léa");
    saveAndAnswer(screen->nextButton(), 1);
    ASSERT_FALSE(screen->nextButton()->isEnabled());

    // Switching accounts turns the button back on at once and drops the form's request, without
    // waiting for the held reply.
    logIn("13800000002", "salut2024");
    EXPECT_TRUE(screen->nextButton()->isEnabled());
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*screen), 0u) << "dropped";
    // Releasing the hold lets the old reply arrive, and it shows no message and does not close the
    // form.
    hold->release();
    host_->runFor(2.5);
    EXPECT_FALSE(shownHUDText(screen->view()));
    EXPECT_EQ(topScreen(), screen);

    // A new save goes through for the account now current and succeeds.
    saveAndAnswer(screen->nextButton(), 1);
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return KQCourierRequest::requestCountOfOwner(*screen) == 0;
    }));
    EXPECT_EQ(shownHUDText(screen->view()), "修改成功") << "the new account's change";
    EXPECT_EQ(accountName(), "Léa");
}

TEST_F(AccountEditFormsTest, PasswordsNeedSixCharactersAndTheRightOldOne) {
    auto screen = openPassword();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "修改密码");
    EXPECT_FALSE(screen->nextButton()->isEnabled());
    // The button is enabled whenever both fields have text. The six-character check on the
    // five-letter old password runs only on tap, shows its message and asks for no confirmation.
    typeInto(screen->loginNameTextFiled(), "", "court");
    EXPECT_FALSE(screen->nextButton()->isEnabled());
    typeInto(screen->newloginNameTextFiled(), "", "nouveau-mot");
    EXPECT_TRUE(screen->nextButton()->isEnabled());
    ASSERT_TRUE(tapLaidOut(*screen->nextButton()));
    EXPECT_EQ(shownHUDText(screen->view()), "您输入的密码至少为6位，请重新输入");
    EXPECT_FALSE(shownAlert());
    host_->runFor(2.0);

    struct Case {
        const char* name;
        const char* oldPassword;
        const char* shown;
    };
    const Case cases[] = {
        {"wrong old password", "bonjour999", "旧密码输入有误，请重新输入"},
        {"right old password", kPassword, "密码保存成功"},
    };
    // Counts requests to the password path, so each wait asks for the next one.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeInto(screen->loginNameTextFiled(), "", c.oldPassword);
        saveAndAnswer(screen->nextButton(), 1);
        // A wrong old password is still sent; the message shown for it comes from the reply.
        const auto request = waitForRequest(kPasswordPath, ++sent);
        EXPECT_EQ(request.body,
                  std::string(R"({"params":{"old_pwd":")") + c.oldPassword + R"(","new_pwd":"nouveau-mot"}})");
        EXPECT_EQ(shownHUDText(screen->view()), c.shown);
    }
    // After the successful change the form returns to the profile, and no password member is
    // stored for the account.
    host_->runFor(2.0);
    EXPECT_EQ(topScreen(), profile_);
    EXPECT_FALSE(savedMember("password"));
}

TEST_F(AccountEditFormsTest, TheTokenIsOneQueryValueWhateverItHolds) {
    testsupport::TestServer server;
    server.route("POST", "/customer/mine/edit_pwd", testsupport::Reply::json(R"({"result":{"result":true}})"));
    pointCourierClientAt(server.url("/customer/"));
    // A token holding characters that have meaning in a query string.
    KQAccountManager::sharedManager()->currentAccount()->setToken("a+b&token=c d/é");
    auto screen = openPassword();
    ASSERT_TRUE(screen);
    typeInto(screen->loginNameTextFiled(), "", kPassword);
    typeInto(screen->newloginNameTextFiled(), "", "nouveau-mot");
    saveAndAnswer(screen->nextButton(), 1);
    ASSERT_TRUE(server.waitForRequests(1));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Every reserved character and each UTF-8 byte of the accented letter is percent-escaped, so
    // the whole token stays one value of `token` and adds no second parameter.
    EXPECT_EQ(requests[0].query, "token=a%2Bb%26token%3Dc%20d%2F%C3%A9");
    // The token travels only in the query, not in an authorization header.
    EXPECT_FALSE(requests[0].header("HTTP-AUTHORIZATION"));
    ASSERT_TRUE(runUntil([&] { return static_cast<bool>(shownHUDText(screen->view())); }));
    EXPECT_EQ(shownHUDText(screen->view()), "密码保存成功");
}

}  // namespace
