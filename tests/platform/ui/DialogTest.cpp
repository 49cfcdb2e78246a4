/*
 * Tests alert views and action sheets: their button index layout, the order in which a delegate
 * hears present, click and dismiss, how long a shown dialog outlives its creator's reference, and
 * how key-window status moves between dialog windows and the app window. Listener turns every
 * delegate callback into a string in one log, so a test compares a whole sequence at once.
 * DialogScreen gives each test a host, a visible key window and a listener. Tests advance the
 * host's clock with runFor so present and dismiss animations finish before the checks that depend
 * on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using Log = std::vector<std::string>;

// Alert and sheet callbacks log the same strings, so both kinds of dialog are checked against
// expected logs of the same shape.
class Listener : public ns::Object, public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
public:
    void willPresentAlertView(ui::AlertView&) override { log.push_back("willPresent"); }
    void didPresentAlertView(ui::AlertView&) override { log.push_back("didPresent"); }
    void alertViewClickedButtonAtIndex(ui::AlertView&, std::int64_t i) override {
        log.push_back("clicked " + std::to_string(i));
    }
    void alertViewCancel(ui::AlertView&) override { log.push_back("cancel"); }
    void alertViewWillDismissWithButtonIndex(ui::AlertView&, std::int64_t i) override {
        log.push_back("willDismiss " + std::to_string(i));
    }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, std::int64_t i) override {
        log.push_back("didDismiss " + std::to_string(i));
    }
    // Returning std::nullopt leaves the choice to the alert, which keeps the button enabled; false
    // disables the first other button.
    std::optional<bool> alertViewShouldEnableFirstOtherButton(ui::AlertView&) override { return enableFirst; }

    void willPresentActionSheet(ui::ActionSheet&) override { log.push_back("willPresent"); }
    void didPresentActionSheet(ui::ActionSheet&) override { log.push_back("didPresent"); }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, std::int64_t i) override {
        log.push_back("clicked " + std::to_string(i));
    }
    void actionSheetCancel(ui::ActionSheet&) override { log.push_back("cancel"); }
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet&, std::int64_t i) override {
        log.push_back("willDismiss " + std::to_string(i));
    }
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, std::int64_t i) override {
        log.push_back("didDismiss " + std::to_string(i));
    }

    Log log;
    // Empty by default, so the alert's own choice applies until a test sets it.
    std::optional<bool> enableFirst;
};

// Each test builds its own screen. The window is made key first, so a test can check that the key
// comes back to it after a dialog goes away.
struct DialogScreen {
    host::Host host;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    Ref<Listener> listener = make<Listener>();
    DialogScreen() { window->makeKeyAndVisible(); }
};

// The cancel button takes index 0 and other titles follow from 1, so "更多" is at 2 and index 3 is
// past the end, giving nullopt. With no other titles firstOtherButtonIndex is -1; with no cancel
// title cancelButtonIndex is -1 and other titles start at 0.
TEST(AlertView, ButtonIndicesPutTheCancelButtonFirst) {
    ui::AlertView both(std::string("t"), std::nullopt, std::string("取消"), {"确定", "更多"});
    EXPECT_EQ(both.numberOfButtons(), 3);
    EXPECT_EQ(both.cancelButtonIndex(), 0);
    EXPECT_EQ(both.firstOtherButtonIndex(), 1);
    EXPECT_EQ(both.buttonTitleAtIndex(2), "更多");
    EXPECT_EQ(both.buttonTitleAtIndex(3), std::nullopt);
    ui::AlertView cancelOnly(std::nullopt, std::nullopt, std::string("OK"), {});
    EXPECT_EQ(cancelOnly.firstOtherButtonIndex(), -1);
    ui::AlertView otherOnly(std::nullopt, std::nullopt, std::nullopt, {"确定"});
    EXPECT_EQ(otherOnly.cancelButtonIndex(), -1);
    EXPECT_EQ(otherOnly.firstOtherButtonIndex(), 0);
}

TEST(AlertView, ATappedAlertTellsItsDelegateInThePlatformOrderAndLivesUntilTheLastMessage) {
    DialogScreen s;
    ns::Weak<ui::AlertView> weak;
    {
        // The only strong reference lives in this block; weak shows whether showing the alert
        // keeps it alive after the block ends.
        auto alert = make<ui::AlertView>(std::string("提示"), std::string("message"), std::string("取消"),
                                         std::vector<std::string>{"确定"});
        alert->setDelegate(s.listener);
        alert->show();
        weak = alert;
    }  // the creator lets go right after show
    // One second lets the present animation finish, so didPresent is logged before the tap.
    s.host.runFor(1);
    ASSERT_FALSE(weak.expired());
    auto alert = weak.lock();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->window()->isKeyWindow());
    EXPECT_EQ(alert->window()->windowLevel(), ui::WindowLevelAlert);
    // buttons()[1] is "确定", index 1 after the cancel button at 0, hence "clicked 1" and dismissal
    // with index 1.
    s.host.tap(*alert->buttons()[1]);
    // Drops the test's own strong reference, so only the dismissing dialog holds the alert until
    // its animation ends.
    alert.reset();
    EXPECT_FALSE(weak.expired());  // still animating away
    s.host.runFor(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(s.listener->log, (Log{"willPresent", "didPresent", "clicked 1", "willDismiss 1", "didDismiss 1"}));
    EXPECT_TRUE(s.window->isKeyWindow());  // the key goes back
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
}

TEST(AlertView, ProgrammaticDismissalAndSystemCancelSendNoClick) {
    DialogScreen s;
    auto alert =
        make<ui::AlertView>(std::nullopt, std::string("m"), std::string("Cancel"), std::vector<std::string>{"OK"});
    alert->setDelegate(s.listener);
    alert->show();
    // A dismissal that is not animated finishes at once, before the present animation has ended,
    // so the log has no didPresent and no click.
    alert->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(s.listener->log, (Log{"willPresent", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(alert->isVisible());
    s.listener->log.clear();
    alert->show();
    s.host.runFor(1);
    // A cancel from the system logs "cancel" and then dismisses with the cancel index, 0 here,
    // without any click.
    alert->cancel();
    EXPECT_EQ(s.listener->log, (Log{"willPresent", "didPresent", "cancel", "willDismiss 0", "didDismiss 0"}));
}

TEST(AlertView, TheDelegateDecidesWhetherTheFirstOtherButtonIsEnabled) {
    DialogScreen s;
    auto alert = make<ui::AlertView>(std::nullopt, std::nullopt, std::string("Cancel"), std::vector<std::string>{"OK"});
    alert->setDelegate(s.listener);
    // Set before show so the first layout already asks the delegate and disables the button.
    s.listener->enableFirst = false;
    alert->show();
    // The enabled state is only checked after layout, because layout is where the alert asks the
    // delegate.
    alert->layoutIfNeeded();
    EXPECT_FALSE(alert->buttons()[1]->isEnabled());
    EXPECT_TRUE(alert->buttons()[0]->isEnabled());
    // Clearing the answer and marking layout as needed makes the next layout ask again; nullopt
    // leaves the button enabled.
    s.listener->enableFirst.reset();
    alert->setNeedsLayout();
    alert->layoutIfNeeded();
    EXPECT_TRUE(alert->buttons()[1]->isEnabled());
}

// Each shown alert gets its own window on top of the app's windows. Dismissing the top one hands
// the key to the one below, and the last one hands it back to the app window.
TEST(AlertView, TwoAlertsStackAndHandTheKeyBackInTurn) {
    DialogScreen s;
    auto first = make<ui::AlertView>(std::nullopt, std::string("1"), std::string("OK"), std::vector<std::string>{});
    auto second = make<ui::AlertView>(std::nullopt, std::string("2"), std::string("OK"), std::vector<std::string>{});
    first->show();
    second->show();
    EXPECT_TRUE(second->window()->isKeyWindow());
    EXPECT_EQ(s.host.application()->windows().back(), second->window());
    // Index 0 is the only button, the cancel button "OK".
    second->tapButtonAtIndex(0);
    s.host.runFor(1);
    EXPECT_TRUE(first->window()->isKeyWindow());
    first->tapButtonAtIndex(0);
    s.host.runFor(1);
    EXPECT_TRUE(s.window->isKeyWindow());
}

// Sheet indices run destructive 0, the others "A" 1 and "B" 2, then cancel 3; a button added later
// still gets the next index, 4, after cancel.
TEST(ActionSheet, IndicesRunDestructiveOthersThenCancelAndTapsFollowTheAlertOrder) {
    DialogScreen s;
    auto sheet = make<ui::ActionSheet>(std::string("title"), std::string("取消"), std::string("删除"),
                                       std::vector<std::string>{"A", "B"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->addButtonWithTitle("C"), 4);
    sheet->setDelegate(s.listener);
    sheet->showInView(*s.window);
    // The sheet is then held only through weak, to check that showing it keeps it alive until
    // dismissal ends.
    ns::Weak<ui::ActionSheet> weak(sheet);
    sheet.reset();
    s.host.runFor(1);
    ASSERT_FALSE(weak.expired());
    // Index 2 is "B", so the log shows click, willDismiss and didDismiss all with 2.
    s.host.tap(*weak.lock()->buttons()[2]);
    s.host.runFor(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(s.listener->log, (Log{"willPresent", "didPresent", "clicked 2", "willDismiss 2", "didDismiss 2"}));
}

TEST(ActionSheet, SystemCancelAndProgrammaticDismissalSendNoClick) {
    DialogScreen s;
    // With no destructive title, "A" is at 0 and cancel at 1, so cancel dismisses with 1.
    auto sheet = make<ui::ActionSheet>(std::nullopt, std::string("取消"), std::nullopt, std::vector<std::string>{"A"});
    sheet->setDelegate(s.listener);
    sheet->showInView(*s.window);
    s.host.runFor(1);
    sheet->cancel();
    EXPECT_EQ(s.listener->log, (Log{"willPresent", "didPresent", "cancel", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(sheet->isVisible());
    s.listener->log.clear();
    // Marking index 0 as destructive turns "A" into the destructive button, so no other buttons
    // remain and firstOtherButtonIndex becomes -1.
    sheet->setDestructiveButtonIndex(0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), -1);
    sheet->showInView(*s.window);
    // Index 0 is now the destructive button; a programmatic dismissal again sends no click.
    sheet->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(s.listener->log, (Log{"willPresent", "willDismiss 0", "didDismiss 0"}));
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
}

}  // namespace
