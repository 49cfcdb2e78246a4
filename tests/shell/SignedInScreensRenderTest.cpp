#include <gtest/gtest.h>

#include "platform/ui/Pasteboard.h"
#include "shell/KQProfileViewController.h"
#include "shell/KQSettingViewController.h"
#include "shell/KQViewsFeedbackController.h"
#include "tests/shell/SignedInScreenFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

// The screens of a signed-in user rendered at scale 2 and compared with the reference images, in
// the application's bar chrome.
class SignedInScreensRenderTest : public SignedInScreenFixture {};

TEST_F(SignedInScreensRenderTest, Settings) {
    presentInNavigation(ns::make<KQSettingViewController>());
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/settings.png"));
}

TEST_F(SignedInScreensRenderTest, FeedbackWithText) {
    auto settings = ns::make<KQSettingViewController>();
    presentInNavigation(settings);
    auto feedback = ns::make<KQViewsFeedbackController>();
    pushAndSettle(feedback);
    feedback->addressTextFiled()->becomeFirstResponder();
    host_->type("听力部分的题目可以再多一些，谢谢！");
    feedback->phoneTextFiled()->becomeFirstResponder();
    host_->type("lea@example.fr");
    feedback->phoneTextFiled()->resignFirstResponder();
    host_->runFor(0.5);
    ASSERT_TRUE(feedback->nextButton()->isEnabled());
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/feedback_with_text.png"));
}

// The suggestion edited with the keys: up to the first line, to its end and back before its full
// stop, and a paste there; the caret stands after what was pasted.
TEST_F(SignedInScreensRenderTest, FeedbackEditedAtTheCaret) {
    auto settings = ns::make<KQSettingViewController>();
    presentInNavigation(settings);
    auto feedback = ns::make<KQViewsFeedbackController>();
    pushAndSettle(feedback);
    feedback->addressTextFiled()->becomeFirstResponder();
    host_->type("听力部分的题目可以再多一些。");
    host_->pressReturn();
    host_->type("希望增加解析。");
    for (auto key : {ui::TextMovement::Up, ui::TextMovement::End, ui::TextMovement::Left}) {
        ASSERT_TRUE(host_->moveInsertionPoint(key));
    }
    ui::Pasteboard::generalPasteboard()->setString("，谢谢");
    ASSERT_TRUE(host_->paste());
    ASSERT_EQ(feedback->addressTextFiled()->text(), "听力部分的题目可以再多一些，谢谢。\n希望增加解析。");
    host_->runFor(0.2);
    ASSERT_FALSE(feedback->addressTextFiled()->caretView()->isHidden());
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/feedback_edited_at_caret.png"));
}

TEST_F(SignedInScreensRenderTest, Profile) {
    auto profile = ns::make<KQProfileViewController>();
    presentInNavigation(profile);
    // The avatar picture arrives from the service.
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return profile->avatarImageView()->loadState() == LZContentImageLoadStateLoaded;
    }));
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/profile.png"));
}

}  // namespace
