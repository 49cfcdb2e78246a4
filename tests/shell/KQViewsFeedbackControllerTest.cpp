/*
 * Exercises the feedback screen, reached by tapping the settings screen's first row. The tests
 * cover the weight limit on the suggestion, editing at the caret, when submit is enabled, and what
 * a submission, a failure or an early exit does. Text goes in through the host's keyboard, or
 * through one insertText call that acts as a paste. The sample service or a local test server
 * answers the feedback request, and a reply hold keeps that answer back until the test releases
 * it.
 */
#include "shell/KQViewsFeedbackController.h"

#include <memory>

#include "platform/ui/Pasteboard.h"
#include "shell/KQSettingViewController.h"
#include "tests/shell/SignedInScreenFixture.h"
#include "tools/sample_service/Fault.h"

namespace {

using sampleservice::Fault;

// Joins piece to itself the given number of times, so a count of zero or less gives an empty
// string.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class KQViewsFeedbackControllerTest : public SignedInScreenFixture {
protected:
    void SetUp() override {
        SignedInScreenFixture::SetUp();
        settings_ = ns::make<KQSettingViewController>();
        presentInNavigation(settings_);
        // The screen is opened the way a user opens it, so it sits above settings in the same
        // stack; half a second lets the push finish.
        ASSERT_TRUE(host_->tap(*settings_->checkButton()));
        host_->runFor(0.5);
        screen_ = ns::cast<KQViewsFeedbackController>(topScreen());
        ASSERT_TRUE(screen_);
    }
    void TearDown() override {
        screen_.reset();
        settings_.reset();
        SignedInScreenFixture::TearDown();
    }

    // Types into the suggestion as the keyboard would, after the text given.
    void typeSuggestion(const std::string& before, const std::string& typed) {
        // The field is made first responder so the host's typed keys reach it; the text given
        // beforehand is set directly rather than typed.
        screen_->addressTextFiled()->becomeFirstResponder();
        screen_->addressTextFiled()->setText(before);
        host_->type(typed);
    }
    // The whole text arrives in one change, as a paste does.
    void pasteSuggestion(const std::string& text) {
        screen_->addressTextFiled()->becomeFirstResponder();
        screen_->addressTextFiled()->setText("");
        // A single insertText call makes the whole paste one change, so the limit cuts it as one
        // piece instead of refusing it key by key.
        screen_->addressTextFiled()->insertText(text);
    }
    void typeContact(const std::string& text) {
        screen_->phoneTextFiled()->becomeFirstResponder();
        screen_->phoneTextFiled()->setText("");
        host_->type(text);
    }

    ns::Ref<KQSettingViewController> settings_;
    ns::Ref<KQViewsFeedbackController> screen_;
};

TEST_F(KQViewsFeedbackControllerTest, TheSuggestionWeighsAtMostTwoHundred) {
    struct Case {
        const char* name;
        std::string before, typed, after;
        // A typed character is refused silently; a line break always goes in, and the text past
        // the limit that it makes is told and cut.
        bool told;
    };
    // The limit is a weight of 200: ASCII counts 1 and each of these Chinese characters counts 2,
    // so either 200 letters or 100 characters fill it.
    const Case cases[] = {
        {"200th ASCII unit", repeated("a", 199), "b", repeated("a", 199) + "b", false},
        {"201st ASCII unit", repeated("a", 200), "b", repeated("a", 200), false},
        {"100th Chinese character", repeated("意", 99), "见", repeated("意", 99) + "见", false},
        {"101st Chinese character", repeated("意", 100), "见", repeated("意", 100), false},
        {"line break past the limit", repeated("意", 100), "\n", repeated("意", 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeSuggestion(c.before, c.typed);
        EXPECT_EQ(screen_->addressTextFiled()->text(), c.after);
        // The comparison is true only when that exact message is on screen, so a refused key shows
        // nothing.
        EXPECT_EQ(shownHUDText(screen_->view()) == "意见反馈最长不能超过100个字", c.told);
        host_->runFor(2.0);
    }
}

TEST_F(KQViewsFeedbackControllerTest, APasteOverTheLimitSaysSoAndIsCutToWholeCharacters) {
    struct Case {
        const char* name;
        std::string pasted, kept;
    };
    // Each kept text weighs exactly 200: 100 characters at 2, 50 repeats of two letters and a
    // character at 4, or 50 faces at 4.
    const Case cases[] = {
        {"Chinese", repeated("意", 150), repeated("意", 100)},
        {"mixed", repeated("ab意", 80), repeated("ab意", 50)},
        // Each face takes two UTF-16 units and weighs 4.
        {"faces", repeated("😀", 60), repeated("😀", 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pasteSuggestion(c.pasted);
        EXPECT_EQ(shownHUDText(screen_->view()), "意见反馈最长不能超过100个字");
        EXPECT_EQ(screen_->addressTextFiled()->text(), c.kept);
        EXPECT_TRUE(screen_->textViewPlaceholderLabel()->isHidden());
        EXPECT_FALSE(screen_->clearButton()->isHidden());
        host_->runFor(2.0);
    }
}

// The suggestion takes the editing keys: the arrows move the caret, and a paste goes in at it, cut
// to the limit, with the text after it kept.
TEST_F(KQViewsFeedbackControllerTest, TheSuggestionIsEditedAtTheCaretAndAPasteThereIsCutToTheLimit) {
    const ns::Ref<ui::TextView>& suggestion = screen_->addressTextFiled();
    typeSuggestion("", "听力题目可以再多一些");
    // Four moves left put the caret before the last four characters, which is where the next text
    // goes in.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(host_->moveInsertionPoint(ui::TextMovement::Left));
    ASSERT_TRUE(host_->type("，口语"));
    EXPECT_EQ(suggestion->text(), "听力题目可以，口语再多一些");
    // Nine characters come before the caret: the six before it plus the three typed.
    EXPECT_EQ(suggestion->insertionPoint(), 9u);
    const double caretAfterTyping = suggestion->caretView()->frame().origin.x;

    // 26 of the 200 are taken: 174 letters of the 200 pasted go in.
    ui::Pasteboard::generalPasteboard()->setString(std::string(200, 'a'));
    ASSERT_TRUE(host_->paste());
    EXPECT_EQ(suggestion->text(), "听力题目可以，口语" + std::string(174, 'a') + "再多一些");
    EXPECT_EQ(suggestion->insertionPoint(), 9u + 174);
    EXPECT_EQ(shownHUDText(screen_->view()), "意见反馈最长不能超过100个字");
    EXPECT_NE(suggestion->caretView()->frame().origin.x, caretAfterTyping);
    // With the weight at 200 the key is refused and the text stays the same.
    ASSERT_TRUE(host_->type("b"));
    EXPECT_EQ(suggestion->text(), "听力题目可以，口语" + std::string(174, 'a') + "再多一些") << "full";
    // Deleting the character after the caret still works at the limit.
    ASSERT_TRUE(host_->deleteForward());
    EXPECT_EQ(suggestion->text(), "听力题目可以，口语" + std::string(174, 'a') + "多一些");
}

TEST_F(KQViewsFeedbackControllerTest, SubmitNeedsAVisibleCharacterInBothTexts) {
    EXPECT_FALSE(screen_->nextButton()->isEnabled());
    EXPECT_FALSE(screen_->textViewPlaceholderLabel()->isHidden());
    EXPECT_TRUE(screen_->clearButton()->isHidden());
    struct Case {
        const char* suggestion;
        const char* contact;
        bool enabled;
    };
    // Submit needs a non-whitespace character in both texts. Whitespace alone (spaces and a tab)
    // or an empty contact keeps it off, while spaces around a visible character are allowed.
    const Case cases[] = {
        {"   ", "13800000001", false}, {"建议", "  \t ", false}, {"建议", "", false}, {" a", "b ", true},
        {"建议", "微信 lea", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suggestion) + "|" + c.contact);
        typeSuggestion("", c.suggestion);
        typeContact(c.contact);
        EXPECT_EQ(screen_->nextButton()->isEnabled(), c.enabled);
    }

    // Clearing brings back the empty state: the placeholder is shown, the clear button is hidden
    // and submit is off.
    ASSERT_TRUE(host_->tap(*screen_->clearButton()));
    EXPECT_EQ(screen_->addressTextFiled()->text(), "");
    EXPECT_FALSE(screen_->textViewPlaceholderLabel()->isHidden());
    EXPECT_TRUE(screen_->clearButton()->isHidden());
    EXPECT_FALSE(screen_->nextButton()->isEnabled());
}

TEST_F(KQViewsFeedbackControllerTest, ASubmittedSuggestionClosesTheScreenOnceItsMessageHasGone) {
    typeSuggestion("", " 听力题太少了 ");
    typeContact("lea@example.fr");
    // The reply is held until the screen under way has been looked at.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // Holding the reply lets the test see the loading message and the disabled button before any
    // answer arrives.
    service_->setFault("POST /api/feedback", Fault::held(hold));
    ASSERT_TRUE(tapLaidOut(*screen_->nextButton()));
    EXPECT_EQ(shownHUDText(screen_->view()), "正在加载...");
    EXPECT_FALSE(screen_->nextButton()->isEnabled()) << "one request at a time";
    hold->release();

    const auto request = waitForRequest("feedback");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(header(request, "HTTP-AUTHORIZATION"), token_);
    auto body = bodyOf(request);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->count(), 2u);
    // The suggestion is sent as typed, with its surrounding spaces kept, and the body has only the
    // two keys.
    EXPECT_EQ(body->objectForKey("content")->description(), " 听力题太少了 ");
    EXPECT_EQ(body->objectForKey("phone")->description(), "lea@example.fr");
    EXPECT_EQ(requestsTo("feedback").size(), 1u);
    EXPECT_EQ(shownHUDText(screen_->view()), "已提交");

    // At 1.5 seconds the done message is still fading and the screen is still up; by 2.0 seconds
    // the stack is back at settings.
    host_->runFor(1.5);
    EXPECT_EQ(topScreen(), screen_) << "still fading out";
    host_->runFor(0.5);
    EXPECT_EQ(topScreen(), settings_);
}

TEST_F(KQViewsFeedbackControllerTest, SubmitStaysOffWhileTheSuggestionIsSentWhateverIsTyped) {
    testsupport::TestServer server;
    auto held = std::make_shared<sampleservice::ReplyHold>();
    server.route("POST", "/api/feedback", testsupport::heldJSON(held, "{}"));
    // Points the service root at this local server, so the held route answers instead of the
    // sample service.
    setenv(rootVariable().c_str(), server.url("/api/").c_str(), 1);
    typeSuggestion("", "建议");
    typeContact("13800000001");
    ASSERT_TRUE(tapLaidOut(*screen_->nextButton()));
    ASSERT_TRUE(server.waitForRequests(1));
    typeContact("lea@example.fr");
    typeSuggestion("建议", "，谢谢");
    // Texts that would normally enable submit do not enable it while the first request is pending.
    EXPECT_FALSE(screen_->nextButton()->isEnabled());
    tapLaidOut(*screen_->nextButton());
    held->release();
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return shownHUDText(screen_->view()) == "已提交";
    }));
    EXPECT_EQ(server.requestCount(), 1u) << "the second tap sent nothing";
    EXPECT_FALSE(screen_->nextButton()->isEnabled()) << "the screen is closing";
    host_->runFor(2.0);
    EXPECT_EQ(topScreen(), settings_);
}

TEST_F(KQViewsFeedbackControllerTest, ALogoutFromTheScreenShowsTheLoginScreen) {
    screen_->cleanAndLogout();
    host_->runOnce();
    EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
    EXPECT_TRUE(presentedLogin()) << "over the root, once the settings stack has gone";
}

TEST_F(KQViewsFeedbackControllerTest, AScreenThatLeftBeforeTheMessageWentStaysGone) {
    typeSuggestion("", "建议");
    typeContact("13800000001");
    ASSERT_TRUE(tapLaidOut(*screen_->nextButton()));
    waitForRequest("feedback");
    // The screen leaves while its request is pending, and the about screen is pushed in its place.
    navigation_->popViewControllerAnimated(false);
    ASSERT_TRUE(host_->tap(*settings_->viewsButton()));
    host_->runFor(0.5);
    const auto about = topScreen();
    const ns::Weak<KQViewsFeedbackController> weak(screen_);
    screen_.reset();
    host_->runFor(2.5);
    // Once the test drops its reference, the pending request does not keep the screen alive and
    // its reply pops nothing: settings and about remain.
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(topScreen(), about);
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(KQViewsFeedbackControllerTest, FailuresKeepTheTextsAndTheScreen) {
    struct Case {
        const char* name;
        Fault fault;
        std::optional<std::string> shown;
    };
    // Three failures: a dropped connection, a refusal whose error object's message is shown, and
    // an array body, which shows a generic message.
    const Case cases[] = {
        {"transport", Fault::of(Fault::Kind::DropBeforeHeaders).always(), std::nullopt},
        {"refused", Fault::errorObject(429, "提交太频繁，请稍后再试"), "提交太频繁，请稍后再试"},
        // Not an acceptance, though no error: it is not the object the service answers.
        {"an array", Fault::body(sampleservice::Json::array()), "服务器数据异常！"},
    };
    typeSuggestion("", "建议");
    typeContact("13800000001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service_->clearFaults();
        service_->setFault("POST /api/feedback", c.fault);
        // Counting the requests before the tap lets the wait find this case's request rather than
        // an earlier one.
        const std::size_t sent = requestsTo("feedback").size();
        ASSERT_TRUE(tapLaidOut(*screen_->nextButton()));
        waitForRequest("feedback", sent + 1);
        const auto shown = shownHUDText(screen_->view());
        ASSERT_TRUE(shown);
        if (c.shown) {
            EXPECT_EQ(shown, c.shown);
        }
        EXPECT_NE(shown, "已提交");
        EXPECT_NE(shown, "正在加载...");
        // After any failure submit is on again, both texts are kept, and 2.5 seconds later the
        // screen is still on top.
        EXPECT_TRUE(screen_->nextButton()->isEnabled());
        host_->runFor(2.5);
        EXPECT_EQ(topScreen(), screen_);
        EXPECT_EQ(screen_->addressTextFiled()->text(), "建议");
        EXPECT_EQ(screen_->phoneTextFiled()->text(), "13800000001");
    }
}

}  // namespace
