/*
 * Tests an alert view's text shortening, its class-method convenience form, the order of its
 * delegate and block callbacks, and how it closes when the object its blocks are tied to has been
 * freed. The fixture owns the host whose run loop runs the present and dismiss animations, so
 * tests wait 0.3 s before a tap and after it. shownAlert finds the alert on screen, and
 * DialogWindow::shown tells whether any dialog is left. AlertLog acts as a delegate that records
 * dismissals and returns a settable answer about enabling the first other button.
 */
#include "ui/LZAlertView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ObjectSafeBlock.h"
#include "platform/host/Host.h"
#include "platform/ui/DialogWindow.h"
#include "tests/ui/ScreenQueries.h"
#include "ui/LZShownText.h"

namespace {

class AlertLog : public ns::Object, public ui::AlertViewDelegate {
public:
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, std::int64_t index) override {
        entries.push_back("delegate didDismiss " + std::to_string(index));
    }
    // Returns whatever answer the test has set; the alert asks for it when it decides on the first
    // other button and when it lays out.
    std::optional<bool> alertViewShouldEnableFirstOtherButton(ui::AlertView&) override { return answer; }
    std::optional<bool> answer;
    std::vector<std::string> entries;
};

class AlertViewTest : public ::testing::Test {
protected:
    host::Host host;
};

// What an alert or a HUD shows of a text from a service (ui/LZShownText.h).
TEST(ShownText, CutsALongTextBetweenCharactersAndMarksTheCut) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    // The limit counts UTF-16 units: with limit 3, "ab" uses two and the emoji would bring the
    // count to four, so the cut falls before it; with limit 4 it fits exactly. The last case has
    // two characters in six UTF-8 bytes, which is within a limit of 5.
    const Case cases[] = {
        {"short", "快件已签收", 5, "快件已签收"},
        {"ASCII", "abcdef", 4, "abcd…"},
        {"three-byte characters", "快件已签收", 3, "快件已…"},
        // A character outside the basic plane counts two and is never split.
        {"surrogate pair at the limit", "ab😀cd", 3, "ab…"},
        {"surrogate pair within", "ab😀cd", 4, "ab😀…"},
        {"many bytes, few characters", "快件", 5, "快件"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownText(c.text, c.limit), c.shown) << c.name;
}

TEST_F(AlertViewTest, AHugeMessageShowsItsFirstCharacters) {
    // 8 << 20 is 8,388,608 characters for each string, far past the limit; both title and message
    // keep exactly LZShownTextLimit characters and gain the mark.
    auto alert = ns::make<LZAlertView>(std::string(8 << 20, 't'), std::string(8 << 20, 'm'), nullptr,
                                       std::string("确定"), std::vector<std::string>{});
    EXPECT_EQ(*alert->title(), std::string(LZShownTextLimit, 't') + "…");
    EXPECT_EQ(*alert->message(), std::string(LZShownTextLimit, 'm') + "…");
}

TEST_F(AlertViewTest, ClassMethodRunsTheBlockOfTheTappedButtonOnce) {
    struct Case {
        std::optional<std::string> cancelTitle;
        std::optional<std::string> okTitle;
        std::int64_t firstOther;
        std::int64_t tapped;
        std::string ran;
    };
    // The first other index is 1 with both titles, −1 with no OK title, and 0 when the OK button
    // is the only one, so tapping index 0 in the last case runs the complete block.
    const std::vector<Case> cases = {
        {"No", "Yes", 1, 0, "cancel"},
        {"No", "Yes", 1, 1, "complete"},
        {"No", std::nullopt, -1, 0, "cancel"},
        {std::nullopt, "Yes", 0, 0, "complete"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ran;
        LZAlertView::alertWithTitle(
            "Title", "Message", c.cancelTitle, c.okTitle, [&] { ran.push_back("cancel"); },
            [&] { ran.push_back("complete"); });
        ns::Weak<LZAlertView> weak;
        {
            auto alert = shownAlert();
            ASSERT_TRUE(alert);
            weak = ns::Weak<LZAlertView>(alert);
            EXPECT_EQ(alert->firstOtherButtonIndex(), c.firstOther);
            host.runFor(0.3);
            alert->tapButtonAtIndex(c.tapped);
        }
        host.runFor(0.3);
        EXPECT_EQ(ran, std::vector<std::string>{c.ran}) << "tapped " << c.tapped;
        EXPECT_TRUE(ui::DialogWindow::shown().empty());
        EXPECT_FALSE(weak.lock()) << "the platform let go of the closed alert";
    }
}

TEST_F(AlertViewTest, ShortFormUsesTheStandardTitles) {
    LZAlertView::alertWithTitle("T", "M", {}, {});
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    alert->tapButtonAtIndex(0);
    host.runFor(0.3);
}

TEST_F(AlertViewTest, EveryMomentReachesTheDelegateFirstThenItsBlock) {
    auto log = ns::make<AlertLog>();
    auto owner = ns::make<ui::View>();
    auto alert = ns::make<LZAlertView>("T", "M", log, "Cancel", std::vector<std::string>{"OK"});
    alert->setSafeBlockObjectIdentifier(safeBlockIdentifier(*owner));
    // record builds a block that prefixes its name to the index; it captures log by reference, so
    // log must outlive the alert's callbacks.
    auto record = [&](const std::string& name) {
        return [&log, name](std::int64_t index) { log->entries.push_back(name + " " + std::to_string(index)); };
    };
    alert->setWillPresentBlock([&] { log->entries.push_back("willPresent"); });
    alert->setDidPresentBlock([&] { log->entries.push_back("didPresent"); });
    alert->setDidClickButtonBlock(record("click"));
    alert->setWillDismissWithButtonBlock(record("willDismiss"));
    alert->setDidDismissWithButtonBlock(record("didDismiss"));
    alert->show();
    host.runFor(0.3);
    alert->tapButtonAtIndex(1);
    host.runFor(0.3);
    // The will-dismiss block comes before the delegate's did-dismiss, and the did-dismiss block
    // comes after it.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"willPresent", "didPresent", "click 1", "willDismiss 1",
                                                      "delegate didDismiss 1", "didDismiss 1"}));
    // realDelegate returns the delegate given to the constructor.
    EXPECT_EQ(alert->realDelegate().get(), log.get());
}

TEST_F(AlertViewTest, OwnerFreedWhileUpClosesWithoutRunningBlocks) {
    auto log = ns::make<AlertLog>();
    auto owner = ns::make<ui::View>();
    int blocks = 0;
    ns::Weak<LZAlertView> weak;
    {
        auto alert = ns::make<LZAlertView>("T", "M", log, "Cancel", std::vector<std::string>{});
        // The blocks set below are tied to owner, so freeing owner stops them from running.
        alert->setSafeBlockObjectIdentifier(safeBlockIdentifier(*owner));
        alert->setDidClickButtonBlock([&](std::int64_t) { ++blocks; });
        alert->setDidDismissWithButtonBlock([&](std::int64_t) { ++blocks; });
        alert->setDidCancelBlock([&] { ++blocks; });
        alert->show();
        weak = ns::Weak<LZAlertView>(alert);
    }
    host.runFor(0.3);
    owner.reset();
    // The test holds no strong reference here; the lock succeeds only because the shown alert is
    // still held while it is up.
    weak.lock()->tapButtonAtIndex(0);
    host.runFor(0.3);
    // None of the three blocks ran after owner was freed, but the delegate was still told.
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(log->entries, std::vector<std::string>{"delegate didDismiss 0"}) << "the delegate still hears";
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
    EXPECT_FALSE(weak.lock());
}

TEST_F(AlertViewTest, SystemCancelRunsTheCancelBlock) {
    int cancels = 0;
    auto alert = ns::make<LZAlertView>("T", "M", nullptr, "Cancel", std::vector<std::string>{});
    alert->setDidCancelBlock([&] { ++cancels; });
    alert->show();
    host.runFor(0.3);
    alert->cancel();
    host.runFor(0.3);
    // A platform cancel runs the cancel block exactly once.
    EXPECT_EQ(cancels, 1);
}

TEST_F(AlertViewTest, FirstOtherButtonFollowsTheDelegateElseTheFlag) {
    auto log = ns::make<AlertLog>();
    auto alert = ns::make<LZAlertView>("T", "M", nullptr, "Cancel", std::vector<std::string>{"OK"});
    // Without a delegate the answer follows the firstButtonDisable flag: true while the flag is
    // unset, false once it is set.
    EXPECT_EQ(alert->alertViewShouldEnableFirstOtherButton(*alert), true);
    alert->setFirstButtonDisable(true);
    EXPECT_EQ(alert->alertViewShouldEnableFirstOtherButton(*alert), false);
    alert->setDelegate(log);
    log->answer = true;
    // Once a delegate is set, its answer overrides the flag.
    EXPECT_EQ(alert->alertViewShouldEnableFirstOtherButton(*alert), true);
    alert->show();
    alert->layoutIfNeeded();
    log->answer = false;
    // Laying out again asks the delegate again, so its new answer of false disables the OK button
    // at index 1.
    alert->setNeedsLayout();
    alert->layoutIfNeeded();
    EXPECT_FALSE(alert->buttons()[1]->isEnabled());
    // Tapping the cancel button closes the alert before the fixture goes.
    alert->tapButtonAtIndex(0);
    host.runFor(0.3);
}

}  // namespace
