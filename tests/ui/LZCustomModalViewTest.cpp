/*
 * Tests LZCustomModalView's sizes under two system versions, its button arrangement and separator
 * lines, and the switch from a message label to a scrolling text view capped at maxHeight. They
 * also check the order in which the delegate and the clicked block decide a press, and dismissal
 * reporting index -1. Finally, they check re-centering after the overlay turns and which window
 * becomes key as stacked dialogs close. A Recorder delegate logs every callback as a string and
 * answers presses with preset optional values, so each test compares the whole call log. The
 * fixture makes an app window key first so tests can check that key returns to it. Its destructor
 * closes leftover dialogs and resets the device profile.
 */
#include "ui/LZCustomModalView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "tests/ui/ModalViewTestSupport.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "ui/LZCustomModalViewController.h"
#include "ui/LZCustomTextInputModalView.h"

namespace {

// Answers left as nullopt let the view fall back to its default; entries keep the order in which
// callbacks came.
class Recorder : public ns::Object, public LZCustomModalViewDelegate {
public:
    std::optional<bool> modalViewClickedButtonAtIndex(LZCustomModalView&, std::int64_t index) override {
        entries.push_back("clicked " + std::to_string(index));
        return clickAnswer;
    }
    std::optional<bool> modalViewCancel(LZCustomModalView&) override {
        entries.push_back("cancel");
        return cancelAnswer;
    }
    void modalViewWillDismissWithButtonIndex(LZCustomModalView&, std::int64_t index) override {
        entries.push_back("will dismiss " + std::to_string(index));
    }
    void modalViewDidDismissWithButtonIndex(LZCustomModalView&, std::int64_t index) override {
        entries.push_back("did dismiss " + std::to_string(index));
    }
    std::optional<bool> clickAnswer;
    std::optional<bool> cancelAnswer;
    std::vector<std::string> entries;
};

class CustomModalViewTest : public ::testing::Test {
protected:
    CustomModalViewTest() {
        host.application()->setScreenSize({320, 480});
        appWindow->makeKeyAndVisible();
    }
    ~CustomModalViewTest() override {
        modaltest::closeAllModalViews();
        ns::DeviceProfile::reset();
    }

    // Every dialog shares one title; the message defaults to a short text, and the third argument
    // is always nullopt.
    ns::Ref<LZCustomModalView> dialog(std::vector<std::string> titles, std::optional<std::string> message = "消息") {
        auto view = ns::make<LZCustomModalView>("标题", std::move(message), std::nullopt, titles);
        return view;
    }

    host::Host host;
    // Made key in the constructor; it should get the key back once all dialogs close.
    ns::Ref<ui::Window> appWindow = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
};

TEST_F(CustomModalViewTest, TextInputDialogSizesInBothLooks) {
    struct Case {
        const char* version;
        double height;
        double buttonWidth;
        double secondButtonX;
    };
    // The two system versions give two looks. On 8.0 the dialog is 154 high with two 142-wide
    // buttons, the second at x 142, half of 284 each. On 6.1 it is 169 high with 127-wide buttons,
    // the second at x 147.
    for (const Case& c : {Case{"8.0", 154, 142, 142}, Case{"6.1", 169, 127, 147}}) {
        SCOPED_TRACE(c.version);
        ns::DeviceProfile profile;
        profile.systemVersion = c.version;
        // The profile is process-wide, so the fixture destructor resets it.
        ns::DeviceProfile::setCurrent(profile);
        auto view = ns::make<LZCustomTextInputModalView>("输入");
        view->show();
        host.runFor(0.5);
        EXPECT_EQ(view->sizeThatFits({}), (cg::Size{284, c.height}));
        // The frame must fall on whole points.
        EXPECT_EQ(view->frame(), cg::integral(view->frame()));
        ASSERT_EQ(view->numberOfButtons(), 2);
        EXPECT_EQ(view->buttonTitleAtIndex(0), "取消");
        EXPECT_EQ(view->cancelButtonIndex(), 0);
        EXPECT_EQ(view->buttons()[0]->frame().size.width, c.buttonWidth);
        EXPECT_EQ(view->buttons()[1]->frame().size.width, c.buttonWidth);
        EXPECT_EQ(view->buttons()[1]->frame().origin.x, c.secondButtonX);
        EXPECT_EQ(view->buttons()[0]->frame().origin.y, view->buttons()[1]->frame().origin.y);
        view->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(CustomModalViewTest, ButtonsStandSideBySideOnlyWhenThereAreTwo) {
    struct Case {
        std::vector<std::string> titles;
        int layout;
        bool sideBySide;
    };
    // One button stacks; two side by side with layout 0; layout 1 forces two to stack; three
    // always stack.
    const std::vector<Case> cases = {
        {{"好"}, 0, false}, {{"左", "右"}, 0, true}, {{"左", "右"}, 1, false}, {{"一", "二", "三"}, 0, false}};
    for (const auto& c : cases) {
        auto view = dialog(c.titles);
        view->setButtonLayout(c.layout);
        view->show();
        host.runFor(0.5);
        const auto& buttons = view->buttons();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(std::to_string(c.titles.size()) + " buttons, layout " + std::to_string(c.layout) +
                         ", button " + std::to_string(i));
            const auto& button = buttons[i];
            EXPECT_EQ(button->frame().size.height, 43);
            // The top separator must show on the first button, and on every button when side by
            // side.
            EXPECT_FALSE(button->topSep()->isHidden() && (c.sideBySide || i == 0));
            if (c.sideBySide) {
                EXPECT_EQ(button->frame().size.width, 142);
                EXPECT_EQ(button->frame().origin.x, 142.0 * static_cast<double>(i));
                // Side by side, only the first button shows a right separator, drawing the single
                // line between the two.
                EXPECT_EQ(button->rightSep()->isHidden(), i != 0) << "one line between the two";
                EXPECT_TRUE(button->bottomSep()->isHidden());
            } else {
                EXPECT_EQ(button->frame().size.width, 284);
                if (i > 0) {
                    // Stacked buttons follow each other every 43 points.
                    EXPECT_EQ(button->frame().origin.y, buttons[i - 1]->frame().origin.y + 43);
                }
                EXPECT_EQ(button->topSep()->isHidden(), i != 0);
                // Stacked: only the last button hides its bottom separator.
                EXPECT_EQ(button->bottomSep()->isHidden(), i + 1 == buttons.size());
                EXPECT_TRUE(button->rightSep()->isHidden());
            }
        }
        // -1 closes without naming any button.
        view->dismissWithClickedButtonIndex(-1, false);
    }
}

TEST_F(CustomModalViewTest, ALongMessageScrollsWithinTheMaximumHeight) {
    std::string longMessage;
    // Sixty repetitions make the message taller than maxHeight, forcing the scrolling text view.
    for (int i = 0; i < 60; ++i) longMessage += "很长的消息 ";
    auto view = dialog({"好"}, longMessage);
    view->show();
    host.runFor(0.5);
    EXPECT_TRUE(view->usesMessageTextView());
    EXPECT_EQ(view->frame().size.height, view->maxHeight());
    // The label is removed from the dialog once the text view takes its place.
    EXPECT_EQ(view->messageTextView()->superview().get(), view.get());
    EXPECT_FALSE(view->messageLabel()->superview());

    auto shortOne = dialog({"好"});
    EXPECT_LT(shortOne->sizeThatFits({}).height, view->maxHeight());
    EXPECT_FALSE(shortOne->usesMessageTextView());
    view->dismissWithClickedButtonIndex(0, false);
}

TEST_F(CustomModalViewTest, PressesAskTheDelegateThenTheBlock) {
    struct Case {
        const char* name;
        std::optional<bool> delegateAnswer;
        std::optional<bool> blockAnswer;
        bool closes;
    };
    // The delegate is always asked first ("clicked 1" is logged in every case). When a block is
    // set, its answer decides. Without one, a delegate false keeps the dialog open and nullopt
    // closes it.
    const Case cases[] = {
        {"delegate says no", false, std::nullopt, false},
        {"delegate silent", std::nullopt, std::nullopt, true},
        {"block overrides the delegate", false, true, true},
        {"block refuses", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recorder = ns::make<Recorder>();
        recorder->clickAnswer = c.delegateAnswer;
        auto view = dialog({"左", "右"});
        view->setDelegate(recorder);
        if (c.blockAnswer) {
            bool answer = *c.blockAnswer;
            view->setClickedBlock([answer](LZCustomModalView&, std::int64_t) { return answer; });
        }
        view->show();
        host.runFor(0.5);
        ASSERT_TRUE(host.tap(*view->buttons()[1]));
        host.runFor(0.5);
        EXPECT_EQ(view->isVisible(), !c.closes);
        std::vector<std::string> expected{"clicked 1"};
        // A closing press adds will and did dismiss with the same index.
        if (c.closes) expected.insert(expected.end(), {"will dismiss 1", "did dismiss 1"});
        EXPECT_EQ(recorder->entries, expected);
        if (!c.closes) view->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(CustomModalViewTest, DismissReportsMinusOneAndAPressWhileClosingDoesNothing) {
    auto recorder = ns::make<Recorder>();
    ns::Weak<LZCustomModalView> weak;
    {
        auto view = dialog({"左", "右"});
        weak = ns::Weak<LZCustomModalView>(view);
        view->setDelegate(recorder);
        view->show();
        host.runFor(0.5);
        view->dismiss();
        // The action is sent straight to the button while the dialog closes; the log shows it was
        // ignored.
        view->buttons()[0]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    host.runFor(0.5);
    EXPECT_EQ(recorder->entries, (std::vector<std::string>{"will dismiss -1", "did dismiss -1"}));
    EXPECT_TRUE(LZCustomModalView::shownWindows().empty());
    // After the scope ends only the weak reference remains, and it is empty once closing finishes.
    EXPECT_FALSE(weak.lock()) << "the window kept the dialog alive, and nothing else";
}

TEST_F(CustomModalViewTest, ADialogWithoutButtonsShowsAndCloses) {
    auto view = dialog({});
    view->show();
    host.runFor(0.5);
    EXPECT_EQ(view->numberOfButtons(), 0);
    EXPECT_GT(view->frame().size.height, 0);
    view->dismiss();
    host.runFor(0.5);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(CustomModalViewTest, ATurnOfTheInterfacePlacesTheDialogAgainAboveTheMiddle) {
    auto view = dialog({"好"});
    view->show();
    host.runFor(0.5);
    // The overlay's next responder is the controller, which refuses to autorotate.
    auto controller = ns::cast<LZCustomModalViewController>(view->superview()->nextResponder());
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->shouldAutorotate());
    EXPECT_FALSE(controller->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));

    // The overlay now as wide as a turned screen.
    controller->view()->setFrame({{0, 0}, {480, 320}});
    // Kept to prove the rotation handler re-centers without resizing.
    const cg::Size size = view->bounds().size;
    controller->forwardDidRotateFromInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    host.runFor(0.1);
    EXPECT_EQ(view->bounds().size, size);
    EXPECT_EQ(view->center().x, 240);
    // Centered at 240, half of 480, and raised kCentreRaise above the vertical middle 160.
    EXPECT_NEAR(view->center().y, 160 - LZCustomModalViewController::kCentreRaise, 0.5);
    EXPECT_EQ(view->frame(), cg::integral(view->frame()));
}

TEST_F(CustomModalViewTest, ClosingTheNewerOfTwoLeavesTheOlderKey) {
    auto app = host.application();
    auto first = dialog({"好"});
    first->show();
    host.runFor(0.5);
    auto second = dialog({"好"});
    second->show();
    host.runFor(0.5);
    EXPECT_EQ(app->keyWindow(), second->window());
    // The older dialog's window stays at alert level while the newer one is key.
    EXPECT_EQ(first->window()->windowLevel(), ui::WindowLevelAlert);

    second->dismiss();
    host.runFor(0.5);
    EXPECT_EQ(app->keyWindow(), first->window());
    first->dismiss();
    host.runFor(0.5);
    EXPECT_EQ(app->keyWindow(), appWindow);
}

// Here the older dialog closes first. The newer one keeps the key, and its closing hands the key
// to the app window.
TEST_F(CustomModalViewTest, KeyGoesToTheTopmostShownWindowWhenTheRememberedOneHasClosed) {
    auto app = host.application();
    auto first = dialog({"好"});
    first->show();
    host.runFor(0.5);
    auto second = dialog({"好"});
    second->show();
    host.runFor(0.5);
    first->dismiss();
    host.runFor(0.5);
    EXPECT_EQ(app->keyWindow(), second->window()) << "the older dialog closing does not take the key";
    second->dismiss();
    host.runFor(0.5);
    EXPECT_EQ(app->keyWindow(), appWindow);
}

}  // namespace
